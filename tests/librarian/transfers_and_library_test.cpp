/*
 * Exercises the bank manager's transfer arrows, its bank actions, the filling of the library, the
 * new-library and new-bank commands, and the renaming of library programs and categories, all
 * through the window's handlers. Each test fills library categories with fill() or selects bank
 * rows, runs one or more handlers, then checks the library store, the rows and counts shown, the
 * bank slots and what reached the emulated instrument. Question boxes are answered ahead of the
 * call by answerNextQuestion (0 Cancel, 1 OK, 2 NO). Where a command must save first, the save
 * hook is replaced so that success or failure can be chosen.
 */
#include <QLineEdit>

#include "banks/file_links.h"
#include "banks/renwin.h"
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

// ---- the arrows ----

TEST_F(LibrarianTest, TheRightArrowCopiesTheSelectedBankProgramsToTheEndOfTheCategoryShown) {
  // Category 5 already holds one program, so the copies land after it at rows 1 and 2.
  fill(5, 1);
  L::Libra_DisplayCat(5);
  // Rows are selected 7 then 3 but are copied in bank order, 3 before 7.
  selectQuietly(w->PrGrid, {7, 3});
  const Bytes slot3 = slotData(0, 3);
  w->SSCommand1_Action(0);
  const std::vector<std::string> expected = {"P0", BankTexts::trimmed(D::EVL_PROG[0][3]->Name()),
                                             BankTexts::trimmed(D::EVL_PROG[0][7]->Name())};
  EXPECT_EQ(libraryRowNames(), expected);
  // A copy takes the category it was placed in.
  EXPECT_EQ(L::entry(5, 1)->Cat(), 5);
  EXPECT_EQ(slotData(0, 3), slot3) << "the bank is untouched";
  EXPECT_EQ(countText(5), QString("(3)"));
  EXPECT_TRUE(toInstrument().empty());
}

TEST_F(LibrarianTest, NoArrowActsWithoutASelectedBankRow) {
  fill(2, 3);
  L::Libra_DisplayCat(2);
  select(w->LbGrid, {0, 1});
  w->PrGrid->clearSelection();
  // A category is marked so the red arrow would have a target, yet with no bank row selected none
  // of the three arrows moves anything or asks.
  w->CatNu_MouseDown(6);
  for (int arrow = 0; arrow < 3; ++arrow) w->SSCommand1_Action(arrow);
  EXPECT_EQ(L::LIB_SIZE(2), 3);
  EXPECT_EQ(L::LIB_SIZE(6), 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(LibrarianTest, TheLeftArrowWritesOrStoresTheSelectedLibraryProgramsIntoConsecutiveSlots) {
  fill(1, 10);
  L::Libra_DisplayCat(1);
  // Library rows are selected 9, 2, 5 but are written in row order: P2, P5, P9.
  select(w->LbGrid, {9, 2, 5});
  struct Case {
    int answer;
    size_t dumps;
    bool stored;
  };
  // Cancel writes nothing; NO stores into the bank without sending; OK stores and also sends one
  // 300-byte dump per program.
  for (const Case c : {Case{0, 0, false}, Case{2, 0, true}, Case{1, 3, true}}) {
    SCOPED_TRACE(c.answer);
    // Each case reloads through PreLoad_App({}), shows bank B and selects slot 20 before the arrow
    // asks.
    ZIZ_FileL_Module::PreLoad_App({});
    w->BankButton_Action(1);
    selectQuietly(w->PrGrid, {20});
    clearSent();
    answerNextQuestion(c.answer);
    w->SSCommand1_Action(1);
    // Slot 20 counts from 0, so the question names B021 to B023.
    EXPECT_EQ(asked, "Write/Replace Programs: \nB021...B023\n in the Bank?");
    EXPECT_EQ(programDumps().size(), c.dumps);
    const std::vector<std::string> written = {trimmedName(D::EVL_PROG[1][20]), trimmedName(D::EVL_PROG[1][21]),
                                              trimmedName(D::EVL_PROG[1][22])};
    EXPECT_EQ(written == (std::vector<std::string>{"P2", "P5", "P9"}), c.stored);
    if (!c.stored) continue;
    EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(21)->name.toStdString()), "P5");
    EXPECT_NE(D::EVL_PROG[1][20], D::EVL_PROG[1][21]);
    EXPECT_NE(D::EVL_PROG[1][20], L::entry(1, 2)) << "each slot its own copy";
    EXPECT_EQ(L::LIB_SIZE(1), 10) << "the library is unchanged";
  }
  // Once the queued messages are delivered, the emulator's bank B slot 22 holds the last program
  // written, P9.
  drain();
  EXPECT_EQ(emulator.banks[1][22], L::entry(1, 9)->GetData());
  // near the end of the bank, and one program alone
  select(w->LbGrid, {0, 1, 2, 3, 4});
  // Five programs from slot 125 of 128: only B126 to B128 fit, so three are written.
  selectQuietly(w->PrGrid, {125});
  clearSent();
  answerNextQuestion(1);
  w->SSCommand1_Action(1);
  EXPECT_EQ(asked, "Write/Replace Programs: \nB126...B128\n in the Bank?");
  EXPECT_EQ(programDumps().size(), 3u);
  select(w->LbGrid, {4});
  selectQuietly(w->PrGrid, {9});
  answerNextQuestion(0);
  w->SSCommand1_Action(1);
  // A single program is asked about in the singular.
  EXPECT_EQ(asked, "Write/Replace Program: \nB010\n in the Bank?");
}

