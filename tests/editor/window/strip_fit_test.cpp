/*
 * Checks that the toolbar strip and status line fit the window at every Display size, on both
 * pages and for both models, and that every shown button still reaches its command. The StripFit
 * fixture opens the window with DrawModePage as its sequencer page and installs recording actions,
 * so clicks can be read back from ran. Its helpers choose a Display size, choose a page and list
 * the shown buttons. One test calls ToolbarLayout::layOut directly for widths below every Display
 * size. Another drives each status writer's longest line and reads what the status label draws.
 */
#include <QFontMetrics>
#include <QTest>

#include "controls/canvas.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_wiring.h"
#include "editor/page_scaling.h"
#include "editor/sequencer_page.h"
#include "editor/toolbar_layout.h"
#include "midi/receive_dispatcher.h"
#include "midi/ziz_midi_module.h"
#include "window_fixture.h"
#include "support/drawn_text.h"

namespace {

using Action = EditorActions::Action;

// The nine Display menu percents, in menu order.
const int kDisplaySizes[] = {50, 60, 75, 80, 90, 100, 110, 125, 150};

// What a click on each toolbar button runs (TBar(5) switches the page and
// TBar(10) opens the draw-mode menu: checked apart).
const std::pair<int, Action> kClicks[] = {
    {0, Action::Receive}, {1, Action::Send},    {2, Action::AddSnapshot}, {3, Action::Write},
    {4, Action::Banks},   {6, Action::Global},  {7, Action::Morpher},     {8, Action::Genetics},
    {9, Action::SeqTemplates},
};

// Reports draw modes so the Draw Mode button has a page that supports it, and counts SelectPenMode
// calls so a click on TBar[10] can be observed.
struct DrawModePage : SequencerPage {
  using SequencerPage::SequencerPage;
  bool hasDrawModes() const override { return true; }
  void SelectPenMode(int, int) override { ++opened; }
  int opened = 0;
};

class StripFit : public EditorWindowTest {
 protected:
  void openWithDrawModes(int model) {
    // The factory is set only around open, so later opens fall back to the default page. The
    // lambda also keeps the created instance in page for the click check.
    sequencerPageFactory() = [this](QWidget* parent) { return page = new DrawModePage(parent); };
    open(model);
    sequencerPageFactory() = nullptr;
    // Installed after opening so each toolbar click records its action in ran.
    installRecordingActions();
  }

  void showDisplaySize(int percent) {
    QAction* item = window->menuItem("DisplayM", percent);
    ASSERT_NE(item, nullptr);
    item->trigger();
    const QSize want = PageScaling::displaySize(percent);
    // The window takes on the new size only after the menu item runs, so this waits until the
    // content matches PageScaling::displaySize before any geometry is read.
    ASSERT_TRUE(eventually([&] { return window->content()->size() == want; })) << percent << " %";
  }

  void showPage(bool sequencer) {
    // SwitchPanels toggles the page, so it is called only when the shown page differs from the one
    // wanted.
    if ((window->Panel_Mode == 1) != sequencer) window->SwitchPanels();
  }

  std::vector<QelBut*> shownButtons() const {
    std::vector<QelBut*> shown;
    // isHidden reports only whether the button itself was hidden, independent of whether its
    // ancestors are shown.
    for (int i = 0; i < ToolbarLayout::ButtonCount; ++i)
      if (!window->TBar[static_cast<size_t>(i)]->isHidden()) shown.push_back(window->TBar[static_cast<size_t>(i)]);
    return shown;
  }

