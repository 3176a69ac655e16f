/*
 * Drives the librarian's file commands end to end through the real load and save paths, with the
 * file chooser replaced by a lambda that records each request and returns the test's chosen path.
 * Each test sets `answer` and triggers a window action or a Files_Module or FileLinks entry. It
 * then checks the recorded dialog line, the bytes written into a temporary folder, and the bank,
 * library or edit program that the load changed. Refused files are checked through the inherited
 * `problems` list, and round trips compare a kind's fresh save with its earlier file byte for
 * byte.
 */
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "core/files/library_file.h"
#include "core/files/program_bank_file.h"
#include "core/files/whole_file.h"
#include "core/library/library_store.h"
#include "banks/file_links.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "files/files_wiring.h"
#include "librarian_fixture.h"

namespace {

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;
using EditorActions::Action;

// The load and save commands of the windows with the file dialogs answered
// by the test: a save dialog confirms `answer` as the real one would (a bare
// name gets the kind's extension), an open dialog picks `answer`.
class FileCommands : public LibrarianTest {
 protected:
  // Every path() names a file inside this folder, which QTemporaryDir removes together with the
  // fixture.
  QTemporaryDir files;
  // The chooser's reply: when empty it is returned as it is, so the command gets no file, as after
  // a cancelled dialog.
  std::optional<std::string> answer;
  std::vector<std::string> dialogs;  // "<mode> <title> | <filter> | <suggested>"

  void SetUp() override {
    LibrarianTest::SetUp();
    FilesWiring::install();
    Files_Module::dialogs().choose = [this](int mode, const std::string& title, const std::string& filter,
                                            const std::string& suggested) {
      dialogs.push_back(std::to_string(mode) + " " + title + " | " + filter + " | " + suggested);
      // Mode 2 is the save dialog (its titles read "Save ... As"), so only there does the reply
      // pass through withDefaultSuffix; path("Bank B") comes back as ".../Bank B.m_b" for a bank
      // save, while open dialogs (mode 1) get `answer` verbatim.
      if (mode == 2 && answer) return std::optional<std::string>(Files_Module::withDefaultSuffix(*answer));
      return answer;
    };
  }
  std::string path(const std::string& name) const { return files.path().toStdString() + "/" + name; }
  // Joins the 128 slot dumps of one bank (0 is bank A) in slot order, so two banks compare equal
  // only if every slot matches.
  static Bytes bankData(int bank) {
    Bytes all;
    for (int p = 0; p < 128; ++p) {
      const Bytes one = slotData(bank, p);
      all.insert(all.end(), one.begin(), one.end());
    }
    return all;
  }
  static Bytes fileData(const std::string& p) { return WholeFile::read(p).data; }
};

TEST_F(FileCommands, ProgramBanksWindowSavesBankBAndLoadsItIntoBankC) {
  PRX* prx = openBanks();
  answer = path("Bank B");
  prx->_SaveProgramBankProgramBankB_Action();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], "2 Save Doruz Program Bank As | Doruz Program Bank (*.m_b *.syx) | Bank B");
  const Bytes saved = fileData(path("Bank B.m_b"));
  // 128 dumps of 300 bytes each: 128 × 300 = 38400.
  ASSERT_EQ(saved.size(), 38400u);
  // Offset 300*7+4 is byte 4 of the eighth dump; banks count from A as 0, so bank B reads 1.
  EXPECT_EQ(saved[300 * 7 + 4], 1) << "bank byte of bank B";

  // The two banks must differ beforehand, or the equality after the load would prove nothing.
  ASSERT_NE(bankData(2), bankData(1));
  answer = path("Bank B.m_b");
  prx->_LoadProgramBankToProgramBankC_Action();
  // The open dialog offers no suggested name.
  EXPECT_EQ(dialogs.back(), "1 Load Doruz Program Bank | Doruz Program Bank (*.m_b *.syx) | ");
  EXPECT_EQ(bankData(2), bankData(1));
  for (int row : {0, 64, 127})
    EXPECT_EQ(prx->PrgGrd[2]->rows().row(row)->name, prx->PrgGrd[1]->rows().row(row)->name);
  EXPECT_TRUE(problems.empty());
}

