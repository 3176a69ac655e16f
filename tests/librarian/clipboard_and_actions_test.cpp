/*
 * Drives ModPop::ProgramListMenu's action codes and the bank manager's bank-list and library-list
 * clipboards through the LibrarianTest fixture, then checks the shared ProgramClipboard, the
 * stored banks and library categories, the messages sent to the instrument, and what was asked or
 * reported. Each test fills categories with fill and picks rows with select or selectQuietly. An
 * answer is queued with answerNextQuestion before the call that asks. clearSent empties the record
 * of sent messages between steps, so each count covers a single action.
 */
#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "banks/prx.h"
#include "banks/renwin.h"
#include "core/library/program_clipboard.h"
#include "core/sysex/ziz_midi_module.h"
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

// Gives the clipboard's entries in order as trimmed names, so one assertion checks both its
// content and its order.
std::vector<std::string> clipboardNames() {
  std::vector<std::string> names;
  for (const ProgramRef& p : ProgramClipboard::entries()) names.push_back(BankTexts::trimmed(p->Name()));
  return names;
}

// ---- the program-list actions, code by code ----

// What each code does, from whichever window uses it; the bank and index are
// those the windows pass (the library's codes take a category and an index).
TEST_F(LibrarianTest, EveryProgramListActionCodeDoesItsOneThing) {
  // The file hooks record a tuple instead of touching files: kind, name and data size for a save,
  // and kind, name and the bank passed for a load.
  std::vector<std::tuple<int, std::string, int>> saved, loaded;
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string& name, int bank, const std::vector<uint8_t>& data) {
    saved.emplace_back(kind, name, static_cast<int>(data.size()));
    (void)bank;
    return true;
  };
  FileLinks::hooks().F_LOAD = [&](int kind, const std::string& name, int bank) { loaded.emplace_back(kind, name, bank); };
  // Category 4 gets three programs named from "Lib"; the copy of index 2 below reads "Lib2", so
  // names are numbered from 0.
  fill(4, 3, "Lib");
  D::EVL_EDIT->SetName("Edit Me");
  // Bank 1, program 7 is the current slot: PasteSingle and EditCurrentProgram act on it, whatever
  // bank and index they are given.
  Program_Module::Cur_SBn = 1;
  Program_Module::Cur_SPr = 7;
  using T = std::tuple<int, std::string, int>;

  // 1, 14: appends, in order, without emptying
  ModPop::ProgramListMenu(ModPop::CopyBankProgram, 2, 5);
  ModPop::ProgramListMenu(ModPop::CopyLibraryProgram, 4, 2);
  ModPop::ProgramListMenu(ModPop::CopyLibraryProgram, 4, 3);  // no such index: nothing
  // Nothing comes from category 30, index 0 either, as the two-name result shows.
  ModPop::ProgramListMenu(ModPop::CopyLibraryProgram, 30, 0);
  EXPECT_EQ(clipboardNames(), (std::vector<std::string>{BankTexts::trimmed(D::EVL_PROG[2][5]->Name()), "Lib2"}));
  EXPECT_NE(ProgramClipboard::entries()[1], L::entry(4, 2)) << "a copy of its own";
  // 2: replaces
  ModPop::ProgramListMenu(ModPop::CopyEditProgram, 0, 0);
  EXPECT_EQ(clipboardNames(), std::vector<std::string>{"Edit Me"});
  // 4: into the instrument's bank from the index on
  ModPop::ProgramListMenu(ModPop::PasteIntoBank, 0, 127);
  // One entry pasted at index 127 fits only the bank's last slot, so exactly one program dump is
  // sent.
  ASSERT_EQ(programDumps().size(), 1u);
  EXPECT_EQ(trimmedName(D::EVL_PROG[0][127]), "Edit Me");
  clearSent();
  // 3: entry 0 into the current slot, sent to the edit buffer only
  ModPop::ProgramListMenu(ModPop::PasteSingle, 0, 0);
  // The pasted entry lands in bank 1 slot 7, the current slot set above, not at the index 0 that
  // was passed.
  EXPECT_EQ(trimmedName(D::EVL_PROG[1][7]), "Edit Me");
  EXPECT_TRUE(programDumps().empty());
  EXPECT_EQ(editDumps().size(), 1u);
  clearSent();
  // 5, 12: single-program files
  ModPop::ProgramListMenu(ModPop::SaveBankProgram, 2, 5);
  ModPop::ProgramListMenu(ModPop::SaveEditProgram, 0, 0);
  // Both saves use the same kind code and carry data of equal size: one from bank 2 slot 5, one
  // from the edit program.
  EXPECT_EQ(saved, (std::vector<T>{{11, D::EVL_PROG[2][5]->Name(), 298}, {11, D::EVL_EDIT->Name(), 298}}));
  // 6, 15: load one
  ModPop::ProgramListMenu(ModPop::LoadProgramFile, 2, 5);
  ModPop::ProgramListMenu(ModPop::LoadProgramFileToo, 0, 0);
  // Each load is given an empty name and bank 0, whatever bank and index the menu call passed.
  EXPECT_EQ(loaded, (std::vector<T>{{11, "", 0}, {11, "", 0}}));
  // 7: the initial program written into the slot
  ModPop::ProgramListMenu(ModPop::InitializeSlot, 2, 9);
  ASSERT_EQ(programDumps().size(), 1u);
  Doruz_program initial;
  initial.INITIALIZE();
  // The stored bytes of bank 2 slot 9 must equal those of a freshly INITIALIZEd program.
  EXPECT_EQ(slotData(2, 9), initial.GetData());
  clearSent();
  // 8: the initial program becomes the edit program and goes to the edit buffer
  ModPop::ProgramListMenu(ModPop::InitializeEditBuffer, 0, 0);
  EXPECT_EQ(editDumps().size(), 1u);
  EXPECT_EQ(D::EVL_EDIT->GetData(), initial.GetData());
  clearSent();
  // 9: the rename dialog on the bank program
  ModPop::ProgramListMenu(ModPop::RenameBankProgram, 2, 5);
  ASSERT_NE(renwin::existing(), nullptr);
  // The dialog opens on the bank program rather than the edit program: its type reads "BN" and its
  // program index is the index passed.
  EXPECT_EQ(renwin::existing()->Typex, QString("BN"));
  EXPECT_EQ(renwin::existing()->ProgX, 5);
  renwin::existing()->close();
  // 11: the current bank program, whatever is passed
  ModPop::ProgramListMenu(ModPop::EditCurrentProgram, 2, 99);
  // drain lets the queued messages reach the emulator, whose edit buffer must then hold bank 1
  // slot 7, not bank 2 index 99.
  drain();
  EXPECT_EQ(emulator.editBuffer, slotData(1, 7));
  clearSent();
  // 10, 13 (phantom banks, not in this version) and unknown codes: nothing
  const int before = ProgramClipboard::count();
  // Codes 10 and 13, and codes outside the used range, neither change the clipboard's size nor
  // send anything.
  for (int code : {10, 13, 16, 0, -1}) ModPop::ProgramListMenu(code, 0, 0);
  EXPECT_EQ(ProgramClipboard::count(), before);
  EXPECT_TRUE(toInstrument().empty());
}

