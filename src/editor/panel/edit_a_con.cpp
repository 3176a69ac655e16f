/*
 * Implements the program panel. It is a painted surface holding the model's parameter controls,
 * three envelope graphs, two LED switches and clickable labels for the program number, category
 * and name. Construction lays everything out at design scale, fills the controls from the model's
 * layout table and registers the panel for its role; ScaleMe later rescales every child. Painting
 * draws the background, the section titles, the LCD and then each control's image, and a single
 * control redraws through drawControl. A press is hit-tested against the control rectangles, and
 * its index is kept in CurControl for the drag and release that follow. A contextual press opens a
 * section's flash window instead.
 */
#include "editor/panel/edit_a_con.h"

#include <QMouseEvent>
#include <algorithm>

#include "base/fit_font.h"
#include "base/name_text.h"
#include "base/resources/pictures.h"
#include "controls/control_links.h"
#include "core/library/category_names.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "editor/panel/panel_table.h"
#include "editor/panel/panel_views.h"
#include "editor/section/flash_ea.h"
#include "editor/section/flash_refresh.h"
#include "editor/section/panel_section.h"

namespace {

struct Title {
  const char* text;
  // Baseline position in design pixels, scaled when painted.
  int x, y;
};
// Section titles by their baseline, 8 right of and 17 below each section's
// top-left corner, in drawing order; the tenth depends on the model.
constexpr Title kTitles[] = {
    {"LOW PASS FILTER", 21, 181}, {"AMP", 21, 344},       {"ENVELOPE 3", 21, 507},
    {"MODULATORS", 595, 181},     {"CONTROLS", 806, 181}, {"LFO", 595, 507},
    {"OSCILLATORS", 21, 18},      {" PUSH IT!", 1016, 181},
};
// The model-dependent title goes in the same column as " PUSH IT!", further down.
constexpr int kTenthX = 1016;
constexpr int kTenthY = 334;

struct LabelPlace {
  int left, top, width, height, fontSize;
};
// Design rectangles and type sizes of the three labels; placeLabels scales all of them by ScaleWN.
constexpr LabelPlace kNumberPlace{702, 71, 38, 14, 12};
constexpr LabelPlace kCategoryPlace{756, 71, 95, 14, 12};
constexpr LabelPlace kNamePlace{702, 86, 149, 20, 18};

struct GraphPlace {
  int left, top, width, height;
};
// Design rectangles of Env0, Env1 and Env2. Each top lies 6 above the baseline of the LOW PASS
// FILTER, AMP and ENVELOPE 3 titles.
constexpr GraphPlace kEnvPlaces[3] = {{348, 175, 218, 80}, {348, 338, 218, 80}, {348, 501, 218, 80}};

// Sets the type, text colour and single-line left alignment; placeLabels sets the geometry later.
void styleLabel(PanelLabel* label, unsigned colour, int pixelSize, bool bold) {
  label->setFont(controlFont(QStringLiteral("Arial"), pixelSize, bold));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, rgb(colour));
  label->setPalette(pal);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(false);
}

// The bank letter comes from Cur_SBn, where 0 gives A, and the slot is Cur_SPr + 1 padded to three
// digits; bank 1, slot 4 reads "B:005".
QString bankSlotText() {
  return QStringLiteral("%1:%2")
      .arg(QChar(65 + Program_Module::Cur_SBn))
      .arg(Program_Module::Cur_SPr + 1, 3, 10, QLatin1Char('0'));
}

}  // namespace

// ---- labels ----

void PanelLabel::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // A missing handler means no tracking, so the matching release is ignored.
  tracking_ = onMouseDown ? onMouseDown(p.x(), p.y()) : false;
  // the label keeps its press either way: the panel under it must not see it
  e->accept();
}

void PanelLabel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Accepted before the tracking check, so even an untracked release stays with the label.
  e->accept();
  if (!tracking_) return;
  tracking_ = false;
  if (onMouseUp) onMouseUp(p.x(), p.y());
}

// ---- construction ----

