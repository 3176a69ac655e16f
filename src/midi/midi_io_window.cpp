/*
 * Builds and runs the single "MIDI Setup" window, a fixed-size top-level widget whose controls sit
 * at fixed window coordinates on three tab pages. Port lists are filled from MIDI_Module's name
 * arrays, and a picked row is written to MIDI_Module's port number before the active port layer's
 * activate function runs. That layer is the OSX callback layer when Declarations::MACX is set,
 * otherwise the PC polled layer. Every time the window becomes active it re-enumerates the ports,
 * redraws the lists and polls. The code's own selection changes are made under
 * Declarations::GonotGuard, and the change handlers return while Declarations::GONOT is set, so
 * stored state can be shown without reconnecting anything. A ProgramState registration destroys
 * the window and empties the channel hooks when program state is reset.
 */
#include "midi/midi_io_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "midi/list_shape.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_osx_module.h"
#include "midi/midi_pc_module.h"
#include "midi/midi_ports.h"

namespace M = MIDI_Module;

namespace {

constexpr const char* SetupHint =
    "Important: Some MIDI Interfaces require device connections in the Utilities/AudioMIDISetup";

// Picks the OSX callback layer over the PC polled layer everywhere below; it also decides the
// setup hint, the clock box, the driver tab and whether closing really ends the window.
bool callbackLayer() { return Declarations::MACX; }

QFont pixelFont(int pixels) {
  QFont f;
  f.setPixelSize(pixels);
  return f;
}

// The pages sit inside the tab panel; the controls are laid out in window
// coordinates, so they are moved by the page's offset in the window.
constexpr int PageLeft = 7;
constexpr int PageTop = 58;

// Two columns: a 20 px row number and a name column filling the rest. x and y are window
// coordinates and are shifted into the page.
QTreeWidget* portList(QWidget* page, int x, int y, int w, int h, const QString& heading) {
  auto* list = new QTreeWidget(page);
  list->setGeometry(x - PageLeft, y - PageTop, w, h);
  list->setColumnCount(2);
  list->setHeaderLabels({" ", heading});
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setSortingEnabled(false);  // a row number is always a port position
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setDragEnabled(false);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The name column fills the list: a long name is elided, not scrolled.
  list->setTextElideMode(Qt::ElideMiddle);
  list->header()->setSectionsMovable(false);
  list->header()->setSectionsClickable(false);
  ListShape::setColumns(*list, {20, ListShape::Fill});
  return list;
}

QCheckBox* checkBox(QWidget* parent, const QString& text, int x, int y, int w, int h, int pixels) {
  auto* box = new QCheckBox(text, parent);
  box->setGeometry(x, y, w, h);
  box->setFont(pixelFont(pixels));
  return box;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, int pixels) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  l->setFont(pixelFont(pixels));
  return l;
}

// The name arrays are 1-based: row 0 shows number 1 and names[1], so with count 3 the rows hold
// names[1] to names[3] and names[0] is never shown. count must stay below M::PortSlots.
void fillList(QTreeWidget* list, const std::array<std::string, M::PortSlots>& names, int count) {
  for (int k = 1; k <= count; ++k) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, QString::number(k));
    item->setText(1, QString::fromStdString(names[static_cast<size_t>(k)]));
  }
}

// Each of these runs the chosen layer's activation for the port number the caller has just stored
// in MIDI_Module.
void activateInput() { callbackLayer() ? MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_IN_PC_ACTIVATE(); }
void activateOutput() { callbackLayer() ? MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_OUT_PC_ACTIVATE(); }
void activateController() { callbackLayer() ? MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_KBD_PC_ACTIVATE(); }

// Switching the controller input off forgets its port too, so that the next
// showing does not tick the box for a port that is not connected.
void controllerOff() {
  callbackLayer() ? MIDI_OSX_Module::MIDI_KBD_OSX_DEACTIVATE() : MIDI_PC_Module::MIDI_KBD_PC_DEACTIVATE();
  M::MIDI_KBD_STRING.clear();
  M::MIDI_KBD_NUMBER = -1;
}

}  // namespace

