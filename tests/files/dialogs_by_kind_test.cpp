#include <gtest/gtest.h>

#include <optional>

#include "core/files/whole_file.h"
#include "file_helpers.h"
#include "files/file_dialogs.h"
#include "shell/problem_report.h"

namespace {

using files_test::DataFolder;

// Kind 12 with a builder and a reader standing in for the templates window.
class DialogsByKind : public testing::Test {
 protected:
  DataFolder folder;
  std::optional<std::string> answer;
  std::vector<std::string> asked;  // "<mode> <title> | <filter> | <suggested>"
  std::vector<std::string> problems;
  Bytes content = Bytes(40, 'T');
  std::vector<Bytes> read;

  void SetUp() override {
    Files_Module::dialogs().choose = [this](int mode, const std::string& title, const std::string& filter,
                                            const std::string& suggested) {
      asked.push_back(std::to_string(mode) + " " + title + " | " + filter + " | " + suggested);
      if (mode == 2 && answer) return std::optional<std::string>(Files_Module::withDefaultSuffix(*answer));
      return answer;
    };
    Files_Module::setBuilder(Files_Module::SequenceTemplates, [this](int) { return Files_Module::Built{content, {}}; });
    Files_Module::setReader(Files_Module::SequenceTemplates,
                            [this](const Bytes& data, int, const std::string&) { read.push_back(data); });
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
  }
  void TearDown() override { ProblemReport::handler() = nullptr; }
};

struct NameCase {
  const char* chosen;
  const char* written;  // "" when the name is refused
};
TEST_F(DialogsByKind, SaveWritesExactlyTheNameTheDialogConfirmed) {
  // the dialog gives a bare name the kind's extension; nothing is appended
  // after it, and framed contents never go into a .syx file
  for (const NameCase& c : {NameCase{"plain", "plain.m_s"}, {"keep.m_l", "keep.m_l"}, {"text.txt", "text.txt"},
                            {"ab", "ab.m_s"}, {"raw.syx", ""}}) {
    answer = folder.path(c.chosen);
    const auto saved = Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0);
    if (*c.written == 0) {
      EXPECT_FALSE(saved) << c.chosen;
      EXPECT_FALSE(WholeFile::read(folder.path(c.chosen)).ok) << c.chosen;
      continue;
    }
    ASSERT_TRUE(saved) << c.chosen;
    EXPECT_EQ(*saved, folder.path(c.written));
    EXPECT_EQ(ZIZ_FileL_Module::FILEMANFileName, *saved);
    const auto file = WholeFile::read(folder.path(c.written));
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.data, content);
  }
  EXPECT_FALSE(WholeFile::read(folder.path("text.txt.m_s")).ok);
  EXPECT_EQ(asked.front(), "2 Save Sequence Templates As | Sequence Templates (*.m_s) | ");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "A Sequence Templates file cannot be saved as .syx: .syx files hold only system-exclusive messages. "
            "Nothing was saved; choose a name ending in .m_s.");
}

TEST_F(DialogsByKind, NothingToSaveShowsTheBuildersMessageAndNoDialog) {
  Files_Module::setBuilder(Files_Module::SequenceTemplates,
                           [](int) { return Files_Module::Built{{}, "Nothing to save."}; });
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"Nothing to save."}));
}

TEST_F(DialogsByKind, CancelledOrFailedSavesWriteNothingAndAFailureIsTold) {
  answer.reset();
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_TRUE(problems.empty());
  answer = folder.path("no/such/folder/file");
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(DialogsByKind, LoadHandsFilesOfTenBytesOrMoreToTheReader) {
  files_test::writeFile(folder.path("nine"), std::string(9, 'x'));
  files_test::writeFile(folder.path("ten"), std::string(10, 'x'));
  for (const char* name : {"nine", "ten"}) {
    answer = folder.path(name);
    Files_Module::F_LOAD(Files_Module::SequenceTemplates, "", 0);
  }
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].size(), 10u);
  EXPECT_EQ(asked.front(), "1 Load Sequence Templates | Sequence Templates (*.m_s) | ");
  answer = folder.path("missing");
  Files_Module::F_LOAD(Files_Module::SequenceTemplates, "", 0);
  ASSERT_EQ(problems.size(), 2u) << "a file too short and a file that cannot be read are told";
  EXPECT_EQ(problems[0], "This file is too short (9 bytes) to be a Sequence Templates file. Nothing was loaded.");
  Files_Module::F_LOAD(99, "", 0);
  EXPECT_EQ(asked.size(), 3u) << "an unknown kind shows no dialog";
}

}  // namespace
