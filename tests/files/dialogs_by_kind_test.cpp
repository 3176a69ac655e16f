/*
 * Tests Files_Module's save and load dialogs for each kind of file. F_SAVE gets the bytes from the
 * kind's builder, asks the dialog hook for a name, gives that name the kind's extension and writes
 * the file. F_LOAD asks for a name, reads the file and hands its bytes to the kind's reader. The
 * fixture replaces the dialog hook with a lambda that records each request in `asked` and returns
 * `answer`, installs a builder and a reader for SequenceTemplates, and collects ProblemReport
 * messages in `problems`. One test drives the real QFileDialog through timers instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "base/problem_report.h"
#include "core/files/whole_file.h"
#include "file_helpers.h"
#include "files/file_dialogs.h"

namespace {

using files_test::DataFolder;

// Kind 12 with a builder and a reader standing in for the templates window.
class DialogsByKind : public testing::Test {
 protected:
  // Constructing the folder points Declarations::App_App_Path at a new temporary directory, so
  // each test writes into its own folder.
  DataFolder folder;
  std::optional<std::string> answer;
  std::vector<std::string> asked;  // "<mode> <title> | <filter> | <suggested>"
  std::vector<std::string> problems;
  Bytes content = Bytes(40, 'T');
  // Each byte vector handed to the reader, in the order received.
  std::vector<Bytes> read;

  void SetUp() override {
    // Mode 2 is a save request and gets the default suffix, as the real dialog would give it;
    // other modes, such as 1 for load, get `answer` unchanged.
    Files_Module::dialogs().choose = [this](int mode, const std::string& title, const std::string& filter,
                                            const std::string& suggested) {
      asked.push_back(std::to_string(mode) + " " + title + " | " + filter + " | " + suggested);
      if (mode == 2 && answer) return std::optional<std::string>(Files_Module::withDefaultSuffix(*answer));
      return answer;
    };
    // The builder ignores its int argument and returns the 40 bytes with no message, so every
    // SequenceTemplates save has something to write.
    Files_Module::setBuilder(Files_Module::SequenceTemplates, [this](int) { return Files_Module::Built{content, {}}; });
    Files_Module::setReader(Files_Module::SequenceTemplates,
                            [this](const Bytes& data, int, const std::string&) { read.push_back(data); });
    // Problems are collected instead of shown; TearDown clears the handler so that nothing calls
    // into a fixture that no longer exists.
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
  }
  void TearDown() override { ProblemReport::handler() = nullptr; }
};

TEST_F(DialogsByKind, ASavedNameEndsInOneOfItsKindsExtensions) {
  // the stand-in dialog gives a bare name the default suffix, as the real one does
  for (int kind : {Files_Module::AllBanks, Files_Module::PhantomBank, Files_Module::ProgramBank})
    Files_Module::setBuilder(kind, [this](int) { return Files_Module::Built{content, {}}; });
  // Matching an extension ignores case ("Loud.M_B" is kept), and a name ending in another kind's
  // extension still gets its own: "other.m_l" becomes "other.m_l.m_s". ".syx" is accepted for bank
  // and program kinds but refused for Sequence Templates.
  const struct {
    int kind;
    const char* chosen;
    const char* written;  // "" when the name is refused
  } cases[] = {
      {Files_Module::SequenceTemplates, "plain", "plain.m_s"},
      {Files_Module::SequenceTemplates, "Pads v1.2", "Pads v1.2.m_s"},
      {Files_Module::SequenceTemplates, "keep.m_s", "keep.m_s"},
      {Files_Module::SequenceTemplates, "other.m_l", "other.m_l.m_s"},
      {Files_Module::SequenceTemplates, "raw.syx", ""},  // framed contents never go into a .syx file
      {Files_Module::ProgramBank, "Pads v1.2", "Pads v1.2.m_b"},
      {Files_Module::ProgramBank, "x.txt", "x.txt.m_b"},
      {Files_Module::ProgramBank, "dump.syx", "dump.syx"},
      {Files_Module::ProgramBank, "Loud.M_B", "Loud.M_B"},
      {Files_Module::PhantomBank, "x.m_l", "x.m_l.m_b"},
      {Files_Module::SingleProgram, "Lead 2.0", "Lead 2.0.m_p"},
      {Files_Module::SingleProgram, "lead.syx", "lead.syx"},
      {Files_Module::LibrarySave, "lib.m_b", "lib.m_b.m_l"},
      {Files_Module::SnapshotsSave, "snaps.v2", "snaps.v2.m_l"},
      {Files_Module::AllBanks, "all.m_b", "all.m_b.mph"},
  };
  // For an accepted name the test checks the returned path, that FILEMANFileName records it, the
  // bytes on disk, and that nothing was written under the name as typed when it differs.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.chosen);
    problems.clear();
    answer = folder.path(c.chosen);
    const auto saved = Files_Module::F_SAVE(c.kind, "", 0, content);
    // An empty `written` marks a refused name: nothing is returned, no file exists, and exactly
    // one problem explains why.
    if (*c.written == 0) {
      EXPECT_FALSE(saved);
      EXPECT_FALSE(WholeFile::read(folder.path(c.chosen)).ok);
      EXPECT_EQ(problems, std::vector<std::string>{
                              "A Sequence Templates file cannot be saved as .syx: .syx files hold only "
                              "system-exclusive messages. Nothing was saved; choose a name ending in .m_s."});
      continue;
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder.path(c.written));
    EXPECT_EQ(ZIZ_FileL_Module::FILEMANFileName, *saved);
    EXPECT_EQ(WholeFile::read(*saved).data, content);
    if (std::string(c.chosen) != c.written) {
      EXPECT_FALSE(WholeFile::read(folder.path(c.chosen)).ok);
    }
  }
  // The suggested name after the last separator is empty because F_SAVE was given an empty name.
  EXPECT_EQ(asked.front(), "2 Save Sequence Templates As | Sequence Templates (*.m_s) | ");
}

TEST_F(DialogsByKind, TheRealSaveDialogGivesTheNameTheKindsExtensionBeforeAskingToReplace) {
  // With no hook, F_SAVE opens the real QFileDialog, which the timers below fill in and accept.
  Files_Module::dialogs().choose = nullptr;
  // This file already exists, so only the last case must raise the question whether to replace it.
  files_test::writeFile(folder.path("old v1.2.m_s"), "old");
  struct Case {
    const char* chosen;
    const char* written;
    bool replaces;
  };
  // "text.txt" still gets ".m_s" because the filter offers only that extension, and the dot in
  // "v1.2" is not taken for an extension.
  for (const Case& c : {Case{"plain", "plain.m_s", false}, {"text.txt", "text.txt.m_s", false},
                        {"Pads v1.2", "Pads v1.2.m_s", false}, {"old v1.2", "old v1.2.m_s", true}}) {
    SCOPED_TRACE(c.chosen);
    QStringList filters;
    QString question;
    // A zero-delay timer first runs inside the modal dialog's event loop, so activeModalWidget is
    // the dialog by then; the timer reads the filters, selects the file and accepts.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      filters = dialog->nameFilters();
      dialog->selectFile(QString::fromStdString(folder.path(c.chosen)));
      // the question whether to replace an existing file, answered Yes
      QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          question = box->text();
          box->button(QMessageBox::Yes)->click();
        }
      });
      QMetaObject::invokeMethod(dialog, "accept");
    });
    // If the dialog is still open after five seconds it is rejected, so a stuck dialog fails the
    // test instead of hanging it.
    QTimer::singleShot(5000, [] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    // No bytes are passed here; the written data must equal the builder's `content`.
    const auto saved = Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder.path(c.written));
    EXPECT_EQ(WholeFile::read(folder.path(c.written)).data, content);
    EXPECT_EQ(filters, QStringList{"Sequence Templates (*.m_s)"});
    // The replace question must name the file with its extension, and it must appear only when
    // that file existed.
    EXPECT_EQ(question.contains(QString::fromLatin1(c.written)), c.replaces) << question.toStdString();
  }
}

// The dialog proposes a program's name as the bank lists show it: its bytes
// are single Latin-1 letters, the padding and a slash are no part of it.
TEST_F(DialogsByKind, TheProposedNameReadsAsTheBankListsShowIt) {
  // Bytes above 127 read as the Latin-1 letters of the same value, a slash becomes a dash,
  // trailing padding is dropped, and an all-space name proposes nothing.
  const struct {
    const char* name;  // the program's 16 bytes
    const char* proposed;
  } cases[] = {
      {"Caf\xE9 Lead       ", "Caf\u00e9 Lead"},
      {"\xC4rger\xFF          ", "\u00c4rger\u00ff"},
      {"In/Out          ", "In-Out"},
      {"                ", ""},
  };
  for (const auto& c : cases) {
    asked.clear();
    // `answer` is never set, so the save is cancelled after the one dialog request; only the
    // proposed name is checked.
    Files_Module::F_SAVE(Files_Module::SingleProgram, c.name, 0, content);
    ASSERT_EQ(asked.size(), 1u);
    const std::string& line = asked.front();
    // The proposed name is whatever follows the last " | " separator of the recorded request.
    EXPECT_EQ(line.substr(line.rfind(" | ") + 3), c.proposed) << c.name;
  }
}

TEST_F(DialogsByKind, NothingToSaveShowsTheBuildersMessageAndNoDialog) {
  // A builder that returns no bytes and a message stops the save before any dialog, and its
  // message is reported word for word.
  Files_Module::setBuilder(Files_Module::SequenceTemplates,
                           [](int) { return Files_Module::Built{{}, "Nothing to save."}; });
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"Nothing to save."}));
}

TEST_F(DialogsByKind, CancelledOrFailedSavesWriteNothingAndAFailureIsTold) {
  // A cancelled dialog reports nothing; a path inside a folder that does not exist fails to write
  // and reports exactly one problem.
  answer.reset();
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_TRUE(problems.empty());
  answer = folder.path("no/such/folder/file");
  EXPECT_FALSE(Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0));
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(DialogsByKind, LoadHandsFilesOfTenBytesOrMoreToTheReader) {
  // Nine bytes is one short of the minimum, so only the ten-byte file reaches the reader.
  files_test::writeFile(folder.path("nine"), std::string(9, 'x'));
  files_test::writeFile(folder.path("ten"), std::string(10, 'x'));
  for (const char* name : {"nine", "ten"}) {
    answer = folder.path(name);
    Files_Module::F_LOAD(Files_Module::SequenceTemplates, "", 0);
  }
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].size(), 10u);
  EXPECT_EQ(asked.front(), "1 Load Sequence Templates | Sequence Templates (*.m_s) | ");
  // A missing file adds a second problem after the too-short one.
  answer = folder.path("missing");
  Files_Module::F_LOAD(Files_Module::SequenceTemplates, "", 0);
  ASSERT_EQ(problems.size(), 2u) << "a file too short and a file that cannot be read are told";
  EXPECT_EQ(problems[0], "This file is too short (9 bytes) to be a Sequence Templates file. Nothing was loaded.");
  // Kind 99 matches no kind, so the request count stays at the three made so far: nine, ten and
  // missing.
  Files_Module::F_LOAD(99, "", 0);
  EXPECT_EQ(asked.size(), 3u) << "an unknown kind shows no dialog";
}

}  // namespace