EditACon::EditACon(QWidget* parent, Engine::Panel role) : PaintedPanel(parent) {
  // the surface covers every pixel itself, so Qt need not erase beneath it
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setFocusPolicy(Qt::NoFocus);

  CurSndT = new PanelLabel(QStringLiteral("Untitled"), this);
  styleLabel(CurSndT, 0x101010, kNamePlace.fontSize, true);
  CurSndT->setToolTip(QStringLiteral("Program name -click to rename"));
  // The handlers capture this; the labels are Qt children of the panel and are deleted with it.
  CurSndT->onMouseDown = [this](int x, int y) { return CurSndT_MouseDown(x, y); };
  CurSndT->onMouseUp = [this](int x, int y) { CurSndT_MouseUp(x, y); };

  // Created in the order Env0, Env2, Env1; the object names match the members, not the creation
  // order.
  Env0 = new EnvClass(this);
  Env2 = new EnvClass(this);
  Env1 = new EnvClass(this);
  Env0->setObjectName(QStringLiteral("Env0"));
  Env1->setObjectName(QStringLiteral("Env1"));
  Env2->setObjectName(QStringLiteral("Env2"));

  CurSndC = new PanelLabel(QStringLiteral("---------"), this);
  styleLabel(CurSndC, 0x464646, kCategoryPlace.fontSize, false);
  CurSndC->setToolTip(QStringLiteral("Program category - click to change"));
  CurSndC->onMouseDown = [this](int x, int y) { return CurSndC_MouseDown(x, y); };
  CurSndC->onMouseUp = [this](int x, int y) { CurSndC_MouseUp(x, y); };

  CurSndN = new PanelLabel(QStringLiteral("A:001"), this);
  styleLabel(CurSndN, 0x494949, kNumberPlace.fontSize, false);
  CurSndN->onMouseDown = [this](int x, int y) { return CurSndN_MouseDown(x, y); };

  ParSyncE = new QelLed(this);
  ParSyncE->setToolTip(QStringLiteral("Adjust all envelopes in the same time"));
  ParSyncO = new QelLed(this);
  ParSyncO->setToolTip(QStringLiteral("Adjust OSC 1 and OSC 2 parameters in the same time"));

  // Event_Open runs before registration, so the panel is laid out and filled at design scale when
  // EditorPanels first receives it.
  Event_Open();
  EditorPanels::registerPanel(role, this);
  // Category changes arrive by number, and only a change to the category this panel shows rewrites
  // its label.
  categoryListener_ = CategoryNames::listen([this](int category) {
    if (category == shownCategory_) showCategoryName();
  });
}

EditACon::~EditACon() {
  // The listener is removed first, so its captured this is never called on a destroyed panel.
  CategoryNames::stopListening(categoryListener_);
  EditorPanels::unregisterPanel(this);
}

void EditACon::Event_Open() {
  // Resets the scale to 1 so the places set below are in design pixels; a later ScaleMe with
  // another factor rescales them.
  ScaleWN = 1.0f;
  SetInitial();
  EnvClass* graphs[3] = {Env0, Env1, Env2};
  for (int g = 0; g < 3; ++g)
    graphs[g]->setBounds(kEnvPlaces[g].left, kEnvPlaces[g].top, kEnvPlaces[g].width, kEnvPlaces[g].height);
  for (EnvClass* g : graphs) g->setVisible(true);
  placeLabels();
  resize(PanelTable::DesignWidth, PanelTable::DesignHeight);
  invalidatePanel();
}

void EditACon::SetInitial() {
  // Every control is reset first, so a place the model's table does not fill stays in its default
  // state.
  for (QelVirCont& c : ParV) c = QelVirCont();
  // the switch draws itself 16 pixels above the top it is given
  ParSyncO->SetMe(QStringLiteral("Adj Osc 1+2"), 600, 522, 25, 100, 15, 0, 1);
  ParSyncE->SetMe(QStringLiteral("Adj  All Env"), 601, 240, 378, 100, 15, 0, 1);
  // A model other than the two known ones leaves every control reset.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) SetParametersDK();
  else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) SetParametersKB();
}

