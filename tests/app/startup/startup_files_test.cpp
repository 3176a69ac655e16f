#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>

#include "core/files/data_framing.h"
#include "core/files/whole_file.h"
#include "midi/loopback_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "midi/midi_settings_file.h"
#include "startup_fixture.h"

using namespace startup_test;
namespace fs = std::filesystem;

namespace {

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stored file the program cannot use is moved aside under the first free
// rescued name; earlier rescued copies keep their bytes and the message names
// the new one.
TEST(StartUpFiles, ARescuedCopyNeverReplacesAnEarlierOne) {
  struct Case {
    const char* file;
    std::string unusable;
    std::vector<std::string> earlierCopies;
    std::string keptAs;
  };
  const Case cases[] = {
      {"doruz4.dat", "not banks", {}, ".old"},
      {"doruz4.dat", "not banks", {".old"}, ".old.1"},
      {"doruz4.dat", "", {".old", ".old.1", ".old.2"}, ".old.3"},
      {"corvanta.ini", "", {".old"}, ".old.1"},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    const std::string path = fileIn(dir, c.file);
    for (const auto& suffix : c.earlierCopies) std::ofstream(path + suffix) << "earlier " << suffix;
    if (std::string(c.file) == "corvanta.ini") {
      std::ofstream(path) << "kept\n";
      fs::resize_file(path, WholeFile::MaxReadSize + 1);  // sparse: too large to read, no real disk use
    } else {
      storeModel(dir, 37);
      std::ofstream(path, std::ios::binary) << c.unusable;
    }
    ProgramRun run(dir.path());
    run.answerModel(37);
    ASSERT_TRUE(App::Event_Open()) << c.file;
    App::Event_Close();

    ASSERT_EQ(run.problems.size(), 1u) << c.file;
    EXPECT_NE(run.problems[0].find("\"" + path + c.keptAs + "\""), std::string::npos) << run.problems[0];
    if (std::string(c.file) == "corvanta.ini")
      EXPECT_EQ(fs::file_size(path + c.keptAs), WholeFile::MaxReadSize + 1);
    else
      EXPECT_EQ(contentsOf(path + c.keptAs), c.unusable);
    for (const auto& suffix : c.earlierCopies) EXPECT_EQ(contentsOf(path + suffix), "earlier " + suffix);
    EXPECT_TRUE(fs::is_regular_file(path)) << "quit wrote a new " << c.file;
  }
}

// A save killed half-way leaves its temporary file; the next start removes
// the program's own leftovers and nothing else.
TEST(StartUpFiles, LeftoverTemporaryFilesOfOurSavesAreRemovedAtStartUp) {
  QTemporaryDir dir;
  storeModel(dir, 39);
  const std::vector<std::string> leftovers = {".doruz4.dat.saving-Ab12Cd", ".corvanta.ini.saving-000xyz",
                                              ".qeldsimph.ini.saving-QQQQQQ"};
  const std::vector<std::string> others = {"my notes.txt", "doruz4.dat.old", ".doruz4.dat.saving-short"};
  for (const auto& name : leftovers) std::ofstream(fileIn(dir, name)) << "half";
  for (const auto& name : others) std::ofstream(fileIn(dir, name)) << "mine";
  ProgramRun run(dir.path());
  ASSERT_TRUE(App::Event_Open());
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(fileIn(dir, name))) << name;
  for (const auto& name : others) EXPECT_EQ(contentsOf(fileIn(dir, name)), "mine") << name;
  EXPECT_TRUE(run.problems.empty());
}

// A data folder whose files cannot be written: a folder without write
// permission, or (for root, who may write anyway) one of the kernel's.
std::string unwritableFolder(const QTemporaryDir& dir) {
  const std::string own = fileIn(dir, "read-only");
  fs::create_directory(own);
  fs::permissions(own, fs::perms::owner_read | fs::perms::owner_exec);
  if (!WholeFile::canWriteIn(own)) return own;
  for (const char* kernel : {"/sys/kernel", "/proc/self"})
    if (fs::is_directory(kernel) && !WholeFile::canWriteIn(kernel)) return kernel;
  return {};
}

TEST(StartUpFiles, ADataFolderThatCannotBeWrittenIsToldOnceAtStartUp) {
  QTemporaryDir dir;
  const std::string folder = unwritableFolder(dir);
  if (folder.empty()) GTEST_SKIP() << "no folder here refuses new files";
  ProgramRun run(QString::fromStdString(folder));
  run.answerModel(37);
  ASSERT_TRUE(App::Event_Open());
  ASSERT_EQ(run.problems.size(), 1u);
  EXPECT_NE(run.problems[0].find("\"" + folder + "\" cannot be written"), std::string::npos) << run.problems[0];
  EXPECT_NE(run.problems[0].find("--data-dir"), std::string::npos) << run.problems[0];
  fs::permissions(fileIn(dir, "read-only"), fs::perms::owner_all);
}