  DrawModePage* page = nullptr;
};

// At every size of the Display menu, on both pages and for both models, each
// shown toolbar button and the status line lie wholly inside the window, clear
// of one another, each caption whole on its button, and a click on each
// button reaches its command.
TEST_F(StripFit, EveryButtonAndTheStatusLineLieInsideTheWindowAtEveryDisplaySize) {
  for (int model : {ModuleNew::DesktopModel, ModuleNew::KeyboardModel}) {
    openWithDrawModes(model);
    for (int percent : kDisplaySizes) {
      showDisplaySize(percent);
      for (bool sequencer : {false, true}) {
        showPage(sequencer);
        SCOPED_TRACE(testing::Message() << "model " << model << ", " << percent << " %, "
                                        << (sequencer ? "Sequencer" : "Program") << " page");
        const QRect inside = window->content()->rect();
        const std::vector<QelBut*> shown = shownButtons();
        // Nine buttons on the Program page, and eleven with the two sequencer-only buttons.
        ASSERT_EQ(shown.size(), sequencer ? 11u : 9u);
        const QRect status = window->StatLab->geometry();
        EXPECT_TRUE(inside.contains(status)) << "status line at " << status.x() << ", width " << status.width();
        // StatusRoom is the least width the layout must leave for the status line.
        EXPECT_GE(status.width(), ToolbarLayout::StatusRoom);
        for (QelBut* b : shown) {
          const QRect r = b->geometry();
          EXPECT_TRUE(inside.contains(r)) << b->Caption.toStdString() << " at " << r.x() << ", width " << r.width();
          // childAt at the button's centre must return the button itself, so no other widget lies
          // over it and takes the click.
          EXPECT_EQ(window->content()->childAt(r.center()), b) << b->Caption.toStdString() << " cannot be reached";
          EXPECT_FALSE(r.intersects(status)) << b->Caption.toStdString();
          for (QelBut* other : shown) {
            if (other != b) {
              EXPECT_FALSE(r.intersects(other->geometry())) << b->Caption.toStdString();
            }
          }
          // captionInk gives the rectangle of the drawn caption. One pixel clear on the left and
          // two on the right mean no glyph is clipped.
          const QRect ink = captionInk(*b);
          EXPECT_GE(ink.left(), 1) << b->Caption.toStdString() << " is cut on the left";
          EXPECT_LE(ink.right(), b->width() - 2) << b->Caption.toStdString() << " is cut on the right";
        }
        for (const auto& [index, action] : kClicks) {
          QelBut* b = window->TBar[static_cast<size_t>(index)];
          if (b->isHidden()) continue;
          // Each click must record exactly one entry, its own action with 0, so a button that
          // fires twice or fires another command fails.
          ran.clear();
          QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
          EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{action, 0}})) << "TBar(" << index << ")";
        }
        if (sequencer) {
          const int before = page->opened;
          // TBar[10] is checked through the page's SelectPenMode counter, not through ran.
          QTest::mouseClick(window->TBar[10], Qt::LeftButton, {}, window->TBar[10]->rect().center());
          EXPECT_EQ(page->opened, before + 1) << "Draw Mode";
        }
        QelBut* pageButton = window->TBar[ToolbarLayout::PageButton];
        QTest::mouseClick(pageButton, Qt::LeftButton, {}, pageButton->rect().center());
        EXPECT_EQ(window->Panel_Mode == 1, !sequencer) << "the page button switches the page";
        // The page button flipped the page. This puts back the page the pass was checking.
        showPage(sequencer);
      }
    }
    // Called by hand so the window opened for this model is taken down before the next model's
    // openWithDrawModes.
    TearDown();
  }
}

// The buttons stand in the same places on both pages, so the page button
// stays under the pointer that pressed it.
TEST_F(StripFit, ButtonsKeepTheirPlacesAcrossThePageSwitch) {
  openWithDrawModes(ModuleNew::DesktopModel);
  for (int percent : kDisplaySizes) {
    showDisplaySize(percent);
    showPage(false);
    std::vector<QRect> program;
    // Only the first nine are compared, the buttons shown on both pages.
    for (int i = 0; i < 9; ++i) program.push_back(window->TBar[static_cast<size_t>(i)]->geometry());
    showPage(true);
    for (size_t i = 0; i < program.size(); ++i)
      EXPECT_EQ(window->TBar[i]->geometry(), program[i]) << percent << " %, TBar(" << i << ")";
  }
}

// Below every Display size, down to the window's least width, the buttons
// still lie inside the window and clear of one another and of the status line.
TEST_F(StripFit, TheNarrowestWindowStillHoldsEveryButton) {
  // Widths from the least window width, 380, up to 520, all below the 575 width of 50 %.
  for (int width : {380, 450, 520}) {
    for (bool sequencer : {false, true}) {
      // layOut needs no window: it returns the strip's rectangles for a width and page.
      const ToolbarLayout::Strip strip = ToolbarLayout::layOut(width, sequencer);
      const QRect inside(0, 0, width, 20);
      // A zero-width status line is accepted in place of one lying inside the strip.
      EXPECT_TRUE(inside.contains(strip.status) || strip.status.width() == 0) << width;
      for (size_t i = 0; i < strip.buttons.size(); ++i) {
        const QRect r = strip.buttons[i].rect;
        EXPECT_TRUE(inside.contains(r)) << width << ", TBar(" << i << ")";
        if (i + 1 < strip.buttons.size()) {
          // Strictly less, so neighbouring buttons may not share even one pixel column.
          EXPECT_LT(r.right(), strip.buttons[i + 1].rect.left()) << width << ", " << i;
        }
        // Sequencer-only buttons are exempt on the Program page, so only the buttons for the
        // current page must end left of the status line.
        if (sequencer || !ToolbarLayout::Design[i].sequencerOnly) {
          EXPECT_LT(r.right(), strip.status.left()) << width;
        }
      }
    }
  }
}

