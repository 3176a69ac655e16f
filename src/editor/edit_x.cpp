/*
 * Builds and runs the single main editor window. Its content widget holds the sequencer page,
 * thirteen toolbar buttons, the program panel and the status line, created in that order. Menu
 * items reach their handlers through kBindings by case-insensitive object name. An item is enabled
 * only while its binding's EditorActions action is available, and toolbar buttons are greyed
 * through the commandAvailable hook. The EditorActions change listener, every window activation
 * and every menu opening refresh both. Dialogs and quitting go through replaceable Hooks; a
 * program-state reset deletes the window and restores the default hooks.
 */
#include "editor/edit_x.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <optional>

#include "controls/canvas.h"
#include "controls/qel_label.h"
#include "core/engine/engine_state.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/editor_actions.h"
#include "editor/menu_edit.h"
#include "editor/model_change.h"
#include "editor/page_scaling.h"
#include "editor/panel/edit_a_con.h"
#include "editor/section/flash_ea.h"
#include "editor/sequencer_page.h"
#include "editor/toolbar_layout.h"
#include "midi/midi_module.h"
#include "midi/ziz_midi_module.h"

namespace {

using EditorActions::Action;

using ToolbarLayout::Design;
// Text colour of a toolbar button whose command cannot act now; its tooltip also gets kNotYet.
constexpr unsigned kUnavailableText = 0x6A6E7E;
constexpr const char* kNotYet = " (not available in this version)";

// A menu item's handler and what it needs to be able to act.
struct Binding {
  // name is matched without regard to case against a menu item's object name. An empty needs means
  // the item is always runnable. Exactly one of plain and indexed is set, and only DisplayM uses
  // indexed, so it receives the item's index.
  const char* name;
  std::optional<Action> needs;
  bool (EditX::*plain)();
  bool (EditX::*indexed)(int);
};
// FileQuit, ToggleControls, both Model items and DisplayM need no action, so they are never
// disabled.
const Binding kBindings[] = {
    {"AppleAbout", Action::About, &EditX::_AppleAbout_Action, nullptr},
    {"ProgramWriteProgram", Action::Write, &EditX::_ProgramWriteProgram_Action, nullptr},
    {"OptionsMorpher", Action::Morpher, &EditX::_OptionsMorpher_Action, nullptr},
    {"OptionsProgramGenetics", Action::Genetics, &EditX::_OptionsProgramGenetics_Action, nullptr},
    {"mueMainSet", Action::Global, &EditX::_mueMainSet_Action, nullptr},
    {"meuMIDISet", Action::MidiSetup, &EditX::_meuMIDISet_Action, nullptr},
    {"meuCopyP", Action::CopyProgram, &EditX::_meuCopyP_Action, nullptr},
    {"EditPasteProgram", Action::PasteProgram, &EditX::_EditPasteProgram_Action, nullptr},
    {"meuIniP", Action::InitProgram, &EditX::_meuIniP_Action, nullptr},
    {"meuRenP", Action::RenameProgram, &EditX::_meuRenP_Action, nullptr},
    {"OptionsVPiano", Action::Piano, &EditX::_OptionsVPiano_Action, nullptr},
    {"MIDIReceiveCurrentProgram", Action::Receive, &EditX::_MIDIReceiveCurrentProgram_Action, nullptr},
    {"MIDITransmitCurrentProgram", Action::Send, &EditX::_MIDITransmitCurrentProgram_Action, nullptr},
    {"FileProgramBanks", Action::Banks, &EditX::_FileProgramBanks_Action, nullptr},
    {"FilePhantomBanks", Action::PhantomBanks, &EditX::_FilePhantomBanks_Action, nullptr},
    {"FileVadovez08BankManagerLibrarian", Action::BankManager, &EditX::_FileVadovez08BankManagerLibrarian_Action,
     nullptr},
    {"SnapShotViewSnapShots", Action::Snapshots, &EditX::_SnapShotViewSnapShots_Action, nullptr},
    {"SnapShotAddSnapshot", Action::AddSnapshot, &EditX::_SnapShotAddSnapshot_Action, nullptr},
    {"HelpHelpOnLine", Action::HelpOnLine, &EditX::_HelpHelpOnLine_Action, nullptr},
    {"ProgramLoadSingleProgram", Action::LoadProgram, &EditX::_ProgramLoadSingleProgram_Action, nullptr},
    {"ProgramSaveSingleProgram", Action::SaveProgram, &EditX::_ProgramSaveSingleProgram_Action, nullptr},
    {"FileQuit", std::nullopt, &EditX::_FileQuit_Action, nullptr},
    {"FileDoruzOSUpdate", Action::OsUpdate, &EditX::_FileDoruzOSUpdate_Action, nullptr},
    {"FilePreferences", Action::Preferences, &EditX::_FilePreferences_Action, nullptr},
    {"ToggleControls", std::nullopt, &EditX::_ToggleControls_Action, nullptr},
    {"ModelDoruzDesktop", std::nullopt, &EditX::_ModelDoruzDesktop_Action, nullptr},
    {"ModelDoruzKeyboard", std::nullopt, &EditX::_ModelDoruzKeyboard_Action, nullptr},
    {"DisplayM", std::nullopt, nullptr, &EditX::_DisplayM_Action},
};

// Linear search where the first match wins. nullptr leaves the item disabled and makes runMenuItem
// return false.
const Binding* bindingFor(const QString& name) {
  for (const Binding& b : kBindings)
    if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

bool activeModelKnown() { return ModuleNew::isDesktop() || ModuleNew::isKeyboard(); }

// Global also requires a known model (Desktop or Keyboard); _mueMainSet_Action checks this again
// when it runs.
bool bindingReady(const Binding& b) {
  if (!b.needs) return true;
  if (*b.needs == Action::Global && !activeModelKnown()) return false;
  return EditorActions::available(*b.needs);
}

// Both boxes are modal and parented to the existing window, or to none before it exists.
// closeNotePicker, hideSequencerPopOut and commandAvailable stay empty, so callers test them
// first, and an empty commandAvailable counts every button as ready.
EditX::Hooks defaultHooks() {
  EditX::Hooks h;
  h.askYesNo = [](const QString& text) {
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, EditX::existing());
    return box.exec() == QMessageBox::Yes;
  };
  h.inform = [](const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, EditX::existing());
    box.exec();
  };
  h.quit = [] { QCoreApplication::exit(0); };
  return h;
}

