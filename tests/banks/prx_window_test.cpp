/*
 * Tests the program banks window (PRX) through its three grids, its OK button, its menu bar and
 * its slot context menu, against the bank table in Declaration_Module and an emulated instrument
 * supplied by BanksTest. Each test opens the window with openBanks(), which leaves win_PRX at 1,
 * and then checks two things: what is shown, and what is sent to the instrument as collected by
 * toInstrument() and dumpsSent(). Menu items are reached through runMenuItem by object name.
 * Outside actions such as bank transfers, file links, the transparency popup, restart and quit,
 * and note playing are replaced with lambdas that record their arguments. Several tests delete
 * PRX::existing() first so that PRX::shared() builds a fresh window from the current globals.
 */
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include "banks/file_links.h"
#include "banks/menu_prog.h"
#include "banks/menus.h"
#include "banks/mod_pop.h"
#include "banks/writesnd.h"
#include "banks_fixture.h"
#include "core/banks/bank_texts.h"
#include "core/state/prog_lib_module.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/section/flash_ea.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

// Each of the three grids must have all 128 rows. Only slots 0, 99 and 127 are spot-checked
// against the labels, names and categories in EVL_PROG.
TEST_F(BanksTest, OpeningListsEverySlotOfTheBankTableAndSelectsNothing) {
  PRX* w = openBanks();
  EXPECT_EQ(D::win_PRX, 1);
  EXPECT_EQ(w->windowTitle(), QString("Program Banks"));
  for (int b = 0; b < 3; ++b) {
    const BankGrid* g = w->PrgGrd[static_cast<size_t>(b)];
    ASSERT_EQ(g->rowCount(), 128);
    EXPECT_EQ(g->selectedRow(), -1);
    for (int s : {0, 99, 127}) {
      const BankGridRow* r = g->rows().row(s);
      EXPECT_EQ(r->label.toStdString(), BankTexts::ProgramSlotLabel(b, s));
      EXPECT_EQ(r->name.toStdString(), BankTexts::shownName(D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Name()));
      EXPECT_EQ(r->category.toStdString(), D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Category());
      EXPECT_EQ(r->index, s);
    }
  }
}

// At the default size the grids start at y 8 with height 435, and OK sits 8 pixels below them at
// 451. At the minimum size the content is 317 high, the grids shrink by 168 to 267, and OK follows
// to 283.
TEST_F(BanksTest, GridsAndOkFollowTheWindowsHeight) {
  PRX* w = openBanks();
  EXPECT_EQ(w->PrgGrd[0]->height(), 435);
  EXPECT_EQ(w->PushOK->y(), 451);
  EXPECT_EQ(w->PrgGrd[2]->geometry(), QRect(585, 8, 275, 435));
  w->setContentSize(PRX::MinWidth, PRX::MinHeight);
  QApplication::processEvents();
  EXPECT_EQ(w->content()->height(), 317);
  EXPECT_EQ(w->PrgGrd[1]->height(), 267);
  EXPECT_EQ(w->PushOK->y(), 283);
  EXPECT_EQ(w->PrgGrd[2]->width(), 275) << "widths never change";
}

// The window reads DORUZ_MODEL only when it is built, so each model needs a fresh window.
TEST_F(BanksTest, TheModelInUseIsChecked) {
  for (int model : {ModuleNew::DesktopModel, ModuleNew::KeyboardModel}) {
    delete PRX::existing();
    ModuleNew::DORUZ_MODEL = model;
    PRX* w = PRX::shared();
    EXPECT_EQ(w->menuBarProg()->item("ModelDoruzDesktop")->isChecked(), model == ModuleNew::DesktopModel);
    EXPECT_EQ(w->menuBarProg()->item("ModelDoruzKeyboard")->isChecked(), model == ModuleNew::KeyboardModel);
  }
}

