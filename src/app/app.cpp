#include "app/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/midi_lifecycle.h"
#include "app/window_links.h"
#include "banks/bank_transfers.h"
#include "banks/banks_wiring.h"
#include "base/pref_module.h"
#include "base/problem_report.h"
#include "core/files/data_framing.h"
#include "core/files/settings_file.h"
#include "core/files/whole_file.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "editor/editor_wiring.h"
#include "files/files_wiring.h"
#include "files/phantom_wiring.h"
#include "files/snapshots_wiring.h"
#include "globals/globals_wiring.h"
#include "librarian/librarian_wiring.h"
#include "midi/midi_hooks.h"
#include "midi/midi_ports.h"
#include "piano/piano_wiring.h"
#include "sequencer/sequencer_links.h"
#include "shell/intr.h"
#include "shell/m_up.h"
#include "shell/select_mo.h"
#include "shell/shell_wiring.h"
#include "tools/tools_wiring.h"

namespace {

constexpr const char* Version = "0.1";
constexpr int NarrowScreen = 1150;

QString dataDir;
bool settingsRead = false;   // the settings file was read (or found missing) this run
bool keepBanksFile = false;  // "doruz4.dat" exists but could not be read: never overwrite it
bool closed = false;
bool portsOpened = false;  // shut-down closes (and keeps the MIDI settings of) only ports start-up opened
enum class StartUp { NotBegun, Running, Finished };
StartUp startUp = StartUp::NotBegun;
bool quitWhenStarted = false;  // a quit request came before start-up began

ProgramState::Registration reg{[] {
  dataDir.clear();
  settingsRead = keepBanksFile = closed = portsOpened = quitWhenStarted = false;
  startUp = StartUp::NotBegun;
  App::hooks() = App::Hooks{};
}};

bool validModel(int model) { return model == ModuleNew::DesktopModel || model == ModuleNew::KeyboardModel; }

void askForModel() {
  if (auto& choose = App::hooks().chooseModel) {
    choose();
    return;
  }
  // The dialog stays until a model is chosen; it only returns without one
  // when the whole program is told to quit.
  SelectMO::instance()->exec();
}

int availableScreenWidth() {
  if (auto& width = App::hooks().screenWidth) return width();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() : NarrowScreen;
}

// The settings file keeps the MIDI port choice the MIDI layer holds.
void bindMidiPortNumbers() {
  using SettingsFile::Port;
  auto number = [](Port port) -> int& {
    switch (port) {
      case Port::In: return MIDI_Module::MIDI_IN_NUMBER;
      case Port::Out: return MIDI_Module::MIDI_OUT_NUMBER;
      case Port::Kbd: break;
    }
    return MIDI_Module::MIDI_KBD_NUMBER;
  };
  SettingsFile::portIndexes() = {[number](Port port) { return number(port); },
                                 [number](Port port, int value) { number(port) = value; }};
}

// What to tell the user about a stored file the program cannot use, after
// moving it aside so that nothing saved later replaces it. Answers whether
// it was moved; when it was not, the caller must not write over it.
bool rescue(const std::string& path, const std::string& problem) {
  const WholeFile::KeptAside kept = WholeFile::keepAside(path);
  ProblemReport::show(problem + WholeFile::keptAsideNote(kept));
  return kept.ok;
}

// Start-up: the banks of "doruz4.dat", or the factory banks when there is no
// such file yet. A file that is there but does not hold exactly three whole
// banks (short, or with bytes added that would shift every record) is not
// half-used: the factory banks stand in and the file is kept aside.
void loadBanks() {
  const std::string path = Declarations::App_App_Path + ZIZ_FileL_Module::AppDataFileName;
  std::error_code ec;
  Bytes contents;
  std::string problem;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    auto read = WholeFile::read(path);
    if (!read.ok)
      problem = read.message;
    else if (ZIZ_FileL_Module::allBanksContent(read.data).size() != ZIZ_FileL_Module::AllBanksBytes)
      problem = "The stored banks in \"" + path + "\" are incomplete or damaged.";
    else
      contents = std::move(read.data);
  }
  ZIZ_FileL_Module::PreLoad_App(contents);
  if (!problem.empty()) keepBanksFile = !rescue(path, problem + " The factory banks are loaded for this run.");
}

// A settings file that exists but cannot be read would be replaced by the
// model question's write and at quit: move the user's file aside first.
bool keepUnreadSettings(const std::string& problem) {
  return rescue(Declarations::App_App_Path + SettingsFile::FileName, problem);
}

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Corvanta");
  setOrganizationName("Corvanta");
  setApplicationVersion(LongVersion());
}

bool App::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    return Event_UnhandledException(error.what());
  } catch (...) {
    return Event_UnhandledException("unknown exception");
  }
}

bool App::Event_UnhandledException(const char* what) {
  // The handler that raised it is abandoned; the program goes on with the
  // next event. Keep a trace for whoever looks into it.
  std::fprintf(stderr, "Corvanta: an action was abandoned: %s\n", what ? what : "");
  return true;
}

QString App::LongVersion() { return Version; }

App::Hooks& App::hooks() {
  static Hooks h;
  return h;
}

void App::setDataDir(const QString& dir) { dataDir = dir; }

bool App::Event_Open() {
  startUp = StartUp::Running;
  const bool done = openSteps();
  startUp = StartUp::Finished;
  if (quitWhenStarted) quitWithoutQuestion();
  return done && !closed;
}