TEST_F(LibrarianTest, TheRedArrowMovesTheSelectedProgramsToTheMarkedCategory) {
  fill(3, 5);
  fill(0, 1, "Zero");
  L::Libra_DisplayCat(3);
  selectQuietly(w->PrGrid, {0});
  select(w->LbGrid, {1, 3});
  w->SSCommand1_Action(2);  // nothing marked yet: category 0
  // The moved programs are appended after the existing entry and leave the shown category, which
  // closes up to P0, P2, P4.
  EXPECT_EQ(namesIn(0), (std::vector<std::string>{"Zero0", "P1", "P3"}));
  EXPECT_EQ(countText(0), QString("(3)"));
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P0", "P2", "P4"}));
  EXPECT_EQ(countText(3), QString("(3)"));
  // Marking the shown category itself makes the red arrow do nothing.
  w->CatNu_MouseDown(3);
  select(w->LbGrid, {0});
  w->SSCommand1_Action(2);  // marked category is the one shown: nothing
  EXPECT_EQ(L::LIB_SIZE(3), 3);
  w->CatNu_MouseDown(12);
  select(w->LbGrid, {0, 2});
  w->SSCommand1_Action(2);
  EXPECT_EQ(namesIn(12), (std::vector<std::string>{"P0", "P4"}));
  // A moved program takes its new category.
  EXPECT_EQ(L::entry(12, 1)->Cat(), 12);
  EXPECT_EQ(countText(12), QString("(2)"));
  EXPECT_EQ(libraryRowNames(), std::vector<std::string>{"P2"});
}

// ---- the bank shown ----

TEST_F(LibrarianTest, BankActionsKeepToTheBankShownWhateverSelectsAnotherBank) {
  w->BankButton_Action(1);
  selectQuietly(w->PrGrid, {5});
  L::Cur_InBank = 5;
  // the instrument selects a program of bank C
  Program_Module::Cur_SBn = 2;
  Program_Module::Cur_SPr = 70;
  clearSent();
  // Init still acts on the bank shown and its selected slot: the dump's bank byte is 1 (B) and its
  // slot byte 5, not bank C's slot 70.
  w->_mnuIni_Action();
  ASSERT_EQ(programDumps().size(), 1u);
  EXPECT_EQ(programDumps()[0][4], 1);
  EXPECT_EQ(programDumps()[0][5], 5);
  // Edit loads the shown slot B006 into the instrument's edit buffer.
  w->_EditProgramFromBank_Action();
  drain();
  EXPECT_EQ(emulator.editBuffer, slotData(1, 5));
  // a changed slot of bank C is not written into the rows of bank B
  const QString shown = w->PrGrid->rows().row(70)->name;
  D::EVL_PROG[2][70]->SetName("Elsewhere");
  // BankList changes a row only when its bank is the one shown.
  Program_Module::BankList(2, 70);
  EXPECT_EQ(w->PrGrid->rows().row(70)->name, shown);
  D::EVL_PROG[1][70]->SetName("Here");
  Program_Module::BankList(1, 70);
  EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(70)->name.toStdString()), "Here");
  Program_Module::BankList(1, 128);  // a row the list lacks: nothing
}

