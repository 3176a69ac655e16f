/*
 * Tests the phantom bank store. The path list file maps rows to bank files, and the module shows,
 * edits, saves and reloads banks of program slots. The fixture gives each test its own data folder
 * and sets the Desktop model and its header. It also swaps the store's view callbacks for
 * recorders of what was told, asked and reselected, so a test sets `answer` before a bank change
 * and then checks what was said and what landed on disk. Bank files are built with
 * Save_Phantom_Bank and checked by loading them back into scratch banks 97 to 99.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/files/phantom_list_file.h"
#include "core/files/phantom_module.h"
#include "core/files/whole_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"
#include "core/sysex/ziz_midi_module.h"

namespace {

namespace P = Phantom_Module;
namespace fs = std::filesystem;

// Copies the characters one to one as bytes, with no terminator added.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from parsing as a function declaration; a file that cannot be
  // opened gives an empty Bytes.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- the path list file ----

TEST(PhantomListFile, ReadsOneRowPerLineAndIgnoresLinesPastTheLastRow) {
  std::string many;
  // 150 lines, more than the list has rows, so the overflow case is covered.
  for (int i = 0; i < 150; ++i) many += "/banks/" + std::to_string(i) + ".m_b\n";
  struct Case {
    std::string text;
    std::vector<std::string> firstRows;
  };
  // The expectations show text split at \n with trailing carriage returns dropped. So "\r\r\n"
  // ends one line, while "\r\n\r\n" leaves an empty row between two paths. An empty line keeps its
  // row, and empty text gives empty rows.
  const Case cases[] = {
      {"", {"", ""}},
      {"/a.m_b", {"/a.m_b", ""}},
      {"/a.m_b\n/b.m_b\n", {"/a.m_b", "/b.m_b", ""}},
      {"/a.m_b\r\n\r\n/c.m_b\r\n", {"/a.m_b", "", "/c.m_b", ""}},
      {"/a.m_b\r\r\n/b.m_b\r", {"/a.m_b", "/b.m_b", "", ""}},
      {"\n\n/c.m_b", {"", "", "/c.m_b"}},
  };
  for (const Case& c : cases) {
    const PhantomListFile::Paths rows = PhantomListFile::read(bytesOf(c.text));
    // Only the listed leading rows are compared; rows past them are not checked for each case.
    for (size_t r = 0; r < c.firstRows.size(); ++r) EXPECT_EQ(rows[r], c.firstRows[r]) << "row " << r << " of \"" << c.text << '"';
  }
  const PhantomListFile::Paths rows = PhantomListFile::read(bytesOf(many));
  EXPECT_EQ(rows[0], "/banks/0.m_b");
  EXPECT_EQ(rows[99], "/banks/99.m_b") << "the 100th line is the last row; the rest is ignored";
}

// rows[0] and rows[3] are set; the written text has two lines, so on reading back Fourth sits in
// row 1.
TEST(PhantomListFile, WritesOnlyFilledRowsSoLaterBanksMoveUp) {
  PhantomListFile::Paths rows;
  rows[0] = "/x/First.m_b";
  rows[3] = "/x/Fourth.m_b";
  const std::string text = PhantomListFile::write(rows);
  EXPECT_EQ(text, "/x/First.m_b\n/x/Fourth.m_b\n");
  const PhantomListFile::Paths next = PhantomListFile::read(bytesOf(text));
  EXPECT_EQ(next[1], "/x/Fourth.m_b");
}

// ---- the store ----

// A data folder of its own, the Desktop model, and the store's window
// replaced by a recorder of what it was told and asked.
class PhantomStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps folders of separate runs and cases apart.
    folder = fs::temp_directory_path() / ("phantom_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // The trailing slash is part of the stored value, so names can be appended straight to it.
    Declarations::App_App_Path = folder.string() + "/";
    Declarations::NL = "\n";
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel);
    P::View& v = P::view();
    // Each recorder only appends, so a test sees every call in order.
    v.tell = [this](const std::string& text) { told.push_back(text); };
    v.askSave = [this](const std::string& question) {
      asked.push_back(question);
      // The test's `answer` decides the reply: 0 Cancel, 1 Yes, 2 No.
      return answer;
    };
    // Records the row the store asks the view to select again.
    v.selectRow = [this](int row) { reselected.push_back(row); };
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const std::string& name) const { return (folder / name).string(); }

  static Doruz_program named(const std::string& name) {
    Doruz_program p;
    p.INITIALIZE();
    p.SetName(name);
    return p;
  }

  // A bank file holding `name` in slot 0 and the initial program elsewhere.
  std::string bankFile(const std::string& file, const std::string& name) {
    // Bank 99 is only a workspace; it is cleared after the file is written so it holds nothing for
    // later checks.
    const int scratch = 99;
    P::putCopy(scratch, 0, named(name));
    const P::BankContents built = P::Save_Phantom_Bank(scratch);
    // 38400 bytes is 128 slots of one 300-byte dump each, the same stride the offset checks below
    // use.
    EXPECT_EQ(built.content.size(), 38400u);
    EXPECT_TRUE(WholeFile::write(path(file), built.content));
    P::ClearPhantomBank(scratch);
    return path(file);
  }

  std::string nameAt(int bank, int slot) const {
    const ProgramRef p = P::slot(bank, slot);
    // "(none)" stands for an empty slot, so a mismatch still prints readably.
    return p ? p->Name() : "(none)";
  }

  // Bank 2 shown from file A and then changed; bank 5 has file B.
  void modifiedBank2() {
    // Paths are logged before bank 2 is shown, so ChangePhanBank reads it from file A.
    P::LogPhantomPath(bankFile("A.m_b", "From file A     "), 2);
    P::LogPhantomPath(bankFile("B.m_b", "From file B     "), 5);
    P::ChangePhanBank(2);
    P::putCopy(2, 0, named("Changed here    "));
    // Without the mark, leaving bank 2 would ask nothing.
    P::markModified(2);
  }

  fs::path folder;
  std::vector<std::string> told;
  std::vector<std::string> asked;
  std::vector<int> reselected;
  int answer = 0;
};

TEST_F(PhantomStore, LeavingAModifiedBankAsksAndActsOnEachAnswer) {
  struct Case {
    int answer;  // 0 Cancel, 1 Yes, 2 No
    int shown;
    std::string fileASlot0;
    bool bank2Modified;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {1, 5, "Changed here    ", false, {"Changes saved"}},
      {2, 5, "From file A     ", true, {}},
      {0, 2, "From file A     ", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer " + std::to_string(c.answer));
    // Each case starts from a fresh folder and reset state; SetUp runs after resetAll so its
    // globals and recorders are set again.
    TearDown();
    ProgramState::resetAll();
    asked.clear();
    told.clear();
    reselected.clear();
    SetUp();
    modifiedBank2();
    answer = c.answer;
    P::ChangePhanBank(5);
    ASSERT_EQ(asked.size(), 1u);
    // The bank's file name is padded to 16 characters: "A" plus 15 spaces after "Save changes in
    // the bank ".
    EXPECT_EQ(asked[0], "Save changes in the bank A               ");
    EXPECT_EQ(P::mPhantomBank, c.shown);
    EXPECT_EQ(P::PhantomBank, c.shown);
    EXPECT_EQ(P::PhantomBankChg[2], c.bank2Modified);
    EXPECT_EQ(told, c.told);
    // File A is read back through scratch bank 98 to see whether Yes wrote it.
    const P::BankContents onDisk{readAll(path("A.m_b")), {}};
    P::Load_Phantom_Bank(onDisk.content, 98, "");
    EXPECT_EQ(nameAt(98, 0), c.fileASlot0);
    // Cancel keeps bank 2 shown and modified, and the view is told to reselect row 2.
    if (c.answer == 0) {
      EXPECT_EQ(reselected, std::vector<int>{2}) << "the selection goes back to the bank still shown";
      EXPECT_EQ(nameAt(2, 0), "Changed here    ");
    } else {
      EXPECT_EQ(nameAt(5, 0), "From file B     ");
      // Once unmodified, bank 2 is loaded from its file again, so it shows what is on disk.
      P::ChangePhanBank(2);  // shown again: read anew from its file
      EXPECT_EQ(nameAt(2, 0), c.fileASlot0);
      EXPECT_FALSE(P::PhantomBankChg[2]);
    }
  }
}

TEST_F(PhantomStore, AYesWithoutAFileKeepsTheBankModifiedAndSwitches) {
  P::ChangePhanBank(4);
  P::putCopy(4, 7, named("Never saved     "));
  P::markModified(4);
  answer = 1;
  P::ChangePhanBank(6);
  // With no file the name part is 16 spaces.
  EXPECT_EQ(asked, std::vector<std::string>{"Save changes in the bank " + std::string(16, ' ')});
  EXPECT_EQ(told, std::vector<std::string>{" Bad file path - changes NOT saved!"});
  EXPECT_EQ(P::mPhantomBank, 6);
  EXPECT_TRUE(P::PhantomBankChg[4]) << "nothing was written, so the mark stays";
}

TEST_F(PhantomStore, AFailedWriteSaysSoAndLeavesTheMark) {
  modifiedBank2();
  // Bank 2 now points into a folder that does not exist, so the write on Yes fails.
  P::LogPhantomPath(path("no such folder/A.m_b"), 2);
  answer = 1;
  P::ChangePhanBank(5);
  EXPECT_EQ(told, std::vector<std::string>{" Bad file path - changes NOT saved!"});
  EXPECT_TRUE(P::PhantomBankChg[2]);
  // The switch still happens even though the save failed.
  EXPECT_EQ(nameAt(5, 0), "From file B     ");
}

TEST_F(PhantomStore, AfterSaveAsTheBanksLaterSavesGoToTheNewFile) {
  modifiedBank2();
  const P::BankContents built = P::Save_Phantom_Bank(2);
  // Save_Phantom_Bank only builds the content; the mark stays until bankSaved is called after a
  // successful write.
  EXPECT_TRUE(P::PhantomBankChg[2]) << "not cleared before the file is written";
  ASSERT_TRUE(WholeFile::write(path("New.m_b"), built.content));
  P::bankSaved(2, path("New.m_b"));
  EXPECT_FALSE(P::PhantomBankChg[2]);
  EXPECT_EQ(P::BankPaths[2], path("New.m_b"));

  P::putCopy(2, 1, named("Second change   "));
  P::markModified(2);
  answer = 1;
  P::ChangePhanBank(5);
  // The question now names the new file, padded to 16 characters.
  EXPECT_EQ(asked.back(), "Save changes in the bank New             ");
  P::Load_Phantom_Bank(readAll(path("New.m_b")), 98, "");
  EXPECT_EQ(nameAt(98, 1), "Second change   ");
  P::Load_Phantom_Bank(readAll(path("A.m_b")), 98, "");
  EXPECT_EQ(nameAt(98, 0), "From file A     ") << "the old file is left alone";
  Doruz_program initial;
  initial.INITIALIZE();
  // Slot 1 of the old file still holds the initial program, proving the second change went only to
  // New.m_b.
  EXPECT_EQ(nameAt(98, 1), initial.Name());
}

TEST_F(PhantomStore, AMissingFileIsToldClearsTheBankAndLeavesTheList) {
  const std::string gone = bankFile("Gone.m_b", "Was here        ");
  P::LogPhantomPath(gone, 0);
  P::LogPhantomPath(bankFile("Kept.m_b", "Kept            "), 1);
  fs::remove(gone);
  P::ChangePhanBank(0);
  // The message gives the full path after a newline.
  EXPECT_EQ(told, std::vector<std::string>{"Cannot locate file: \n" + gone});
  EXPECT_EQ(P::BankPaths[0], "");
  // Every slot of bank 0 is emptied, not just the one that was named.
  for (int s = 0; s < P::SlotCount; ++s) ASSERT_TRUE(P::isEmpty(0, s));
  P::ReadWritePHAN("W");
  // The missing row is dropped on writing, so Kept moves up to the first line.
  EXPECT_EQ(readAll(P::listFilePath()), bytesOf(path("Kept.m_b") + "\n"));
}

TEST_F(PhantomStore, SavingFillsEmptySlotsWithTheInitialProgram) {
  // A bank with no programs builds no content.
  EXPECT_EQ(P::Save_Phantom_Bank(3).message, "Nothing to save.");
  P::putCopy(3, 0, named("Zero            "));
  P::putCopy(3, 5, named("Five            "));
  const P::BankContents built = P::Save_Phantom_Bank(3);
  ASSERT_EQ(built.content.size(), 38400u);
  P::Load_Phantom_Bank(built.content, 97, "");
  EXPECT_EQ(nameAt(97, 0), "Zero            ");
  EXPECT_EQ(nameAt(97, 5), "Five            ");
  Doruz_program initial;
  initial.INITIALIZE();
  // Slots never filled come out as the initial program, byte for byte.
  for (int s : {1, 4, 6, 127}) EXPECT_EQ(P::slot(97, s)->GetData(), initial.GetData()) << "slot " << s;
  // each dump is addressed to bank 0 and its own slot
  EXPECT_EQ(built.content[4], 0);
  // Offset 4 of a dump holds its bank and offset 5 its slot; the sixth dump starts at 1500, so its
  // slot byte is at 1505.
  EXPECT_EQ(built.content[300 * 5 + 5], 5);
}

TEST_F(PhantomStore, AFileThatIsNoBankIsRefusedAndChangesNothing) {
  P::putCopy(1, 0, named("Stays           "));
  P::LogPhantomPath(path("Before.m_b"), 1);
  // 100 dumps are 30000 bytes, short of the 38400 a bank needs.
  Bytes truncated = readAll(bankFile("T.m_b", "x"));
  truncated.resize(300 * 100);
  const Bytes junk(500, 0x41);
  for (const Bytes& data : {truncated, junk}) {
    told.clear();
    // Each refusal tells once and leaves both the slot and the bank's path as they were.
    EXPECT_FALSE(P::Load_Phantom_Bank(data, 1, path("Bad.m_b")));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(nameAt(1, 0), "Stays           ");
    EXPECT_EQ(P::BankPaths[1], path("Before.m_b"));
  }
}

TEST_F(PhantomStore, ADumpQueuesOnlyTheSlotsThatHoldPrograms) {
  P::putCopy(8, 0, named("Zero            "));
  P::putCopy(8, 5, named("Five            "));
  // Only slots 0 and 5 hold programs, so two dumps are queued, each addressed to instrument bank
  // 1.
  EXPECT_EQ(P::queueDump(1, 8), 2);
  ASSERT_EQ(ZIZ_Format::Q_BANK_Q.size(), 2u);
  const auto first = ZIZ_MIDI_Module::parseProgramDump(ZIZ_Format::Q_BANK_Q[0]);
  const auto second = ZIZ_MIDI_Module::parseProgramDump(ZIZ_Format::Q_BANK_Q[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.value->bank, 1);
  EXPECT_EQ(first.value->slot, 0);
  EXPECT_EQ(second.value->bank, 1);
  EXPECT_EQ(second.value->slot, 5);
}

TEST_F(PhantomStore, AFillFromAnInstrumentBankHoldsCopies) {
  for (int s = 0; s < 128; ++s) {
    // Instrument bank 1 is filled with 128 named programs.
    auto p = newProgram();
    *p = named("Bank B " + std::to_string(s));
    Declaration_Module::EVL_PROG[1][static_cast<size_t>(s)] = p;
  }
  P::copyInstrumentBank(1, 10);
  EXPECT_EQ(nameAt(10, 64), Declaration_Module::EVL_PROG[1][64]->Name());
  Declaration_Module::EVL_PROG[1][64]->SetName("Edited later    ");
  // Renaming the source afterwards does not reach slot 64, so the fill stored copies; the first 9
  // characters are compared because names may be padded.
  EXPECT_EQ(nameAt(10, 64).substr(0, 9), "Bank B 64");
}

TEST_F(PhantomStore, ThePathListSurvivesARestart) {
  P::LogPhantomPath(path("One.m_b"), 0);
  P::LogPhantomPath(path("Four.m_b"), 3);
  P::ReadWritePHAN("W");
  // The reset clears global state, so the data path is set again before reading.
  ProgramState::resetAll();
  Declarations::App_App_Path = folder.string() + "/";
  P::ReadWritePHAN("R");
  EXPECT_EQ(P::BankPaths[0], path("One.m_b"));
  // Row 3 was written as the second filled line, so after a restart it comes back in row 1.
  EXPECT_EQ(P::BankPaths[1], path("Four.m_b"));
  EXPECT_EQ(P::BankPaths[3], "");
}

}  // namespace

namespace {

// Whole file as text, for comparing lists and rescued copies.
std::string textOf(const std::string& path) {
  const Bytes bytes = readAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Reads at most n bytes; a shorter file leaves the rest as zero bytes.
std::string firstBytes(const std::string& path, size_t n) {
  std::string text(n, '\0');
  std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(n));
  return text;
}

// A path list that is there but cannot be read is said when the window opens,
// moved aside as a rescued copy (never over an earlier one), and only then
// does closing the window write a new list; one that cannot be moved is left
// alone.
TEST_F(PhantomStore, APathListThatCannotBeReadIsToldKeptAsideAndOnlyThenReplaced) {
  // What stands at the list's path before the window opens.
  enum class Lay { Missing, File, Folder, Unreadable };
  const std::string userList = "/banks/Pads.m_b\n/banks/Leads.m_b\n";
  struct Case {
    const char* what;
    Lay lay;
    bool tooLarge;
    std::vector<std::string> earlierCopies;  // suffixes taken before
    bool told;
    std::string keptAs;  // suffix of the rescued copy; empty: not moved
    std::string written;  // the list closing writes; empty: none
  };
  const std::string chosen = "/banks/Chosen today.m_b\n";
  // A readable list keeps Leads in row 1, with row 0 replaced by the chosen path. Every failed
  // read clears the list, so closing writes only the chosen row. A folder in the way is neither
  // moved nor written over.
  const Case cases[] = {
      {"missing", Lay::Missing, false, {}, false, "", chosen},
      {"readable", Lay::File, false, {}, false, "", chosen + "/banks/Leads.m_b\n"},
      {"larger than any file of ours", Lay::File, true, {}, true, ".old", chosen},
      {"earlier rescued copies", Lay::File, true, {".old", ".old.1"}, true, ".old.2", chosen},
      {"no permission to read", Lay::Unreadable, false, {}, true, ".old", chosen},
      {"a folder in the way", Lay::Folder, false, {}, true, "", ""},
  };
  for (const auto& c : cases) {
    TearDown();  // each case in a data folder of its own
    ProgramState::resetAll();
    told.clear();
    SetUp();
    const std::string path = P::listFilePath();
    // Earlier rescued copies take the suffixes the new one must step past.
    for (const auto& suffix : c.earlierCopies) std::ofstream(path + suffix) << "earlier " << suffix;
    if (c.lay == Lay::File || c.lay == Lay::Unreadable) std::ofstream(path, std::ios::binary) << userList;
    // One byte over WholeFile::MaxReadSize makes the read refuse it.
    if (c.tooLarge) fs::resize_file(path, WholeFile::MaxReadSize + 1);  // sparse: no real disk use
    if (c.lay == Lay::Folder) fs::create_directory(path);
    if (c.lay == Lay::Unreadable) {
      fs::permissions(path, fs::perms::none);
      // Running as root can still read a file with no permissions, so that case cannot be tested
      // and is skipped.
      if (::access(path.c_str(), R_OK) == 0) continue;  // root reads it anyway
    }
    // The size is only compared for plain files; others record 0.
    const auto size = c.lay == Lay::File ? fs::file_size(path) : 0;

    P::ReadWritePHAN("R");
    ASSERT_EQ(told.size(), c.told ? 1u : 0u) << c.what;
    if (c.told) {
      EXPECT_NE(told[0].find(PhantomListFile::FileName), std::string::npos) << told[0];
    }
    if (!c.keptAs.empty()) {
      // The message quotes the rescued copy's full path.
      EXPECT_NE(told[0].find("\"" + path + c.keptAs + "\""), std::string::npos) << told[0];
      // Read permission is given back so the moved unreadable copy can be checked.
      fs::permissions(path + c.keptAs, fs::perms::owner_read, fs::perm_options::add);
      if (c.lay == Lay::File) {
        EXPECT_EQ(fs::file_size(path + c.keptAs), size) << c.what;
      }
      // The rescued copy begins with the user's list, so nothing was lost by moving it.
      EXPECT_EQ(firstBytes(path + c.keptAs, userList.size()), userList) << c.what;
    }
    for (const auto& suffix : c.earlierCopies) EXPECT_EQ(textOf(path + suffix), "earlier " + suffix) << c.what;
    if (c.told) {
      // After a told failure no bank has a path.
      for (int r = 0; r < P::BankCount; ++r) EXPECT_EQ(P::BankPaths[static_cast<size_t>(r)], "") << c.what;
    }

    // The chosen path without its trailing newline goes into row 0.
    P::LogPhantomPath(chosen.substr(0, chosen.size() - 1), 0);
    P::ReadWritePHAN("W");
    // Closing adds no message of its own.
    EXPECT_EQ(told.size(), c.told ? 1u : 0u) << c.what << ": closing says nothing more";
    if (!c.written.empty()) {
      EXPECT_EQ(textOf(path), c.written) << c.what;
    } else {
      // The folder stays in place, and no list is written over it.
      EXPECT_TRUE(fs::is_directory(path)) << c.what;
    }
  }
}

}  // namespace