bool App::openSteps() {
  bindMidiPortNumbers();
  if (QCoreApplication::applicationVersion().isEmpty()) QCoreApplication::setApplicationVersion(LongVersion());
  Program_Module::E_FIX = false;
  MidiLifecycle::current().prepare();
  Pref_Module::Pref_Control[Pref_Module::PrefWheelDir] = 1;
  if (availableScreenWidth() < NarrowScreen) Declaration_Module::LRES = true;
  Declarations::MACX = true;
  Declarations::NL = "\n";

  if (!StartMeUp()) return false;

  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  Declarations::LoadLabels();
  if (ModuleNew::isDesktop())
    MapModule::MphPamDK();
  else if (ModuleNew::isKeyboard())
    MapModule::MphPamKB();
  InitCat();
  Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(ModuleNew::DORUZ_MODEL & 0xFF)};
  portsOpened = true;
  MidiLifecycle::current().open();
  return true;
}

bool App::StartMeUp() {
  Key_Piano_Module::MIDIVolume = 100;
  Key_Piano_Module::octave = 36;
  GetSystemFolders();

  WholeFile::removeTemporaries(Declarations::App_App_Path);

  // Settings that could not be read nor moved aside are not written over.
  const auto settings = SettingsFile::ReadWriteIni("R");
  settingsRead = settings || keepUnreadSettings(settings.message);
  if (const auto prefs = Pref_Module::ReadWritePref("R"); !prefs) ProblemReport::show(prefs.message);

  // A quit asked for before start-up began is not held up by the question.
  if (!validModel(ModuleNew::DORUZ_MODEL) && !quitWhenStarted) askForModel();
  if (!validModel(ModuleNew::DORUZ_MODEL)) return false;

  Declaration_Module::LIVEEDIT = true;
  loadBanks();
  return true;
}

QString App::dataFolder() {
  return QDir(dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dataDir)
      .absolutePath();
}

void App::GetSystemFolders() {
  QString folder = dataFolder();
  constexpr const char* Advice = " Start Corvanta with --data-dir and a folder you may write to.";
  if (!QDir().mkpath(folder)) {
    ProblemReport::show("The data folder \"" + folder.toStdString() +
                        "\" could not be created, so settings and banks cannot be kept." + Advice);
  } else if (const auto writable = WholeFile::canWriteIn(folder.toStdString()); !writable) {
    // Said now, once, rather than only when the saves at quit fail.
    ProblemReport::show("The data folder \"" + folder.toStdString() + "\" cannot be written (" + writable.message +
                        "), so the banks and settings changed in this run cannot be kept." + Advice);
  }
  if (!folder.endsWith('/')) folder += '/';
  Declarations::App_App_Path = folder.toStdString();
}

void App::InitCat() {
  static const char* const names[] = {
      "- Not Assigned -", "Keys",     "Organs",    "Strings",     "Soft Lead", "Bright Lead", "Res Lead",
      "Sync",             "Soft Bass", "Bright Bass", "Res Bass",  "Sub Bass",  "Brass",       "Instruments",
      "Evolution",        "Motion",   "Synth",     "Vox",         "Bells",     "Sound FX",    "Sequence",
      "Percussion",       "Noise",    "Sound FX",  "Harmonics",   "Ring",      "Noise",       nullptr,
      "Bright Bass",      "Res Bass", "Sub Bass",  "Sound FX"};
  // Without a first name the whole list is the default one; otherwise only
  // the names left blank (a settings file cut short) get their defaults.
  const bool all = PROG_Lib_Module::CatLabel[0].empty();
  for (size_t i = 0; i < std::size(names); ++i)
    if (names[i] && (all || PROG_Lib_Module::CatLabel[i].empty())) PROG_Lib_Module::CatLabel[i] = names[i];
}

void App::Event_Close() {
  if (closed) return;
  closed = true;
  // Everything the session changed is saved before any port closes: a MIDI
  // system can crash or hang in a close. The MIDI settings are kept only
  // when start-up opened the ports; before that their values were never
  // read, and writing them would wipe the file.
  if (portsOpened) MidiLifecycle::current().keepSettings();
  if (!keepBanksFile) {
    if (const auto saved = ZIZ_FileL_Module::PreSave_App(); saved && !*saved) ProblemReport::show(saved->message);
  }
  if (settingsRead) {
    if (const auto saved = SettingsFile::ReadWriteIni("W"); !saved) ProblemReport::show(saved.message);
  }
  if (portsOpened) MidiLifecycle::current().close();
}

void App::quitWithoutQuestion() {
  ProblemReport::setInteractive(false);
  if (startUp == StartUp::NotBegun) {
    // Let start-up build what shut-down saves; it quits as soon as it is done.
    quitWhenStarted = true;
    return;
  }
  Event_Close();
  QCoreApplication::exit(0);
}

void App::wireWindows() {
  EditorWiring::install();
  GlobalsWiring::install();
  ShellWiring::install();
  BanksWiring::install();
  BankTransfers::install();
  LibrarianWiring::install();
  FilesWiring::install();
  SequencerLinks::install();
  ToolsWiring::install();
  SnapshotsWiring::install();
  PhantomWiring::install();
  // What the MIDI layer has to tell the user (no MIDI system, a settings file
  // that could not be saved, a malformed dump) reaches them like any problem.
  midiHooks().warn = [](const std::string& text) { ProblemReport::show(text); };
  // The MIDI system went away or stopped running: no transfer waits for it.
  // An update that says so in a box of its own is the one box for it.
  midiHooks().outputStopped = [](const std::string& reason) {
    BankTransfers::outputStopped(reason);
    return M_UP::outputStopped(reason);
  };
  PianoWiring::install();
  WindowLinks::install();
  Intr::showEditor() = [] {
    EditorWiring::showEditor();
    // From here on, closing the last window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
  };
  Intr::prepareEditor() = [] { EditorWiring::preparePictures(); };
}