// The content under the menu bar: the toolbar strip and the page. Its
// resizes are the window's resizes.
class EditorContent : public QWidget {
 public:
  using QWidget::QWidget;
  // Set by the EditX constructor to Event_Resized; while unset, resizes only reach the base
  // handler.
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
  }
};

// A reset of the program state drops the window: it is built for the model
// and data of its time.
ProgramState::Registration reg{[] {
  // Deleting nulls the QPointer in instance(), so the next shared() builds a fresh window. The
  // destructor also detaches the EditorActions listener.
  if (EditX* w = EditX::existing()) delete w;
  // Hooks replaced by tests are dropped too.
  EditX::hooks() = defaultHooks();
}};

}  // namespace

EditX::Hooks& EditX::hooks() {
  static Hooks h = defaultHooks();
  return h;
}

QPointer<EditX>& EditX::instance() {
  static QPointer<EditX> w;
  return w;
}

EditX* EditX::existing() { return instance().data(); }

EditX* EditX::shared() {
  if (!instance()) {
    // Stored before Event_Open, so anything reached from the opening that calls existing() or
    // shared() finds this window instead of building a second one.
    auto* w = new EditX;
    instance() = w;
    // the controls are built; now the open step, which shows the window
    w->Event_Open();
  }
  return instance();
}

