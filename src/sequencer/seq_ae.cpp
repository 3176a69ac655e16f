/*
 * Builds and drives one sequencer panel: four tracks of step sliders, a table of virtual controls,
 * and Functions, Edit and Reset buttons for each track. The control table is the desktop or
 * keyboard one, chosen by the active model; positions are kept in design units and multiplied by
 * ScaleWN through scaled(). A full paint draws everything and records each step picture's cache
 * key in onBacking_, so later step updates redraw only pictures that changed. Mouse events are
 * routed by FindControl to a control index, or from 1000 up to a track, and the target of a press
 * receives the drag and release that follow.
 */
#include "sequencer/seq_ae.h"

#include "base/resources/pictures.h"
#include "base/value_menus/value_popup.h"
#include "controls/control_links.h"
#include "core/sequencer/sequencer_controls.h"
#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "editor/section/flash_refresh.h"
#include "sequencer/flash_sq.h"
#include "sequencer/seq_fun.h"
#include "sequencer/sequencer_links.h"

namespace SC = SequencerControls;

namespace {

// Each button row has a caption, a base command to which the track index is added, and a vertical
// offset within the track.
struct ButtonKind {
  const char* caption;
  int command;
  int offset;
};
// Track 2's Edit button gets command 502 and its Reset button 402.
constexpr ButtonKind kFunctions{"Functions", 300, SC::FunctionsOffset};
constexpr ButtonKind kEdit{"Edit", 500, SC::EditOffset};
constexpr ButtonKind kReset{"Reset", 400, SC::ResetOffset};

}  // namespace

SeqAE::SeqAE(QWidget* parent, bool mainPanel) : SequencerPage(parent) {
  setFocusPolicy(Qt::NoFocus);
  for (std::array<QelBut*, 4>* row : {&FunBut, &ResetBut, &EditBut})
    for (int t = 0; t < 4; ++t) {
      auto* b = new QelBut(this);
      b->Index = t;
      b->setFocusPolicy(Qt::NoFocus);
      // Created off-screen; Event_Open gives each button its real place.
      b->setBounds(0, -22, 66, 13);
      (*row)[static_cast<size_t>(t)] = b;
    }
  Event_Open();
  // Registered as main or second panel; the destructor removes the registration.
  SequencerLinks::registerPanel(mainPanel, this);
}

SeqAE::~SeqAE() { SequencerLinks::unregisterPanel(this); }

SeqClass& SeqAE::track(int t) {
  // Only 1..3 are mapped; 0 and every other value, negative or too large, give SeqC0, so callers
  // check the range first.
  switch (t) {
    case 1: return SeqC1;
    case 2: return SeqC2;
    case 3: return SeqC3;
    default: return SeqC0;
  }
}

// The const form reuses the mutable one and does not modify the panel.
const SeqClass& SeqAE::track(int t) const { return const_cast<SeqAE*>(this)->track(t); }

// The result is truncated: 1150 at scale 0.8 gives 920, and 10 at 0.75 gives 7.
int SeqAE::scaled(double design) const { return static_cast<int>(design * static_cast<double>(ScaleWN)); }

// ---- construction ----

void SeqAE::Event_Open() {
  // Reset to 1 so that the layout below uses design coordinates as they are.
  ScaleWN = 1.0f;
  for (int t = 0; t < 4; ++t) track(t).InitializeMe();
  auto setUp = [](std::array<QelBut*, 4>& row, const ButtonKind& kind) {
    for (int t = 0; t < 4; ++t) {
      QelBut* b = row[static_cast<size_t>(t)];
      // The command is the kind's base plus the track index.
      b->SetMe(QString::fromLatin1(kind.caption), kind.command + t, rgb(0x293047), rgb(0x202020), rgb(0xFFFFFF),
               rgb(0x2D8CBA), rgb(0x000000), 0);
      b->SetJustific(1, 10, 0, 1);
      b->setBounds(SC::ButtonLeft, SC::trackTop(t) + kind.offset, SC::ButtonWidth, SC::ButtonHeight);
    }
  };
  setUp(FunBut, kFunctions);
  setUp(EditBut, kEdit);
  setUp(ResetBut, kReset);
  SetInitial();
  for (int t = 0; t < 4; ++t) {
    track(t).SeqIndex = t;
    track(t).setBounds(SC::TrackLeft, SC::trackTop(t), SC::TrackWidth, SC::TrackHeight);
  }
  setSize(SC::DesignWidth, SC::DesignHeight);
  invalidatePanel();
}