// ---- filling the library ----

TEST_F(LibrarianTest, LoadingTheUserBankFilesItsProgramsUnsortedOrByTheirOwnCategory) {
  // Even slots get category 3, and odd slots get the byte 200, past the library's categories.
  for (int s = 0; s < 128; ++s) D::EVL_PROG[0][s]->SetCat(s % 2 == 0 ? 3 : 200);
  L::Libra_DisplayCat(5);
  // Category 5 is shown holding one entry, so it can be seen where unsorted programs are appended.
  fill(5, 1);
  answerNextQuestion(0);
  w->_mnuLFUB_Action();
  EXPECT_EQ(asked, "Sort bank programs into corresponding library categories?");
  EXPECT_EQ(L::LIB_SIZE(5), 1) << "Cancel";
  answerNextQuestion(2);
  w->_mnuLFUB_Action();
  // NO appends all 128 unsorted after P0, each taking category 5; entry 128 is slot 127.
  EXPECT_EQ(L::LIB_SIZE(5), 129);
  EXPECT_EQ(L::entry(5, 1)->Cat(), 5);
  EXPECT_EQ(trimmedName(L::entry(5, 128)), BankTexts::trimmed(D::EVL_PROG[0][127]->Name()));
  EXPECT_EQ(w->LbGrid->rowCount(), 129);
  EXPECT_EQ(countText(5), QString("(129)"));
  answerNextQuestion(1);
  // OK sorts by each program's own byte: 64 go to category 3, and the 64 with byte 200 go to
  // category 0.
  w->_mnuLFUB_Action();
  EXPECT_EQ(L::LIB_SIZE(3), 64);
  EXPECT_EQ(L::LIB_SIZE(0), 64) << "a category byte past the 24 files the program as not assigned";
  EXPECT_EQ(L::entry(0, 0)->Cat(), 0);
  EXPECT_EQ(countText(3), QString("(64)"));
  EXPECT_EQ(countText(0), QString("(64)"));
  // No category from 24 up receives anything.
  for (int c = 24; c < L::CategoryRows; ++c) EXPECT_EQ(L::LIB_SIZE(c), 0);
}

TEST_F(LibrarianTest, AddFromTopOffspringNeedsTheGeneticsWindowsTopList) {
  w->_mnuAFT_Action();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Nothing to paste!");
  // Setting Win_GENE lets the command reach the top list, which is still empty, so a second
  // problem is reported.
  D::Win_GENE = 1;
  w->_mnuAFT_Action();
  EXPECT_EQ(problems.size(), 2u) << "an empty top list";
  D::TopKids[0] = named("Best", 1);
  D::TopKids[1] = named("Second", 1);
  // TopKidsCount bounds how many top offspring are taken.
  D::TopKidsCount = 2;
  L::Libra_DisplayCat(9);
  w->_mnuAFT_Action();
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"Best", "Second"}));
  // The originals in the top list are given category 9, while the library holds its own copies.
  EXPECT_EQ(D::TopKids[0]->Cat(), 9) << "the top offspring take the category";
  EXPECT_NE(L::entry(9, 0), D::TopKids[0]);
}

// ---- new library, new bank: "save first" clears only what was saved ----