EditX::EditX() {
  // Closing only hides the window; the object and the instance pointer stay valid.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // the menu bar comes before the window's own properties
  setMenuBar(MenuEdit::shared());
  setWindowTitle(QStringLiteral("Corvanta"));
  setFocusPolicy(Qt::StrongFocus);

  auto* content = new EditorContent(this);
  page_ = content;
  content->setObjectName(QStringLiteral("EditXContent"));
  content->setMinimumSize(380, 64);
  content->setMaximumSize(1725, 1050);
  QPalette pal = content->palette();
  pal.setColor(QPalette::Window, rgb(0xD27B08));
  content->setPalette(pal);
  content->setAutoFillBackground(true);
  setCentralWidget(content);
  // setSize adds the menu bar's height to this content size.
  const QSize opening = PageScaling::displaySize(PageScaling::OpeningPercent);
  setSize(opening.width(), opening.height());

  // Single-shot and restarted by every activation, so a burst of activations yields one
  // edit-buffer request 100 ms after the last one.
  Timer1.setSingleShot(true);
  Timer1.setInterval(ActivationDelayMs);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });

  // created in this order, so each later one lies above the earlier ones
  SQ = sequencerPageFactory() ? sequencerPageFactory()(content) : nullptr;
  if (!SQ) SQ = new SequencerPage(content);
  SQ->setObjectName(QStringLiteral("SQ"));
  // Constuct later parks this page at x = -4000, so the Program page shows first.
  SQ->setGeometry(1160, 20, 1148, 690);
  SQ->setVisible(false);
  for (int i = 0; i < ToolbarCount; ++i) {
    auto* b = new ToolbarButton(content);
    b->setObjectName(QStringLiteral("TBar%1").arg(i));
    b->setFocusPolicy(Qt::NoFocus);
    // above the window's top edge until Constuct places it
    b->setBounds(4 + 70 * (i % 7), i < 7 ? -39 : -58, 66, 13);
    TBar[static_cast<size_t>(i)] = b;
  }
  EA = new EditACon(content, Engine::Panel::Main);
  EA->setObjectName(QStringLiteral("EA"));
  EA->setGeometry(0, 20, 1148, 690);
  StatLab = new QelLabel(content);
  StatLab->setObjectName(QStringLiteral("StatLab"));
  StatLab->setFocusPolicy(Qt::NoFocus);
  StatLab->setBounds(731, 3, 180, 14);
  StatLab_Open();

  content->onResize = [this] { Event_Resized(); };
  AddMenuHandlers();
  // Replaces any previous listener; the destructor clears it, so EditorActions never calls a
  // deleted window.
  EditorActions::setChangeListener([this] {
    updateMenuEnabling();
    updateToolbarEnabling();
  });
  // Enabling is refreshed as each menu opens, so changes since the last refresh show up.
  for (QAction* title : menuBar()->actions())
    if (QMenu* m = title->menu()) connect(m, &QMenu::aboutToShow, this, [this] { updateMenuEnabling(); });
}

EditX::~EditX() { EditorActions::setChangeListener(nullptr); }

int EditX::chromeHeight() const {
  const QMenuBar* bar = menuBar();
  // A native menu bar lies outside the window and adds no height.
  return bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
}

void EditX::setSize(int width, int height) {
  // For example, a 1150 x 670 content with a 22-pixel menu bar resizes the window to 1150 x 692.
  resize(width, height + chromeHeight());
  // a window not yet shown lays its content out later: size it now
  if (page_ && !isVisible()) page_->resize(std::clamp(width, 380, 1725), std::clamp(height, 64, 1050));
}

void EditX::setBounds(int left, int top, int width, int height) {
  move(left, top);
  setSize(width, height);
}

void EditX::Initialize() {
  // no 7-bit data byte can carry 255: no NRPN number part is pending
  MIDI_Module::PAR_MSB = 255;
  MIDI_Module::PAR_LSB = 255;
}

void EditX::StatLab_Open() { setUpStatusLine(QStringLiteral("Trn")); }

void EditX::setUpStatusLine(const QString& caption) {
  StatLab->InitializeMe(caption, QStringLiteral("Arial"), 10, rgb(0xFFFFFF), false, 0, rgb(0x000000));
}