void SeqAE::SetInitial() {
  // Every control is cleared first, so with a model that is neither desktop nor keyboard all
  // controls stay empty.
  for (QelVirCont& c : ParV) c = QelVirCont();
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) SetParametersDK();
  else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) SetParametersKB();
}

namespace {
// Row i fills control i; controls past the table stay cleared. The table must not have more rows
// than ControlCount.
void applyRows(const SC::Table& rows, std::array<QelVirCont, SeqAE::ControlCount>& ParV) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const SC::ControlRow& r = rows[i];
    ParV[i].InitializeMe(r.dataIndex, QString::fromLatin1(r.caption), r.left, r.top, r.width, r.height, r.min, r.max,
                         r.kind, r.displayKind, r.labWidth);
  }
  for (size_t i = 0; i < rows.size(); ++i) ParV[i].NRPN = rows[i].nrpn;
}
}  // namespace

void SeqAE::SetParametersDK() { applyRows(SC::DesktopRows, ParV); }
void SeqAE::SetParametersKB() { applyRows(SC::KeyboardRows, ParV); }

// ---- bounds and scaling ----

void SeqAE::setBounds(int left, int top, int width, int height) {
  // Moves and resizes only on a real change, so an unchanged layout triggers no geometry events.
  if (x() != left || y() != top) move(left, top);
  if (this->width() != width || this->height() != height) resize(width, height);
}

void SeqAE::setSize(int width, int height) { resize(width, height); }

// Repeats the button layout of Event_Open in scaled units.
void SeqAE::placeButtons() {
  auto place = [this](std::array<QelBut*, 4>& row, int offset) {
    for (int t = 0; t < 4; ++t) {
      QelBut* b = row[static_cast<size_t>(t)];
      b->SetJustific(1, scaled(10), 0, 1);
      b->setBounds(scaled(SC::ButtonLeft), scaled(SC::trackTop(t) + offset), scaled(SC::ButtonWidth),
                   scaled(SC::ButtonHeight));
      // the per-byte centring estimate holds for the design's type only
      if (ScaleWN != 1.0f) b->centreCaption();
    }
  };
  place(FunBut, SC::FunctionsOffset);
  place(EditBut, SC::EditOffset);
  place(ResetBut, SC::ResetOffset);
}

void SeqAE::ScaleMe(float factor) {
  // The same factor changes nothing; any other one rescales controls, tracks, track bounds and
  // buttons, then invalidates the panel so the next step draw copies every picture.
  if (factor == ScaleWN) return;
  ScaleWN = factor;
  for (QelVirCont& c : ParV) c.ScaleMe(factor);
  for (int t = 0; t < 4; ++t) track(t).ScaleMe(factor);
  for (int t = 0; t < 4; ++t)
    track(t).setBounds(scaled(SC::TrackLeft), scaled(SC::trackTop(t)), scaled(SC::TrackWidth), scaled(SC::TrackHeight));
  placeButtons();
  invalidatePanel();
  update();
}

// ---- painting ----

void SeqAE::Event_Paint(Canvas& g) {
  // The 1150 by 700 background picture is stretched to the scaled panel size.
  g.picture(CONTROL_PIC(MobackSeq), QRect(0, 0, 1150, 700), QRect(0, 0, scaled(1150), scaled(700)));
  const TextStyle titleStyle{QStringLiteral("Arial"), scaled(12), true, rgb(0xFFFFFF)};
  for (int t = 0; t < 4; ++t)
    g.text(QStringLiteral("SEQUENCER  %1").arg(t + 1), QPoint(scaled(SC::TitleLeft), scaled(SC::titleBaseline(t))),
           titleStyle);
  for (const QelVirCont& c : ParV)
    if (!c.ImageX.isNull()) g.image(c.ImageX, c.ImageX.rect(), QRect(c.Left, c.Top, c.ImageX.width(), c.ImageX.height()));
  for (int t = 0; t < 4; ++t) track(t).RePaint();
  for (int k = 0; k < SequencerStep::StepsPerTrack; ++k)
    for (int t = 0; t < 4; ++t) {
      const SeqClass& s = track(t);
      const QImage& p = s.SliderP[static_cast<size_t>(k)];
      // The key is recorded even for a null picture, so drawSteps can tell later whether a step
      // changed.
      onBacking_[static_cast<size_t>(SequencerStep::panelIndex(t, k))] = p.cacheKey();
      if (!p.isNull()) g.image(p, p.rect(), QRect(s.SliderLeft[static_cast<size_t>(k)], s.SliderTop, p.width(), p.height()));
    }
}

