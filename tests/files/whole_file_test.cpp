#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "core/files/whole_file.h"
#include "file_helpers.h"

using namespace files_test;

namespace {

TEST(WholeFile, SaveReplacesTheWholeFileAndKeepsEveryByte) {
  DataFolder folder;
  const std::string path = folder.path("bank.m_b");
  struct Case {
    std::string old;
    Bytes data;
  };
  const Case cases[] = {
      {std::string(100, 'x'), Bytes(40, 0x41)},           // shorter content leaves nothing of the old
      {"", Bytes{0x00, 0xFF, 0xF0, 0xF7, 0x0D, 0x0A}},   // any byte passes unchanged
      {"old", Bytes{}},                                   // empty data leaves an empty file
  };
  for (const auto& c : cases) {
    writeFile(path, c.old);
    ASSERT_TRUE(WholeFile::Save_File(path, c.data).ok);
    EXPECT_EQ(WholeFile::Open_File(path), c.data);
    EXPECT_EQ(std::filesystem::file_size(path), c.data.size());
  }
  // No temporary file is left behind in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir.path().toStdString()), {}), 1);
}

TEST(WholeFile, ReadingNothingGivesEmptyWithoutFailing) {
  DataFolder folder;
  writeFile(folder.path("empty.dat"), "");
  std::filesystem::create_directory(folder.path("a-folder"));
  const std::string paths[] = {folder.path("missing.dat"), folder.path("empty.dat"), folder.path("no/such/dir/x.dat"),
                               folder.path("a-folder")};
  for (const auto& path : paths) {
    EXPECT_TRUE(WholeFile::Open_File(path).empty()) << path;
    EXPECT_TRUE(Files_Module::Load_File(path).empty()) << path;
  }
  EXPECT_FALSE(WholeFile::read(folder.path("missing.dat")).message.empty());
  EXPECT_TRUE(WholeFile::read(folder.path("empty.dat")).ok);
}

TEST(WholeFile, AFailedSaveSaysSoAndLeavesNothingBehind) {
  DataFolder folder;
  std::filesystem::create_directory(folder.path("doruz4.dat"));
  const std::string paths[] = {folder.path("doruz4.dat"),            // a folder is in the way
                               folder.path("gone/corvanta.ini")};    // the folder does not exist
  for (const auto& path : paths) {
    const auto result = WholeFile::Save_File(path, bytesOf("data"));
    EXPECT_FALSE(result.ok) << path;
    EXPECT_NE(result.message.find(std::filesystem::path(path).filename().string()), std::string::npos) << result.message;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path("gone")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("doruz4.dat")));
}

// A write that runs out of room half-way (as on a full disk) must leave the old
// file exactly as it was. The file-size limit makes the failure without
// needing a full disk or a non-root user.
TEST(WholeFile, AWriteThatFailsHalfWayKeepsTheOldFile) {
  DataFolder folder;
  const std::string path = folder.path("doruz4.dat");
  const std::string old = "the banks of yesterday";
  writeFile(path, old);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = WholeFile::Save_File(path, Bytes(100000, 0x55));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("not changed"), std::string::npos) << result.message;
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir.path().toStdString()), {}), 1);
}

}  // namespace

namespace {

TEST(WholeFile, OnlyTheProgramsOwnTemporaryNamesAreTakenForLeftovers) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".doruz4.dat.saving-a1B2c3", true},
      {".corvanta.ini.saving-XXXXXX", true},
      {".x.saving-000000", true},
      {"doruz4.dat.saving-a1B2c3", false},    // no leading dot: not ours
      {"..saving-a1B2c3", false},             // no file name inside
      {".doruz4.dat.saving-a1B2c", false},    // five characters
      {".doruz4.dat.saving-a1B2c34", false},  // seven
      {".doruz4.dat.saving-a1B2.3", false},   // not what the system fills in
      {".doruz4.dat.saved-a1B2c3", false},
      {"doruz4.dat.old", false},
      {"doruz4.dat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeFile::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST(WholeFile, LeftoverTemporariesAreRemovedAndNothingElse) {
  DataFolder folder;
  const std::vector<std::string> leftovers = {".doruz4.dat.saving-a1B2c3", ".qeldsimph.ini.saving-Zz9900"};
  const std::vector<std::string> others = {"doruz4.dat", "doruz4.dat.old", "notes.saving-a1B2c3", ".hidden"};
  for (const auto& name : leftovers) writeFile(folder.path(name), "half a save");
  for (const auto& name : others) writeFile(folder.path(name), "keep me");
  std::filesystem::create_directory(folder.path(".folder.saving-abcdef"));  // not a file of ours

  EXPECT_EQ(WholeFile::removeTemporaries(folder.path("")), 2);
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder.path(name))) << name;
  for (const auto& name : others) EXPECT_EQ(readFile(folder.path(name)), "keep me") << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.path(".folder.saving-abcdef")));
  EXPECT_EQ(WholeFile::removeTemporaries(folder.path("no such folder")), 0);
}

