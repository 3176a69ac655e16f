/*
 * Drives the bank manager window, which the fixture holds as w, through its public slots and
 * widgets. It checks its layout, the list heights, which selections play which programs on the
 * emulated instrument, the menu and button wiring to file and transfer hooks, how the window hides
 * and returns, and how redraws are batched. The contrast and drawnTextContrast helpers turn
 * grabbed pixels into a contrast ratio, so the selected rows of each program list can be held to a
 * minimum readability.
 */
#include <QAction>
#include <QScrollBar>
#include <QWindow>
#include <cmath>
#include <map>

#include "banks/file_links.h"
#include "banks/menu_prog.h"
#include "banks/mod_pop.h"
#include "banks/prx.h"
#include "core/state/key_piano_module.h"
#include "editor/editor_actions.h"
#include "midi/midi_app_timers.h"
#include "librarian/menu_bank.h"
#include "core/library/program_clipboard.h"
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

TEST_F(LibrarianTest, OpensWithAnEmptyLibraryAndTheCurrentBankListed) {
  EXPECT_EQ(w->windowTitle(), QString("Doruz Bank Manager"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(D::Win_Lib, 1);
  // Each of the 24 category counts shows "-" while its category is empty.
  for (int k = 0; k < 24; ++k) EXPECT_EQ(countText(k), QString("-")) << k;
  EXPECT_EQ(w->LbGrid->height(), 18);
  EXPECT_EQ(w->LbGrid->rowCount(), 0);
  EXPECT_EQ(w->CatN[0]->text(), QString("Library (Not Assigned)"));
  EXPECT_TRUE(w->CatN[0]->font().bold());
  EXPECT_EQ(w->CatN[5]->text(), QString("Bright Lead"));
  ASSERT_EQ(w->PrGrid->rowCount(), 128);
  // Row labels are the bank letter plus the 1-based row number in three digits: row 0 of bank A is
  // A001, and row 11 of bank C is C012.
  EXPECT_EQ(w->PrGrid->rows().row(0)->label, QString("A001"));
  EXPECT_EQ(w->PrGrid->rows().row(127)->label, QString("A128"));
  EXPECT_EQ(w->PrGrid->rows().row(9)->name.toStdString(), D::EVL_PROG[0][9]->Name());
  EXPECT_EQ(w->PrGrid->rows().row(9)->index, 9);
  EXPECT_EQ(w->menuBarBank()->item("mnuLUD")->text(), QString("Load to Bank A"));
  EXPECT_EQ(w->menuBarBank()->item("mnuRC")->text(), QString("Receive Bank A"));
  // shared() hands back this same window rather than building a second one.
  EXPECT_EQ(MBANK::shared(), w) << "one window";
}

TEST_F(LibrarianTest, ActivationShowsTheCurrentBankAndSelectsItsProgramWithoutPlayingIt) {
  Program_Module::Cur_SBn = 2;
  Program_Module::Cur_SPr = 11;
  w->Event_Activate();
  EXPECT_EQ(w->shownBank(), 2);
  EXPECT_EQ(w->PrGrid->rows().row(11)->label, QString("C012"));
  EXPECT_EQ(w->PrGrid->selectedRow(), 11);
  EXPECT_EQ(L::Cur_InBank, 11) << "the highlighted row is the one bank actions aim at";
  EXPECT_EQ(w->menuBarBank()->item("mnuTR")->text(), QString("Transmit Bank C"));
  EXPECT_EQ(w->menuBarBank()->item("mnuSUD")->text(), QString("Save Bank C"));
  // Activation moves the selection without sending anything to the instrument.
  EXPECT_TRUE(toInstrument().empty());
}

TEST_F(LibrarianTest, TheCloseBoxOnlyHidesAndTheWindowComesBackAsItWas) {
  // The category, move target and checkbox are set before the close, so that the reopened window
  // can be shown to keep them.
  L::Libra_DisplayCat(6);
  w->CatNu_MouseDown(9);
  w->AutoL->setChecked(true);
  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(MBANK::existing(), w);
  EXPECT_EQ(D::Win_Lib, 1);
  // The reopening call brings back the same hidden window rather than a new one.
  ModPop::AccessPRO(501);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(MBANK::existing(), w);
  EXPECT_EQ(L::Cur_Cat, 6);
  EXPECT_EQ(w->Cur_MoveTo, 9);
  EXPECT_TRUE(w->AutoL->isChecked());
  w->_FileQuit_Action();
  EXPECT_FALSE(w->isVisible()) << "the window's own Quit hides it too";
}

TEST_F(LibrarianTest, TheCommandsThatOpenTheBankManagerAreLive) {
  EXPECT_TRUE(EditorActions::available(EditorActions::Action::BankManager));
  // Deleting the window clears existing() and sets Win_Lib to 0; hiding did neither, so the flag
  // follows the window's existence, not its visibility.
  delete w;
  EXPECT_EQ(MBANK::existing(), nullptr);
  EXPECT_EQ(D::Win_Lib, 0);
  PRX* banks = openBanks();
  banks->updateMenuEnabling();
  QAction* item = banks->menuBarProg()->item("FileProgramPhantomBanks");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_NE(MBANK::existing(), nullptr);
  EXPECT_TRUE(MBANK::existing()->isVisible());
}

TEST_F(LibrarianTest, TheLibraryListGrowsWithItsRowsUpToItsLimit) {
  const struct {
    int programs, height;
    bool scrolls;
  } cases[] = {{0, 18, false}, {1, 34, false}, {22, 370, false}, {23, 376, true}, {1000, 376, true}};
  for (const auto& c : cases) {
    L::clearCategory(3);
    fill(3, c.programs);
    L::Libra_DisplayCat(3);
    EXPECT_EQ(w->LbGrid->height(), c.height) << c.programs;
    EXPECT_EQ(w->LbGrid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls) << c.programs;
    EXPECT_EQ(w->LbGrid->rowCount(), c.programs);
  }
  // Library labels count from 1 in three digits, so the thousandth row needs four.
  EXPECT_EQ(w->LbGrid->rows().row(999)->label, QString("1000"));
  EXPECT_EQ(w->LbGrid->rows().row(0)->label, QString("001"));
  EXPECT_EQ(w->LbGrid->rows().row(999)->index, 999);
  EXPECT_EQ(countText(3), QString("(1000)"));
  EXPECT_TRUE(w->CatN[3]->font().bold());
  EXPECT_FALSE(w->CatN[0]->font().bold());
  EXPECT_EQ(w->CatArr->y(), w->CatN[3]->y() + 4);
}

TEST_F(LibrarianTest, AnAddToAnotherCategoryWritesOnlyItsCount) {
  L::Libra_DisplayCat(2);
  fill(2, 2);
  L::Libra_DisplayCat(2);
  // The add goes to category 7 while category 2 is shown, so only category 7's count changes and
  // the shown rows stay the same.
  L::Libra_AddItem(*named("Elsewhere", 9), 7);
  EXPECT_EQ(countText(7), QString("(1)"));
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P0", "P1"}));
  L::Libra_AddItem(*named("Here", 9), 2);
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P0", "P1", "Here"}));
  EXPECT_EQ(L::entry(2, 2)->Cat(), 2);
  L::Libra_DeleteItem(0, 2);
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P1", "Here"}));
  EXPECT_EQ(countText(2), QString("(2)"));
  L::Libra_DeleteItem(0, 7);
  // A category emptied by deletion goes back to "-", not "(0)".
  EXPECT_EQ(countText(7), QString("-"));
}

TEST_F(LibrarianTest, AnAddBeforeTheWindowExistsOpensItAndAnAddWhileHiddenLeavesItHidden) {
  delete w;
  D::EVL_EDIT->SetName("Morphed");
  // With no window, an add creates and shows one. The later add while the window is hidden still
  // updates the count to "(2)" but leaves the window hidden.
  L::Libra_AddCurrent();
  ASSERT_NE(MBANK::existing(), nullptr);
  EXPECT_TRUE(MBANK::existing()->isVisible());
  EXPECT_EQ(trimmedName(L::entry(0, 0)), "Morphed");
  MBANK::existing()->hide();
  L::Libra_AddCurrent();
  EXPECT_FALSE(MBANK::existing()->isVisible());
  EXPECT_EQ(MBANK::existing()->CatNu[0]->text(), QString("(2)"));
}

TEST_F(LibrarianTest, ClickingALabelShowsItsCategoryAndPressingACountMarksTheMoveTarget) {
  fill(4, 3);
  EXPECT_TRUE(w->CatN_MouseDown(4));
  EXPECT_EQ(L::Cur_Cat, 4);
  EXPECT_EQ(w->LbGrid->rowCount(), 3);
  EXPECT_TRUE(w->CatNu_MouseDown(9));
  EXPECT_EQ(w->Cur_MoveTo, 9);
  // The arrow moves to the row of the count marked as the move target.
  EXPECT_EQ(w->SSCommand1[2]->y(), w->CatNu[9]->y());
  EXPECT_EQ(L::Cur_Cat, 4) << "marking does not change the category shown";
  // the background beside the counts, in the red arrow's column
  const int x = w->SSCommand1[2]->x() + 5;
  // A press inside a count's band, here 8 px below its top, marks that category. The next two
  // presses show that the band's top edge and the column's left edge fall outside it.
  w->Event_MouseDown(x, w->CatNu[23]->y() + 8);
  EXPECT_EQ(w->Cur_MoveTo, 23);
  w->Event_MouseDown(x, w->CatNu[5]->y());
  EXPECT_EQ(w->Cur_MoveTo, 23) << "exactly at a label's top: no band";
  w->Event_MouseDown(w->SSCommand1[2]->x(), w->CatNu[5]->y() + 8);
  EXPECT_EQ(w->Cur_MoveTo, 23) << "on the column's edge: not inside it";
}

TEST_F(LibrarianTest, SelectingRowsPlaysThemAsTheCheckBoxesSay) {
  select(w->PrGrid, {5});
  auto sent = toInstrument();
  EXPECT_EQ(L::Cur_InBank, 5);
  EXPECT_EQ(Program_Module::Cur_SPr, 5);
  ASSERT_FALSE(sent.empty());
  // Selecting a bank row begins with controller 32 on channel 1, the MIDI bank select LSB,
  // carrying 0 for bank A.
  EXPECT_EQ(sent[0], (Bytes{0xB0, 32, 0}));
  EXPECT_TRUE(editDumps().empty());
  clearSent();
  // With AutoA on, a bank selection also sends the stored program as an edit-buffer dump, which
  // leaves the emulator's buffer equal to the slot's data.
  w->AutoA->setChecked(true);
  select(w->PrGrid, {6});
  EXPECT_EQ(editDumps().size(), 1u) << "the stored program, as an edit-buffer dump";
  EXPECT_EQ(emulator.editBuffer, slotData(0, 6));
  clearSent();
  fill(1, 3);
  L::Libra_DisplayCat(1);
  select(w->LbGrid, {2});
  EXPECT_EQ(L::Cur_InLib, 2);
  EXPECT_TRUE(toInstrument().empty()) << "Auto Dump off";
  w->AutoL->setChecked(true);
  select(w->LbGrid, {1});
  EXPECT_EQ(editDumps().size(), 1u);
  EXPECT_EQ(emulator.editBuffer, L::entry(1, 1)->GetData());
  clearSent();
  {
    // While the guard lives, selections made by code send nothing and do not move Cur_InBank,
    // which stays at the 6 set earlier.
    Declarations::GonotGuard updating;
    select(w->LbGrid, {0});
    select(w->PrGrid, {9});
  }
  EXPECT_TRUE(toInstrument().empty()) << "selections made by the program itself play nothing";
  EXPECT_EQ(L::Cur_InBank, 6);
}

TEST_F(LibrarianTest, TheEditButtonsSendToTheEditBufferAndHandOverToTheEditor) {
  select(w->PrGrid, {3});
  clearSent();
  // PushB1 sends the selected bank slot to the edit buffer and hides the window.
  w->PushB1_Action();
  EXPECT_EQ(editDumps().size(), 1u);
  EXPECT_EQ(emulator.editBuffer, slotData(0, 3));
  EXPECT_FALSE(w->isVisible());
  w->show();
  fill(0, 4);
  L::Libra_DisplayCat(0);
  // Rows 3 and 1 are both selected, and PushB2 sends only the lower-numbered one.
  select(w->LbGrid, {3, 1});
  clearSent();
  w->PushB2_Action();
  drain();
  EXPECT_EQ(emulator.editBuffer, L::entry(0, 1)->GetData()) << "the lowest selected row";
  EXPECT_FALSE(w->isVisible());
}

TEST_F(LibrarianTest, FileAndTransferCommandsWaitForTheirOwnersAndThenUseTheShownBank) {
  // Until the file and transfer hooks are installed, their menu items and the buttons at PushB[1]
  // and PushB[6] stay disabled.
  w->updateMenuEnabling();
  for (const char* name : {"mnuLUD", "mnuSUD", "mnuLibLoad", "mnuLibSave", "LibrarianLoadSingleProgram",
                           "FileLoadAllVadovez08Data", "FileSaveAllVadovez08Data"})
    EXPECT_FALSE(w->menuBarBank()->item(name)->isEnabled()) << name;
  EXPECT_FALSE(w->PushB[1]->isEnabled());
  EXPECT_FALSE(w->PushB[6]->isEnabled());
  std::vector<std::tuple<int, std::string, int>> saved, loaded;
  std::vector<int> received, transmitted;
  // The hooks record their arguments in place of real file or transfer work, and the save hook
  // reports success.
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string& name, int bank, const std::vector<uint8_t>&) {
    saved.emplace_back(kind, name, bank);
    return true;
  };
  FileLinks::hooks().F_LOAD = [&](int kind, const std::string& name, int bank) { loaded.emplace_back(kind, name, bank); };
  BankTransferLinks::hooks().startBankReceive = [&](int kind) { received.push_back(kind); };
  BankTransferLinks::hooks().startBankTransmit = [&](int kind) { transmitted.push_back(kind); };
  w->BankButton_Action(2);
  EXPECT_EQ(Program_Module::Cur_SBn, 2);
  EXPECT_EQ(w->PrGrid->rows().row(0)->label, QString("C001"));
  // Switching banks clears the selection, so the bank actions below aim at the bank as a whole.
  EXPECT_EQ(w->PrGrid->selectedRow(), -1);
  // The expected lists collect the six buttons and the menu items together, in call order. Every
  // bank entry carries the shown bank, 2, with the name "Bank C" only when saving, and receive and
  // transmit each run twice with kind 3.
  for (int i = 1; i <= 6; ++i) w->PushB_Action(i);
  w->runMenuItem("mnuLUD");
  w->runMenuItem("mnuSUD");
  w->runMenuItem("mnuRC");
  w->runMenuItem("mnuTR");
  w->runMenuItem("LibrarianLoadSingleProgram");
  using T = std::tuple<int, std::string, int>;
  EXPECT_EQ(saved, (std::vector<T>{{8, "Bank C", 2}, {9, "", 0}, {8, "Bank C", 2}}));
  EXPECT_EQ(loaded, (std::vector<T>{{8, "", 2}, {10, "", 0}, {8, "", 2}, {11, "", 0}}));
  EXPECT_EQ(received, (std::vector<int>{3, 3}));
  EXPECT_EQ(transmitted, (std::vector<int>{3, 3}));
}

TEST_F(LibrarianTest, MenuItemsBindWithoutRegardToCaseAndMidiSetupIsFound) {
  bool setupShown = false;
  EditorActions::install(EditorActions::Action::MidiSetup, [&](int) { setupShown = true; });
  w->updateMenuEnabling();
  QAction* setup = w->menuBarBank()->item("MIDIMidiSetup");
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->isEnabled());
  setup->trigger();
  EXPECT_TRUE(setupShown);
  // Shortcuts are compared against NamedMenuBar::shortcut's own parse of the same text, so the
  // test holds whatever key it maps "Cmd" to.
  EXPECT_EQ(setup->shortcut(), NamedMenuBar::shortcut("Cmd+M"));
  EXPECT_EQ(w->menuBarBank()->item("FilePhantomProgramBanks")->shortcut(), NamedMenuBar::shortcut("Cmd+Shift+L"));
  EXPECT_EQ(w->menuBarBank()->item("mnuLCopy")->shortcut(), NamedMenuBar::shortcut("Cmd+Shift+Option+C"));
  // A name that matches no item returns false and runs nothing.
  EXPECT_FALSE(w->runMenuItem("mnuPatcgView")) << "no item, no handler";
}

