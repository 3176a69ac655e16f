#include <QStringList>
#include <QTimer>

#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "core/state/key_piano_module.h"
#include "banks_fixture.h"
#include "core/state/prog_lib_module.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

TEST_F(BanksTest, SelectingBankBProgram5SendsBankSelectProgramChangeRequestProgramChange) {
  PRX* w = openBanks();
  clearSent();
  Program_Module::SelectPrg(1, 5);
  EXPECT_EQ(Program_Module::Cur_SBn, 1);
  EXPECT_EQ(Program_Module::Cur_SPr, 5);
  EXPECT_EQ(w->PrgGrd[1]->selectedRow(), 5);
  EXPECT_EQ(w->PrgGrd[0]->selectedRow(), -1);
  EXPECT_EQ(w->PrgGrd[2]->selectedRow(), -1);
  EXPECT_EQ(status, "Trn Prg Chng No. 5");
  const MessageList expected = {{0xB0, 32, 1}, {0xC0, 5}, {0xF0, 0x01, 0x25, 0x05, 0x01, 0x05, 0xF7}, {0xC0, 5}};
  EXPECT_EQ(toInstrument(), expected);
  // the instrument's answer became the edit program and the slot
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[1][5]);
  EXPECT_EQ(slotData(1, 5), emulator.banks[1][5]);
  EXPECT_EQ(w->PrgGrd[1]->rows().row(5)->name, QString("Emu B005        "));
}

TEST_F(BanksTest, SelectionOnTheChannelInUseAndNothingSentWhileTheScreenIsUpdated) {
  Key_Piano_Module::MIDI_CH = 3;
  PRX* w = openBanks();
  clearSent();
  {
    Declarations::GonotGuard guard;
    Program_Module::SelectPrg(2, 9);
  }
  EXPECT_EQ(w->PrgGrd[2]->selectedRow(), 9);
  EXPECT_EQ(Program_Module::Cur_SBn, 2);
  EXPECT_TRUE(toInstrument().empty());
  Program_Module::SelectPrg(0, 1);
  EXPECT_EQ(toInstrument().front(), (Bytes{0xB3, 32, 0}));
}

TEST_F(BanksTest, SelectionWithTheWindowClosedStillSendsAndIndexMinusOneDoesNothing) {
  clearSent();
  Program_Module::SelectPrg(0, -1);
  EXPECT_TRUE(toInstrument().empty());
  Program_Module::SelectPrg(0, 7);
  EXPECT_EQ(toInstrument().size(), 4u);
  EXPECT_EQ(PRX::existing(), nullptr) << "a selection never creates the window";
}

TEST_F(BanksTest, BankListRewritesOnlyTheGridsShowingThatBankAndSkipsRowsAGridLacks) {
  PRX* w = openBanks();
  BankGrid other(BankGridLook, 11);
  other.rows().setRows({{"X001", "old", "old", 0}});
  int shown = 1;
  const int id = ProgramGrids::add(&other, [&shown] { return shown; }, false);
  D::EVL_PROG[0][0]->SetName("Renamed A1");
  D::EVL_PROG[1][0]->SetName("Renamed B1");
  Program_Module::BankList(0, 0);
  EXPECT_EQ(w->PrgGrd[0]->rows().row(0)->name, QString("Renamed A1      "));
  EXPECT_EQ(other.rows().row(0)->name, QString("old")) << "a grid showing bank B keeps its row";
  Program_Module::BankList(1, 0);
  EXPECT_EQ(other.rows().row(0)->name, QString("Renamed B1      "));
  Program_Module::BankList(1, 5);  // a row the small grid does not have
  Program_Module::BankList(3, 0);  // no bank of the table
  Program_Module::BankList(0, 128);
  ProgramGrids::remove(id);
  D::EVL_PROG[1][0]->SetName("Gone");
  Program_Module::BankList(1, 0);
  EXPECT_EQ(other.rows().row(0)->name, QString("Renamed B1      ")) << "a removed grid is left alone";
}