// ---- the bank list's clipboard ----

TEST_F(LibrarianTest, BankCopyTakesTheSelectedRowsInBankOrderFromTheShownBank) {
  // Bank index 1 is shown, so the copy below reads from D::EVL_PROG[1].
  w->BankButton_Action(1);
  // The rows are selected out of order, yet the clipboard must hold them in bank order: 2, 9, 30.
  select(w->PrGrid, {9, 2, 30});
  // The clipboard first holds one other entry, which shows that the bank copy replaces rather than
  // appends.
  ModPop::ProgramListMenu(ModPop::CopyEditProgram, 0, 0);
  w->CopyFromBank();
  const std::vector<std::string> expected = {BankTexts::trimmed(D::EVL_PROG[1][2]->Name()),
                                             BankTexts::trimmed(D::EVL_PROG[1][9]->Name()),
                                             BankTexts::trimmed(D::EVL_PROG[1][30]->Name())};
  EXPECT_EQ(clipboardNames(), expected);
  w->PrGrid->clearSelection();
  w->CopyFromBank();
  EXPECT_EQ(ProgramClipboard::count(), 0) << "copy with nothing selected empties the clipboard";
  clearSent();
  // With the clipboard empty the paste asks nothing, so asked stays empty.
  w->PasteToBank();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(toInstrument().empty()) << "and a paste then does nothing";
}