void SeqAE::drawControl(int index) {
  const QelVirCont& c = ParV[static_cast<size_t>(index)];
  // A control without a picture draws nothing; otherwise only its rectangle is redrawn.
  if (c.ImageX.isNull()) return;
  const QRect dest(c.Left, c.Top, c.ImageX.width(), c.ImageX.height());
  drawOnPanel([&](Canvas& g) { g.image(c.ImageX, c.ImageX.rect(), dest); }, dest);
}

// Steps from..to are inclusive. All pictures that need drawing are copied in one drawOnPanel call
// over the union of their rectangles.
void SeqAE::drawSteps(const std::vector<SeqClass*>& tracks, int from, int to) {
  struct Copy {
    const QImage* picture;
    QRect dest;
  };
  std::vector<Copy> copies;
  QRect area;
  for (int k = from; k <= to; ++k)
    for (const SeqClass* s : tracks) {
      const QImage& p = s->SliderP[static_cast<size_t>(k)];
      qint64& shown = onBacking_[static_cast<size_t>(SequencerStep::panelIndex(s->SeqIndex, k))];
      // A picture is skipped when it is null, or when it is the one already shown, the panel is
      // valid and recorder is not set.
      if (p.isNull() || (shown == p.cacheKey() && !panelInvalid() && !recorder)) continue;
      // While the panel is invalid the recorded key becomes 0, so the next call compares against 0
      // instead of this picture's key.
      shown = panelInvalid() ? 0 : p.cacheKey();
      copies.push_back({&p, QRect(s->SliderLeft[static_cast<size_t>(k)], s->SliderTop, p.width(), p.height())});
      area |= copies.back().dest;
    }
  if (copies.empty()) return;
  drawOnPanel(
      [&](Canvas& g) {
        for (const Copy& c : copies) g.image(*c.picture, c.picture->rect(), c.dest);
      },
      area);
}

// ---- values ----

void SeqAE::Par_SetValue(int index, int value, bool send) {
  // An index outside the control table is ignored.
  if (index < 0 || index >= ControlCount) return;
  ParV[static_cast<size_t>(index)].setValue(value, send);
  drawControl(index);
}

void SeqAE::Seq_SetValue(int k, int value, bool send) {
  // k is a panel-wide step index, split into a track and a step within it; only that step is
  // redrawn.
  if (k < 0 || k >= SequencerStep::StepCount) return;
  SeqClass& s = track(SequencerStep::trackOf(k));
  const int step = SequencerStep::stepOf(k);
  s.SetValue(step, value, send);
  drawSteps({&s}, step, step);
}

void SeqAE::RefreshSeq(int t) {
  if (t < 0 || t > 3) return;
  const SeqClass& s = track(t);
  // The whole panel is invalidated, but only the track's rectangle is scheduled for repaint.
  invalidatePanel();
  update(QRect(s.Left, s.Top, s.Width, s.Height));
}

bool SeqAE::KeyMode(int t) const { return t >= 0 && t < 4 && track(t).KeyMode; }

void SeqAE::SetKeyMode(int t, bool on) {
  if (t >= 0 && t < 4) track(t).KeyMode = on;
}

// A track outside 0..3 answers all zeros.
std::array<int, 16> SeqAE::StepValues(int t) const { return t >= 0 && t < 4 ? track(t).xValue : std::array<int, 16>{}; }

void SeqAE::SetValueS(int t, const std::array<int, 16>& values) {
  if (t >= 0 && t < 4) track(t).SetValueS(values, false);
}

// ---- hit testing and selection ----

int SeqAE::FindControl(int x, int y) const {
  // Edges do not count as hits; the first control found wins, and controls are tested before
  // tracks.
  for (int k = 0; k < ControlCount; ++k) {
    const QelVirCont& c = ParV[static_cast<size_t>(k)];
    if (c.Left < x && x < c.Left + c.Width && c.Top < y && y < c.Top + c.Height) return k;
  }
  for (int t = 0; t < 4; ++t) {
    const SeqClass& s = track(t);
    // Tracks answer 1000 plus their index: track 2 gives 1002.
    if (s.Left < x && x < s.Left + s.Width && s.Top < y && y < s.Top + s.Height) return 1000 + t;
  }
  return -1;
}

int SeqAE::FindFlash(int x, int y) const {
  // A scale of zero or below answers -1, which avoids the division below.
  if (!(ScaleWN > 0.0f)) return -1;
  const double s = ScaleWN;
  // Converts back to design units: x 100 at scale 0.5 tests 200.
  return SC::flashTrackAt(static_cast<int>(x / s), static_cast<int>(y / s));
}