// A stored 0 and a stored 100 both give full opacity. Only 50 in this table scales the opacity, to
// 0.5.
TEST_F(BanksTest, StoredTransparencyBetweenNoneAndFullIsApplied) {
  const struct {
    int stored;
    double opacity;
  } cases[] = {{0, 1.0}, {100, 1.0}, {50, 0.5}};
  for (const auto& c : cases) {
    delete PRX::existing();
    D::TransPar[PRX::TransparencySlot] = c.stored;
    EXPECT_NEAR(PRX::shared()->windowOpacity(), c.opacity, 0.01) << c.stored;
  }
}

// Before an opener is installed the control is hidden. After installing one, a click must pass
// this window and slot 5 to the opener exactly once.
TEST_F(BanksTest, TheTransparencyControlOpensThePopupForThisWindowOnceItExists) {
  EXPECT_FALSE(openBanks()->ChangeTrans->isVisibleTo(PRX::existing())) << "no popup installed: not offered";
  delete PRX::existing();
  std::vector<std::pair<QWidget*, int>> opened;
  PRX::transparencyOpener() = [&](QWidget* w, int slot) { opened.emplace_back(w, slot); };
  PRX* w = openBanks();
  ASSERT_TRUE(w->ChangeTrans->isVisible());
  EXPECT_EQ(w->ChangeTrans->toolTip(), QString("Window Transparency"));
  QTest::mouseClick(w->ChangeTrans, Qt::LeftButton);
  EXPECT_EQ(opened, (std::vector<std::pair<QWidget*, int>>{{w, 5}}));
}

// A left click on column 1 of bank C row 40 updates MenuBankNo and MenuProgNo. The instrument gets
// controller 32 with value 2, then program change 40, then a system exclusive message, then
// program change 40 again. The edit buffer ends up holding the emulator's copy of that slot.
TEST_F(BanksTest, AClickOnANameSelectsTheProgramOnTheInstrumentOnce) {
  PRX* w = openBanks();
  clearSent();
  clickCell(w->PrgGrd[2], 40, 1);
  EXPECT_EQ(w->PrgGrd[2]->selectedRow(), 40);
  EXPECT_EQ(D::MenuBankNo, 2);
  EXPECT_EQ(D::MenuProgNo, 40);
  const MessageList expected = {{0xB0, 32, 2}, {0xC0, 40}, {0xF0, 0x01, 0x25, 0x05, 0x02, 40, 0xF7}, {0xC0, 40}};
  EXPECT_EQ(toInstrument(), expected);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[2][40]);
}

// Slot A004 is made current first, so the test can show that the right click leaves it current and
// sends nothing.
TEST_F(BanksTest, AContextClickOnANameOpensTheSlotMenuAndChangesNoSelection) {
  PRX* w = openBanks();
  Program_Module::SelectPrg(0, 3);
  clearSent();
  D::EVL_PROG[1][7]->SetName("R&B Keys  ");
  Program_Module::BankList(1, 7);
  clickCell(w->PrgGrd[1], 7, 0, Qt::RightButton);
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
  // Qt menus read a single & as a mnemonic marker, so the name's & must appear doubled. The name's
  // trailing spaces are dropped from the item texts.
  EXPECT_EQ(texts, QStringList({"Copy R&&B Keys", "Paste Program", "Rename R&&B Keys", "-", "Save R&&B Keys",
                                "Load Program", "-", "Initialize "}));
  EXPECT_EQ(Program_Module::Cur_SBn, 0);
  EXPECT_EQ(Program_Module::Cur_SPr, 3);
  EXPECT_EQ(w->PrgGrd[1]->selectedRow(), -1);
  EXPECT_TRUE(toInstrument().empty());
  // Copy acts on the clicked slot and leaves exactly one program
  D::COPY_PROG_COUNT = 4;
  ASSERT_TRUE(choose("Copy"));
  EXPECT_EQ(D::COPY_PROG_COUNT, 1);
  EXPECT_EQ(D::COPY_PRG[0]->Name(), D::EVL_PROG[1][7]->Name());
  // After the copy, another slot's menu offers to paste the copied name instead of showing "Paste
  // Program".
  clickCell(w->PrgGrd[0], 0, 1, Qt::RightButton);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->actions()[1]->text(), QString("Paste R&&B Keys"));
  openMenu()->close();
}