QPointer<MIDI_IO>& MIDI_IO::shared() {
  // The QPointer turns null once the window is deleted (closed with delete-on-close, or reset),
  // and the next instance() then builds a fresh window.
  static QPointer<MIDI_IO> window;
  return window;
}

MIDI_IO* MIDI_IO::current() { return shared().data(); }

MIDI_IO* MIDI_IO::instance() {
  if (!shared()) {
    shared() = new MIDI_IO;
    // Event_Open runs once per window object, before it is ever shown, so the controls start from
    // the module's stored state.
    shared()->Event_Open();
  }
  return shared().data();
}

void MIDI_IO::installHooks() {
  // Creates the window on demand. Once it becomes active, event() runs Event_Activate, which
  // re-lists the ports.
  midiHooks().showMidiSetup = [] {
    MIDI_IO* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
  };
}

MIDI_IO::GlobalChannel& MIDI_IO::globalChannel() {
  // Lives for the whole program, outside any window; windowReset empties it.
  static GlobalChannel hooks;
  return hooks;
}

MIDI_IO::MIDI_IO() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
  setWindowTitle("MIDI Setup");
  setFixedSize(589, 326);
  // The window is destroyed on close unless closeEvent refuses the close.
  setAttribute(Qt::WA_DeleteOnClose);

  Stat = label(this, "-", 5, 0, 579, 25, 12);
  Stat->setAlignment(Qt::AlignCenter);
  Stat->setWordWrap(true);
  Stat->setStyleSheet("color: #000080;");

  TabPanel1 = new QTabWidget(this);
  TabPanel1->setGeometry(5, 31, 579, 253);
  auto* ports = new QWidget;
  auto* controller = new QWidget;
  auto* driver = new QWidget;
  TabPanel1->addTab(ports, "MIDI PORTS");
  TabPanel1->addTab(controller, "MIDI IN - KEYBOARD CONTROLLER");
  TabPanel1->addTab(driver, "USB DRIVER SETTINGS");

  StaticText3 = label(this, "MIDI Global Channel:", 63, 296, 122, 20, 12);
  qSc = new QComboBox(this);
  qSc->setGeometry(197, 294, 133, 22);
  Gtt = new QPushButton("Poll", this);
  Gtt->setGeometry(401, 294, 69, 22);
  Gtt->setFont(pixelFont(11));
  Gtt->setToolTip("Request Doruz Device ID");
  Welcl = new QPushButton("OK", this);
  Welcl->setGeometry(494, 294, 69, 22);
  Welcl->setFont(pixelFont(11));
  Welcl->setDefault(true);

  cbi = portList(ports, 17, 68, 269, 113, "MIDI IN PORT");
  Cbo = portList(ports, 293, 68, 270, 113, "MIDI OUT PORT ");
  StaticText1 = label(ports, "Important : In order for the editor to control the Doruz correctly set Global Settings:",
                      17 - PageLeft, 185 - PageTop, 240, 31, 10);
  StaticText1->setWordWrap(true);
  StaticText2 = label(ports,
                      "MIDI Sysex Send/Receive:  ON\nMIDI Controller Send/Receive: ON\nParameter Send: NRPN\n"
                      "Parameter Receive: ALL",
                      17 - PageLeft, 216 - PageTop, 245, 56, 11);
  StaticText2->setStyleSheet("color: #000040;");
  StaticText4 = label(ports, "Send Edit Buffer Using:", 281 - PageLeft, 185 - PageTop, 160, 14, 11);
  CheckBN = checkBox(ports, "NRPN", 281 - PageLeft, 205 - PageTop, 100, 20, 12);
  CheckBS = checkBox(ports, "Sysex", 281 - PageLeft, 228 - PageTop, 100, 20, 12);

  cbk = portList(controller, 13, 80, 270, 167, "MIDI IN (Midi Controller) ");
  ChKbd = checkBox(controller, "Activate MIDI Controller port", 348 - PageLeft, 111 - PageTop, 230, 15, 11);
  ChKbd->setToolTip("Activate MIDI Controller port");
  MIDIClock1 = checkBox(controller, "Enable MIDI Clock Thru to Midi Out", 348 - PageLeft, 138 - PageTop, 230, 20, 11);

  VS_Check = checkBox(driver, "Vista / Windows 7 ", 48 - PageLeft, 87 - PageTop, 137, 20, 12);
  XP_Check = checkBox(driver, "Windows XP", 48 - PageLeft, 119 - PageTop, 138, 20, 12);

  // Control open handlers.
  if (callbackLayer() && M::Stat() == "-") M::setStat(SetupHint);
  Stat->setText(QString::fromStdString(M::Stat()));
  qSc->addItem("All Channels");
  // Index 0 is "All Channels" and index n is "Channel n". qSc_Change passes this index on
  // unchanged.
  for (int n = 1; n <= 16; ++n) qSc->addItem("Channel " + QString::number(n));
  MIDIClock1->setVisible(callbackLayer());

  connect(Gtt, &QPushButton::clicked, this, [this] { Gtt_Action(); });
  connect(Welcl, &QPushButton::clicked, this, [this] { Welcl_Action(); });
  connect(cbi, &QTreeWidget::itemSelectionChanged, this, [this] { cbi_Change(); });
  connect(Cbo, &QTreeWidget::itemSelectionChanged, this, [this] { Cbo_Change(0); });
  connect(cbk, &QTreeWidget::itemSelectionChanged, this, [this] { cbk_Change(); });
  connect(ChKbd, &QCheckBox::toggled, this, [this] { ChKbd_Action(); });
  connect(MIDIClock1, &QCheckBox::toggled, this, [this] { MIDIClock1_Action(); });
  // The two pairs act as radio buttons: a click sets the option, and the
  // boxes are then drawn from the option, whatever the click toggled.
  connect(CheckBS, &QCheckBox::clicked, this, [this] { CheckBS_MouseUp(); });
  connect(CheckBN, &QCheckBox::clicked, this, [this] { CheckBN_MouseUp(); });
  connect(XP_Check, &QCheckBox::clicked, this, [this] { XP_Check_MouseUp(); });
  connect(VS_Check, &QCheckBox::clicked, this, [this] { VS_Check_MouseUp(); });
  connect(qSc, &QComboBox::currentIndexChanged, this, [this] { qSc_Change(2); });

  // Each new window installs this again. Status changes made while no window exists are picked up
  // from M::Stat() by the next constructor.
  midiHooks().setupStatusChanged = [](const std::string& text) {
    if (MIDI_IO* w = MIDI_IO::current()) w->Stat->setText(QString::fromStdString(text));
  };
}