namespace {

// Applies a model's places to the panel: the layout row of each place gives
// the caption, range, kinds and NRPN. Envelope graphs take the NRPNs of the
// knobs of their bytes.
void applyTable(int model, std::array<QelVirCont, EditACon::ControlCount>& ParV, EnvClass* env[3]) {
  const PanelTable::EnvelopeBytes bytes = PanelTable::envelopeBytesFor(model);
  // Each graph gets four program byte indices, one per stage.
  for (int g = 0; g < 3; ++g) env[g]->InitializePar(bytes[g][0], bytes[g][1], bytes[g][2], bytes[g][3]);
  for (int g = 0; g < 3; ++g) {
    // Each stage's NRPN is looked up through that stage's byte, so the graph sends the same NRPN
    // as the knob that edits that byte.
    auto nrpn = [&](int stage) { return ProgramLayout::nrpnOf(model, bytes[g][static_cast<size_t>(stage)]); };
    env[g]->InitializeNR(nrpn(0), nrpn(1), nrpn(2), nrpn(3));
  }
  const auto places = PanelTable::placesFor(model);
  for (const PanelTable::PanelPlace& p : places) {
    const ProgramLayout::LayoutRow* row = ProgramLayout::rowOf(model, p.index);
    // Places whose layout row is missing or holds no parameter are left in their reset state.
    if (!row || !row->hasParameter()) continue;
    ParV[static_cast<size_t>(p.index)].InitializeMe(p.index, QString::fromUtf8(row->caption.data(),
                                                                              static_cast<qsizetype>(row->caption.size())),
                                                    p.left, p.top, p.width, p.height, row->min, row->max,
                                                    static_cast<int>(row->control), row->displayKind, p.labWidth);
  }
  // A second pass over the same places sets the NRPN of each initialised control.
  for (const PanelTable::PanelPlace& p : places) {
    const ProgramLayout::LayoutRow* row = ProgramLayout::rowOf(model, p.index);
    if (row && row->hasParameter()) ParV[static_cast<size_t>(p.index)].NRPN = row->nrpn;
  }
  // captions and ranges for linked editing and the breeding tools
  ProgramLayout::publishLabels(model);
}

}  // namespace

void EditACon::SetParametersDK() {
  EnvClass* env[3] = {Env0, Env1, Env2};
  applyTable(ModuleNew::DesktopModel, ParV, env);
}

void EditACon::SetParametersKB() {
  EnvClass* env[3] = {Env0, Env1, Env2};
  applyTable(ModuleNew::KeyboardModel, ParV, env);
}

void EditACon::placeLabels() {
  auto place = [this](PanelLabel* label, const LabelPlace& p, bool bold) {
    // Geometry and type size follow ScaleWN; fitName runs after this, because it measures the
    // label's new width.
    label->setGeometry(scaled(p.left), scaled(p.top), scaled(p.width), scaled(p.height));
    label->setFont(controlFont(QStringLiteral("Arial"), scaled(p.fontSize), bold));
  };
  place(CurSndN, kNumberPlace, false);
  place(CurSndC, kCategoryPlace, false);
  place(CurSndT, kNamePlace, true);
  fitName();
}

void EditACon::fitName() {
  // a name of wide letters takes a smaller, then narrower type rather than
  // losing its end; never below half its designed size at the panel's scale
  QString name = CurSndT->text();
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);  // a name keeps its trailing blanks
  const int designed = scaled(kNamePlace.fontSize);
  const QFont font = controlFont(QStringLiteral("Arial"), designed, true);
  // At scale 1 the designed size is 18, so the fitted type never goes below 9.
  CurSndT->setFont(ShellText::fittedFont(font, {name}, CurSndT->contentsRect().width(), std::max(1, designed / 2)));
}

void EditACon::setBounds(int left, int top, int width, int height) {
  // Moves and resizes only when the bounds actually change.
  if (x() != left || y() != top) move(left, top);
  if (this->width() != width || this->height() != height) resize(width, height);
}

// Truncates like PageScaling::toPixels: 71 at scale 0.5 gives 35.
int EditACon::scaled(double design) const { return static_cast<int>(design * static_cast<double>(ScaleWN)); }

// ---- scaling ----

void EditACon::ScaleMe(float factor) {
  // An exact repeat of the current factor returns at once. Since Event_Open sets 1, ScaleMe(1) on
  // a fresh panel does nothing.
  if (factor == ScaleWN) return;
  ScaleWN = factor;
  for (QelVirCont& c : ParV) c.ScaleMe(factor);
  EnvClass* graphs[3] = {Env0, Env1, Env2};
  for (EnvClass* g : graphs) g->ScaleWN = ScaleWN;
  for (int g = 0; g < 3; ++g)
    graphs[g]->setBounds(scaled(kEnvPlaces[g].left), scaled(kEnvPlaces[g].top), scaled(kEnvPlaces[g].width),
                         scaled(kEnvPlaces[g].height));
  ParSyncO->ScaleMe(factor);
  ParSyncE->ScaleMe(factor);
  placeLabels();
  invalidatePanel();
  update();
}