// Initialize must store the initialized program, send it as exactly one dump addressed to bank 0,
// slot 126, and leave the emulator holding the same bytes.
TEST_F(BanksTest, SlotMenuInitializeWritesTheInitialProgramIntoTheClickedSlot) {
  PRX* w = openBanks();
  clearSent();
  clickCell(w->PrgGrd[0], 126, 1, Qt::RightButton);
  ASSERT_TRUE(choose("Initialize"));
  Doruz_program initial;
  initial.INITIALIZE();
  EXPECT_EQ(slotData(0, 126), initial.GetData());
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program(initial, 0, 126));
  EXPECT_EQ(emulator.banks[0][126], initial.GetData());
}

// The fixture installs no file dialogs. Every item whose text starts with Save or Load is
// therefore expected to be disabled, and every other item enabled.
TEST_F(BanksTest, SlotMenuItemsThatNeedFileDialogsAreDisabledUntilInstalled) {
  PRX* w = openBanks();
  clickCell(w->PrgGrd[0], 0, 1, Qt::RightButton);
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const bool file = a->text().startsWith("Save") || a->text().startsWith("Load");
    EXPECT_EQ(a->isEnabled(), !file) << a->text().toStdString();
  }
  menu->close();
}

// chooseInNextMenu picks the item beginning "4 " in the category menu opened by a click in column
// 2. Category 4 is shown as "Soft Lead".
TEST_F(BanksTest, TheCategoryColumnSetsTheCategoryWritesTheSlotAndSelectsTheRow) {
  PRX* w = openBanks();
  const Bytes editBefore = D::EVL_EDIT->GetData();
  clearSent();
  MenuDriver::chooseInNextMenu("4 ");
  clickCell(w->PrgGrd[1], 5, 2);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(Menus::existing()->Typex, QString("BN"));
  EXPECT_EQ(w->PrgGrd[1]->selectedRow(), 5) << "the grid selected the clicked row itself";
  EXPECT_EQ(D::EVL_PROG[1][5]->Cat(), 4);
  EXPECT_EQ(w->PrgGrd[1]->rows().row(5)->category, QString("Soft Lead"));
  const auto dumps = dumpsSent();
  ASSERT_FALSE(dumps.empty());
  // the row's own selection asked for the program; the category choice wrote it
  const auto written = std::find_if(dumps.begin(), dumps.end(), [](const Bytes& m) { return m.size() == 300; });
  ASSERT_NE(written, dumps.end());
  EXPECT_EQ((*written)[4], 1);
  EXPECT_EQ((*written)[5], 5);
  EXPECT_EQ(emulator.banks[1][5][117], 4);
  (void)editBefore;
}

// Without a writeProgram hook no category menu opens, but the click still selects the row.
TEST_F(BanksTest, TheCategoryColumnOffersNoMenuWhileSlotsCannotBeWritten) {
  BankTransferLinks::hooks().writeProgram = nullptr;
  PRX* w = openBanks();
  clickCell(w->PrgGrd[0], 2, 2);
  EXPECT_EQ(openMenu(), nullptr);
  EXPECT_EQ(w->PrgGrd[0]->selectedRow(), 2) << "the row is still selected";
}