TEST_F(BanksTest, ARefreshTriggeredDuringARefreshRunsAfterItNotInsideIt) {
  BankGrid grid(BankGridLook, 11);
  std::vector<BankGridRow> rows(128);
  grid.rows().setRows(rows);
  std::vector<int> order;
  bool inside = false;
  QObject::connect(&grid.rows(), &QAbstractItemModel::dataChanged, &grid, [&](const QModelIndex& at) {
    EXPECT_FALSE(inside) << "a refresh ran inside another";
    inside = true;
    order.push_back(at.row());
    if (at.row() == 1) Program_Module::BankList(0, 2);
    inside = false;
  });
  const int id = ProgramGrids::add(&grid, [] { return 0; }, false);
  Program_Module::BankList(0, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ProgramGrids::remove(id);
}

TEST_F(BanksTest, InitialisingABankGivesIndependentInitialProgramsAndSendsNothing) {
  PRX* w = openBanks();
  clearSent();
  Program_Module::initial_PRG_bank(1, true);
  Doruz_program initial;
  initial.INITIALIZE();
  for (int s : {0, 64, 127}) EXPECT_EQ(slotData(1, s), initial.GetData());
  EXPECT_NE(slotData(0, 0), initial.GetData()) << "only bank B changes";
  D::EVL_PROG[1][3]->SetName("Only me");
  EXPECT_EQ(D::EVL_PROG[1][4]->Name(), initial.Name());
  EXPECT_EQ(w->PrgGrd[1]->rows().row(127)->name, QString::fromLatin1(initial.Name()));
  EXPECT_TRUE(toInstrument().empty());
}

TEST_F(BanksTest, DragBufferTakesCopiesAndRefusesNoProgram) {
  Program_Module::drag_prg_count = 0;
  EXPECT_FALSE(Program_Module::DragProgram(nullptr));
  EXPECT_TRUE(Program_Module::DragProgram(D::EVL_PROG[0][0]));
  EXPECT_EQ(Program_Module::drag_prg_count, 1);
  EXPECT_NE(D::drag_prg[0], D::EVL_PROG[0][0]);
  EXPECT_EQ(D::drag_prg[0]->GetData(), slotData(0, 0));
}

TEST_F(BanksTest, PopMenuAnswersTheIndexOfTheChosenItemSeparatorsCounted) {
  QTimer::singleShot(0, [] { choose("R&&B"); });
  EXPECT_EQ(Program_Module::PopMenu({"Copy", "-", "R&B"}, {10, 10}), 2);
  QTimer::singleShot(0, [] { openMenu()->close(); });
  EXPECT_EQ(Program_Module::PopMenu({"Copy"}, {10, 10}), -1);
}

TEST_F(BanksTest, ClipboardCopiesArePastedIntoConsecutiveSlotsUpToTheLastOne) {
  openBanks();
  D::COPY_PROG_COUNT = 0;
  for (int s : {0, 1, 2}) ModPop::ProgramListMenu(ModPop::CopyBankProgram, 0, s);
  EXPECT_EQ(D::COPY_PROG_COUNT, 3);
  clearSent();
  ModPop::ProgramListMenu(ModPop::PasteIntoBank, 2, 126);
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0][4], 2);
  EXPECT_EQ(dumps[0][5], 126);
  EXPECT_EQ(dumps[1][5], 127);
  EXPECT_EQ(slotData(2, 126), slotData(0, 0));
  EXPECT_EQ(slotData(2, 127), slotData(0, 1));
  // the pasted programs are independent records
  D::EVL_PROG[2][126]->SetName("Mine");
  EXPECT_NE(D::EVL_PROG[0][0]->Name(), D::EVL_PROG[2][126]->Name());
  EXPECT_EQ(PRX::existing()->PrgGrd[2]->rows().row(127)->name, PRX::existing()->PrgGrd[0]->rows().row(1)->name);
}

TEST_F(BanksTest, EditorCopyReplacesTheClipboardAndPasteSinglePutsItInTheCurrentSlot) {
  D::COPY_PROG_COUNT = 0;
  for (int s : {0, 1, 2, 3, 4}) ModPop::ProgramListMenu(ModPop::CopyBankProgram, 0, s);
  D::EVL_EDIT->SetName("Edit me");
  ModPop::ProgramListMenu(ModPop::CopyEditProgram, 0, 0);
  EXPECT_EQ(D::COPY_PROG_COUNT, 1);
  Program_Module::Cur_SBn = 1;
  Program_Module::Cur_SPr = 9;
  clearSent();
  ModPop::ProgramListMenu(ModPop::PasteSingle, 0, 0);
  EXPECT_EQ(D::EVL_PROG[1][9]->Name(), "Edit me         ");
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].size(), 298u) << "sent to the edit buffer, not written into the slot";
}

TEST_F(BanksTest, ProgramListActionsWithoutTheirMeansDoNothing) {
  BankTransferLinks::hooks() = {};
  clearSent();
  for (int code : {3, 4, 7, 8, 9, 11}) {
    EXPECT_FALSE(ModPop::canAct(code)) << code;
    ModPop::ProgramListMenu(code, 0, 0);
  }
  EXPECT_TRUE(toInstrument().empty());
  for (int code : {5, 6, 12, 15, 10, 13, 99}) EXPECT_FALSE(ModPop::canAct(code)) << code;
  std::vector<std::pair<int, std::string>> opened;
  FileLinks::hooks().F_SAVE = [&](int kind, const std::string& name, int, const std::vector<uint8_t>& data) {
    opened.emplace_back(kind, name);
    EXPECT_EQ(data.size(), 298u);
    return true;
  };
  ModPop::ProgramListMenu(ModPop::SaveBankProgram, 1, 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::pair<int, std::string>{11, D::EVL_PROG[1][2]->Name()}));
}

}  // namespace