void MIDI_IO::Event_Open() {
  // Stays 1 until Event_CancelClose lets the window really close.
  M::Win_MIDI_IO = 1;
  MIDIClock1->setChecked(M::ClockOn);
  {
    Declarations::GonotGuard quiet;
    // MIDI_CH -1 selects "All Channels", 0 selects "Channel 1", 15 selects "Channel 16"; a stored
    // 20 would clamp to 16. The guard keeps qSc_Change from sending this choice back to the
    // instrument.
    qSc->setCurrentIndex(std::clamp(Key_Piano_Module::MIDI_CH + 1, 0, 16));
  }
  showEditBufferFormat();
  // The count check makes sure only the third tab is removed, and only once.
  if (ModuleNew::isKeyboard() && callbackLayer() && TabPanel1->count() == 3) TabPanel1->removeTab(2);
}

void MIDI_IO::Event_Activate() {
  {
    Declarations::GonotGuard quiet;
    // A first guess only: DisplayDevices sets the box again from whether the recorded controller
    // row still exists.
    ChKbd->setChecked(M::MIDI_KBD_NUMBER >= 0);
  }
  callbackLayer() ? MIDI_OSX_Module::GetDeviceNamesOSX() : MIDI_PC_Module::GetDeviceNamesPC();
  DisplayDevices();
  if (!callbackLayer()) showDriverMode();
  M::Poll();
}

