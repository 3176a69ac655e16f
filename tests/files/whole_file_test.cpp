#include <gtest/gtest.h>
#include <sys/resource.h>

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
    ASSERT_TRUE(ZZZZZ::Save_File(path, c.data).ok);
    EXPECT_EQ(ZZZZZ::Open_File(path), c.data);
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
    EXPECT_TRUE(ZZZZZ::Open_File(path).empty()) << path;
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
    const auto result = ZZZZZ::Save_File(path, bytesOf("data"));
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
  const auto result = ZZZZZ::Save_File(path, Bytes(100000, 0x55));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("not changed"), std::string::npos) << result.message;
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir.path().toStdString()), {}), 1);
}

}  // namespace