void EditX::Event_Open() {
  // The scale is reset before Constuct lays out the strip.
  ScaleWN = 1.0f;
  Constuct();
  // At most one Model item is checked, Desktop first; if neither model is active, neither is
  // checked.
  if (QAction* desktop = menuItem(QStringLiteral("ModelDoruzDesktop")); desktop && ModuleNew::isDesktop()) {
    desktop->setCheckable(true);
    desktop->setChecked(true);
  } else if (QAction* keyboard = menuItem(QStringLiteral("ModelDoruzKeyboard")); keyboard && ModuleNew::isKeyboard()) {
    keyboard->setCheckable(true);
    keyboard->setChecked(true);
  }
  // The edit program is displayed only after the window is built, and only if one exists.
  if (Declaration_Module::EVL_EDIT) Declaration_Module::EVL_EDIT->Display(false);
}

void EditX::Constuct() {
  EA->setBounds(0, 20, 1150, 670);
  // Parked off the content's left edge, so the program panel is the visible page.
  SQ->setBounds(-4000, 20, 50, 50);
  show();
  Initialize();
  // Design entry i sets up TBar[i]; SetMe stores t.command as the CommandFlag that
  // updateToolbarEnabling tests.
  for (size_t i = 0; i < Design.size(); ++i) {
    const ToolbarLayout::Entry& t = Design[i];
    ToolbarButton* b = TBar[i];
    b->SetMe(QString::fromLatin1(t.caption), t.command, rgb(t.back), rgb(0x202020), rgb(t.fore), rgb(0x2D8CBA),
             rgb(0x000000), 0);
    b->SetJustific(1, t.fontSize, 0, 1);
    b->setBounds(t.left, t.top, t.width, t.height);
    if (t.sequencerOnly) b->setVisible(false);
    b->setToolTip(QString::fromLatin1(t.help));
  }
  // The window opens on the Program page, and its strip is laid out for that page.
  Panel_Mode = 0;
  placeStrip(false);
  updateToolbarEnabling();
}

void EditX::placeStrip(bool sequencerPage) {
  // Places come from the content width. When a strip is not as designed, each caption is centred.
  const ToolbarLayout::Strip strip = ToolbarLayout::layOut(page_->width(), sequencerPage);
  for (size_t i = 0; i < strip.buttons.size(); ++i) {
    const ToolbarLayout::ButtonPlace& p = strip.buttons[i];
    ToolbarButton* b = TBar[i];
    b->SetJustific(1, p.fontSize, 0, 1);
    b->setBounds(p.rect.x(), p.rect.y(), p.rect.width(), p.rect.height());
    if (!strip.asDesigned) b->centreCaption();
    b->PaintMe();
  }
  // An unchanged status rectangle skips the setup, which would otherwise rebuild the status
  // picture.
  if (StatLab->geometry() == strip.status) return;
  StatLab->setBounds(strip.status.x(), strip.status.y(), strip.status.width(), strip.status.height());
  // its picture takes the new size when it is set up again, with the line it shows
  setUpStatusLine(StatLab->xCaption);
}

void EditX::updateToolbarEnabling() {
  for (size_t i = 0; i < Design.size(); ++i) {
    ToolbarButton* b = TBar[i];
    // An empty commandAvailable hook counts every command as ready.
    const bool ready = !hooks().commandAvailable || hooks().commandAvailable(b->CommandFlag);
    // Commands 97 and 98, the codes SwitchPanels hands to SwitchPrgSeq, get a fixed colour when
    // ready, whatever their Design colour.
    const unsigned fore = Design[i].command == 98 || Design[i].command == 97 ? 0x00FFFF : Design[i].fore;
    b->setEnabled(ready);
    b->ForeColor = rgb(ready ? fore : kUnavailableText);
    const QString help = QString::fromLatin1(Design[i].help);
    b->setToolTip(ready ? help : help + QLatin1String(kNotYet));
    b->PaintMe();
  }
}