TEST_F(LibrarianTest, BankPasteAsksAndWritesOrStoresFromTheSelectedRowUpToTheLastSlot) {
  // Five entries pasted from row 125 fit only slots 125 to 127. The question therefore names
  // A126...A128, and Four and Five are left out.
  for (const char* n : {"One", "Two", "Three", "Four", "Five"}) ProgramClipboard::append(named(n));
  const Bytes before = slotData(0, 125);
  struct Case {
    int answer;
    size_t dumps;
    bool changed;
  };
  // Answer 0 cancels and nothing changes. Answer 2 stores into the bank without sending. Answer 1
  // stores and sends one dump per slot, three in all.
  for (const Case c : {Case{0, 0, false}, Case{2, 0, true}, Case{1, 3, true}}) {
    SCOPED_TRACE(c.answer);
    ZIZ_FileL_Module::PreLoad_App({});
    w->Bank_DisplayAll();
    selectQuietly(w->PrGrid, {125});
    clearSent();
    answerNextQuestion(c.answer);
    w->PasteToBank();
    EXPECT_EQ(asked, "Write/Replace Programs: \nA126...A128\n in the Bank?");
    EXPECT_EQ(programDumps().size(), c.dumps);
    EXPECT_EQ(slotData(0, 125) != before, c.changed);
    if (!c.changed) continue;
    EXPECT_EQ(trimmedName(D::EVL_PROG[0][125]), "One");
    EXPECT_EQ(trimmedName(D::EVL_PROG[0][127]), "Three");
    EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(127)->name.toStdString()), "Three");
    EXPECT_NE(D::EVL_PROG[0][125], ProgramClipboard::entries()[0]) << "each slot its own copy";
  }
  ProgramClipboard::clear();
  ProgramClipboard::append(named("Solo"));
  select(w->PrGrid, {9});
  // With one entry pasted at row 9, the question uses the singular and names only A010, the row's
  // one-based number.
  answerNextQuestion(0);
  w->PasteToBank();
  EXPECT_EQ(asked, "Write/Replace Program: \nA010\n in the Bank?");
}

// ---- the library list's clipboard ----