TEST(StartUpFiles, AWritableDataFolderIsNotMentioned) {
  QTemporaryDir dir;
  storeModel(dir, 37);
  ProgramRun run(dir.path());
  ASSERT_TRUE(App::Event_Open());
  EXPECT_TRUE(run.problems.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), {}), 1) << "the check leaves nothing behind";
}

// The MIDI settings file is read when start-up opens the port layer: one it
// cannot read is told then, moved aside under a free rescued name, and quit
// writes a new one in its place.
TEST(StartUpFiles, AMidiSettingsFileThatCannotBeReadIsToldKeptAsideAndWrittenAnew) {
  struct Case {
    const char* what;
    bool unreadable;  // no permission; otherwise too large to be a settings file
    std::vector<std::string> earlierCopies;
    std::string keptAs;
  };
  const Case cases[] = {
      {"too large", false, {}, ".old"},
      {"too large, rescued before", false, {".old"}, ".old.1"},
      {"no permission", true, {".old", ".old.1"}, ".old.2"},
  };
  LoopbackBackend ports;  // outlives every run that talks to it
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    storeModel(dir, 37);
    const std::string path = fileIn(dir, MidiSettingsFile::FileName);
    for (const auto& suffix : c.earlierCopies) std::ofstream(path + suffix) << "earlier " << suffix;
    std::ofstream(path) << "3\n4\n-1\nStudio In\n";
    if (c.unreadable) {
      fs::permissions(path, fs::perms::none);
      if (::access(path.c_str(), R_OK) == 0) continue;  // root reads it anyway
    } else {
      fs::resize_file(path, MidiSettingsFile::LargestFile + 1);
    }
    const auto size = fs::file_size(path);
    ProgramRun run(dir.path());
    MidiLifecycle::install(nullptr);  // the real port layer, on ports of our own
    MidiPorts::setPortBackend(&ports);
    midiHooks().warn = [](const std::string& text) { ProblemReport::show(text); };

    ASSERT_TRUE(App::Event_Open()) << c.what;
    ASSERT_EQ(run.problems.size(), 1u) << c.what;
    EXPECT_NE(run.problems[0].find(MidiSettingsFile::FileName), std::string::npos) << run.problems[0];
    EXPECT_NE(run.problems[0].find("\"" + path + c.keptAs + "\""), std::string::npos) << run.problems[0];
    EXPECT_EQ(fs::file_size(path + c.keptAs), size) << c.what;
    for (const auto& suffix : c.earlierCopies) EXPECT_EQ(contentsOf(path + suffix), "earlier " + suffix) << c.what;

    App::Event_Close();
    EXPECT_EQ(run.problems.size(), 1u) << c.what << ": quit says nothing more";
    MidiSettings written;
    EXPECT_TRUE(MidiSettingsFile::read(path, written)) << c.what << ": quit wrote a readable file";
    MIDI_Module::setBackend(nullptr);
    MidiPorts::setPortBackend(nullptr);
  }
}

}  // namespace

namespace {

// Stored banks kept elsewhere through a link: start-up loads them through the
// link and quit saves them there, the link staying a link.
TEST(StartUpFiles, StoredBanksBehindALinkAreSavedWhereTheLinkLeads) {
  QTemporaryDir dir, store;
  storeModel(dir, 37);
  const std::string target = fileIn(store, "my banks.dat");
  const std::string link = fileIn(dir, "doruz4.dat");
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  ZIZ_FileL_Module::PreLoad_App({});
  Declaration_Module::EVL_PROG[1][7]->SetName("Kept elsewhere  ");
  ASSERT_TRUE(WholeFile::write(target, ZIZ_FileL_Module::Save_Doruz_All_Banks()).ok);
  fs::create_symlink(target, link);

  ProgramState::resetAll();
  ProgramRun run(dir.path());
  ASSERT_TRUE(App::Event_Open());
  EXPECT_EQ(Declaration_Module::EVL_PROG[1][7]->Name(), "Kept elsewhere  ");
  Declaration_Module::EVL_PROG[2][3]->SetName("Changed today   ");
  App::Event_Close();

  EXPECT_TRUE(run.problems.empty()) << run.problems.front();
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), target);
  const Bytes saved = WholeFile::Open_File(target);
  EXPECT_EQ(saved, ZIZ_FileL_Module::Save_Doruz_All_Banks());
  EXPECT_EQ(std::distance(fs::directory_iterator(store.path().toStdString()), {}), 1);
}

}  // namespace
