#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "banks/clickable_label.h"
#include "banks/menus.h"
#include "banks/mod_pop.h"
#include "banks/msg_tr.h"
#include "banks/renwin.h"
#include "banks/writesnd.h"
#include "banks_fixture.h"
#include "core/state/prog_lib_module.h"
#include "editor/panel/panel_views.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

class WriteDialogTest : public BanksTest {
 protected:
  writesnd* openWrite(int bank, int slot) {
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = slot;
    writesnd* w = writesnd::shared();
    QApplication::processEvents();
    return w;
  }
  static void closeNow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(WriteDialogTest, OpensWithTheEditBuffersNameAndCategoryAndTheCurrentSlot) {
  D::EVL_EDIT->SetName("Fat Lead");
  D::EVL_EDIT->SetCat(5);
  writesnd* w = openWrite(1, 9);
  EXPECT_EQ(w->windowTitle(), QString("Write Program to Doruz"));
  EXPECT_EQ(w->sper->text(), QString("Fat Lead        "));
  EXPECT_EQ(w->categX, 5);
  EXPECT_EQ(w->Categ->text(), QString("Bright Lead"));
  EXPECT_EQ(w->Combo2->currentText(), QString("BANK B"));
  EXPECT_EQ(w->BankCombo->selectedRow(), 9);
  EXPECT_EQ(w->BankCombo->rows().row(9)->label, QString("B010"));
  EXPECT_TRUE(w->oks->isEnabled());
}

TEST_F(WriteDialogTest, ChoosingAnotherBankListsItAndSelectsTheCurrentSlotNumber) {
  writesnd* w = openWrite(1, 9);
  w->BankCombo->setSelectedRow(40);
  w->Combo2->setCurrentIndex(2);
  EXPECT_EQ(w->BankCombo->rows().row(0)->label, QString("C001"));
  EXPECT_EQ(w->BankCombo->rows().row(127)->label, QString("C128"));
  EXPECT_EQ(w->BankCombo->rows().row(3)->name.toStdString(), D::EVL_PROG[2][3]->Name());
  EXPECT_EQ(w->BankCombo->selectedRow(), 9);
}

TEST_F(WriteDialogTest, OkWritesExactlyOneDumpOfTheRenamedEditBufferIntoTheChosenSlot) {
  PRX* banks = openBanks();
  writesnd* w = openWrite(1, 9);
  w->Combo2->setCurrentIndex(0);
  w->BankCombo->setSelectedRow(0);
  w->sper->setText("Caf\u00e9 Pad");
  w->setCategory(12);
  clearSent();
  QTest::mouseClick(w->oks, Qt::LeftButton);
  EXPECT_EQ(D::EVL_EDIT->Name(), "Caf\xe9 Pad        ");
  EXPECT_EQ(D::EVL_EDIT->Cat(), 12);
  const MessageList sent = toInstrument();
  ASSERT_EQ(sent.size(), 1u) << "no program change, bank select or edit dump goes with it";
  EXPECT_EQ(sent[0], ZIZ_MIDI_Module::Format_Doruz_Program(*D::EVL_EDIT, 0, 0));
  for (size_t i = 1; i + 1 < sent[0].size(); ++i) EXPECT_LT(sent[0][i], 0x80) << "byte " << i;
  EXPECT_EQ(emulator.banks[0][0], D::EVL_EDIT->GetData());
  EXPECT_EQ(banks->PrgGrd[0]->rows().row(0)->name, QString::fromLatin1("Caf\xe9 Pad        "));
  EXPECT_EQ(banks->PrgGrd[0]->rows().row(0)->category, QString("Brass"));
  EXPECT_EQ(Program_Module::Cur_SBn, 1) << "writing changes no current slot";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(writesnd::existing(), nullptr);
}

TEST_F(WriteDialogTest, NamesArePaddedOrCutTo16) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"Eightchr", "Eightchr        "}, {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"}, {"", "                "}};
  for (const auto& c : cases) {
    writesnd* w = openWrite(0, 0);
    w->sper->setText(c.typed);
    w->oks_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(D::EVL_EDIT->Name(), c.stored);
  }
}

TEST_F(WriteDialogTest, OkStaysDisabledWhileNoSlotIsChosenAndWritesNothing) {
  writesnd* w = openWrite(0, 5);
  w->BankCombo->selectionModel()->clearSelection();
  EXPECT_FALSE(w->oks->isEnabled());
  clearSent();
  w->oks_Action();
  EXPECT_TRUE(toInstrument().empty());
  QTest::mouseClick(w->BankCombo->viewport(), Qt::LeftButton, {}, w->BankCombo->cellRect(2, 1).center());
  EXPECT_TRUE(w->oks->isEnabled());
  closeNow(w);
}