void EditX::AddMenuHandlers() {
  auto* bar = qobject_cast<MenuEdit*>(menuBar());
  // Without a MenuEdit bar, no handlers are connected and nothing is enabled.
  if (!bar) return;
  for (QAction* a : bar->items()) {
    if (a->isSeparator()) continue;
    const QString name = a->objectName();
    // The name is captured at connect time, so a later rename of the item does not change its
    // binding.
    connect(a, &QAction::triggered, this, [this, a, name] {
      // Only DisplayM uses the index; the others ignore it.
      runMenuItem(name, MenuEdit::indexOf(a));
      // the Model mark stays where the window's opening put it
      if (a->isCheckable()) a->setChecked(true);
    });
  }
  updateMenuEnabling();
}

void EditX::updateMenuEnabling() {
  auto* bar = qobject_cast<MenuEdit*>(menuBar());
  if (!bar) return;
  for (QAction* a : bar->items()) {
    if (a->isSeparator()) continue;
    const Binding* b = bindingFor(a->objectName());
    // An item with no binding stays disabled.
    a->setEnabled(b && bindingReady(*b));
  }
}

QAction* EditX::menuItem(const QString& name, int index) const {
  const auto* bar = qobject_cast<const MenuEdit*>(menuBar());
  return bar ? bar->item(name, index) : nullptr;
}

bool EditX::runMenuItem(const QString& name, int index) {
  const Binding* b = bindingFor(name);
  // Readiness is checked again here, because an item may be triggered after availability changed.
  if (!b || !bindingReady(*b)) return false;
  // indexed takes precedence over plain.
  if (b->indexed) (this->*(b->indexed))(index);
  else (this->*(b->plain))();
  return true;
}

// ---- events ----

void EditX::Timer1_Action() { ZIZ_MIDI_Module::Dump_Reqest(6, 0, 0); }

void EditX::Event_Activate() {
  // The note picker is closed only while Win_split is 1 and a hook is set.
  if (Declaration_Module::Win_split == 1 && hooks().closeNotePicker) hooks().closeNotePicker();
  if (ModuleNew::Win_FlashEA == 1)
    if (FlashEA* f = FlashEA::existing()) f->hide();
  if (ModuleNew::Win_FlashSQ == 1 && hooks().hideSequencerPopOut) hooks().hideSequencerPopOut();
  // Both flags are cleared even when no window was hidden.
  ModuleNew::Win_FlashEA = 0;
  ModuleNew::Win_FlashSQ = 0;
  Timer1.start();
  setFocus(Qt::ActiveWindowFocusReason);
  // windows opened meanwhile may have made commands available
  updateMenuEnabling();
  updateToolbarEnabling();
}

bool EditX::Event_CancelClose(bool appQuitting) {
  (void)appQuitting;
  // Without an askYesNo hook a close is never cancelled; a Yes answer returns false, letting it
  // proceed.
  const auto& ask = hooks().askYesNo;
  return ask && !ask(QStringLiteral("Are you sure you want to exit?"));
}

void EditX::Event_Close() {
  // Runs only after closeEvent has accepted the close.
  if (hooks().quit) hooks().quit();
}

bool EditX::Event_KeyDown(int key, const QString& text) {
  if (key == Qt::Key_Home) {
    if (EditX* w = existing()) w->SwitchPanels();
  } else if (!text.isEmpty() && FlashEA::notePlayer()) {
    // the computer-keyboard piano; a key without text (arrows, modifiers) plays nothing
    FlashEA::notePlayer()(text);
  }
  // keyPressEvent ignores the event anyway, so it still propagates after this.
  return false;
}

void EditX::Event_Resized() {
  // Scales from the content width, then re-lays the strip for the current page.
  ModuleNew::ScaleALL(page_->width());
  placeStrip(Panel_Mode == 1);
}

bool EditX::event(QEvent* e) {
  // Handled before the base class processes the activation.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QMainWindow::event(e);
}

void EditX::closeEvent(QCloseEvent* e) {
  if (Event_CancelClose(false)) {
    e->ignore();
    return;
  }
  e->accept();
  Event_Close();
}

