#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>

#include "core/files/data_framing.h"
#include "core/files/whole_file.h"
#include "core/state/prog_lib_module.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "midi/midi_settings_file.h"
#include "startup_fixture.h"

using namespace startup_test;
namespace fs = std::filesystem;

namespace {

// The three files written at quit, each carrying a version number: the name
// of program A000, category name 0 and the MIDI input port name.
struct Versioned {
  const char* file;
  std::string (*expected)();   // the file's bytes for the version set now
  std::optional<long> (*versionIn)(const std::string& bytes);
};

std::string tag(long version) { return "v" + std::to_string(version); }

std::optional<long> numberAfterV(std::string_view text) {
  if (text.empty() || text[0] != 'v') return std::nullopt;
  long n = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
  if (error != std::errc()) return std::nullopt;
  return n;
}

std::string line(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return text.substr(start, text.find('\n', start) - start);
}

MidiSettings midiSettingsNow() {
  namespace M = MIDI_Module;
  return {{M::MIDI_IN_NUMBER, M::MIDI_OUT_NUMBER, M::MIDI_KBD_NUMBER, M::MIDI_IN_STRING, M::MIDI_KBD_STRING,
           M::MIDI_OUT_STRING},
          M::ClockOn, M::RealTmCnt, M::VsysexOn, Declarations::XP_ON};
}

const Versioned files[] = {
    {"doruz4.dat",
     [] {
       const Bytes b = ZIZ_FileL_Module::Save_Doruz_All_Banks();
       return std::string(b.begin(), b.end());
     },
     [](const std::string& bytes) -> std::optional<long> {
       const Bytes content = ZIZ_FileL_Module::allBanksContent(Bytes(bytes.begin(), bytes.end()));
       if (content.size() != ZIZ_FileL_Module::AllBanksBytes) return std::nullopt;
       const std::string name(content.begin() + Doruz_program::NamePos,
                              content.begin() + Doruz_program::NamePos + Doruz_program::NameLength);
       return numberAfterV(name.substr(0, name.find(' ')));
     }},
    {"corvanta.ini", [] { return SettingsFile::formatSettings(); },
     [](const std::string& bytes) { return numberAfterV(line(bytes, 5)); }},
    {"qeldsimph.ini", [] { return MidiSettingsFile::format(midiSettingsNow()); },
     [](const std::string& bytes) { return numberAfterV(line(bytes, 3)); }},
};

void setVersion(long version) {
  Declaration_Module::EVL_PROG[0][0]->SetName(tag(version));
  PROG_Lib_Module::CatLabel[0] = tag(version);
  MIDI_Module::MIDI_IN_STRING = tag(version);
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child saves the three files of quit over and over, each time with the
// next version, and is killed at a random moment. Every file is then one
// whole version, the old one or a newer one, and loads; the next start
// finds nothing to complain about and leaves no temporary file behind.
TEST(KillDuringSave, EveryFileIsTheOldOrTheNewVersionAndTheNextStartLeavesNoTemporary) {
  constexpr int Kills = 50;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  std::mt19937 random(18);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);

  storeModel(dir, 37);
  std::map<std::string, long> onDisk;  // the version each file holds
  int temporariesLeft = 0;
  for (int round = 0; round <= Kills; ++round) {
    // A start of the program on the folder, as after every kill.
    ProgramState::resetAll();
    ProgramRun run(dir.path());
    ASSERT_TRUE(App::Event_Open()) << "round " << round;
    EXPECT_TRUE(run.problems.empty()) << "round " << round << ": " << run.problems.front();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    if (round > 0) {
      EXPECT_EQ(names, (std::set<std::string>{"corvanta.ini", "doruz4.dat", "qeldsimph.ini"})) << "round " << round;
    }
    if (round == Kills) break;
    if (round == 0) {
      setVersion(0);
      ASSERT_TRUE(ZIZ_FileL_Module::PreSave_App()->ok);
      ASSERT_TRUE(SettingsFile::ReadWriteIni("W").ok);
      ASSERT_TRUE(MidiPorts::writeSettings());
      for (const auto& f : files) onDisk[f.file] = 0;
    }

    const long first = 1000000L * (round + 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (long version = first;; ++version) {
        setVersion(version);
        ZIZ_FileL_Module::PreSave_App();
        SettingsFile::ReadWriteIni("W");
        MidiPorts::writeSettings();
      }
    }
    ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    for (const auto& entry : fs::directory_iterator(folder))
      if (WholeFile::isTemporaryName(entry.path().filename().string())) ++temporariesLeft;
    for (const auto& f : files) {
      const std::string bytes = contentsOf(folder + f.file);
      const auto version = f.versionIn(bytes);
      ASSERT_TRUE(version.has_value()) << "round " << round << ": " << f.file << " is not a whole version";
      EXPECT_TRUE(*version == onDisk[f.file] || *version >= first)
          << "round " << round << ": " << f.file << " holds version " << *version;
      setVersion(*version);
      EXPECT_EQ(bytes, f.expected()) << "round " << round << ": " << f.file << " differs from its version "
                                     << *version;
      onDisk[f.file] = *version;
    }
    // And each loads as the program loads it.
    EXPECT_TRUE(ZIZ_FileL_Module::Load_Doruz_All(WholeFile::Open_File(folder + "doruz4.dat"))) << "round " << round;
    MidiSettings midi;
    EXPECT_TRUE(MidiSettingsFile::read(folder + MidiSettingsFile::FileName, midi)) << "round " << round;
    EXPECT_TRUE(SettingsFile::ReadWriteIni("R").ok) << "round " << round;
  }
  // How often a kill fell inside a save; no assertion, the moments are random.
  RecordProperty("temporariesLeftByKills", temporariesLeft);
  std::printf("kills that left a temporary file: %d of %d\n", temporariesLeft, Kills);
}

// A MIDI system that crashes, or never returns, when an open port is closed,
// as libjack could when a port went while its client ran.
class FaultyCloseBackend : public LoopbackBackend {
 public:
  enum class Fault { Crash, Hang };
  FaultyCloseBackend(Fault fault, std::string hangingMarker) : fault_(fault), marker_(std::move(hangingMarker)) {
    setSources(std::vector<MidiPortInfo>{{"Doruz", "out", "Doruz:out"}});
    setDestinations(std::vector<MidiPortInfo>{{"Doruz", "in", "Doruz:in"}});
  }
  void close(MidiRole role) override {
    if (!isOpen(role)) return;
    if (fault_ == Fault::Crash) {
      std::signal(SIGSEGV, SIG_DFL);  // a plain crash, whatever handler a sanitizer put there
      std::raise(SIGSEGV);
    }
    std::ofstream(marker_) << "closing";
    for (;;) ::pause();
  }

