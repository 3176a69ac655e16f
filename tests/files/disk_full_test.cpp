#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "base/pref_module.h"
#include "core/files/data_framing.h"
#include "core/files/settings_file.h"
#include "core/files/whole_file.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "file_helpers.h"
#include "midi/midi_hooks.h"
#include "midi/midi_ports.h"

using namespace files_test;

namespace {

struct Outcome {
  bool saved = false;
  std::string message;
};

// Runs one save in a child process that may not write files past `limit`
// bytes: the disk is "full" half-way through the save, as when the last free
// block is gone, without needing a real full disk or any privilege.
Outcome saveWithRoomFor(off_t limit, const std::function<Outcome()>& save) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {true, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit room{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_FSIZE, &room);
    const Outcome outcome = save();
    const std::string report = (outcome.saved ? "1" : "0") + outcome.message;
    [[maybe_unused]] const auto n = ::write(pipeEnds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (report.empty()) return {true, "the child reported nothing"};
  return {report[0] == '1', report.substr(1)};
}

Outcome fromResult(const FileWriteResult& result) { return {result.ok, result.message}; }

// Every file the program saves: on a full disk the save says it failed, and
// the file on disk is the old one, whole, with no temporary left beside it.
TEST(DiskFull, EverySaveReportsTheFailureAndKeepsTheOldFile) {
  struct Case {
    const char* file;
    std::function<Outcome()> save;
  };
  const Case cases[] = {
      {"doruz4.dat", [] { return fromResult(*ZIZ_FileL_Module::PreSave_App()); }},
      {"corvanta.ini", [] { return fromResult(SettingsFile::ReadWriteIni("W")); }},
      {"vizodo.ini", [] { return fromResult(Pref_Module::ReadWritePref("W")); }},
      {"qeldsimph.ini",
       [] {
         Outcome outcome;
         midiHooks().warn = [&](const std::string& text) { outcome.message += text; };
         outcome.saved = MidiPorts::writeSettings();
         return outcome;
       }},
      {"my banks.mph", [] { return fromResult(ZIZ_FileL_Module::Save_Doruz(Declarations::App_App_Path + "my banks.mph", false)); }},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    DataFolder folder;
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    ZIZ_FileL_Module::PreLoad_App({});
    const std::string path = folder.path(c.file);
    const std::string old = std::string("yesterday's ") + c.file;
    writeFile(path, old);

    constexpr off_t Room = 16;  // less than any of these files needs
    const Outcome outcome = saveWithRoomFor(Room, c.save);

    EXPECT_FALSE(outcome.saved) << c.file;
    EXPECT_NE(outcome.message.find(c.file), std::string::npos) << c.file << ": " << outcome.message;
    EXPECT_NE(outcome.message.find("not changed"), std::string::npos) << outcome.message;
    EXPECT_EQ(readFile(path), old) << c.file;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("")), {}), 1) << c.file << ": nothing left beside it";

    // With room again the same save goes through.
    constexpr off_t Plenty = off_t{1} << 30;
    const Outcome again = saveWithRoomFor(Plenty, c.save);
    EXPECT_TRUE(again.saved) << c.file << ": " << again.message;
    EXPECT_NE(readFile(path), old) << c.file;
  }
}

}  // namespace