TEST_F(FileCommands, RefusedFilesChangeNothingAndSayWhy) {
  const Bytes before = bankData(0);
  // A real bank file cut to 100 dumps of 300 bytes: well formed, but short of the 128 a bank
  // needs.
  Bytes shortBank = F::Save_Program_Bank(1).content;
  shortBank.resize(300 * 100);
  ASSERT_TRUE(WholeFile::write(path("short.m_b"), shortBank));
  // Nine bytes give the too-short message rather than the dump-count one.
  ASSERT_TRUE(WholeFile::write(path("nine.m_b"), Bytes(9, 0xF0)));
  ASSERT_TRUE(WholeFile::write(path("noise.mph"), Bytes(4000, 'n')));
  const struct {
    const char* file;
    int kind;
    const char* message;
  } cases[] = {
      {"short.m_b", 8,
       "This file is not a Doruz program bank: it holds 100 system-exclusive messages, and a bank file holds 128 "
       "program dumps."},
      {"nine.m_b", 8, "This file is too short (9 bytes) to be a Doruz Program Bank file. Nothing was loaded."},
      {"noise.mph", 6,
       "This file is not a Doruz all-banks file: it does not hold the three banks between its \"Doruz  Data\" "
       "markers. The banks were not changed."},
      {"noise.mph", 11,
       "This file is not a Doruz program: it is 4000 bytes long, and a program file holds one program dump of 298 "
       "or 300 bytes."},
      {"noise.mph", 10, "This file is not a Doruz library, bank or program file. Nothing was loaded."},
  };
  // The edit program is kept so the checks can show that no refused load, kind 11 included,
  // replaced it.
  const Bytes edit = Declaration_Module::EVL_EDIT->GetData();
  for (const auto& c : cases) {
    // Cleared per case, so each message is matched on its own.
    problems.clear();
    answer = path(c.file);
    // The same noise file is offered to kinds 6, 11 and 10, and each refuses it with its own
    // message.
    Files_Module::F_LOAD(c.kind, "", 0);
    EXPECT_EQ(problems, std::vector<std::string>{c.message}) << c.file;
  }
  // After all five refusals the bank, the edit program, the library and the sent edit dumps are
  // all as they were.
  EXPECT_EQ(bankData(0), before);
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), edit);
  EXPECT_FALSE(L::holdsAnything());
  EXPECT_TRUE(editDumps().empty());
}

TEST_F(FileCommands, BankManagerSavesTheLibraryAndLoadsItBack) {
  fill(2, 3, "Pad");
  fill(5, 2, "Bass");
  answer = path("mine");
  // PushB_Action(6) is the bank manager's library save; PushB_Action(5) below is its load, whose
  // filter offers four file types.
  w->PushB_Action(6);
  EXPECT_EQ(dialogs.back(), "2 Save Doruz Program Library As | Doruz Program Library (*.m_l) | ");
  const Bytes saved = fileData(path("mine.m_l"));
  // Five library programs (three Pad, two Bass) give 26 + 5 × 256 = 1306 bytes.
  ASSERT_EQ(saved.size(), 26u + 5u * 256u);
  L::clearAll();
  // Category 5 is shown after the load, so the grid lists the Bass entries while category 2 is
  // checked through the store.
  L::Cur_Cat = 5;
  answer = path("mine.m_l");
  w->PushB_Action(5);
  EXPECT_EQ(dialogs.back(), "1 Load Doruz Programs | Doruz Programs (*.m_l *.m_b *.m_p *.syx) | ");
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"Pad0", "Pad1", "Pad2"}));
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"Bass0", "Bass1"}));
  EXPECT_EQ(countText(2), "(3)");
  // A fresh save of the reloaded library must equal the first file byte for byte.
  EXPECT_EQ(F::Save_Library().content, saved);
}

TEST_F(FileCommands, BankManagerLibrarySaveSaysNothingToSaveBeforeAnyDialogAndReportsAFailedSave) {
  answer = path("empty");
  // With an empty library the save stops before any dialog opens.
  w->PushB_Action(6);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(problems, std::vector<std::string>{"Nothing to save."});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("empty.m_l"))));

  fill(2, 3, "Pad");
  problems.clear();
  // A folder that does not exist makes the write fail after the dialog was answered.
  answer = path("no such folder/lib.m_l");
  // Kind 9 is the library save; through FileLinks::hooks() the failure comes back to the caller as
  // a false result.
  EXPECT_FALSE(FileLinks::hooks().F_SAVE(9, "", 0, {}));
  EXPECT_EQ(dialogs.size(), 1u);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_FALSE(problems[0].empty());
  // A failed save leaves no file name remembered, and the library is kept.
  EXPECT_TRUE(F::FILEMANFileName.empty());
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"Pad0", "Pad1", "Pad2"}));
}

TEST_F(FileCommands, ABankFileLoadedIntoTheLibraryAsksHowToSort) {
  answer = path("Bank A");
  // A file of bank A is written first through kind 8, the program bank save.
  ASSERT_TRUE(Files_Module::F_SAVE(8, "", 0));
  L::Cur_Cat = 7;
  answer = path("Bank A.m_b");
  // Answer 2 is NO to the sort question; the count below shows that all 128 programs then go
  // unsorted into the shown category 7.
  answerNextQuestion(2);
  w->PushB_Action(5);
  EXPECT_EQ(asked, F::SortQuestion);
  EXPECT_EQ(L::LIB_SIZE(7), 128);
  EXPECT_EQ(static_cast<int>(libraryRowNames().size()), 128);
}