TEST_F(LibrarianTest, ANewLibraryIsStartedOnlyAfterTheAnswerAndASuccessfulSave) {
  // An empty library is refused at once, without a question.
  w->_mnuNEWL_Action();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Nothing in the Library!");
  EXPECT_TRUE(asked.empty());
  fill(4, 3);
  L::Libra_DisplayCat(4);
  bool saveWorks = false;
  std::vector<int> savedKinds;
  // The hook records each save kind and succeeds only while saveWorks is set.
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string&, int, const std::vector<uint8_t>&) {
    savedKinds.push_back(kind);
    return saveWorks;
  };
  answerNextQuestion(0);
  w->PushB_Action(7);
  EXPECT_EQ(asked, "Would you like to save changes to the library?");
  EXPECT_EQ(L::LIB_SIZE(4), 3) << "Cancel";
  answerNextQuestion(1);
  w->PushB_Action(7);
  // OK first tries the library save, kind 9; its failure keeps the library.
  EXPECT_EQ(savedKinds, std::vector<int>{9});
  EXPECT_EQ(L::LIB_SIZE(4), 3) << "a cancelled or failed save keeps the library";
  saveWorks = true;
  answerNextQuestion(1);
  w->PushB_Action(7);
  // Only after a save succeeds is the category emptied: its count reads "-", the grid has no rows
  // and is 18 high, and category 4 stays shown in bold.
  EXPECT_EQ(L::LIB_SIZE(4), 0);
  EXPECT_EQ(countText(4), QString("-"));
  EXPECT_EQ(w->LbGrid->rowCount(), 0);
  EXPECT_EQ(w->LbGrid->height(), 18);
  EXPECT_EQ(L::Cur_Cat, 4);
  EXPECT_TRUE(w->CatN[4]->font().bold());
  fill(4, 1);
  answerNextQuestion(2);
  w->_mnuNEWL_Action();
  EXPECT_EQ(L::LIB_SIZE(4), 0) << "NO clears without saving";
  // Only the two OK answers called the save; Cancel and NO did not.
  EXPECT_EQ(savedKinds.size(), 2u);
}

TEST_F(LibrarianTest, ANewBankIsMadeOnlyAfterTheAnswerAndASuccessfulSave) {
  // Bank C is shown, so the hook expects kind 8 with bank index 2.
  w->BankButton_Action(2);
  const Bytes before = slotData(2, 40);
  Doruz_program initial;
  initial.INITIALIZE();
  bool saveWorks = false;
  std::vector<std::string> savedNames;
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string& name, int bank, const std::vector<uint8_t>&) {
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(bank, 2);
    savedNames.push_back(name);
    return saveWorks;
  };
  // Cancel, and OK with a failing save, both leave slot 40 unchanged.
  for (int answer : {0, 1}) {
    answerNextQuestion(answer);
    w->_BankNewBank_Action();
    EXPECT_EQ(slotData(2, 40), before) << answer;
  }
  EXPECT_EQ(asked, "Would you like to save changes to the Doruz Bank?");
  // Only the OK answer tried to save, offering the name "Bank C".
  EXPECT_EQ(savedNames, std::vector<std::string>{"Bank C"});
  saveWorks = true;
  answerNextQuestion(1);
  w->_BankNewBank_Action();
  // Each slot now holds the initialized program as its own object.
  EXPECT_EQ(slotData(2, 40), initial.GetData());
  EXPECT_NE(D::EVL_PROG[2][40], D::EVL_PROG[2][41]);
  EXPECT_EQ(w->PrGrid->rows().row(40)->name.toStdString(), initial.Name());
  // The banks are reloaded and the sent list cleared before NO, so the check below sees only what
  // the new bank itself sends.
  ZIZ_FileL_Module::PreLoad_App({});
  clearSent();
  answerNextQuestion(2);
  w->_BankNewBank_Action();
  EXPECT_EQ(slotData(2, 0), initial.GetData());
  EXPECT_TRUE(toInstrument().empty()) << "a new bank is not sent";
}

// ---- names ----

TEST_F(LibrarianTest, ARenamedLibraryProgramShowsItsNameAsStored) {
  fill(6, 2);
  L::Libra_DisplayCat(6);
  select(w->LbGrid, {1});
  // Menu action 4 on a library row opens the rename window with type "LL".
  w->LbGrid_MenuAction(4);
  renwin* r = renwin::existing();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Typex, QString("LL"));
  r->EText->setText("A Much Longer Name Than Sixteen");
  r->PushButton2_Action();
  // The name is cut to its first 16 characters, both in the store and in the row; the other row is
  // untouched.
  EXPECT_EQ(L::entry(6, 1)->Name(), "A Much Longer Na");
  EXPECT_EQ(w->LbGrid->rows().row(1)->name, QString("A Much Longer Na"));
  EXPECT_EQ(w->LbGrid->rows().row(0)->name.trimmed(), QString("P0"));
}