// A rescued copy is never written over: each file moved aside takes the
// first free name, and every earlier copy keeps its bytes.
TEST(WholeFile, KeepingAsideTakesTheFirstFreeNameAndNeverReplacesACopy) {
  struct Case {
    std::vector<std::string> existing;  // suffixes already taken
    std::string chosen;
  };
  const Case cases[] = {
      {{}, ".old"},
      {{".old"}, ".old.1"},
      {{".old", ".old.1", ".old.2"}, ".old.3"},
      {{".old.1"}, ".old"},           // a gap is filled
      {{".old", ".old.2"}, ".old.1"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    const std::string path = folder.path("corvanta.ini");
    for (const auto& suffix : c.existing) writeFile(path + suffix, "earlier copy " + suffix);
    writeFile(path, "the unreadable one");

    const auto kept = WholeFile::keepAside(path);
    ASSERT_TRUE(kept.ok) << kept.message;
    EXPECT_EQ(kept.path, path + c.chosen);
    EXPECT_EQ(readFile(kept.path), "the unreadable one");
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const auto& suffix : c.existing) EXPECT_EQ(readFile(path + suffix), "earlier copy " + suffix);
  }
}

TEST(WholeFile, OnlyAPlainFileIsKeptAside) {
  DataFolder folder;
  std::filesystem::create_directory(folder.path("doruz4.dat"));
  std::filesystem::create_symlink(folder.path("elsewhere.dat"), folder.path("corvanta.ini"));
  for (const char* name : {"doruz4.dat", "corvanta.ini", "missing.ini"}) {
    const auto kept = WholeFile::keepAside(folder.path(name));
    EXPECT_FALSE(kept.ok) << name;
    EXPECT_NE(kept.message.find(name), std::string::npos) << kept.message;
    EXPECT_FALSE(std::filesystem::exists(folder.path(std::string(name) + ".old"))) << name;
  }
}

TEST(WholeFile, AFolderThatTakesFilesIsWritableAndLeftAsItWas) {
  DataFolder folder;
  EXPECT_TRUE(WholeFile::canWriteIn(folder.path("")).ok);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("")), {}), 0);
  const auto missing = WholeFile::canWriteIn(folder.path("gone"));
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.message.empty());
}

TEST(WholeFile, ReadingRefusesAFileLargerThanTheLimitGiven) {
  DataFolder folder;
  writeFile(folder.path("small.ini"), std::string(100, 'x'));
  EXPECT_TRUE(WholeFile::read(folder.path("small.ini"), 100).ok);
  const auto tooLarge = WholeFile::read(folder.path("small.ini"), 99);
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_NE(tooLarge.message.find("small.ini"), std::string::npos) << tooLarge.message;
}

}  // namespace

