/*
 * Tests the bank export. loadFixtureBank fills Declaration_Module::EVL_PROG from a fixture of 384
 * sixteen-byte names. Each test then builds names with CubCake::currentNames and passes them to
 * CreateCubFile or CreateCakeFile. The returned text, written flag and message, and the file on
 * disk, are compared with fixture files. TempFolder gives each test its own folder and removes it
 * when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/banks/patch_export.h"
#include "core/state/declaration_module.h"

namespace {

namespace fs = std::filesystem;

// The file is read in binary mode so line endings are compared byte for byte. A file that cannot
// be opened yields an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// getline splits at '\n' only. A trailing newline adds no empty last element, and a '\r' stays
// part of its line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

const fs::path Fixtures = fs::path(CORVANTA_TEST_FIXTURES) / "banks";

// The fixture bank's 384 names (blanks only, a byte above 0x7F, a tab, a
// line break, a full 16 letters among them) put into the bank table.
void loadFixtureBank() {
  // The fixture must hold 3 banks × 128 slots × 16 bytes = 6144 bytes. Because ASSERT_EQ sits in a
  // void function, a mismatch returns early and the bank is left unfilled.
  const std::string names = readFile(Fixtures / "bank_names.bin");
  ASSERT_EQ(names.size(), 384u * 16u);
  for (size_t b = 0; b < 3; ++b)
    for (size_t s = 0; s < 128; ++s) {
      auto p = newProgram();
      Bytes data(256, 0);
      // The name for bank b, slot s starts at file offset (b*128+s)*16 and is copied into bytes
      // 184..199 of a zeroed block. For example, bank 1 slot 24 reads from offset 2432.
      for (size_t k = 0; k < 16; ++k) data[184 + k] = static_cast<uint8_t>(names[(b * 128 + s) * 16 + k]);
      p->SetData(data);
      // This replaces the record in the shared table, so each test that calls loadFixtureBank
      // starts from the fixture again, even after another test renamed a slot.
      Declaration_Module::EVL_PROG[b][s] = p;
    }
}

struct TempFolder {
  // The name joins the process id and the test name so that separate tests and runs get separate
  // folders. current_test_info is only valid while a test runs, so a TempFolder must be built
  // inside a test body.
  fs::path path = fs::temp_directory_path() / ("corvanta-export-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::create_directories(path); }
  // remove_all deletes the folder together with every export written into it.
  ~TempFolder() { fs::remove_all(path); }
};

// Comparing line by line first makes a failure name its line. The final whole-text comparison
// catches differences that lines() hides, such as a '\r' or a missing trailing newline.
void expectSameLines(const std::string& actual, const std::string& expected) {
  const auto a = lines(actual), e = lines(expected);
  ASSERT_EQ(a.size(), e.size());
  for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
  EXPECT_EQ(actual, expected);
}

TEST(PatchExport, BothFilesOfTheFixtureBankMatchLineForLineAndAreWrittenWhole) {
  loadFixtureBank();
  TempFolder folder;
  using Export = CubCake::ExportResult (*)(const CubCake::BankNames&, const std::string&, std::string_view);
  const struct {
    Export build;
    const char* file;
    const char* expected;
    size_t lineCount;
    const char* created;
  } cases[] = {{CubCake::CreateCubFile, "doruz.txt", "cubase_expected.txt", 329, "Cubase script created in: \n"},
               {CubCake::CreateCakeFile, "doruz.ins", "cakewalk_expected.ins", 409,
                "Cakewalk Instrument File created in: \n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (folder.path / c.file).string();
    // "\n" is the line break used to join the output, which lets the text match the fixture's line
    // endings.
    const auto r = c.build(CubCake::currentNames(), path, "\n");
    const std::string expected = readFile(Fixtures / c.expected);
    EXPECT_EQ(lines(r.text).size(), c.lineCount);
    expectSameLines(r.text, expected);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.message, c.created + path);
    // The file on disk must equal the expected fixture, so what was written matches the returned
    // text exactly.
    EXPECT_EQ(readFile(path), expected);
  }
}

TEST(PatchExport, ExportingTwiceLeavesOneFileWithTheSecondText) {
  loadFixtureBank();
  TempFolder folder;
  const std::string path = (folder.path / "doruz.txt").string();
  CubCake::CreateCubFile(CubCake::currentNames(), path, "\n");
  // Renaming A001 between the two exports means the file must end up holding the second text.
  Declaration_Module::EVL_PROG[0][0]->SetName("Renamed");
  const auto second = CubCake::CreateCubFile(CubCake::currentNames(), path, "\n");
  EXPECT_EQ(readFile(path), second.text);
  // Index 15 is the line for slot A001, with the new name padded to 16 characters.
  EXPECT_EQ(lines(second.text)[15], "[p3, 0, 0, 0] A001  Renamed         ");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path)) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file may stay behind";
}

TEST(PatchExport, AnUnwritablePathSaysInvalidPathAndNeverCreated) {
  loadFixtureBank();
  TempFolder folder;
  // The parent folder does not exist, so the write fails. The text is still built and returned.
  const std::string missing = (folder.path / "no such folder" / "doruz.txt").string();
  const auto cub = CubCake::CreateCubFile(CubCake::currentNames(), missing, "\n");
  EXPECT_FALSE(cub.written);
  EXPECT_EQ(cub.message, "Invalid Path\nUse PatchView's File Menu to set new path to Cubase script");
  EXPECT_EQ(lines(cub.text).size(), 329u) << "the script is still handed back for display";
  const auto cake = CubCake::CreateCakeFile(CubCake::currentNames(), missing, "\n");
  EXPECT_FALSE(cake.written);
  EXPECT_EQ(cake.message, "Invalid Path\nUse PatchView's File Menu to set new path to Cakewalk INS");
  EXPECT_FALSE(fs::exists(missing));
}

TEST(PatchExport, ACakewalkPathUnderTenBytesIsRefusedUnwrittenWithAMessage) {
  loadFixtureBank();
  // "/tmp/a.in" is nine bytes long. The export is refused before any text is built, so the text is
  // empty and no file appears.
  const auto nine = CubCake::CreateCakeFile(CubCake::currentNames(), "/tmp/a.in", "\n");
  EXPECT_FALSE(nine.written);
  EXPECT_TRUE(nine.text.empty());
  EXPECT_FALSE(nine.message.empty());
  EXPECT_FALSE(fs::exists("/tmp/a.in"));

  TempFolder folder;
  // a path of exactly ten bytes is written to
  const fs::path cwd = fs::current_path();
  // Changing the working directory lets the ten-byte relative name land in the temporary folder.
  // The previous directory is restored right after the call.
  fs::current_path(folder.path);
  const auto ten = CubCake::CreateCakeFile(CubCake::currentNames(), "doruz1.ins", "\n");
  fs::current_path(cwd);
  EXPECT_TRUE(ten.written);
  EXPECT_TRUE(fs::exists(folder.path / "doruz1.ins"));
}

TEST(PatchExport, BankListingHasTheCaptionAnEmptyLineAndOneLinePerSlot) {
  loadFixtureBank();
  const auto names = CubCake::currentNames();
  const auto a = lines(CubCake::bankListing(names, 0, "Bank A", "\n"));
  // The listing is the caption line, one empty line, then 128 slot lines, for 130 in total.
  ASSERT_EQ(a.size(), 130u);
  EXPECT_EQ(a[0], "Bank A");
  EXPECT_EQ(a[1], "");
  // Each slot line is the label, two blanks and the 16-byte name with its blanks kept.
  EXPECT_EQ(a[2], "A001  A001 Sound 000  ");
  EXPECT_EQ(a[3], "A002  " + std::string(16, ' ')) << "a name of blanks keeps its line";
  EXPECT_EQ(a[129], "A128  A128 Sound 127  ");
  const auto b = lines(CubCake::bankListing(names, 1, "Bank B", "\n"));
  // The first two lines are the caption and the empty line, so index 26 is slot B025.
  EXPECT_EQ(b[26], "B025  Amp & Bass Line ");
}

TEST(PatchExport, AnExportTextOverTheLimitIsShownCutWithAMark) {
  const std::string exact(32000, 'x');
  // A text of exactly 32000 bytes comes back unchanged. One byte more is cut to 32000 bytes and
  // followed by the line break and the cut mark.
  EXPECT_EQ(CubCake::shownExport(exact, "\n"), exact);
  const std::string over(32001, 'y');
  EXPECT_EQ(CubCake::shownExport(over, "\n"), std::string(32000, 'y') + "\n--------------Cut--------------");
}

}  // namespace