 private:
  Fault fault_;
  std::string marker_;
};

// Quit keeps the banks, the settings and the MIDI settings before it closes
// a single port: a close that crashes or hangs loses nothing of the session.
TEST(QuitSavesFirst, APortCloseThatCrashesOrHangsLeavesAllThreeFilesSaved) {
  for (const auto fault : {FaultyCloseBackend::Fault::Crash, FaultyCloseBackend::Fault::Hang}) {
    const bool crash = fault == FaultyCloseBackend::Fault::Crash;
    SCOPED_TRACE(crash ? "crash" : "hang");
    ProgramState::resetAll();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    storeModel(dir, 37);
    FaultyCloseBackend ports(fault, folder + "closing");
    ProgramRun run(dir.path());
    MidiLifecycle::install(nullptr);  // the real port layer
    MidiPorts::setPortBackend(&ports);
    ASSERT_TRUE(App::Event_Open());
    ports.openAll();
    setVersion(7);  // what this session changed, in each of the three files

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      App::Event_Close();
      ::_exit(0);  // the close returned: the fault never came
    }
    int status = 0;
    if (crash) {
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    } else {
      const QDeadlineTimer deadline(30000);
      while (!fs::exists(folder + "closing") && !deadline.hasExpired() && ::waitpid(child, &status, WNOHANG) == 0)
        ::usleep(1000);
      EXPECT_TRUE(fs::exists(folder + "closing")) << "quit never reached the port close";
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    for (const auto& f : files) {
      const std::string bytes = contentsOf(folder + f.file);
      EXPECT_EQ(f.versionIn(bytes), 7) << f.file;
      EXPECT_TRUE(bytes == f.expected()) << f.file << " is not what quit had to save";
    }
    MIDI_Module::setBackend(nullptr);
    MidiPorts::setPortBackend(nullptr);
  }
}

}  // namespace