void SeqAE::FlashMe(int t) {
  // Tracks are 1..4 here, not 0..3; anything else does nothing.
  if (t < 1 || t > 4) return;
  FlashSQ* window = FlashSQ::shared();
  // The window is created before the model's display routine runs and before it is shown.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) Program_Module::Display_FlashSQDK();
  else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) Program_Module::Display_FlashSQKB();
  window->ShowMe(t);
}

void SeqAE::SelectSteps(int t, int from, int to, bool on) {
  std::vector<SeqClass*> chosen;
  // -1 selects on all four tracks; any other value outside 0..3 does nothing.
  if (t == -1) chosen = {&SeqC0, &SeqC1, &SeqC2, &SeqC3};
  else if (t >= 0 && t <= 3) chosen = {&track(t)};
  else return;
  for (SeqClass* s : chosen) s->SelectSliders(from, to, on);
  for (SeqClass* s : chosen) s->RePaint();
  // Every step of the chosen tracks is offered for redraw; drawSteps copies only those that
  // changed.
  drawSteps(chosen, 0, SequencerStep::StepsPerTrack - 1);
}

void SeqAE::CloseMe() {
  // Selection is cleared on the main panel, whichever panel this is.
  if (SeqAE* main = SequencerLinks::mainPanel()) main->SelectSteps(-1, 0, 15, false);
  if (Declaration_Module::SeqFun_Win > 0)
    if (SeqFun* w = SeqFun::existing()) w->hide();
}

// ---- draw mode ----

void SeqAE::SelectPenMode(int x, int y) {
  // The menu is also stored in BaseMenu.
  auto root = std::make_shared<ValueMenus::MenuItem>();
  root->submenu = true;
  root->children = {{"Sliders", StepTrack::Sliders, false, {}}, {"Pen", StepTrack::Pen, false, {}}};
  Declaration_Module::BaseMenu = root;
  const int chosen = ValuePopup::presenter().present(*root, QPoint(x, y));
  // Any answer other than Sliders or Pen, as when the menu is dismissed, leaves the tracks
  // unchanged.
  if (chosen != StepTrack::Sliders && chosen != StepTrack::Pen) return;
  for (int t = 0; t < 4; ++t) track(t).DrawMode = chosen;
}

// ---- mouse ----

bool SeqAE::Event_MouseDown(int x, int y, bool contextual) {
  if (contextual) {
    // A contextual press only opens the detached window for the track under it and is never
    // followed.
    const int n = FindFlash(x, y);
    if (n >= 0) FlashMe(n);
    return false;
  }
  const int i = FindControl(x, y);
  if (i < 0) return false;
  // Remembered so that drag and release reach the same target even outside it.
  CurControl = i;
  if (i >= 1000) {
    SeqClass& s = track(i - 1000);
    // Coordinates are passed relative to the target's top-left corner; the answer says whether to
    // follow the drag.
    return s.MouseDown(x - s.Left, y - s.Top);
  }
  QelVirCont& c = ParV[static_cast<size_t>(i)];
  const bool follow = c.MouseDown(x - c.Left, y - c.Top);
  drawControl(i);
  return follow;
}

void SeqAE::Event_MouseDrag(int x, int y) {
  // The target is not hit-tested again: the press decided it.
  if (CurControl >= 1000) {
    SeqClass& s = track(CurControl - 1000);
    s.MouseDrag(x - s.Left, y - s.Top);
  } else if (CurControl >= 0 && CurControl < ControlCount) {
    QelVirCont& c = ParV[static_cast<size_t>(CurControl)];
    c.MouseDrag(x - c.Left, y - c.Top);
  }
}

void SeqAE::Event_MouseUp(int x, int y) {
  // CurControl stays set after the release; the next press replaces it.
  if (CurControl >= 1000) {
    SeqClass& s = track(CurControl - 1000);
    s.MouseUp(x - s.Left, y - s.Top);
  } else if (CurControl >= 0 && CurControl < ControlCount) {
    QelVirCont& c = ParV[static_cast<size_t>(CurControl)];
    c.MouseUp(x - c.Left, y - c.Top);
  }
}

bool SeqAE::Event_MouseWheel(int x, int y, int, int deltaY) {
  // The wheel goes to whatever lies under the pointer; the horizontal delta is ignored.
  const int i = FindControl(x, y);
  if (i < 0) return false;
  if (i >= 1000) {
    SeqClass& s = track(i - 1000);
    return s.MouseWheel(x - s.Left, y - s.Top, deltaY);
  }
  return ParV[static_cast<size_t>(i)].MouseWheel(deltaY);
}