TEST_F(FileCommands, TheEditorsSavedProgramLoadsBackAsTheEditProgramShownAndSent) {
  std::vector<std::string> shown;
  // Records each program handed to the display, to check that the load shows the program exactly
  // once.
  Doruz_program::displayHandler() = [&](const Doruz_program& p) { shown.push_back(p.Name()); };
  Declaration_Module::EVL_EDIT->SetName("Saved Lead");
  // The edit-format dump of the named program, which the save must write and the load must send.
  const Bytes dump = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*Declaration_Module::EVL_EDIT);
  answer = path("lead");
  ASSERT_TRUE(EditorActions::run(Action::SaveProgram));
  EXPECT_EQ(dialogs.back(), "2 Save Doruz Program As | Doruz Program (*.m_p *.syx) | Saved Lead");
  EXPECT_EQ(fileData(path("lead.m_p")), dump);

  // A freshly initialized edit program replaces the saved one, so the load has something to
  // change.
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  clearSent();
  answer = path("lead.m_p");
  ASSERT_TRUE(EditorActions::run(Action::LoadProgram));
  // The name comes back padded with spaces to 16 characters.
  EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), "Saved Lead      ");
  EXPECT_EQ(shown, std::vector<std::string>{"Saved Lead      "});
  EXPECT_EQ(editDumps(), std::vector<Bytes>{dump}) << "the instrument holds what the editor shows";
  // The handler is global, so it is cleared before the next test.
  Doruz_program::displayHandler() = nullptr;
}

TEST_F(FileCommands, ASavedProgramIsOfferedUnderItsNameWithoutThePaddingOrASlash) {
  Declaration_Module::EVL_EDIT->SetName("Glassy Vox Pad");
  Declaration_Module::EVL_PROG[0][5]->SetName("Bass/Pad");
  PRX* prx = openBanks();
  const struct {
    const char* how;
    std::function<void()> save;
    const char* offered;
  } cases[] = {
      {"Save Single Program", [] { EditorActions::run(Action::SaveProgram); }, "Glassy Vox Pad"},
      {"a bank program's Save",
       [prx] {
         // A right click on row 5 of bank A's grid opens its menu, and the "Save " entry is
         // picked.
         clickCell(prx->PrgGrd[0], 5, 1, Qt::RightButton);
         EXPECT_TRUE(choose("Save "));
       },
       "Bass-Pad"},  // a slash would name a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    dialogs.clear();
    answer = path(c.offered);  // the name offered, accepted
    c.save();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], std::string("2 Save Doruz Program As | Doruz Program (*.m_p *.syx) | ") + c.offered);
    // The file exists under the offered name, so the slash became a dash and the save did not aim
    // into a subfolder.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path(std::string(c.offered) + ".m_p"))));
  }
}

// Save, spoil, load, save again: the second file is the first, byte for byte.
TEST_F(FileCommands, EveryKindRoundTripsByteIdentical) {
  // Four programs in category 3 give the library save something to hold.
  fill(3, 4, "Lib");
  const struct {
    int saveKind;
    int loadKind;
    std::function<Bytes()> contents;  // what a save of the kind holds now
    std::function<void()> spoil;
  } cases[] = {
      {6, 6, [] { return F::Save_Doruz_All_Banks(); },
       [] { Declaration_Module::EVL_PROG[1][9]->SetName("Spoilt"); }},
      {8, 8, [] { return F::Save_Program_Bank(0).content; },
       [] { Declaration_Module::EVL_PROG[0][3]->SetName("Spoilt"); }},
      {9, 10, [] { return F::Save_Library().content; }, [] { L::clearAll(); }},
      {11, 11, [] { return ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*Declaration_Module::EVL_EDIT); },
       [] { Declaration_Module::EVL_EDIT->SetName("Spoilt"); }},
  };
  int n = 0;
  std::vector<std::string> written;
  for (const auto& c : cases) {
    const Bytes first = c.contents();
    answer = path("trip" + std::to_string(++n) + ".m_x");  // gets the kind's extension
    // Only kind 11, the single program save, is handed the bytes to write; the other kinds get no
    // bytes, yet their files still equal `first`.
    const auto saved = Files_Module::F_SAVE(c.saveKind, "", 0, c.saveKind == 11 ? first : Bytes{});
    ASSERT_TRUE(saved) << c.saveKind;
    written.push_back(*saved);
    EXPECT_EQ(fileData(*saved), first);
    c.spoil();
    // Spoiling must change the contents, or the reload would prove nothing.
    ASSERT_NE(c.contents(), first);
    answer = *saved;
    // A library saved by kind 9 is read back through kind 10, the general programs load.
    Files_Module::F_LOAD(c.loadKind, "", 0);
    EXPECT_EQ(c.contents(), first) << c.saveKind;
  }
  // kind 15 hands the chosen file to its caller unread, to be judged by its
  // size first (the update then reads it untouched)
  answer = written[1];
  ASSERT_TRUE(Files_Module::F_LOAD(15, "", 0));
  EXPECT_EQ(ZIZ_FileL_Module::FILEMANFileName, written[1]);
  EXPECT_TRUE(Files_Module::FILEMANData.empty());
  EXPECT_TRUE(problems.empty());
}

}  // namespace