// The controller list and the instrument-input list are built from the same input names, so equal
// rows in cbi and cbk mean the same source.
void MIDI_IO::DisplayDevices() {
  cbk->clear();
  cbi->clear();
  Cbo->clear();
  fillList(cbk, M::MIDIPORT_IN_NAME, M::MIDIPORT_IN_COUNT);
  fillList(cbi, M::MIDIPORT_IN_NAME, M::MIDIPORT_IN_COUNT);
  fillList(Cbo, M::MIDIPORT_OUT_NAME, M::MIDIPORT_OUT_COUNT);

  // The guard lasts to the end of the function, so the selections and the ChKbd tick below connect
  // nothing.
  Declarations::GonotGuard quiet;
  // A recorded row that is gone falls back to the first row; nothing is
  // connected or disconnected until the user picks a row.
  auto restore = [](QTreeWidget* list, int& number) {
    const int rows = list->topLevelItemCount();
    // A recorded 5 with 3 rows selects row 0 and stores 0. With no rows, 0 is stored. A recorded
    // -1 passes this test, clears the selection and stays -1.
    if (rows > 0 && number < rows) {
      selectRow(list, number);
    } else {
      if (rows > 0) selectRow(list, 0);
      number = 0;
    }
  };
  restore(cbi, M::MIDI_IN_NUMBER);
  const int kbdRows = cbk->topLevelItemCount();
  // Unlike the other two lists, a controller port that is gone is not replaced: the box is
  // unticked and MIDI_KBD_NUMBER keeps its value.
  if (kbdRows > 0 && M::MIDI_KBD_NUMBER >= 0 && M::MIDI_KBD_NUMBER < kbdRows) {
    selectRow(cbk, M::MIDI_KBD_NUMBER);
    ChKbd->setChecked(true);
  } else {
    ChKbd->setChecked(false);
  }
  restore(Cbo, M::MIDI_OUT_NUMBER);
}

int MIDI_IO::selectedRow(const QTreeWidget* list) {
  const QList<QTreeWidgetItem*> items = list->selectedItems();
  // The top-level index is the port position because sorting is off.
  return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.front());
}

void MIDI_IO::selectRow(QTreeWidget* list, int row) {
  // A negative row clears the selection. A row past the end leaves the selection as it was.
  if (row < 0) {
    list->clearSelection();
    return;
  }
  if (QTreeWidgetItem* item = list->topLevelItem(row)) {
    list->setCurrentItem(item);
    item->setSelected(true);
  }
}

void MIDI_IO::Gtt_Action() { M::Poll(); }

void MIDI_IO::Welcl_Action() { close(); }

void MIDI_IO::cbi_Change() {
  const int row = selectedRow(cbi);
  if (Declarations::GONOT || row < 0) return;
  M::MIDI_IN_NUMBER = row;
  // One source never feeds both the instrument input and the controller input.
  if (selectedRow(cbk) == row && ChKbd->isChecked()) ChKbd->setChecked(false);
  activateInput();
  // A port gone since the list was made: the lists are new, the choice is the old one.
  if (M::MIDI_IN_NUMBER != row) DisplayDevices();
  M::Poll();
}

// The index argument is not used: the row comes from the list's selection.
void MIDI_IO::Cbo_Change(int) {
  const int row = selectedRow(Cbo);
  if (Declarations::GONOT || row < 0) return;
  M::MIDI_OUT_NUMBER = row;
  activateOutput();
  if (M::MIDI_OUT_NUMBER != row) DisplayDevices();
  M::Poll();
}

void MIDI_IO::ChKbd_Action() {
  if (Declarations::GONOT) return;
  const int row = selectedRow(cbk);
  // Ticking the box for the row the instrument input already uses is undone. The rerun, now
  // unticked, goes on to controllerOff.
  if (selectedRow(cbi) == row && ChKbd->isChecked()) {
    ChKbd->setChecked(false);  // runs this handler again for the unticked box
    return;
  }
  // With no controller row selected, ticking or unticking changes nothing.
  if (row < 0) return;
  if (ChKbd->isChecked()) {
    M::MIDI_KBD_NUMBER = row;
    activateController();
    if (M::MIDI_KBD_NUMBER != row) DisplayDevices();
  } else {
    controllerOff();
  }
}