TEST_F(LibrarianTest, LibraryCopyCutDeleteAndPasteWorkOnTheSelectedRows) {
  // Category 2 holds P0 to P4. Cutting rows 3 and 1 leaves P0, P2, P4 and puts P1, P3 on the
  // clipboard in row order.
  fill(2, 5);
  L::Libra_DisplayCat(2);
  ProgramClipboard::append(named("Kept"));
  w->LbGrid_MenuAction(0);  // Copy with nothing selected
  EXPECT_EQ(clipboardNames(), std::vector<std::string>{"Kept"}) << "no selection leaves the clipboard";
  select(w->LbGrid, {3, 1});
  w->LbGrid_MenuAction(2);  // Cut
  EXPECT_EQ(clipboardNames(), (std::vector<std::string>{"P1", "P3"}));
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"P0", "P2", "P4"}));
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P0", "P2", "P4"}));
  // Row labels are renumbered after the cut, so the third row now reads 003.
  EXPECT_EQ(w->LbGrid->rows().row(2)->label, QString("003"));
  EXPECT_EQ(countText(2), QString("(3)"));
  // Each of the two pastes into category 6 appends both entries, and every pasted program takes
  // category 6.
  L::Libra_DisplayCat(6);
  w->LbGrid_MenuAction(1);  // Paste
  w->_mnuLPaste_Action();   // and again, from the menu
  EXPECT_EQ(namesIn(6), (std::vector<std::string>{"P1", "P3", "P1", "P3"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(L::entry(6, i)->Cat(), 6);
  EXPECT_EQ(ProgramClipboard::count(), 2) << "a paste keeps the clipboard";
  select(w->LbGrid, {0, 2});
  // Deleting rows 0 and 2 of P1, P3, P1, P3 removes both P1 entries.
  w->_mnuLDel_Action();
  EXPECT_EQ(namesIn(6), (std::vector<std::string>{"P3", "P3"}));
  w->LbGrid_MenuAction(6);  // Select All
  EXPECT_EQ(w->LbGrid->selectedRows(), (std::vector<int>{0, 1}));
  w->_mnuLCopy_Action();
  EXPECT_EQ(clipboardNames(), (std::vector<std::string>{"P3", "P3"}));
  w->_mnuLCut_Action();
  EXPECT_EQ(L::LIB_SIZE(6), 0);
  // Once the category is empty the list's height is 18 and the count label reads "-".
  EXPECT_EQ(w->LbGrid->height(), 18);
  EXPECT_EQ(countText(6), QString("-"));
}

TEST_F(LibrarianTest, APasteIntoAFullCategoryAddsWhatFitsAndSaysOnceWhatDidNot) {
  // Only two places are free, so of five entries Clip0 and Clip1 are added. One problem message
  // names the three left over.
  fill(3, L::CategoryCapacity - 2);
  L::CatLabel[3] = "Strings";
  L::Libra_DisplayCat(3);
  for (int i = 0; i < 5; ++i) ProgramClipboard::append(named("Clip" + std::to_string(i)));
  w->LbGrid_MenuAction(1);
  EXPECT_EQ(L::LIB_SIZE(3), L::CategoryCapacity);
  EXPECT_EQ(trimmedName(L::entry(3, L::CategoryCapacity - 1)), "Clip1");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "The category \"Strings\" is full: it holds 10001 programs. 3 programs were not added.");
  EXPECT_EQ(countText(3), QString("(10001)"));
}

TEST_F(LibrarianTest, TheBankListsMenuActsOnTheSelectionAndTheCurrentSlotNotTheClickedRow) {
  // Selecting row 4 makes slot 4 current, and the menu actions below act on that slot.
  select(w->PrGrid, {4});
  clearSent();
  w->PrGrid_MenuAction(3);  // Initialize
  ASSERT_EQ(programDumps().size(), 1u);
  // Byte 5 of the sent program dump is read as the slot number.
  EXPECT_EQ(programDumps()[0][5], 4) << "slot 4 of bank A";
  Doruz_program initial;
  initial.INITIALIZE();
  EXPECT_EQ(slotData(0, 4), initial.GetData());
  w->PrGrid_MenuAction(0);  // Copy
  EXPECT_EQ(ProgramClipboard::count(), 1);
  w->PrGrid_MenuAction(2);  // Rename
  ASSERT_NE(renwin::existing(), nullptr);
  EXPECT_EQ(renwin::existing()->BankX, 0);
  EXPECT_EQ(renwin::existing()->ProgX, 4);
  renwin::existing()->close();
  // The two context menus' item texts, in order.
  EXPECT_EQ(MBANK::prGridMenuItems(), (QStringList{"Copy", "Paste", "Rename", "Initialize"}));
  EXPECT_EQ(MBANK::lbGridMenuItems(), (QStringList{"Copy", "Paste", "Cut", "Delete", "Rename", "-", "Select All"}));
}

TEST_F(LibrarianTest, AContextClickOpensTheMenuWithoutChangingTheSelection) {
  // Row 2 is selected first, then the right click lands on row 40.
  select(w->PrGrid, {2});
  clearSent();
  MenuDriver::chooseInNextMenu("Initialize");
  // MenuDriver was told to choose "Initialize" in the next menu, so this one click both opens the
  // menu and picks the item.
  clickCell(w->PrGrid, 40, 1, Qt::RightButton);
  EXPECT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(w->PrGrid->selectedRows(), std::vector<int>{2});
  ASSERT_EQ(programDumps().size(), 1u);
  EXPECT_EQ(programDumps()[0][5], 2) << "the current slot, not the clicked row";
}

}  // namespace
