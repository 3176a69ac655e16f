/*
 * End-to-end tests that run the whole program against the emulated instrument over a real JACK
 * server, using the program banks window and its dialogs the way a user reaches them. The server
 * starts once per suite. Each SetUp joins the emulator to it, writes start files into a fresh data
 * folder, selects JACK through the environment and opens the app. It then shows the editor, waits
 * for the instrument's edit buffer, opens the banks window and clears what the emulator heard.
 * Tests click cells and dialogs with QTest and MenuDriver, then compare the emulator's received
 * messages and banks with the program's tables.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "banks/bank_grid.h"
#include "banks/clickable_label.h"
#include "banks/menu_driver.h"
#include "banks/menus.h"
#include "banks/prx.h"
#include "banks/renwin.h"
#include "banks/test_senders.h"
#include "banks/writesnd.h"
#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/editor_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_program.h"
#include "support/jack_server.h"
#include "support/jack_test_support.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

// The whole program against the emulated instrument over real JACK MIDI,
// with the program banks window and its dialogs as the user reaches them.
// One model: the bank windows do nothing model-specific.
class BanksOverJack : public ::testing::Test {
 protected:
  // The start error is kept so that every test's SetUp can report why it could not run.
  static void SetUpTestSuite() { server = JackServer::start(&serverError); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server) << "JACK could not be started, so the bank windows were not tested on real ports: "
                        << serverError;
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;
    ASSERT_TRUE(JackProgram::writeStartFiles(dataDir.path().toStdString() + "/", ModuleNew::DesktopModel));

    // Set before App::Event_Open reads the MIDI API, and unset in TearDown so it does not carry
    // over to other tests.
    qputenv("CORVANTA_MIDI_API", "jack");
    // Reported problems are collected rather than shown, and most tests finish by asserting that
    // the list is empty.
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    App::setDataDir(dataDir.path());
    App::hooks().screenWidth = [] { return 1280; };
    ASSERT_TRUE(App::Event_Open());
    App::wireWindows();
    installTestSenders();
    EditX::hooks().quit = [] {};
    EditorWiring::showEditor();
    editor = EditX::existing();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == emulator.editBuffer; }))
        << "the instrument's edit buffer never arrived";
    ASSERT_TRUE(EditorActions::run(EditorActions::Action::Banks));
    banks = PRX::existing();
    ASSERT_NE(banks, nullptr);
    // Cleared last, so the requests made during setup are not counted by heard() or
    // receivedSysex() in the tests.
    emulator.clearReceived();
  }

  // Deletes the write and rename dialogs, then the banks window, then the editor, before closing
  // the app.
  void TearDown() override {
    delete writesnd::existing();
    delete renwin::existing();
    delete PRX::existing();
    delete EditX::existing();
    App::Event_Close();
    qunsetenv("CORVANTA_MIDI_API");
    ProblemReport::handler() = nullptr;
  }

  // Scrolls first so the point taken from cellRect lands on the visible viewport when the click is
  // sent there.
  static void clickCell(BankGrid* grid, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    grid->scrollTo(grid->rows().index(row, column));
    QTest::mouseClick(grid->viewport(), button, {}, grid->cellRect(row, column).center());
  }
  static Bytes slot(int bank, int s) { return D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(s)]->GetData(); }

  // The messages the instrument has heard since the last clear, once `count` arrived.
  std::vector<Bytes> heard(size_t count) {
    // The result is not checked. If fewer than `count` messages arrive, the shorter list is
    // returned and the caller's comparison fails. The 120 ms wait lets any surplus message show up
    // too, so it also fails the comparison.
    eventually([&] { return emulator.received().size() >= count; });
    QTest::qWait(120);  // anything more that would follow has arrived by now
    return emulator.received();
  }

  static inline std::unique_ptr<JackServer> server;
  static inline std::string serverError;
  QTemporaryDir dataDir;
  DoruzEmulator emulator{0x25};
  DoruzEmulatorJackClient jackClient{emulator};
  EditX* editor = nullptr;
  PRX* banks = nullptr;
  std::vector<std::string> problems;
};

TEST_F(BanksOverJack, ClickingARowSendsTheSelectionBytesAndLoadsTheProgram) {
  clickCell(banks->PrgGrd[1], 5, 1);
  // 0xB0 32 1 is a bank-select (controller 32) for bank index 1 and 0xC0 5 a program change for
  // row 5. These are followed by a system-exclusive message and the same program change again.
  const std::vector<Bytes> expected = {{0xB0, 32, 1}, {0xC0, 5}, {0xF0, 0x01, 0x25, 0x05, 0x01, 0x05, 0xF7}, {0xC0, 5}};
  EXPECT_EQ(heard(4), expected);
  ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == emulator.banks[1][5]; }))
      << "the instrument's answer never became the edit program";
  EXPECT_EQ(slot(1, 5), emulator.banks[1][5]);
  // Names are compared as the full 16 characters, padded with spaces.
  EXPECT_EQ(banks->PrgGrd[1]->rows().row(5)->name, QString("Emu B005        "));
  EXPECT_EQ(banks->PrgGrd[1]->selectedRow(), 5);
  EXPECT_EQ(Program_Module::Cur_SBn, 1);
  EXPECT_EQ(Program_Module::Cur_SPr, 5);
  EXPECT_TRUE(problems.empty());
}

TEST_F(BanksOverJack, TheCategoryColumnSetsTheCategoryAndWritesTheSlotIntoTheInstrument) {
  // The menu choice is armed before the click that opens the category menu. lastChoiceMade then
  // shows whether the entry starting with "6 " was actually chosen.
  MenuDriver::chooseInNextMenu("6 ");
  clickCell(banks->PrgGrd[2], 17, 2);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(D::EVL_PROG[2][17]->Cat(), 6);
  EXPECT_EQ(banks->PrgGrd[2]->rows().row(17)->category.toStdString(), PROG_Lib_Module::CatLabel[6]);
  // The test ties category 6 to byte 117 of the instrument's stored program, as it later does with
  // 14, 3 and 20.
  ASSERT_TRUE(eventually([&] { return emulator.banks[2][17][117] == 6; })) << "the instrument's slot never changed";
  // the row was selected as well: its program was asked for and loaded
  ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == emulator.banks[2][17]; }));
  EXPECT_EQ(slot(2, 17), emulator.banks[2][17]);
  const auto sysex = emulator.receivedSysex();
  ASSERT_FALSE(sysex.empty());
  // The first system-exclusive message heard is the slot's own program dump for bank 2, slot 17,
  // which comes ahead of the request that loads it.
  EXPECT_EQ(sysex.front(), ZIZ_MIDI_Module::Format_Doruz_Program(*D::EVL_PROG[2][17], 2, 17));
}

TEST_F(BanksOverJack, WriteRenameAndCategoryReachTheInstrumentForEachTarget) {
  // write dialog ("WR" category) into C003
  ASSERT_TRUE(editor->runMenuItem("ProgramWriteProgram"));
  writesnd* write = writesnd::existing();
  ASSERT_NE(write, nullptr);
  // Index 2 and grid row 2 target C003, which is emulator.banks[2][2] with zero-based bank and
  // slot.
  write->Combo2->setCurrentIndex(2);
  clickCell(write->BankCombo, 2, 1);
  write->sper->setText("Written Here");
  MenuDriver::chooseInNextMenu("14 ");
  QTest::mouseClick(write->Categ, Qt::LeftButton);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  QTest::mouseClick(write->oks, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return emulator.banks[2][2] == D::EVL_EDIT->GetData(); })) << "write never arrived";
  // The 12-character name comes back padded with spaces to 16.
  EXPECT_EQ(D::EVL_EDIT->Name(), "Written Here    ");
  EXPECT_EQ(emulator.banks[2][2][117], 14);
  EXPECT_EQ(banks->PrgGrd[2]->rows().row(2)->name, QString("Written Here    "));

  // rename a bank slot ("BN", "RN" category) from the slot menu of A010
  clickCell(banks->PrgGrd[0], 9, 1, Qt::RightButton);
  ASSERT_TRUE(MenuDriver::choose("Rename"));
  renwin* rename = renwin::existing();
  ASSERT_NE(rename, nullptr);
  rename->EText->setText("Slot Renamed");
  MenuDriver::chooseInNextMenu("3 ");
  QTest::mouseClick(rename->Categ, Qt::LeftButton);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  QTest::mouseClick(rename->PushButton2, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return emulator.banks[0][9] == slot(0, 9); })) << "rename never arrived";
  EXPECT_EQ(D::EVL_PROG[0][9]->Name(), "Slot Renamed    ");
  EXPECT_EQ(emulator.banks[0][9][117], 3);
  EXPECT_EQ(banks->PrgGrd[0]->rows().row(9)->name, QString("Slot Renamed    "));

  // rename the edit buffer ("ED") from the editor's menu
  ASSERT_TRUE(editor->runMenuItem("meuRenP"));
  rename = renwin::existing();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->Typex, QString("ED"));
  rename->EText->setText("Edit Renamed");
  QTest::mouseClick(rename->PushButton2, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return emulator.editBuffer == D::EVL_EDIT->GetData(); }));
  EXPECT_EQ(D::EVL_EDIT->Name(), "Edit Renamed    ");

  // the editor's category label ("ED")
  MenuDriver::chooseInNextMenu("20 ");
  // The editor's category label opens the same category menu; this time it changes byte 117 of the
  // instrument's edit buffer.
  QTest::mouseClick(editor->EA->CurSndC, Qt::LeftButton);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  ASSERT_TRUE(eventually([&] { return emulator.editBuffer[117] == 20; })) << "the edit buffer never got the category";
  EXPECT_EQ(D::EVL_EDIT->Cat(), 20);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