TEST_F(LibrarianTest, ACategoryIsRenamedInPlaceOneLineKeyByKey) {
  L::Libra_DisplayCat(7);
  // The arrow opens the line editor over category 7's label, holding its current text.
  w->CatArr_MouseUp();
  EXPECT_TRUE(w->EditCat->isVisible());
  EXPECT_EQ(w->EditCat->text(), QString("Sync"));
  EXPECT_EQ(w->EditCat->geometry().topLeft(), w->CatN[7]->geometry().topLeft());
  // While the editor has focus NoGo is set, and the bank side's buttons send nothing.
  w->EditCat_GotFocus();
  EXPECT_TRUE(w->NoGo);
  clearSent();
  w->PushB1_Action();
  w->_EditProgramFromBank_Action();
  EXPECT_TRUE(toInstrument().empty()) << "the bank side's Edit waits while a name is typed";
  // Tabs and line breaks become spaces as each edit is copied into the label.
  w->EditCat_TextEdited("Warm\tPads\nTwo");
  EXPECT_EQ(L::CatLabel[7], "Warm Pads Two");
  EXPECT_EQ(w->CatN[7]->text(), QString("Warm Pads Two"));
  // An empty text is kept as it was typed.
  w->EditCat_TextEdited("");
  EXPECT_EQ(L::CatLabel[7], "");
  w->EditCat_TextEdited("Pads");
  w->EditCat_Return();
  EXPECT_FALSE(w->EditCat->isVisible());
  EXPECT_FALSE(w->NoGo);
  EXPECT_EQ(L::CatLabel[7], "Pads");
  // category 0 starts from its label, not its stored name
  L::Libra_DisplayCat(0);
  w->_mnuRenCat_Action();
  EXPECT_EQ(w->EditCat->text(), QString("Library (Not Assigned)"));
  w->CatN_MouseDown(3);
  EXPECT_FALSE(w->EditCat->isVisible()) << "a click on a label ends the rename";
}

TEST_F(LibrarianTest, TheKeyThatEndsACategoryRenameDoesNothingElse) {
  w->activateWindow();
  select(w->PrGrid, {3});  // a program for the bank side's Edit to send
  // The cases run in order on the same window, so the Escape case on 7 restores "Keys", left by
  // the Enter case.
  const struct {
    int category;
    Qt::Key key;
    const char* typed;
    const char* name;   // the category's name once the rename ended
    const char* label;  // and what its label reads
  } cases[] = {
      {7, Qt::Key_Return, "Pads", "Pads", "Pads"},
      {7, Qt::Key_Enter, "Keys", "Keys", "Keys"},
      {7, Qt::Key_Escape, "Bass", "Keys", "Keys"},  // Escape puts back the name the rename began with
      // category 0's label reads otherwise than its stored name: both come back
      {0, Qt::Key_Escape, "Bass", "- Not Assigned -", "Library (Not Assigned)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " on category " + std::to_string(c.category));
    L::Libra_DisplayCat(c.category);
    // A real click on the arrow opens the editor and gives it focus, so the keys below arrive as a
    // user's would.
    QTest::mouseClick(w->CatArr, Qt::LeftButton);
    ASSERT_TRUE(w->EditCat->hasFocus());
    clearSent();
    w->EditCat->selectAll();
    QTest::keyClicks(w->EditCat, c.typed);
    ASSERT_EQ(L::CatLabel[static_cast<size_t>(c.category)], c.typed) << "the name follows the keys";
    QTest::keyClick(w->EditCat, c.key);
    QApplication::processEvents();
    EXPECT_FALSE(w->EditCat->isVisible());
    EXPECT_FALSE(w->NoGo);
    EXPECT_EQ(L::CatLabel[static_cast<size_t>(c.category)], c.name);
    EXPECT_EQ(w->CatN[static_cast<size_t>(c.category)]->text().toStdString(), c.label);
    EXPECT_TRUE(w->isVisible()) << "the bank side's Edit did not act";
    EXPECT_TRUE(toInstrument().empty());
    // Q goes to whichever widget has focus now and must not reach the category name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    EXPECT_EQ(L::CatLabel[static_cast<size_t>(c.category)], c.name) << "what is typed next is no longer the name";
  }
  // with no rename open, Return presses the default button
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Return with no rename open sends one edit dump and hides the window.
  EXPECT_EQ(editDumps().size(), 1u);
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