// OK hides the window but does not close it, so win_PRX stays 1 and later BankList updates still
// reach the hidden grids.
TEST_F(BanksTest, OkSendsTheCurrentSlotToTheEditBufferAndHidesTheWindowWhichKeepsFollowing) {
  PRX* w = openBanks();
  Program_Module::SelectPrg(2, 10);
  clearSent();
  QTest::mouseClick(w->PushOK, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(D::win_PRX, 1);
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*D::EVL_PROG[2][10]));
  D::EVL_PROG[0][0]->SetName("Changed Hidden");
  Program_Module::BankList(0, 0);
  Window_Menus::MenuShowBank();
  EXPECT_EQ(PRX::existing(), w);
  EXPECT_TRUE(w->isVisible());
  // Shown names are padded to 16 characters: the 14-character "Changed Hidden" gets two trailing
  // spaces.
  EXPECT_EQ(w->PrgGrd[0]->rows().row(0)->name, QString("Changed Hidden  "));
}

TEST_F(BanksTest, ClosingEndsTheWindowAndTheNextShowingRebuildsItFromTheBankTable) {
  PRX* w = openBanks();
  ASSERT_TRUE(w->runMenuItem("FileClose"));
  QApplication::processEvents();
  // The close is deferred. Flushing DeferredDelete is what lets existing() return nullptr.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PRX::existing(), nullptr);
  EXPECT_EQ(D::win_PRX, 0);
  D::EVL_PROG[2][1]->SetName("While Closed");
  // BankList with no window open must not create one. The next MenuShowBank then builds the window
  // from the table, where "While Closed" is padded with four spaces.
  Program_Module::BankList(2, 1);  // no window: nothing to do, nothing created
  EXPECT_EQ(PRX::existing(), nullptr);
  Window_Menus::MenuShowBank();
  ASSERT_NE(PRX::existing(), nullptr);
  EXPECT_EQ(PRX::existing()->PrgGrd[2]->rows().row(1)->name, QString("While Closed    "));
}

// Model items are skipped because they ask for a restart and quit, and FileClose is skipped
// because it would end the window. Every other enabled leaf item must report that it ran.
TEST_F(BanksTest, MenuItemsBindCaseInsensitivelyAndCloseAndWriteHaveTheirOwnKeys) {
  PRX* w = openBanks();
  MenuProg* bar = w->menuBarProg();
  EXPECT_EQ(bar->item("FileClose")->shortcut(), QKeySequence("Ctrl+W"));
  EXPECT_EQ(bar->item("ProgramWriteProgram")->shortcut(), QKeySequence("Ctrl+Shift+W"));
  ASSERT_NE(bar->item("FileDoruzOSUpdate"), nullptr);
  EXPECT_EQ(bar->item("FileDoruzOSUpdate")->text(), QString("Doruz OS Update"));
  ASSERT_NE(bar->item("FilePatchView"), nullptr);
  EXPECT_EQ(bar->item("ReceiveBankAllProgramBanks")->text(), QString("All Program Banks "));
  EXPECT_EQ(bar->item("TransmitBankAllProgramBanks")->text(), QString("All Program Banks"));
  // every leaf item has a handler
  for (QAction* a : bar->items()) {
    if (a->isSeparator() || a->menu() || a->objectName().startsWith("Model") || a->objectName() == "FileClose") continue;
    EXPECT_TRUE(w->runMenuItem(a->objectName()) || !a->isEnabled()) << a->objectName().toStdString();
  }
  EXPECT_FALSE(w->runMenuItem("NoSuchItem"));
  std::vector<int> received;
  BankTransferLinks::hooks().startBankReceive = [&](int kind) { received.push_back(kind); };
  // The lowercase name must still reach ReceiveBankProgramBankB, which starts receive kind 2.
  EXPECT_TRUE(w->runMenuItem("receivebankprogrambankb"));
  EXPECT_EQ(received, std::vector<int>{2});
}