TEST_F(WriteDialogTest, CancelAndTheCloseBoxSendNothingAndKeepTheEditBuffer) {
  const Bytes before = D::EVL_EDIT->GetData();
  for (int way = 0; way < 2; ++way) {
    writesnd* w = openWrite(0, 5);
    w->sper->setText("Changed");
    w->setCategory(3);
    clearSent();
    if (way == 0)
      QTest::mouseClick(w->scl, Qt::LeftButton);
    else
      w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(writesnd::existing(), nullptr);
    EXPECT_TRUE(toInstrument().empty());
    EXPECT_EQ(D::EVL_EDIT->GetData(), before);
  }
}

TEST_F(WriteDialogTest, ACategoryChosenFromEitherLabelShowsInTheDialogAndIsWrittenOnlyByOk) {
  writesnd* w = openWrite(0, 5);
  for (ClickableLabel* label : {w->Categ, w->Categ11}) {
    clearSent();
    MenuDriver::chooseInNextMenu("21 ");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(Menus::existing()->Typex, QString("WR"));
    ASSERT_TRUE(MenuDriver::lastChoiceMade());
    EXPECT_EQ(w->categX, 21);
    EXPECT_EQ(w->Categ->text().toStdString(), PROG_Lib_Module::CatLabel[21]);
    EXPECT_TRUE(toInstrument().empty());
  }
  // another opening of the menu for a bank slot goes to the slot
  Menus::existing()->Bn = 2;
  Menus::existing()->Pr = 7;
  MenuDriver::chooseInNextMenu("2 ");
  Menus::existing()->PopCatMenu("BN");
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(w->categX, 21);
  EXPECT_EQ(D::EVL_PROG[2][7]->Cat(), 2);
  closeNow(w);
}

TEST_F(WriteDialogTest, ComingBackToTheProgramFillsTheDialogAnew) {
  writesnd* w = openWrite(2, 3);
  w->sper->setText("Typed");
  w->Combo2->setCurrentIndex(0);
  w->BankCombo->setSelectedRow(50);
  w->Event_Activate();
  EXPECT_EQ(w->sper->text().toStdString(), D::EVL_EDIT->Name());
  EXPECT_EQ(w->Combo2->currentIndex(), 2);
  EXPECT_EQ(w->BankCombo->selectedRow(), 3);
  closeNow(w);
}

class RenameTest : public WriteDialogTest {};

TEST_F(RenameTest, OpensWithTheTrimmedNameAndTheProgramsCategory) {
  D::EVL_PROG[0][4]->SetName("  Warm Pad  ");
  D::EVL_PROG[0][4]->SetCat(3);
  ModPop::ProgramListMenu(ModPop::RenameBankProgram, 0, 4);
  renwin* r = renwin::existing();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->windowTitle(), QString("Rename"));
  EXPECT_EQ(r->EText->text(), QString("Warm Pad"));
  EXPECT_EQ(r->Categ->text(), QString("Strings"));
  EXPECT_EQ(r->Typex, QString("BN"));
  EXPECT_EQ(r->BankX, 0);
  EXPECT_EQ(r->ProgX, 4);
  closeNow(r);
}

TEST_F(RenameTest, OkOnABankSlotStoresTheNameAsTypedAndWritesTheSlot) {
  PRX* banks = openBanks();
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"}, {"  Pads", "  Pads          "}, {"", "                "}};
  for (const auto& c : cases) {
    ASSERT_TRUE(renwin::Set_Rename(D::EVL_PROG[1][2], 1, 2, "BN"));
    renwin* r = renwin::existing();
    r->EText->setText(c.typed);
    r->setCategory(9);
    clearSent();
    QTest::mouseClick(r->PushButton2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(renwin::existing(), nullptr);
    EXPECT_EQ(D::EVL_PROG[1][2]->Name(), c.stored);
    EXPECT_EQ(D::EVL_PROG[1][2]->Cat(), 9);
    const auto dumps = dumpsSent();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program(*D::EVL_PROG[1][2], 1, 2));
    EXPECT_EQ(emulator.banks[1][2], D::EVL_PROG[1][2]->GetData());
    EXPECT_EQ(banks->PrgGrd[1]->rows().row(2)->name, QString(c.stored));
    EXPECT_EQ(banks->PrgGrd[1]->rows().row(2)->category, QString("Bright Bass"));
  }
}

TEST_F(RenameTest, OkOnTheEditBufferSendsTheEditDumpAndRedrawsTheEditor) {
  int redraws = 0;
  Doruz_program::displayHandler() = [&](const Doruz_program&) { ++redraws; };
  ASSERT_TRUE(renwin::Set_Rename(D::EVL_EDIT, 0, 0, "ED"));
  renwin* r = renwin::existing();
  r->EText->setText("New Edit");
  MenuDriver::chooseInNextMenu("11 ");
  QTest::mouseClick(r->Categ1, Qt::LeftButton);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(r->categX, 11);
  clearSent();
  r->PushButton2_Action();
  EXPECT_EQ(D::EVL_EDIT->Name(), "New Edit        ");
  EXPECT_EQ(D::EVL_EDIT->Cat(), 11);
  EXPECT_EQ(redraws, 1);
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].size(), 298u);
  EXPECT_EQ(emulator.editBuffer, D::EVL_EDIT->GetData());
  Doruz_program::displayHandler() = nullptr;
}