// ---- painting ----

void EditACon::Event_Paint(Canvas& g) {
  const double s = ScaleWN;
  auto px = [s](double v) { return static_cast<int>(v * s); };
  // The background source is 1150 x 700, 30 rows taller than the 670 design height.
  g.picture(CONTROL_PIC(MobackSnd), QRect(0, 0, 1150, 700), QRect(0, 0, px(1150), px(700)));
  const TextStyle titleStyle{QStringLiteral("Arial"), px(12), true, rgb(0xFFFFFF)};
  for (const Title& t : kTitles) g.text(QString::fromLatin1(t.text), QPoint(px(t.x), px(t.y)), titleStyle);
  // A model other than the two known ones gets no tenth title.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel)
    g.text(QStringLiteral(" ASSIGN"), QPoint(px(kTenthX), px(kTenthY)), titleStyle);
  else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel)
    g.text(QStringLiteral(" UNISON"), QPoint(px(kTenthX), px(kTenthY)), titleStyle);
  g.picture(CONTROL_PIC(MoLCD), QRect(0, 0, 164, 43), QRect(px(695), px(67), px(164), px(43)));
  for (const QelVirCont& c : ParV) {
    // Controls without an image are skipped. Each image is drawn at its own size at the control's
    // Left and Top, which are already scaled, unlike the titles that are scaled here.
    if (c.ImageX.isNull()) continue;
    g.image(c.ImageX, c.ImageX.rect(), QRect(c.Left, c.Top, c.ImageX.width(), c.ImageX.height()));
  }
}

void EditACon::drawControl(int index) {
  const QelVirCont& c = ParV[static_cast<size_t>(index)];
  if (c.ImageX.isNull()) return;
  const QRect dest(c.Left, c.Top, c.ImageX.width(), c.ImageX.height());
  // Redraws only this control's rectangle on the panel.
  drawOnPanel([&](Canvas& g) { g.image(c.ImageX, c.ImageX.rect(), dest); }, dest);
}

// ---- values ----

void EditACon::Par_SetValue(int index, int value, bool send) {
  // Indices outside the control array are ignored; send is passed to the control unchanged.
  if (index < 0 || index >= ControlCount) return;
  ParV[static_cast<size_t>(index)].setValue(value, send);
  drawControl(index);
}

EnvClass* EditACon::envelope(int graph) const {
  switch (graph) {
    case 0: return Env0;
    case 1: return Env1;
    case 2: return Env2;
    // Any other graph number gives nullptr, which EnvSetValue ignores.
    default: return nullptr;
  }
}

void EditACon::EnvSetValue(int graph, int stage, int value) {
  if (EnvClass* g = envelope(graph)) g->SetValue(stage, value);
}

void EditACon::ShowLabels(const Doruz_program& program) {
  CurSndT->setText(NameText::shown(program.Name()));
  fitName();
  // Only the category number is kept, so a later rename of that category can redraw the label.
  shownCategory_ = program.Cat();
  showCategoryName();
  CurSndN->setText(bankSlotText());
}

void EditACon::showCategoryName() {
  // the number only: the name is read from the table whenever it is shown
  if (shownCategory_ < 0 || static_cast<size_t>(shownCategory_) >= PROG_Lib_Module::CatLabel.size()) return;
  CurSndC->setText(QString::fromLatin1(PROG_Lib_Module::CatLabel[static_cast<size_t>(shownCategory_)]));
}

void EditACon::ShowValues(const Doruz_program& program, int lastIndex) {
  // Clamps lastIndex to the last control. A negative lastIndex sets no controls, but the envelope
  // graphs below are still updated.
  const int last = std::min(lastIndex, ControlCount - 1);
  for (int i = 0; i <= last; ++i) Par_SetValue(i, program.byte(static_cast<size_t>(i)), false);
  // The stage bytes are looked up for the model running now, as applyTable did when the graphs
  // were set up.
  const PanelTable::EnvelopeBytes bytes = PanelTable::envelopeBytesFor(ModuleNew::DORUZ_MODEL);
  for (int g = 0; g < 3; ++g) {
    EnvClass* graph = envelope(g);
    auto b = [&](int stage) { return program.byte(static_cast<size_t>(bytes[g][static_cast<size_t>(stage)])); };
    graph->SetValueX(1, b(0));
    graph->SetValueX(2, b(1));
    graph->SetValueY(2, b(2));
    graph->SetValueX(4, b(3));
    graph->PaintMeP();
    graph->ParEnvel();
  }
}

