/*
 * Lays out the editor's two pages and turns Display percentages into window sizes. SwitchPrgSeq
 * swaps the Program and Sequencer pages, updating the toolbar buttons and the strip. ScaleALL
 * recomputes the scale from the window width and places whichever page is current again. Both use
 * the same placement helpers, so a panel lands in the same place after a page switch as after a
 * resize, always below the unscaled strip.
 */
#include "editor/page_scaling.h"

#include <cmath>

#include "editor/edit_x.h"
#include "editor/panel/edit_a_con.h"
#include "editor/sequencer_page.h"

namespace {

using PageScaling::toPixels;

// Scales first and then truncates: design 442 at s = 0.5 gives 221.
int px(double design, float s) { return toPixels(design * static_cast<double>(s)); }

// The program panel as the Sequencer page's thumbnail, right of the page.
void placeThumbnail(EditACon* ea, float s) {
  ea->setBounds(px(630, s), toPixels(170 * static_cast<double>(s) + PageScaling::StripHeight), px(442, s), px(257, s));
  // The thumbnail draws at s / 2.6. At s = 1 that is about 0.385, so the 1150-pixel design width
  // comes to about 442 pixels, matching the width of the bounds set above.
  ea->ScaleMe(static_cast<float>(static_cast<double>(s) / PageScaling::ThumbnailDivisor));
}

void placeFull(EditACon* ea, float s) {
  ea->setBounds(0, PageScaling::StripHeight, px(PageScaling::DesignWidth, s), px(PageScaling::DesignHeight, s));
  ea->ScaleMe(s);
}

void placeSequencer(SequencerPage* sq, float s) {
  sq->setBounds(0, PageScaling::StripHeight, px(PageScaling::DesignWidth, s), px(PageScaling::DesignHeight, s));
  sq->ScaleMe(s);
}

}  // namespace

namespace ModuleNew {

void SwitchPrgSeq(int page) {
  EditX* w = EditX::existing();
  // Needs an existing window; any code other than 97 and 98 returns before anything changes.
  if (!w || (page != 97 && page != 98)) return;
  const float s = w->ScaleWN;
  if (page == 98) {
    w->TBar[9]->setVisible(true);
    w->TBar[10]->setVisible(true);
    w->TBar[5]->SetCaption(QStringLiteral("Program"));
    // Button 5 now switches back: its caption and command flag name the page the next press leads
    // to.
    w->TBar[5]->CommandFlag = 97;
    w->SQ->move(0, w->SQ->y());
    placeSequencer(w->SQ, s);
    w->SQ->setVisible(true);
    // hidden while it moves, so the page never shows it half placed
    w->EA->setVisible(false);
    placeThumbnail(w->EA, s);
    w->EA->setVisible(true);
  } else {
    w->TBar[9]->setVisible(false);
    w->TBar[10]->setVisible(false);
    w->TBar[5]->SetCaption(QStringLiteral("Sequencer"));
    w->TBar[5]->CommandFlag = 98;
    w->SQ->CloseMe();
    // The sequencer is moved left by its own width, out of view, after CloseMe.
    w->SQ->move(-w->SQ->width(), w->SQ->y());
    w->EA->move(0, w->EA->y());
    w->EA->setVisible(false);
    placeFull(w->EA, s);
    w->EA->setVisible(true);
  }
  w->placeStrip(page == 98);
  w->updateToolbarEnabling();
}

void ScaleALL(int width) {
  EditX* w = EditX::existing();
  if (!w) return;
  const float s = PageScaling::scaleOf(width);
  w->ScaleWN = s;
  // Panel_Mode 1 keeps the Sequencer layout; any other value lays out the Program page full size
  // and hides the sequencer.
  if (w->Panel_Mode == 1) {
    placeThumbnail(w->EA, s);
    placeSequencer(w->SQ, s);
  } else {
    w->SQ->setVisible(false);
    placeFull(w->EA, s);
  }
}

}  // namespace ModuleNew

namespace PageScaling {

QSize displaySize(int percent) {
  // The factors are single-precision numbers, so 100 % computes a height of
  // 689.99998; rounding keeps the whole 670-row panel on screen at 100 %.
  const double p = percent;
  // 11.5 and 6.7 are the design width and height divided by 100. At 50 % the width is 575 and the
  // height is 335 + 20 = 355.
  return {static_cast<int>(std::lround(p * static_cast<double>(11.5f))),
          static_cast<int>(std::lround(p * static_cast<double>(6.7f) + StripHeight))};
}

}  // namespace PageScaling