void MIDI_IO::cbk_Change() {
  const int row = selectedRow(cbk);
  if (Declarations::GONOT || row < 0) return;
  if (row == selectedRow(cbi)) return;  // the controller input stays where it was
  // With the box unticked, picking a row forgets the controller port instead of connecting it.
  if (ChKbd->isChecked()) {
    M::MIDI_KBD_NUMBER = row;
    activateController();
    if (M::MIDI_KBD_NUMBER != row) DisplayDevices();
  } else {
    controllerOff();
  }
}

void MIDI_IO::MIDIClock1_Action() { M::ClockOn = MIDIClock1->isChecked(); }

void MIDI_IO::CheckBS_MouseUp() {
  // Sysex sets E_FIX false and NRPN sets it true. Both boxes are then redrawn from E_FIX, so
  // exactly one stays ticked.
  Program_Module::E_FIX = false;
  showEditBufferFormat();
}

void MIDI_IO::CheckBN_MouseUp() {
  Program_Module::E_FIX = true;
  showEditBufferFormat();
}

void MIDI_IO::XP_Check_MouseUp() {
  // XP_ON is redrawn into both driver boxes the same way, one ticked at a time.
  Declarations::XP_ON = true;
  showDriverMode();
}

void MIDI_IO::VS_Check_MouseUp() {
  Declarations::XP_ON = false;
  showDriverMode();
}

void MIDI_IO::showEditBufferFormat() {
  CheckBS->setChecked(!Program_Module::E_FIX);
  CheckBN->setChecked(Program_Module::E_FIX);
}

void MIDI_IO::showDriverMode() {
  XP_Check->setChecked(Declarations::XP_ON);
  VS_Check->setChecked(!Declarations::XP_ON);
}

void MIDI_IO::qSc_Change(int) {
  const int row = qSc->currentIndex();
  if (Declarations::GONOT || row < 0) return;
  // The Desktop model sets global parameter 2 to the index and the Keyboard model passes it to
  // SetMidiChan. Any other model, or an empty hook, sends nothing.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) {
    callHook(globalChannel().MAIN_ParameterDK, 2, row);
  } else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) {
    callHook(globalChannel().SetMidiChan, row);
  }
}

bool MIDI_IO::Event_CancelClose(bool appQuitting) {
  // Under the polled layer the window is only hidden, unless the application is quitting. It then
  // lives on, hidden, with Win_MIDI_IO still 1.
  if (!callbackLayer() && !appQuitting) {
    hide();
    return true;
  }
  M::Win_MIDI_IO = 0;
  return false;
}

bool MIDI_IO::event(QEvent* e) {
  // The base class handles the event first. Every activation, including each return to the window,
  // then re-lists the ports and polls.
  const bool handled = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return handled;
}

// Qt honours a default button only in a dialog, so the window presses "OK"
// for Return itself; Escape closes it as a dialog's Cancel would.
void MIDI_IO::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Welcl->click();
  } else if (e->key() == Qt::Key_Escape) {
    close();
  } else {
    QWidget::keyPressEvent(e);
  }
}

void MIDI_IO::closeEvent(QCloseEvent* e) {
  // QCoreApplication::closingDown() tells Event_CancelClose whether the application is quitting,
  // which decides if the polled layer may really close the window.
  if (Event_CancelClose(QCoreApplication::closingDown())) {
    e->ignore();
  } else {
    e->accept();  // the window ends; the next use of the accessor makes a new one
  }
}

namespace {
// On a program-state reset an existing window is destroyed at once rather than hidden. The channel
// hooks are emptied, so until the global-settings code fills them again the popup only shows its
// choice.
ProgramState::Registration windowReset{[] {
  if (MIDI_IO* w = MIDI_IO::current()) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w;
  }
  MIDI_IO::globalChannel() = {};
}};
}  // namespace