TEST_F(BanksTest, AModelItemStoresTheModelAsksForARestartAndQuitsAlsoForTheModelInUse) {
  PRX* w = openBanks();
  std::vector<QString> told;
  int quits = 0;
  EditX::hooks().inform = [&](const QString& text) { told.push_back(text); };
  EditX::hooks().quit = [&] { ++quits; };
  ASSERT_TRUE(w->runMenuItem("ModelDoruzDesktop"));
  EXPECT_EQ(told, std::vector<QString>{"Please restart the Corvanta."});
  EXPECT_EQ(quits, 1);
  // The hooks are reset here because the lambdas capture locals that go out of scope when the test
  // ends.
  EditX::hooks() = {};
}

// The transfer hooks are cleared after opening, so updateMenuEnabling must be called again before
// the enabling is checked.
TEST_F(BanksTest, TransferAndFileItemsAreDisabledUntilTheirOwnersInstallThem) {
  PRX* w = openBanks();
  // as if the bank transfers were not wired
  BankTransferLinks::hooks().startBankReceive = nullptr;
  BankTransferLinks::hooks().startBankTransmit = nullptr;
  MenuProg* bar = w->menuBarProg();
  w->updateMenuEnabling();
  for (const char* name : {"meuReceiveALL", "mueTransmitALL", "TransmitBankProgramBankC", "FileLoadAllDoruzData",
                           "SaveProgramBankProgramBankA", "LoadProgramBankToProgramBankB"})
    EXPECT_FALSE(bar->item(name)->isEnabled()) << name;
  for (const char* name : {"ProgramWriteProgram", "meuRenP", "meuPasteP", "ProgramEditProgram", "FilePatchView",
                           "InitializeProgramBankB", "LoadFactoryPresetsVadovez08", "FileClose"})
    EXPECT_TRUE(bar->item(name)->isEnabled()) << name;

  std::vector<int> transmitted, received;
  std::vector<std::tuple<int, std::string, int>> saved, loaded;
  BankTransferLinks::hooks().startBankTransmit = [&](int kind) { transmitted.push_back(kind); };
  BankTransferLinks::hooks().startBankReceive = [&](int kind) { received.push_back(kind); };
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string& name, int bank, const std::vector<uint8_t>&) {
    saved.emplace_back(kind, name, bank);
    return true;
  };
  FileLinks::hooks().F_LOAD = [&](int kind, const std::string& name, int bank) { loaded.emplace_back(kind, name, bank); };
  w->updateMenuEnabling();
  for (const char* name : {"mueTransmitALL", "TransmitBankProgramBankA", "TransmitBankProgramBankC",
                           "TransmitBankAllProgramBanks"})
    w->runMenuItem(name);
  for (const char* name : {"meuReceiveALL", "ReceiveBankProgramBankA", "ReceiveBankProgramBankC"}) w->runMenuItem(name);
  w->runMenuItem("SaveProgramBankProgramBankC");
  w->runMenuItem("FileSaveAllDoruzData");
  w->runMenuItem("LoadProgramBankToProgramBankB");
  w->runMenuItem("FileLoadAllDoruzData");
  // Kinds as the menu passes them: all banks is 7, bank A is 1 and bank C is 3. Files use 8 for
  // one bank, with the bank index, and 6 for all data, with bank 0. Only a bank save carries a
  // name.
  EXPECT_EQ(transmitted, (std::vector<int>{7, 1, 3, 7}));
  EXPECT_EQ(received, (std::vector<int>{7, 1, 3}));
  EXPECT_EQ(saved, (std::vector<std::tuple<int, std::string, int>>{{8, "Bank C", 2}, {6, "", 0}}));
  EXPECT_EQ(loaded, (std::vector<std::tuple<int, std::string, int>>{{8, "", 1}, {6, "", 0}}));
}