// The status line's writers, each with the longest line it can write, through
// the real MIDI path where it has one.
struct StatusWriter {
  const char* writer;
  std::function<void()> write;
  std::string longest;
};

// The four header bytes, padding up to 14 and the end byte make the 15 bytes the expected line
// reports as "( 15)".
std::vector<uint8_t> shortDump() {
  // the longest edit-buffer dump still reported as short: 15 bytes
  std::vector<uint8_t> m = {0xF0, 0x01, 0x25, ZIZ_MIDI_Module::CmdEditBufferDump};
  while (m.size() < 14) m.push_back(0x7F);
  m.push_back(0xF7);
  return m;
}

std::vector<uint8_t> damagedGlobalDump() {
  // Sized like a real global dump, so only the byte at offset 10 sets it apart.
  std::vector<uint8_t> m(ZIZ_MIDI_Module::GlobalDumpSize, 0x00);
  m[0] = 0xF0;
  m[1] = 0x01;
  m[2] = 0x25;
  m[3] = ZIZ_MIDI_Module::CmdGlobalDump;
  m[10] = 0x90;  // a status byte inside
  m.back() = 0xF7;
  return m;
}

// Built fresh for each use. The short dump's expected line embeds Display_Excl of the very bytes
// it sends. The program change entry has no writer, so its line is set on the label directly.
std::vector<StatusWriter> statusWriters() {
  const std::vector<uint8_t> dump = shortDump();
  return {
      {"sent NRPN", [] { MIDI_Module::Send_NRPN(511, 511); }, "Trn NRPN Index: 511 Val: 511"},
      {"received NRPN", [] { MIDI_Module::FirePar(16383, 16383); }, "Rec. NRPN Index: 16383 Val: 16383"},
      {"program change", nullptr, "Trn Prg Chng No. 127"},
      {"short dump", [dump] { ZIZ_MIDI_Module::MIDIExclRec(dump); },
       "PROGRAM EDIT BUFFER DUMP len:( 15) " + ZIZ_MIDI_Module::Display_Excl(dump)},
      {"damaged global dump", [] { ZIZ_MIDI_Module::MIDIExclRec(damagedGlobalDump()); },
       "Global settings dump ignored (status byte inside the message); nothing was changed."},
  };
}

// At 100 % every status line shows whole on both pages; at 50 % a line longer
// than the room ends in an ellipsis and shows whole on hover.
TEST_F(StripFit, TheLongestStatusLinesShowWholeAt100Percent) {
  openWithDrawModes(ModuleNew::DesktopModel);
  // Installed so the MIDI paths write to the status label.
  EditorWiring::install();
  for (int percent : {100, 50}) {
    showDisplaySize(percent);
    for (bool sequencer : {false, true}) {
      showPage(sequencer);
      for (const StatusWriter& w : statusWriters()) {
        SCOPED_TRACE(testing::Message() << percent << " %, " << (sequencer ? "Sequencer" : "Program") << " page, "
                                        << w.writer);
        QelLabel* status = window->StatLab;
        // Reset first, so a line left by the previous writer cannot pass as this writer's.
        status->Caption("-");
        if (w.write) w.write();
        else status->Caption(QString::fromStdString(w.longest));
        // xCaption must hold the whole line, whatever the label then draws.
        ASSERT_EQ(status->xCaption.toStdString(), w.longest);
        RecordingCanvas rec;
        status->drawText(rec);
        const auto texts = rec.ofKind(DrawCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        const QFontMetrics metrics(controlFont(texts[0].style.font, texts[0].style.size, texts[0].style.bold));
        // The right end of the drawn text: its x plus its advance in the control font it was drawn
        // with.
        const int inkRight = texts[0].rect.x() + metrics.horizontalAdvance(texts[0].text);
        EXPECT_LE(inkRight, status->PPP.width()) << "the drawn line runs past its picture";
        EXPECT_EQ(status->PPP.size(), status->size()) << "the picture follows the line's size";
        const bool whole = texts[0].text.toStdString() == w.longest;
        // At 100 % every line must fit whole. At 50 % a line may be shortened.
        if (percent == 100) {
          EXPECT_TRUE(whole) << "shown: " << texts[0].text.toStdString();
        }
        if (whole) {
          EXPECT_TRUE(status->toolTip().isEmpty());
        } else {
          // A shortened line ends in U+2026, and the tooltip carries the whole line.
          EXPECT_TRUE(texts[0].text.endsWith(QChar(0x2026))) << texts[0].text.toStdString();
          EXPECT_EQ(status->toolTip().toStdString(), w.longest) << "the whole line on hover";
        }
      }
    }
  }
}

}  // namespace