namespace {

namespace fs = std::filesystem;

size_t entriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// A save killed outside the data folder leaves its temporary there; the next
// save to that folder removes it, and whatever else our temporaries' exact
// names do not cover stays.
TEST(WholeFile, ASaveRemovesTheTemporariesKilledSavesLeftInItsFolder) {
  DataFolder data;
  const std::string folder = data.path("elsewhere");
  fs::create_directory(folder);
  const std::string saved = folder + "/Pads.m_b";

  // A real save of another file, killed half-way by the system.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WholeFile::write(folder + "/Library.m_l", [](const WholeFile::PutPiece& put) {
      put(Bytes(1 << 20, 0x55));
      ::kill(::getpid(), SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> killed;
  for (const auto& entry : fs::directory_iterator(folder)) killed.push_back(entry.path().filename().string());
  ASSERT_EQ(killed.size(), 1u);
  ASSERT_TRUE(WholeFile::isTemporaryName(killed[0])) << killed[0];

  const std::vector<std::string> leftovers = {".Pads.m_b.saving-a1B2c3", ".Other.syx.saving-Zz9900"};
  const std::vector<std::string> others = {"Pads.m_b.saving-a1B2c3",   // no leading dot
                                           ".Pads.m_b.saving-a1B2c",   // five characters
                                           ".Pads.m_b.saving-a1B2c3.txt", "notes.txt", ".hidden"};
  for (const auto& name : leftovers) writeFile(folder + "/" + name, "half a save");
  for (const auto& name : others) writeFile(folder + "/" + name, "keep me");
  writeFile(data.path("target.txt"), "a link's target");
  fs::create_symlink(data.path("target.txt"), folder + "/.Link.m_b.saving-abcdef");
  fs::create_directory(folder + "/.Folder.m_b.saving-abcdef");

  ASSERT_TRUE(WholeFile::write(saved, bytesOf("new bank")).ok);

  EXPECT_EQ(readFile(saved), "new bank");
  EXPECT_FALSE(fs::exists(folder + "/" + killed[0]));
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  for (const auto& name : others) EXPECT_EQ(readFile(folder + "/" + name), "keep me") << name;
  EXPECT_TRUE(fs::is_symlink(folder + "/.Link.m_b.saving-abcdef"));
  EXPECT_EQ(readFile(data.path("target.txt")), "a link's target");
  EXPECT_TRUE(fs::is_directory(folder + "/.Folder.m_b.saving-abcdef"));
  EXPECT_EQ(entriesIn(folder), 1 + others.size() + 2);
}

// A save still running, here or in another program, is no leftover: another
// save to the same folder, even of the same file, leaves its temporary alone.
TEST(WholeFile, ASaveInProgressKeepsItsTemporaryWhileAnotherSaveRuns) {
  DataFolder folder;
  const std::string path = folder.path("doruz4.dat");
  std::vector<FileWriteResult> inner;
  const auto outer = WholeFile::write(path, [&](const WholeFile::PutPiece& put) {
    put(bytesOf("first half, "));
    inner.push_back(WholeFile::write(folder.path("corvanta.ini"), bytesOf("settings")));
    inner.push_back(WholeFile::write(path, bytesOf("the other save")));
    inner.push_back(FileWriteResult{WholeFile::removeTemporaries(folder.path("")) == 0, {}});
    put(bytesOf("second half"));
  });
  ASSERT_EQ(inner.size(), 3u);
  for (const auto& result : inner) EXPECT_TRUE(result.ok) << result.message;
  ASSERT_TRUE(outer.ok) << outer.message;
  EXPECT_EQ(readFile(path), "first half, second half");
  EXPECT_EQ(readFile(folder.path("corvanta.ini")), "settings");
  EXPECT_EQ(entriesIn(folder.path("")), 2u);
}

// A file reached through a symbolic link is saved where the link leads: the
// link stays as it was, its target gets the contents and keeps its mode, and
// no temporary is left beside either.
TEST(WholeFile, ASaveThroughASymbolicLinkWritesTheLinksTarget) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name in the data folder -> what it holds
    std::string target;                                      // in the "store" folder; empty: the save fails
  };
  const Case cases[] = {
      {"to another folder", {{"doruz4.dat", "@store/banks.dat"}}, "banks.dat"},
      {"relative", {{"doruz4.dat", "store/banks.dat"}}, "banks.dat"},
      {"a link to a link", {{"doruz4.dat", "chain.dat"}, {"chain.dat", "@store/banks.dat"}}, "banks.dat"},
      {"to a file not there yet", {{"doruz4.dat", "@store/new.dat"}}, "new.dat"},
      {"a loop", {{"doruz4.dat", "loop.dat"}, {"loop.dat", "doruz4.dat"}}, ""},
  };
  for (const auto& c : cases) {
    DataFolder data;
    const std::string store = data.path("store");
    fs::create_directory(store);
    writeFile(store + "/banks.dat", "yesterday's banks");
    fs::permissions(store + "/banks.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const auto& [name, to] : c.links)
      fs::create_symlink(to[0] == '@' ? store + to.substr(to.find('/')) : to, data.path(name));

    const auto saved = WholeFile::Save_Settings(data.path("doruz4.dat"), bytesOf("today's banks"));

    EXPECT_EQ(saved.ok, !c.target.empty()) << c.what << ": " << saved.message;
    for (const auto& [name, to] : c.links) EXPECT_TRUE(fs::is_symlink(data.path(name))) << c.what << ": " << name;
    if (c.target.empty()) {
      EXPECT_NE(saved.message.find("doruz4.dat"), std::string::npos) << saved.message;
      EXPECT_EQ(readFile(store + "/banks.dat"), "yesterday's banks") << c.what;
    } else {
      EXPECT_EQ(readFile(store + "/" + c.target), "today's banks") << c.what;
      EXPECT_EQ(readFile(data.path("doruz4.dat")), "today's banks") << c.what;
    }
    if (c.target == "banks.dat") {
      EXPECT_EQ(fs::status(store + "/banks.dat").permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.what;
    }
    EXPECT_EQ(entriesIn(store), c.target == "new.dat" ? 2u : 1u) << c.what;
    EXPECT_EQ(entriesIn(data.path("")), 1 + c.links.size()) << c.what;
  }
}

}  // namespace