// ---- hit testing ----

int EditACon::FindControl(int x, int y) const {
  // The lowest matching index wins. The bounds are exclusive, so a point exactly on a control's
  // edge hits nothing. Coordinates are panel pixels, compared with the controls' scaled
  // rectangles.
  for (int k = 0; k < ControlCount; ++k) {
    const QelVirCont& c = ParV[static_cast<size_t>(k)];
    if (c.Left < x && x < c.Left + c.Width && c.Top < y && y < c.Top + c.Height) return k;
  }
  return -1;
}

int EditACon::FindFlash(int x, int y) const {
  // A zero, negative or NaN scale gives -1 before the division.
  if (!(ScaleWN > 0.0f)) return -1;
  const double s = ScaleWN;
  // Converts back to design pixels, where the sections are defined: at s = 0.5 a press at (300,
  // 100) tests (600, 200).
  return PanelSection::sectionAt(static_cast<int>(x / s), static_cast<int>(y / s));
}

void EditACon::FlashMe(int section) {
  // Section numbers outside PanelSection's range are ignored.
  if (section < PanelSection::First || section > PanelSection::Last) return;
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel || ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel)
    Program_Module::Display_FlashEAKB();
  FlashEA* window = FlashEA::shared();
  EditACon* other = window->EA;
  // When the flash window shows another panel, that panel takes this one's two LED states, so the
  // flash view shows the same sync settings.
  if (other != this) {
    other->ParSyncO->xValue = ParSyncO->xValue;
    other->ParSyncE->xValue = ParSyncE->xValue;
    other->ParSyncO->PaintMe();
    other->ParSyncE->PaintMe();
  }
  window->ShowMe(section);
}

// ---- mouse ----

bool EditACon::Event_MouseDown(int x, int y, bool contextual) {
  // A contextual press only opens the section under it and never starts a drag.
  if (contextual) {
    const int section = FindFlash(x, y);
    if (section >= 0) FlashMe(section);
    return false;
  }
  const int k = FindControl(x, y);
  if (k == -1) return false;
  // Drag and release act on CurControl, so they must follow a press here that found a control.
  CurControl = k;
  QelVirCont& c = ParV[static_cast<size_t>(k)];
  // The control receives coordinates relative to its own top-left corner.
  const bool follow = c.MouseDown(x - c.Left, y - c.Top);
  // a press may show a new state at once (an LED switch flips through the engine)
  drawControl(k);
  return follow;
}

void EditACon::Event_MouseDrag(int x, int y) {
  QelVirCont& c = ParV[static_cast<size_t>(CurControl)];
  c.MouseDrag(x - c.Left, y - c.Top);
}

void EditACon::Event_MouseUp(int x, int y) {
  QelVirCont& c = ParV[static_cast<size_t>(CurControl)];
  c.MouseUp(x - c.Left, y - c.Top);
}

bool EditACon::Event_MouseWheel(int x, int y, int, int deltaY) {
  const int k = FindControl(x, y);
  if (k == -1) return false;
  // The wheel needs no earlier press: it hit-tests on its own, and the answer is whether the
  // control used it.
  return ParV[static_cast<size_t>(k)].MouseWheel(deltaY);
}

// ---- labels ----

bool EditACon::CurSndT_MouseDown(int, int) { return true; }

// Rename opens on release; the press only returned true so that the label tracks it. With no
// rename dialog installed, nothing happens.
void EditACon::CurSndT_MouseUp(int, int) {
  if (PanelDialogs::rename()) PanelDialogs::rename()(Declaration_Module::EVL_EDIT, 0, 0, "ED");
}

bool EditACon::CurSndC_MouseDown(int, int) { return true; }

void EditACon::CurSndC_MouseUp(int, int) {
  // The category menu also opens on release, passing "ED" as the rename call does; with no menu
  // installed, nothing happens.
  if (PanelDialogs::categoryMenu()) PanelDialogs::categoryMenu()("ED");
}

// The number label never tracks, so its releases do nothing, although the label still keeps the
// press from the panel.
bool EditACon::CurSndN_MouseDown(int, int) { return false; }