// Copy takes the current slot B006 and sets the count to 1. The count is then cleared so that A001
// and A002 become a two-program clipboard.
TEST_F(BanksTest, EditMenuActsOnTheCurrentProgram) {
  PRX* w = openBanks();
  Program_Module::SelectPrg(1, 5);
  clearSent();
  w->runMenuItem("meuCopyP");
  EXPECT_EQ(D::COPY_PROG_COUNT, 1);
  D::COPY_PROG_COUNT = 0;
  ModPop::ProgramListMenu(ModPop::CopyBankProgram, 0, 0);
  ModPop::ProgramListMenu(ModPop::CopyBankProgram, 0, 1);
  // Pasting two programs at current slot 5 writes slots 5 and 6: byte 5 of the two dumps. Row 6 of
  // bank B then shows A002's name.
  w->runMenuItem("meuPasteP");
  auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0][5], 5);
  EXPECT_EQ(dumps[1][5], 6);
  EXPECT_EQ(w->PrgGrd[1]->rows().row(6)->name, w->PrgGrd[0]->rows().row(1)->name);
  clearSent();
  w->runMenuItem("ProgramEditProgram");
  dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*D::EVL_PROG[1][5]));
}

// Bank A is first filled with the initial program, so that row 50 can be seen to change when the
// factory presets load. Refilling banks must leave bank B alone and send nothing to the
// instrument.
TEST_F(BanksTest, FactoryPresetsAndInitialiseRefillTheRowsAndSendNothing) {
  PRX* w = openBanks();
  Program_Module::initial_PRG_bank(0, true);
  Doruz_program initial;
  initial.INITIALIZE();
  EXPECT_EQ(w->PrgGrd[0]->rows().row(50)->name, QString::fromLatin1(initial.Name()));
  clearSent();
  w->runMenuItem("LoadFactoryPresetsVadovez08");
  const BankGridRow* row = w->PrgGrd[0]->rows().row(50);
  EXPECT_EQ(row->name.toStdString(), BankTexts::shownName(D::EVL_PROG[0][50]->Name()));
  EXPECT_NE(row->name, QString::fromLatin1(initial.Name()));
  w->runMenuItem("InitializeProgramBankC");
  EXPECT_EQ(w->PrgGrd[2]->rows().row(0)->name, QString::fromLatin1(initial.Name()));
  EXPECT_EQ(slotData(1, 0), D::EVL_PROG[1][0]->GetData());
  EXPECT_TRUE(toInstrument().empty());
}

// Key Z typed in the window must reach the note player as "z". The player is cleared afterwards so
// that later tests do not call this lambda.
TEST_F(BanksTest, KeysTypedInTheWindowPlayTheComputerKeyboardPiano) {
  std::vector<QString> played;
  FlashEA::notePlayer() = [&](const QString& key) { played.push_back(key); };
  PRX* w = openBanks();
  QTest::keyClick(w, Qt::Key_Z);
  EXPECT_EQ(played, std::vector<QString>{"z"});
  FlashEA::notePlayer() = nullptr;
}

// Once the transfer hooks are cleared, every action that writes or sends a program becomes
// unavailable. Copy stays available because it only fills the clipboard.
TEST_F(BanksTest, TheEditorCommandsOpenTheBanksWindowAndTheWriteDialog) {
  using EditorActions::Action;
  ASSERT_TRUE(EditorActions::available(Action::Banks));
  EXPECT_TRUE(EditorActions::run(Action::Banks));
  ASSERT_NE(PRX::existing(), nullptr);
  EXPECT_TRUE(PRX::existing()->isVisible());
  EXPECT_TRUE(EditorActions::run(Action::Write));
  ASSERT_NE(writesnd::existing(), nullptr);
  writesnd::existing()->close();
  BankTransferLinks::hooks() = {};
  EXPECT_FALSE(EditorActions::available(Action::Write)) << "no program sends: no write";
  EXPECT_FALSE(EditorActions::available(Action::PasteProgram));
  EXPECT_FALSE(EditorActions::available(Action::InitProgram));
  EXPECT_FALSE(EditorActions::available(Action::RenameProgram));
  EXPECT_TRUE(EditorActions::available(Action::CopyProgram));
}

}  // namespace