TEST_F(LibrarianTest, TypedKeysPlayTheComputerKeyboardPiano) {
  // With the octave at 36, the Z key plays note 36 at velocity 100 on channel 1.
  Key_Piano_Module::octave = 36;
  Key_Piano_Module::MIDIVolume = 100;
  // Without watchApplication, the key events would not reach the piano, and nothing would be sent.
  KeyStateTracker::watchApplication();  // as the piano's wiring does at start-up
  QTest::keyPress(w, Qt::Key_Z);
  // The messages are read before the release, so the last one is the note-on and not whatever the
  // release sends.
  const auto sent = toInstrument();
  QTest::keyRelease(w, Qt::Key_Z);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (Bytes{0x90, 36, 100}));
}

}  // namespace

namespace {

// The contrast ratio of two colours, as the accessibility guidelines count it
// (1 for equal colours, 21 for black on white).
double contrast(QColor a, QColor b) {
  // Each channel goes from 0-255 to a linear value, using a straight segment below 0.03928 and a
  // 2.4 power above it. The three channels are weighted into one luminance, and the ratio is
  // (lighter + 0.05) / (darker + 0.05). For black on white this is 1.05 / 0.05 = 21.
  auto luminance = [](QColor c) {
    auto channel = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a drawn cell's text stands out from its fill: the fill is the colour
// most of the cell shows, the text its pixel that differs most from it.
double drawnTextContrast(BankGrid* grid, int row, int column) {
  // The cell is scrolled into view first, because grabbing a rect outside the visible viewport
  // would capture no cell pixels.
  grid->scrollTo(grid->rows().index(row, column));
  const QImage cell = grid->viewport()->grab(grid->cellRect(row, column)).toImage();
  std::map<QRgb, int> counts;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) ++counts[cell.pixel(x, y)];
  // An empty grab scores 1, the ratio of equal colours, which fails the 4.5 threshold.
  if (counts.empty()) return 1;  // nothing drawn to read
  // The fill is the most frequent pixel colour. On a tie, the strict comparison keeps the colour
  // first in map order.
  const auto fill = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  double best = 1;
  // best starts at 1, so a cell drawn in one colour only scores 1.
  for (const auto& [pixel, n] : counts) best = std::max(best, contrast(QColor(pixel), QColor(fill->first)));
  return best;
}

TEST_F(LibrarianTest, EverySelectedRowOfAProgramListIsReadableOnItsHighlight) {
  fill(2, 5);
  L::Libra_DisplayCat(2);
  PRX* banks = openBanks();
  const struct {
    const char* list;
    BankGrid* grid;
    int first, last, columns;
  } cases[] = {
      {"bank manager, bank list", w->PrGrid, 2, 5, 3},
      {"bank manager, library list", w->LbGrid, 1, 3, 2},
      {"program banks, bank B", banks->PrgGrd[1], 12, 12, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // a click on the first row and a shift-click on the last, as the user selects
    clickCell(c.grid, c.first, 1);
    QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, c.grid->cellRect(c.last, 1).center());
    ASSERT_EQ(c.grid->selectedRows().size(), static_cast<size_t>(c.last - c.first + 1));
    for (int row = c.first; row <= c.last; ++row) {
      for (int column = 0; column < c.columns; ++column) {
        // Cells without text are skipped, since they would score 1 and fail.
        if (c.grid->rows().index(row, column).data().toString().trimmed().isEmpty()) continue;  // no text to read
        EXPECT_GE(drawnTextContrast(c.grid, row, column), 4.5) << "row " << row << ", column " << column;
      }
    }
  }
}

TEST_F(LibrarianTest, TheWindowItselfCannotGrowPastTheBankManagersSize) {
  // The menu bar sits above the content, so its height is added to the content size to give the
  // window's limits.
  const int bar = w->menuBarBank()->sizeHint().height();
  const QSize largest(MBANK::ContentWidth, MBANK::ContentHeight + bar);
  EXPECT_EQ(w->maximumSize(), largest);
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->maximumSize(), largest) << "what the window system is told";
  EXPECT_EQ(w->windowHandle()->minimumSize(), QSize(MBANK::MinWidth, MBANK::MinHeight + bar));
  // A resize past the limit is clamped to the largest size, and the content keeps its fixed size.
  w->resize(1400, 900);
  QApplication::processEvents();
  EXPECT_EQ(w->size(), largest);
  EXPECT_EQ(w->content()->size(), QSize(MBANK::ContentWidth, MBANK::ContentHeight));
}

TEST_F(LibrarianTest, ManyAddsRedrawTheCategoryOnceAndARedrawAskedForDuringOneFollowsIt) {
  PROG_Lib_Module::Libra_DisplayCat(4);
  int redraws = 0;
  // Each model reset of the library list's rows counts as one redraw.
  QObject::connect(&w->LbGrid->rows(), &QAbstractItemModel::modelReset, [&] { ++redraws; });
  for (int i = 0; i < 50; ++i) ProgramClipboard::append(named("Many"));
  // The 50 appended programs enter the shown category 4 through menu action 1 with a single reset,
  // not one per program.
  w->LbGrid_MenuAction(1);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(w->LbGrid->rowCount(), 50);

  fill(9, 2);
  bool asked = false;
  // The handler asks for a redraw of category 9 from inside the reset. The count of 2 and the
  // final category 9 show that the request ran after the current redraw finished, not nested
  // inside it.
  QObject::connect(&w->LbGrid->rows(), &QAbstractItemModel::modelReset, [&] {
    if (asked) return;
    asked = true;
    PROG_Lib_Module::Libra_DisplayCat(9);  // as a handler reacting to the refill would
  });
  redraws = 0;
  PROG_Lib_Module::Libra_DisplayCat(4);
  EXPECT_EQ(redraws, 2) << "one after the other, not one inside the other";
  EXPECT_EQ(PROG_Lib_Module::Cur_Cat, 9);
  EXPECT_EQ(w->LbGrid->rowCount(), 2);
  EXPECT_TRUE(w->CatN[9]->font().bold());
}

}  // namespace
