/*
 * Tests the phantom program banks window (PhanSnd) as PhantomWiring installs it: its lists and
 * menus, filling a bank from an instrument bank and saving it, Save As with the path list kept
 * across a restart, paste, copy, the contextual menu, category picks and renames. The
 * PhantomWindow fixture fills three instrument banks with named programs, replaces the file dialog
 * with a hook that records each request and returns `answer`, and collects problem reports. Bank
 * contents and flags are read back through Phantom_Module (P). PhantomKeys builds on LibrarianTest
 * instead, so what is sent to the emulated instrument can be checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "banks/menu_prog.h"
#include "banks/prx.h"
#include "banks/renwin.h"
#include "base/menu_bar/named_menu_bar.h"
#include "base/problem_report.h"
#include "core/files/phantom_module.h"
#include "core/files/whole_file.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_actions.h"
#include "file_helpers.h"
#include "files/file_dialogs.h"
#include "files/phan_bar.h"
#include "files/phan_snd.h"
#include "files/phantom_wiring.h"
#include "librarian/librarian_fixture.h"
#include "librarian/mbank.h"
#include "librarian/menu_bank.h"

namespace {

namespace D = Declaration_Module;
namespace P = Phantom_Module;
using files_test::DataFolder;

// The phantom banks window as start-up wires it, on a data folder of its
// own; the save and open dialogs answer `answer`, messages are collected.
class PhantomWindow : public testing::Test {
 protected:
  // The model, programs, edit buffer and hooks are all set before PhantomWiring::install, which
  // runs last.
  void SetUp() override {
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel);
    Declarations::NL = "\n";
    // Banks A to C, 128 slots each, are named after their bank letter and slot, so a copied
    // program shows where it came from.
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s) D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = program(b, s);
    D::EVL_EDIT = newProgram();
    D::EVL_EDIT->INITIALIZE();
    // The edit buffer gets a distinct name, so a slot filled from it by AddBT_Action can be
    // recognised.
    D::EVL_EDIT->SetName("Edit Buffer     ");
    // Only the mode and title are recorded; the filter and suggested name are ignored here.
    Files_Module::dialogs().choose = [this](int mode, const std::string& title, const std::string&,
                                            const std::string&) {
      dialogs.push_back(std::to_string(mode) + " " + title);
      return answer;
    };
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    PhantomWiring::install();
  }
  void TearDown() override { ProblemReport::handler() = nullptr; }

  static ProgramRef program(int bank, int slot) {
    ProgramRef p = newProgram();
    p->INITIALIZE();
    char name[17];
    // The 16 visible characters and the terminator fill the 17-byte buffer; for example bank 1,
    // slot 9 gives "Bank B 009" padded with six spaces to 16.
    std::snprintf(name, sizeof name, "Bank %c %03d      ", 'A' + bank, slot);
    p->SetName(name);
    return p;
  }
  static PhanSnd* window() { return PhanSnd::shared(); }
  static QString cell(QTableWidget* list, int row, int column) { return list->item(row, column)->text(); }
  static std::string nameAt(int bank, int slot) {
    const ProgramRef p = P::slot(bank, slot);
    // A slot with no program, or an incomplete one, reads as "(empty)" so tests can tell empty
    // slots from named ones.
    return p && p->isComplete() ? p->Name() : "(empty)";
  }

  DataFolder folder;
  std::optional<std::string> answer;
  std::vector<std::string> dialogs;
  std::vector<std::string> problems;
};

// The path list has 100 rows numbered "1." to "100.", the program list has 128 rows "S001" to
// "S128", and bank 0 is current.
TEST_F(PhantomWindow, OpensWithItsRowsMenusAndBankZeroShown) {
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::PhantomBanks));
  PhanSnd* w = PhanSnd::existing();
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Phantom Program Banks");
  ASSERT_EQ(w->pathList->rowCount(), 100);
  ASSERT_EQ(w->LPrGrid->rowCount(), 128);
  EXPECT_EQ(cell(w->pathList, 0, 0), "1.");
  EXPECT_EQ(cell(w->pathList, 99, 0), "100.");
  EXPECT_EQ(cell(w->LPrGrid, 0, 0), "S001");
  EXPECT_EQ(cell(w->LPrGrid, 127, 0), "S128");
  EXPECT_EQ(w->Stat->text(), "-");
  EXPECT_EQ(P::mPhantomBank, 0);

  struct Item {
    const char* name;
    const char* text;
    const char* shortcut;
  };
  // Each named item must exist with its text, its shortcut as NamedMenuBar maps it, and be
  // enabled; the trailing space in "Dump Bank to Bank A " is part of the expected text.
  for (const Item& i : {Item{"FileLoadBankData", "Load Doruz Bank Data", "Cmd+L"}, {"FileSaveAs", "Save As", "Cmd+S"},
                        {"LoadFromProgramBankC", "Program Bank C", ""},
                        {"LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G"},
                        {"FileClose", "Close", "Cmd+W"}, {"EditCopyX", "Copy Program", "Cmd+C"},
                        {"EditInsterInitialProgram", "Insert Initial Program", "Cmd+I"},
                        {"EditClearBank", "Remove Bank", "Cmd+Shift+Option+I"},
                        {"MIDIDumpBanktoBankA", "Dump Bank to Bank A ", ""}}) {
    const QAction* a = w->menuBarPhan()->item(i.name);
    ASSERT_TRUE(a) << i.name;
    EXPECT_EQ(a->text(), i.text);
    EXPECT_EQ(a->shortcut(), NamedMenuBar::shortcut(i.shortcut)) << i.name;
    EXPECT_TRUE(a->isEnabled()) << i.name;
  }

  w->close();  // only hidden
  EXPECT_FALSE(w->isVisible());
  // The closed window is the same object, so existing() still returns it.
  EXPECT_EQ(PhanSnd::existing(), w);
}

TEST_F(PhantomWindow, FillFromAnInstrumentBankSavesItToAFileOfItsOwn) {
  PhanSnd* w = window();
  answer = folder.path("From B.m_b");
  // Filling from bank B asks for a file first, then copies the programs into bank 0, names the
  // path row after the file without its extension, records the path and clears the changed flag
  // because the file was just written.
  ASSERT_TRUE(w->runMenuItem("LoadFromProgramBankB"));
  EXPECT_EQ(dialogs, std::vector<std::string>{"2 Save Doruz Program Bank As"});
  EXPECT_EQ(nameAt(0, 9), "Bank B 009      ");
  EXPECT_EQ(cell(w->LPrGrid, 9, 1), "Bank B 009      ");
  EXPECT_EQ(cell(w->pathList, 0, 1), "From B          ");
  EXPECT_EQ(P::BankPaths[0], folder.path("From B.m_b"));
  EXPECT_FALSE(P::PhantomBankChg[0]);
  const FileReadResult file = WholeFile::read(folder.path("From B.m_b"));
  ASSERT_TRUE(file.ok);
  // The written file holds 38400 bytes for the 128 programs.
  EXPECT_EQ(file.data.size(), 38400u);
}

// A name of the widest letters is drawn whole in its cell, smaller where
// the list's own font would cut it; a plain name keeps the list's font.
TEST_F(PhantomWindow, AWideNameIsDrawnWholeInTheProgramColumn) {
  // Bank B's slot 0 gets the wide name; slot 1 keeps a plain name and must carry no font of its
  // own.
  D::EVL_PROG[1][0]->SetName("WWWWWWWWWWWWWWWW");
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::PhantomBanks));
  PhanSnd* w = PhanSnd::existing();
  answer = folder.path("Wide.m_b");
  ASSERT_TRUE(w->runMenuItem("LoadFromProgramBankB"));
  // Processing events lets the table lay out and paint before its viewport is grabbed.
  QApplication::processEvents();
  QTableWidget* list = w->LPrGrid;
  // Cleared so that no selection colour changes the background against which the ink is measured.
  list->clearSelection();
  ASSERT_EQ(cell(list, 0, 1), "WWWWWWWWWWWWWWWW");
  EXPECT_FALSE(list->item(1, 1)->data(Qt::FontRole).isValid());

  // the ink of the name: pixels much darker than the cell's background
  const QRect room = list->visualItemRect(list->item(0, 1));
  const QImage image = list->viewport()->grab().toImage();
  // The background is sampled one pixel inside the cell's right edge, at its vertical middle.
  const int background = qGray(image.pixel(room.right() - 1, room.center().y()));
  QRect ink;
  for (int y = room.top() + 1; y < room.bottom(); ++y)
    for (int x = room.left(); x <= room.right(); ++x)
      if (qGray(image.pixel(x, y)) < background - 96) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(room.contains(ink));
  // an elided name would end in "..." inside the room: the ink must be the
  // whole name's in the font it is drawn in
  const QVariant own = list->item(0, 1)->data(Qt::FontRole);
  const QFont drawn = own.isValid() ? own.value<QFont>() : list->font();
  // The ink must be within 2 pixels of the whole name's tight width in the font it is drawn in, so
  // an elided or clipped name would fail.
  EXPECT_NEAR(ink.width(), QFontMetrics(drawn).tightBoundingRect(cell(list, 0, 1)).width(), 2);
}

TEST_F(PhantomWindow, AFillWhoseSaveIsCancelledOrFailsLeavesTheBankAsItWas) {
  PhanSnd* w = window();
  answer = folder.path("From B.m_b");
  ASSERT_TRUE(w->runMenuItem("LoadFromProgramBankB"));
  P::PhantomProg = 4;
  // After the fill, slot 4 is replaced by the edit buffer and bank 0 is left marked as changed.
  w->AddBT_Action();  // a change not saved yet
  const std::string path = folder.path("From B.m_b");
  const Bytes onDisk = WholeFile::read(path).data;
  // The empty optional is the cancel; a path inside a missing folder makes the write fail.
  const std::optional<std::string> cancelled, failing = folder.path("none/x.m_b");
  for (const std::optional<std::string>& chosen : {cancelled, failing}) {
    SCOPED_TRACE(chosen ? "failed" : "cancelled");
    problems.clear();
    answer = chosen;
    // A fill from bank C whose save is cancelled or fails must leave the names, the changed flag,
    // the path and the file on disk as they were.
    ASSERT_TRUE(w->runMenuItem("LoadFromProgramBankC"));
    EXPECT_EQ(problems.size(), chosen ? 1u : 0u) << "a failed save is told";
    EXPECT_EQ(nameAt(0, 9), "Bank B 009      ");
    EXPECT_EQ(nameAt(0, 4), "Edit Buffer     ");
    EXPECT_EQ(cell(w->LPrGrid, 9, 1), "Bank B 009      ");
    EXPECT_EQ(cell(w->LPrGrid, 4, 1), "Edit Buffer     ");
    EXPECT_TRUE(P::PhantomBankChg[0]) << "the unsaved change is still marked";
    EXPECT_EQ(cell(w->pathList, 0, 2).toStdString(), path);
    EXPECT_EQ(P::BankPaths[0], path);
    EXPECT_EQ(WholeFile::read(path).data, onDisk);
  }
}

TEST_F(PhantomWindow, SaveAsRecordsTheFileAndThePathListSurvivesARestart) {
  PhanSnd* w = window();
  // Selecting row 2 of the path list makes bank 2 current; adding the edit buffer at slot 4 marks
  // it changed, and Save As to a .syx name writes it and clears the mark.
  w->pathList->selectRow(2);
  ASSERT_EQ(P::mPhantomBank, 2);
  P::PhantomProg = 4;
  w->AddBT_Action();
  EXPECT_TRUE(P::PhantomBankChg[2]);
  answer = folder.path("Mine.syx");
  ASSERT_TRUE(w->runMenuItem("FileSaveAs"));
  EXPECT_FALSE(P::PhantomBankChg[2]) << "cleared once the file was written";
  EXPECT_EQ(cell(w->pathList, 2, 2).toStdString(), folder.path("Mine.syx"));
  w->Event_Close();  // the program quits
  // Closing writes the list file, which holds one line: the only recorded path.
  EXPECT_EQ(files_test::fileLines(P::listFilePath()), std::vector<std::string>{folder.path("Mine.syx")});

  // A restart: state is reset, the fixture is set up again, and the data path is pointed back at
  // this folder so the saved list file is read.
  ProgramState::resetAll();
  SetUp();
  Declarations::App_App_Path = folder.path("");
  w = window();
  EXPECT_EQ(cell(w->pathList, 0, 1), "Mine            ") << "the only filled row comes back as the first";
  EXPECT_EQ(nameAt(0, 4), "Edit Buffer     ");
  EXPECT_EQ(cell(w->LPrGrid, 4, 1), "Edit Buffer     ");
  Doruz_program initial;
  initial.INITIALIZE();
  // Slot 3 was never filled, yet after the reload it holds the initial program's data.
  EXPECT_EQ(P::slot(0, 3)->GetData(), initial.GetData()) << "empty slots were saved as the initial program";
}

TEST_F(PhantomWindow, PasteStopsAtTheLastSlotAndMarksTheBank) {
  PhanSnd* w = window();
  ProgramClipboard::clear();
  // Five programs pasted from slot 125 fill only 125 to 127; the rest are dropped, and slot 124
  // stays empty.
  for (int s = 0; s < 5; ++s) ProgramClipboard::append(program(1, s));
  P::PhantomProg = 125;
  ASSERT_TRUE(w->runMenuItem("EditPaste"));
  EXPECT_EQ(nameAt(0, 125), "Bank B 000      ");
  EXPECT_EQ(nameAt(0, 127), "Bank B 002      ");
  EXPECT_EQ(nameAt(0, 124), "(empty)");
  EXPECT_TRUE(P::PhantomBankChg[0]);
  EXPECT_EQ(D::COPY_PROG_COUNT, 5) << "a paste leaves the clipboard as it was";
}

TEST_F(PhantomWindow, CopyTakesTheSelectedRowsOnlyWhenTheCurrentSlotHoldsAProgram) {
  PhanSnd* w = window();
  // Slots 2, 6 and 9 hold bank C programs, the clipboard holds one other program, and the rows are
  // selected out of order.
  for (int s : {2, 6, 9}) P::putCopy(0, s, *program(2, s));
  ProgramClipboard::clear();
  ProgramClipboard::append(program(0, 77));
  w->LPrGrid->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int r : {9, 2, 6}) w->LPrGrid->selectRow(r);
  P::PhantomProg = 3;  // empty
  // Copying while the current slot is empty leaves the one-program clipboard as it was.
  w->mnuCopy();
  EXPECT_EQ(D::COPY_PROG_COUNT, 1);
  P::PhantomProg = 9;
  // With slot 9 current, the selected rows are copied in slot order, 2, 6 then 9, whatever order
  // they were selected in.
  w->mnuCopy();
  ASSERT_EQ(D::COPY_PROG_COUNT, 3);
  EXPECT_EQ(D::COPY_PRG[0]->Name(), "Bank C 002      ");
  EXPECT_EQ(D::COPY_PRG[2]->Name(), "Bank C 009      ");
  // Renaming the clipboard's copy must not rename the program in slot 2.
  D::COPY_PRG[0]->SetName("Clipboard only  ");
  EXPECT_EQ(nameAt(0, 2), "Bank C 002      ") << "the clipboard holds copies";
}

TEST_F(PhantomWindow, TheContextualMenuNamesTheSlotAndTheClipboard) {
  PhanSnd* w = window();
  ProgramClipboard::clear();
  P::PhantomProg = 5;
  auto texts = [w] {
    std::vector<std::string> t;
    for (const PhanSnd::MenuEntry& e : w->LPrGrid_ConstructContextualMenu()) t.push_back(e.text.toStdString());
    return t;
  };
  // With an empty slot and an empty clipboard, the entries are bare verbs; once slot 5 holds a
  // program and the clipboard holds three, each entry names the slot's program, and Paste names
  // the first and last clipboard programs joined by "...".
  EXPECT_EQ(texts(), (std::vector<std::string>{"Copy", "Paste", "Rename", "-", "Initialize 005 "}));
  P::putCopy(0, 5, *program(0, 5));
  for (int s : {1, 2, 3}) ProgramClipboard::append(program(1, s));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Copy 005 Bank A 005      ", "Paste Bank B 001      ...Bank B 003      ",
                                               "Rename 005 Bank A 005      ", "-", "Initialize 005 Bank A 005      "}));
  // Entry 4, after the "-" separator at 3, initializes slot 5 and marks bank 0 changed.
  w->LPrGrid_ContextualMenuAction(4);
  Doruz_program initial;
  initial.INITIALIZE();
  EXPECT_EQ(P::slot(0, 5)->GetData(), initial.GetData());
  EXPECT_TRUE(P::PhantomBankChg[0]);
}

// A name of single bytes (a control byte, one above 127): the status line
// and the menu name the program as its row shows it.
TEST_F(PhantomWindow, TheStatusAndTheMenuNameAProgramAsItsRowShowsIt) {
  PhanSnd* w = window();
  ProgramRef p = program(0, 7);
  // The name holds a line feed, a byte above 127 and a final DEL; the row shows the high byte as
  // its Latin-1 letter and the line feed and DEL as spaces, still 16 wide.
  p->SetName(std::string("Sy\x0Ath \xC6ther\x7F"));
  P::putCopy(0, 7, *p);
  const QString row = cell(w->LPrGrid, 7, 1);
  ASSERT_EQ(row.toStdString(), "Sy th \u00C6ther     ");
  w->LPrGrid_CellClick(7, 3, false);  // its send button
  EXPECT_EQ(w->Stat->text().toStdString(), ("Sent: " + row).toStdString());
  EXPECT_EQ(w->LPrGrid_ConstructContextualMenu().front().text.toStdString(), ("Copy 007 " + row).toStdString());
}

TEST_F(PhantomWindow, ACategoryPickAndRenamingInPlaceBothMarkTheBank) {
  PhanSnd* w = window();
  P::putCopy(0, 9, *program(0, 9));
  PhanSnd::categoryChooser() = [] { return -1; };
  // Column 2 opens the category chooser: -1 means dismissed, which makes slot 9 current but
  // changes nothing, while 5 sets the category and marks the bank.
  w->LPrGrid_CellClick(9, 2, false);
  EXPECT_EQ(P::PhantomProg, 9);
  EXPECT_FALSE(P::PhantomBankChg[0]) << "a dismissed menu changes nothing";
  PhanSnd::categoryChooser() = [] { return 5; };
  w->LPrGrid_CellClick(9, 2, false);
  EXPECT_EQ(P::slot(0, 9)->Cat(), 5);
  EXPECT_EQ(cell(w->LPrGrid, 9, 2).toStdString(), P::slot(0, 9)->Category());
  EXPECT_TRUE(P::PhantomBankChg[0]);

  P::PhantomBankChg[0] = false;
  // Setting the cell's text directly counts as an in-place rename and stores the name padded to
  // 16.
  w->LPrGrid->item(9, 1)->setText("Soft");
  EXPECT_EQ(nameAt(0, 9), "Soft            ");
  EXPECT_TRUE(P::PhantomBankChg[0]) << "a switch would otherwise drop the new name unasked";
}

TEST_F(PhantomWindow, RenamingInPlaceStoresWhatWasTyped) {
  PhanSnd* w = window();
  // The window is made active so that the editor opened below takes the focus and focusWidget
  // returns it.
  QApplication::setActiveWindow(w);
  struct Case {
    const char* typed;
    const char* stored;
    bool marked;
  };
  // A short name is padded to 16, a longer one is cut to 16, and an empty entry keeps the old name
  // and leaves the bank unmarked.
  for (const Case& c : {Case{"Warm Pad", "Warm Pad        ", true}, {"Twenty characters!!!", "Twenty character", true},
                        {"", "Bank A 004      ", false}}) {
    SCOPED_TRACE(c.typed);
    P::putCopy(0, 4, *program(0, 4));
    P::PhantomBankChg[0] = false;
    const QRect name = w->LPrGrid->visualItemRect(w->LPrGrid->item(4, 1));
    // The single click selects the cell, and the double click then opens its editor.
    QTest::mouseClick(w->LPrGrid->viewport(), Qt::LeftButton, {}, name.center());
    QTest::mouseDClick(w->LPrGrid->viewport(), Qt::LeftButton, {}, name.center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    // a click on another row ends the edit
    QTest::mouseClick(w->LPrGrid->viewport(), Qt::LeftButton, {},
                      w->LPrGrid->visualItemRect(w->LPrGrid->item(7, 0)).center());
    EXPECT_EQ(nameAt(0, 4), c.stored);
    EXPECT_EQ(cell(w->LPrGrid, 4, 1).trimmed().toStdString(), QString::fromLatin1(c.stored).trimmed().toStdString())
        << "the cell shows what is stored";
    EXPECT_EQ(P::PhantomBankChg[0], c.marked);
  }
}

TEST_F(PhantomWindow, TheRenameDialogRedrawsThePhantomRow) {
  PhanSnd* w = window();
  P::putCopy(0, 3, *program(0, 3));
  P::PhantomProg = 3;
  // mnuRename opens the rename window for slot 3 and marks the bank at once; the window's second
  // button stores the typed name padded to 16, and the phantom row must show it.
  w->mnuRename();
  EXPECT_TRUE(P::PhantomBankChg[0]) << "marked whatever the dialog's outcome";
  renwin* r = renwin::existing();
  ASSERT_TRUE(r);
  r->EText->setText("Renamed");
  r->PushButton2_Action();
  EXPECT_EQ(nameAt(0, 3), "Renamed         ");
  EXPECT_EQ(cell(w->LPrGrid, 3, 1), "Renamed         ");
}

TEST_F(PhantomWindow, GeneticsOffspringNeedTheGeneticsWindow) {
  PhanSnd* w = window();
  // Without the genetics window there are no offspring, so the item reports "Nothing to paste!"
  // and slot 0 stays empty.
  ASSERT_TRUE(w->runMenuItem("LoadFromGeneticsTopOffSpring"));
  EXPECT_EQ(problems, std::vector<std::string>{"Nothing to paste!"});
  EXPECT_EQ(nameAt(0, 0), "(empty)");
}

TEST_F(PhantomWindow, TheProgramBanksAndBankManagerItemsOpenIt) {
  struct Case {
    const char* item;
    std::function<QAction*()> find;
  };
  const Case cases[] = {
      {"FilePhantomBanks", [] { return PRX::shared()->menuBarProg()->item("FilePhantomBanks"); }},
      {"FilePhantomProgramBanks", [] { return MBANK::shared()->menuBarBank()->item("FilePhantomProgramBanks"); }},
  };
  // Any existing window is deleted first, so each item must create the window as well as show it.
  for (const Case& c : cases) {
    delete PhanSnd::existing();
    QAction* item = c.find();
    ASSERT_TRUE(item) << c.item;
    item->trigger();
    ASSERT_TRUE(PhanSnd::existing()) << c.item;
    EXPECT_TRUE(PhanSnd::existing()->isVisible()) << c.item;
  }
}

// The phantom banks window beside the emulated instrument, so that what goes
// out can be seen.
class PhantomKeys : public LibrarianTest {
 protected:
  // LibrarianTest supplies the emulated instrument and the record of what was sent; the phantom
  // wiring is installed on top.
  void SetUp() override {
    LibrarianTest::SetUp();
    PhantomWiring::install();
  }
};

TEST_F(PhantomKeys, TheKeyThatEndsARenameDoesNotPressEdit) {
  PhanSnd* w = PhanSnd::shared();
  w->activateWindow();
  QApplication::processEvents();
  P::putCopy(0, 9, *named("Nine"));
  // Return and Enter end the edit and store the name, while Escape drops the typing, so the name
  // from the case before stays; none of these keys may press Edit, which would send a dump and
  // hide the window.
  const struct {
    Qt::Key key;
    const char* typed;
    const char* stored;
  } cases[] = {{Qt::Key_Return, "Pad", "Pad             "},
               {Qt::Key_Enter, "Lead", "Lead            "},
               {Qt::Key_Escape, "Bass", "Lead            "}};  // Escape drops what the cell held
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const QPoint name = w->LPrGrid->visualItemRect(w->LPrGrid->item(9, 1)).center();
    QTest::mouseClick(w->LPrGrid->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseDClick(w->LPrGrid->viewport(), Qt::LeftButton, {}, name);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Cleared for each case, so toInstrument shows only what this key sent.
    clearSent();
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    QTest::keyClick(editor, c.key);
    QApplication::processEvents();
    EXPECT_EQ(P::slot(0, 9)->Name(), c.stored);
    EXPECT_TRUE(w->isVisible()) << "Edit did not act";
    EXPECT_TRUE(toInstrument().empty());
  }
  // with no rename open, Return presses Edit
  QTest::keyClick(w->LPrGrid, Qt::Key_Return);
  // Edit sends exactly one edit dump and hides the window.
  EXPECT_EQ(editDumps().size(), 1u);
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