TEST_F(RenameTest, CancelAfterAChosenCategoryChangesNothing) {
  const Bytes before = slotData(0, 0);
  ASSERT_TRUE(renwin::Set_Rename(D::EVL_PROG[0][0], 0, 0, "BN"));
  renwin* r = renwin::existing();
  r->EText->setText("Other");
  r->setCategory(20);
  clearSent();
  QTest::mouseClick(r->PushButton1, Qt::LeftButton);
  EXPECT_EQ(slotData(0, 0), before);
  EXPECT_TRUE(toInstrument().empty());
}

TEST_F(RenameTest, LibraryEntriesShowNoCategoryAndTheirListGetsTheWholeText) {
  auto entry = newProgram();
  entry->INITIALIZE();
  const int catBefore = entry->Cat();
  std::vector<QString> shown;
  renwin::listHooks().LL = [&](int, int index, const QString& text) {
    EXPECT_EQ(index, 6);
    shown.push_back(text);
  };
  ASSERT_TRUE(renwin::Set_Rename(entry, 2, 6, "LL"));
  renwin* r = renwin::existing();
  EXPECT_FALSE(r->Categ->isVisibleTo(r));
  EXPECT_TRUE(r->Categ1->isVisibleTo(r));
  r->setCategory(7);
  r->EText->setText("ABCDEFGHIJKLMNOPQRST");
  r->PushButton2_Action();
  EXPECT_EQ(shown, std::vector<QString>{"ABCDEFGHIJKLMNOPQRST"});
  EXPECT_EQ(entry->Name(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(entry->Cat(), catBefore);
}

TEST_F(RenameTest, NoDialogOpensForAProgramWhoseChangeCouldNotBePassedOn) {
  EXPECT_FALSE(renwin::Set_Rename(D::EVL_PROG[0][0], 0, 0, "PH")) << "no phantom banks window yet";
  EXPECT_FALSE(renwin::Set_Rename(D::EVL_PROG[0][0], 0, 0, "XX"));
  BankTransferLinks::hooks() = {};
  EXPECT_FALSE(renwin::Set_Rename(D::EVL_PROG[0][0], 0, 0, "BN"));
  EXPECT_FALSE(renwin::Set_Rename(D::EVL_EDIT, 0, 0, "ED"));
  EXPECT_EQ(renwin::existing(), nullptr);
}

TEST_F(BanksTest, TheEditorsCategoryLabelSetsTheEditBufferAndSendsItButNoSlot) {
  const Bytes slot = slotData(0, 0);
  clearSent();
  MenuDriver::chooseInNextMenu("12 ");
  PanelDialogs::categoryMenu()("ED");
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(D::EVL_EDIT->Cat(), 12);
  const auto dumps = dumpsSent();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*D::EVL_EDIT));
  EXPECT_EQ(slotData(0, 0), slot);
}

TEST_F(BanksTest, CategoryMenuListsTheNamesOfItsOpeningAndEscapesAmpersands) {
  PROG_Lib_Module::CatLabel[6] = "Rock & Roll";
  Menus* menus = Menus::shared();
  EXPECT_EQ(menus->CatMenu->actions().size(), 24);
  EXPECT_EQ(menus->CatMenu->actions()[6]->text(), QString("6 Rock && Roll"));
  PROG_Lib_Module::CatLabel[6] = "Renamed & More";
  writesnd* w = writesnd::shared();
  MenuDriver::chooseInNextMenu("6 Renamed && More");
  menus->PopCatMenu("WR");
  ASSERT_TRUE(MenuDriver::lastChoiceMade()) << "the menu still lists the name of its making";
  EXPECT_EQ(menus->CatMenu->actions().size(), 24) << "each opening lists every category once";
  EXPECT_EQ(w->categX, 6);
  EXPECT_EQ(w->Categ->text(), QString("Renamed & More"));
  w->close();
}

TEST_F(BanksTest, TheTransferStatusWindowShowsOneLineUntilItIsClosed) {
  MsgTr* status = MsgTr::shared();
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->windowTitle(), QString("-"));
  EXPECT_EQ(status->Stat->text(), QString("-"));
  status->Stat->setText("Transmitting... 3");
  EXPECT_EQ(MsgTr::shared(), status);
  status->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(MsgTr::existing(), nullptr);
  EXPECT_EQ(MsgTr::shared()->Stat->text(), QString("-")) << "the next use creates it anew";
}

}  // namespace