void EditX::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->key(), e->text());
  // Ignored, so the key still travels to the parent.
  e->ignore();
}

void EditX::SwitchPanels() {
  // A Panel_Mode of 1 goes to the Program page with 97; any other value goes to the Sequencer page
  // with 98.
  if (Panel_Mode == 1) {
    Panel_Mode = 0;
    ModuleNew::SwitchPrgSeq(97);
  } else {
    Panel_Mode = 1;
    ModuleNew::SwitchPrgSeq(98);
  }
}

// ---- menu handlers ----

bool EditX::_AppleAbout_Action() { return EditorActions::run(Action::About), false; }
// Each of these handlers goes through EditorActions::run, which does nothing when unavailable. The
// comma discards its result, so every handler returns false.
bool EditX::_ProgramWriteProgram_Action() { return EditorActions::run(Action::Write), false; }
bool EditX::_OptionsMorpher_Action() { return EditorActions::run(Action::Morpher), false; }
bool EditX::_OptionsProgramGenetics_Action() { return EditorActions::run(Action::Genetics), false; }
// The model is checked again at run time, matching bindingReady.
bool EditX::_mueMainSet_Action() {
  if (activeModelKnown()) EditorActions::run(Action::Global);
  return false;
}
bool EditX::_meuMIDISet_Action() { return EditorActions::run(Action::MidiSetup), false; }
bool EditX::_meuCopyP_Action() { return EditorActions::run(Action::CopyProgram), false; }
bool EditX::_EditPasteProgram_Action() { return EditorActions::run(Action::PasteProgram), false; }
bool EditX::_meuIniP_Action() { return EditorActions::run(Action::InitProgram), false; }
bool EditX::_meuRenP_Action() { return EditorActions::run(Action::RenameProgram), false; }
bool EditX::_OptionsVPiano_Action() { return EditorActions::run(Action::Piano), false; }
bool EditX::_MIDIReceiveCurrentProgram_Action() { return EditorActions::run(Action::Receive), false; }
bool EditX::_MIDITransmitCurrentProgram_Action() { return EditorActions::run(Action::Send), false; }
bool EditX::_FileProgramBanks_Action() { return EditorActions::run(Action::Banks), false; }
bool EditX::_FilePhantomBanks_Action() { return EditorActions::run(Action::PhantomBanks), false; }
bool EditX::_FileVadovez08BankManagerLibrarian_Action() { return EditorActions::run(Action::BankManager), false; }
bool EditX::_SnapShotViewSnapShots_Action() { return EditorActions::run(Action::Snapshots), false; }
bool EditX::_SnapShotAddSnapshot_Action() { return EditorActions::run(Action::AddSnapshot), false; }
bool EditX::_HelpHelpOnLine_Action() { return EditorActions::run(Action::HelpOnLine), false; }
bool EditX::_ProgramLoadSingleProgram_Action() { return EditorActions::run(Action::LoadProgram), false; }
bool EditX::_ProgramSaveSingleProgram_Action() { return EditorActions::run(Action::SaveProgram), false; }
bool EditX::_FileQuit_Action() {
  // Goes through closeEvent, so the user is asked to confirm.
  close();
  return false;
}
bool EditX::_FileDoruzOSUpdate_Action() { return EditorActions::run(Action::OsUpdate), false; }
bool EditX::_FilePreferences_Action() { return EditorActions::run(Action::Preferences), false; }
bool EditX::_ToggleControls_Action() {
  if (EditX* w = existing()) w->SwitchPanels();
  return false;
}
bool EditX::_ModelDoruzDesktop_Action() {
  ModuleNew::ChangeModel(ModuleNew::DesktopModel);
  return false;
}
bool EditX::_ModelDoruzKeyboard_Action() {
  ModuleNew::ChangeModel(ModuleNew::KeyboardModel);
  return false;
}
// The only handler that returns true; its index selects a PageScaling display size.
bool EditX::_DisplayM_Action(int index) {
  const QSize size = PageScaling::displaySize(index);
  setSize(size.width(), size.height());
  return true;
}
