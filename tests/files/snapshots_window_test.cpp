/*
 * Tests the snapshot window and the snapshot list behind it, from start-up wiring to the
 * instrument's edit buffer. Snapshots are made through the editor's actions and the window is
 * opened the same way. The test then clicks grid cells, types into the name editor and picks
 * entries through MenuDriver. It checks the snapshot list, the grid's row texts, the clipboard and
 * the MIDI messages the emulated instrument received. The snapshot list, D::EVL_EDIT and
 * ProgramClipboard are global, so each step of a test sees what the earlier steps left.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "librarian/librarian_fixture.h"
#include "banks/mod_pop.h"
#include "banks/renwin.h"
#include "core/banks/bank_texts.h"
#include "core/files/library_file.h"
#include "core/files/whole_file.h"
#include "core/library/program_clipboard.h"
#include "core/library/snapshot_list.h"
#include "core/state/prog_lib_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "files/snap.h"
#include "files/snap_grid.h"
#include "files/snapshots_wiring.h"
#include "midi/midi_app_timers.h"

namespace {

namespace S = QSnapShots;
namespace D = Declaration_Module;
using EditorActions::Action;

// The snapshots as start-up wires them, beside the bank manager, with the
// emulated instrument behind the loopback backend; the beeps are counted and the file dialogs answered.
class SnapshotsTest : public LibrarianTest {
 protected:
  // The base fixture is set up first, and the snapshot wiring is then installed over it. After
  // that the test's own hooks replace the beep and the file chooser, so beeps are counted and no
  // real dialog opens.
  void SetUp() override {
    LibrarianTest::SetUp();
    D::LIVEEDIT = true;
    SnapshotsWiring::install();
    SnapshotsWiring::beep() = [this] { ++beeps; };
    // Every dialog request is counted. Any mode other than 2 is answered with openAnswer. Mode 2
    // gets saveAnswer with the default suffix added, which is why the save test reads *saveAnswer
    // + ".m_l" back.
    Files_Module::dialogs().choose = [this](int mode, const std::string&, const std::string&, const std::string&) {
      ++dialogsShown;
      if (mode != 2) return openAnswer;
      return saveAnswer ? std::optional(Files_Module::withDefaultSuffix(*saveAnswer)) : std::nullopt;
    };
  }

  // Snapshots made as the editor's "Add Snapshot" makes them.
  void snap(const std::vector<std::string>& names) {
    // Each name first replaces the edit buffer with a fresh program of that name, and then
    // AddSnapshot copies it. A later change to EVL_EDIT therefore does not reach snapshots already
    // taken.
    for (const std::string& n : names) {
      D::EVL_EDIT = named(n);
      EXPECT_TRUE(EditorActions::run(Action::AddSnapshot));
    }
  }
  // Pending events are processed so the window is built and shown before existing() is read; the
  // result is null if the action built no window.
  SNAP* openWindow() {
    EXPECT_TRUE(EditorActions::run(Action::Snapshots));
    QApplication::processEvents();
    return SNAP::existing();
  }
  // Reads one column for every grid row: column 0 holds 1-based row numbers, column 1 holds names
  // padded to 16 characters, and column 2 holds the category label.
  static std::vector<std::string> rowTexts(const SNAP* win, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < win->SnGrid->rowCount(); ++r) texts.push_back(win->SnGrid->item(r, column)->text().toStdString());
    return texts;
  }
  // Names are stored padded to 16 characters, so they are trimmed here. That lets "First
  // " compare equal to "First".
  static std::vector<std::string> snapshotNames() {
    std::vector<std::string> names;
    for (int i = 0; i < S::SnapPrgCount; ++i) names.push_back(BankTexts::trimmed(S::snapshot(i)->Name()));
    return names;
  }
  static void select(SNAP* win, int row) {
    win->SnGrid->selectRow(row);
    QApplication::processEvents();
  }
  // The click goes to the grid's viewport at the centre of the cell's rectangle. The rectangle is
  // in viewport coordinates, so the two must match.
  static void clickCell(SNAP* win, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(win->SnGrid->viewport(), button, {}, win->SnGrid->cellRect(row, column).center());
  }
  // All Notes Off on each of the 16 channels, in channel order.
  static std::vector<Bytes> allNotesOff() {
    std::vector<Bytes> off;
    // A control change on channel ch with controller 0x7B and value 0. For example, ch 3 gives
    // {0xB3, 0x7B, 0x00}.
    for (uint8_t ch = 0; ch < 16; ++ch) off.push_back({static_cast<uint8_t>(0xB0 | ch), 0x7B, 0x00});
    return off;
  }
  // Keeps the non-SysEx messages, that is, those not starting with 0xF0. Empty messages are
  // skipped first so that m[0] is never read on them.
  std::vector<Bytes> channelMessages() {
    std::vector<Bytes> list;
    for (const Bytes& m : toInstrument())
      if (!m.empty() && m[0] != 0xF0) list.push_back(m);
    return list;
  }

  // Raised by the beep hook, once for each snapshot added or pasted.
  int beeps = 0;
  // Counts every call to the stubbed file chooser, including ones that get no path.
  int dialogsShown = 0;
  // nullopt answers a save dialog as cancelled; otherwise the path gets the default suffix.
  std::optional<std::string> saveAnswer;
  // Returned unchanged to every non-save dialog; nullopt means no file was chosen.
  std::optional<std::string> openAnswer;
};

TEST_F(SnapshotsTest, SnapshotsTakenBeforeTheWindowAreListedWhenItOpensAndAHiddenListKeepsFollowing) {
  snap({"First", "Second"});
  EXPECT_EQ(SNAP::existing(), nullptr) << "collecting builds no window";
  EXPECT_EQ(beeps, 2);
  // The rename happens after both snapshots were taken, so it must not show in them.
  D::EVL_EDIT->SetName("Changed");
  EXPECT_EQ(snapshotNames(), (std::vector<std::string>{"First", "Second"})) << "a snapshot is a copy";

  SNAP* win = openWindow();
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->isVisible());
  EXPECT_EQ(rowTexts(win, 0), (std::vector<std::string>{"1", "2"}));
  // Names in the grid keep their 16-character padding.
  EXPECT_EQ(rowTexts(win, 1), (std::vector<std::string>{"First           ", "Second          "}));
  EXPECT_EQ(rowTexts(win, 2)[0], PROG_Lib_Module::CatLabel[0]);

  select(win, 1);
  EXPECT_EQ(win->CurSnap, 1);
  win->close();
  EXPECT_FALSE(win->isVisible());
  EXPECT_EQ(SNAP::existing(), win) << "closing only hides";
  ModPop::AccessPRO(800);  // the editor's "Snap" command
  // The window is hidden but still exists, so a snapshot added now must appear as row 3 at once.
  EXPECT_EQ(rowTexts(win, 0), (std::vector<std::string>{"1", "2", "3"})) << "the hidden list follows";
  EXPECT_EQ(rowTexts(win, 1)[2], "Changed         ");

  EXPECT_EQ(openWindow(), win);
  EXPECT_TRUE(win->isVisible());
  // Both the grid selection and CurSnap survive a hide and a show.
  EXPECT_EQ(win->SnGrid->selectedRow(), 1);
  EXPECT_EQ(win->CurSnap, 1);
}

TEST_F(SnapshotsTest, TheProgramBanksWindowsSnapShotItemsAddAndShow) {
  PRX* banks = openBanks();
  D::EVL_EDIT = named("From Banks");
  EXPECT_TRUE(banks->runMenuItem(QStringLiteral("SnapShotAddSnapshot")));
  EXPECT_EQ(snapshotNames(), std::vector<std::string>{"From Banks"});
  EXPECT_TRUE(banks->runMenuItem(QStringLiteral("SnapShotViewSnapShots")));
  ASSERT_TRUE(SNAP::existing());
  EXPECT_TRUE(SNAP::existing()->isVisible());
  EXPECT_EQ(SNAP::existing()->SnGrid->rowCount(), 1);
}

TEST_F(SnapshotsTest, TheSendColumnAuditionsTheRowAndItsStatusLineIsClearedByTheOneShotTimer) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  clearSent();
  // Only the send column sends a program edit dump; the other columns are checked in the next
  // test.
  clickCell(win, 1, SnapGrid::SendColumn);
  EXPECT_EQ(dumpsSent(), std::vector<Bytes>{ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*S::snapshot(1))});
  EXPECT_EQ(emulator.editBuffer, S::snapshot(1)->GetData()) << "the instrument holds the snapshot";
  EXPECT_EQ(win->Stat->text(), QStringLiteral("Sent: Beta            "));
  EXPECT_TRUE(win->TimerStat->isActive());
  EXPECT_TRUE(win->TimerStat->isSingleShot());
  EXPECT_EQ(win->TimerStat->interval(), SNAP::StatusClearMs);
  // The timer's action is called directly instead of waiting StatusClearMs, which keeps the test
  // fast.
  win->TimerStat_Action();
  EXPECT_EQ(win->Stat->text(), QString());
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(SnapshotsTest, WhatAClickSendsDependsOnItsColumn) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  const struct {
    int column;
    size_t dumps;
  } cases[] = {{0, 0}, {1, 0}, {SnapGrid::SendColumn, 1}};
  for (const auto& c : cases) {
    clearSent();
    clickCell(win, 0, c.column);
    const MessageList sent = toInstrument();
    std::vector<Bytes> dumps, channel;
    // A message starting with 0xF0 counts as a dump; everything else counts as a channel message.
    for (const Bytes& m : sent) (m[0] == 0xF0 ? dumps : channel).push_back(m);
    EXPECT_EQ(dumps.size(), c.dumps) << c.column;
    if (c.dumps) {
      EXPECT_EQ(dumps[0], ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*S::snapshot(0)));
    }
    // The 16 All Notes Off messages are expected in every case, even alongside the dump.
    EXPECT_EQ(channel, allNotesOff()) << "every plain click on a row silences the instrument, column " << c.column;
    EXPECT_EQ(win->CurSnap, 0);
  }
}

TEST_F(SnapshotsTest, TheSendButtonKeepsItsMessageAndAnInvalidOrMissingRowSendsNothing) {
  snap({"Alpha"});
  Doruz_program partial;
  // A program of 100 bytes makes the second snapshot, which the send paths must refuse.
  partial.SetData(Bytes(100, 1));
  S::AddSnapShot(partial);
  SNAP* win = openWindow();
  clearSent();
  // No row has been selected since the window opened, so Send has nothing to act on.
  win->PushSend_Action();
  EXPECT_TRUE(toInstrument().empty()) << "nothing current since the window opened";

  select(win, 0);
  win->PushSend->click();
  EXPECT_EQ(emulator.editBuffer, S::snapshot(0)->GetData());
  EXPECT_EQ(win->Stat->text(), QStringLiteral("Sent: Alpha           "));
  // The status clear timer is not started by the button, unlike a click in the send column.
  EXPECT_FALSE(win->TimerStat->isActive()) << "the button's message stays";
  EXPECT_EQ(channelMessages(), std::vector<Bytes>{}) << "the button sends no All Notes Off";

  clearSent();
  select(win, 1);
  win->PushSend->click();
  // Row 1 is the short program, so neither the button nor the cell may send a dump for it.
  clickCell(win, 1, SnapGrid::SendColumn);
  for (const Bytes& m : toInstrument()) EXPECT_NE(m[0], 0xF0) << "an invalid snapshot is never sent";
  clearSent();
  // The x position is inside the send column and the y position is 5 pixels above the viewport's
  // bottom, below both rows, so no row is hit.
  QTest::mouseClick(win->SnGrid->viewport(), Qt::LeftButton, {},
                    QPoint(win->SnGrid->cellRect(0, SnapGrid::SendColumn).center().x(), win->SnGrid->viewport()->height() - 5));
  EXPECT_TRUE(toInstrument().empty()) << "a click below the list does nothing";
}

TEST_F(SnapshotsTest, EditSendsTheSelectedSnapshotAndHidesTheWindow) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  clearSent();
  win->PushEdit_Action();
  EXPECT_TRUE(toInstrument().empty()) << "no row selected";
  select(win, 1);
  win->PushEdit->click();
  EXPECT_EQ(emulator.editBuffer, S::snapshot(1)->GetData());
  EXPECT_FALSE(win->isVisible());
}

TEST_F(SnapshotsTest, TypingIntoTheProgramCellRenamesAtEveryKeystroke) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  win->activateWindow();
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"Twenty characters!!!", "Twenty character"}, {"Pad", "Pad             "}};
  for (const auto& c : cases) {
    select(win, 1);
    QTest::mouseDClick(win->SnGrid->viewport(), Qt::LeftButton, {}, win->SnGrid->cellRect(1, SnapGrid::NameColumn).center());
    ASSERT_TRUE(win->SnGrid->isNameEditable(1));
    EXPECT_EQ(win->lastrow, 1);
    auto* editor = win->SnGrid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    // The snapshot already holds the new name while the editor is still open, before Return
    // commits it.
    EXPECT_EQ(S::snapshot(1)->Name(), c.stored) << "stored before the edit ends";
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(win->SnGrid->isNameEditable(1)) << "ending the edit makes the cell plain again";
    EXPECT_EQ(S::snapshot(1)->Name(), c.stored);
  }
  EXPECT_EQ(S::snapshot(0)->Name(), "Alpha           ");
}

TEST_F(SnapshotsTest, TheKeyThatEndsARenameDoesNotPressSend) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  win->activateWindow();
  const struct {
    Qt::Key key;
    const char* typed;
    const char* stored;
  } cases[] = {{Qt::Key_Return, "Pad", "Pad             "},
               {Qt::Key_Enter, "Lead", "Lead            "},
               {Qt::Key_Escape, "Bass", "Lead            "}};  // Escape gives the rename up
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    select(win, 1);
    QTest::mouseDClick(win->SnGrid->viewport(), Qt::LeftButton, {}, win->SnGrid->cellRect(1, SnapGrid::NameColumn).center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedText(), editor->text()) << "the name opens selected";
    clearSent();
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    QTest::keyClick(editor, c.key);
    QApplication::processEvents();
    EXPECT_FALSE(win->SnGrid->isNameEditable(1));
    EXPECT_EQ(S::snapshot(1)->Name(), c.stored);
    EXPECT_EQ(win->SnGrid->item(1, SnapGrid::NameColumn)->text().trimmed().toStdString(),
              QString::fromLatin1(c.stored).trimmed().toStdString())
        << "the cell shows the stored name";
    EXPECT_TRUE(toInstrument().empty());
    // "-" is the status text from before anything was sent, so Send did not run.
    EXPECT_EQ(win->Stat->text().toStdString(), "-") << "Send did not act";
  }
  // with no rename open, Return presses Send
  QTest::keyClick(win->SnGrid, Qt::Key_Return);
  EXPECT_EQ(dumpsSent(), std::vector<Bytes>{ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*S::snapshot(1))});
}

TEST_F(SnapshotsTest, TheContextualMenuNamesTheClickedSnapshotAndTheClipboard) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  using Entries = QList<QPair<int, QString>>;
  // Entry ids 1 to 3 are Copy, Paste and Rename. With no current row and an empty clipboard, the
  // labels carry no names.
  EXPECT_EQ(win->contextualMenuEntries(), (Entries{{1, "Copy"}, {2, "Paste"}, {3, "Rename"}})) << "nothing current";

  // a contextual click makes its row current without selecting it
  MenuDriver::chooseInNextMenu(QStringLiteral("Copy"));
  // The right click makes row 0 current. The context menu event is sent separately so the menu
  // opens and Copy is chosen in it.
  clickCell(win, 0, 1, Qt::RightButton);
  const QPoint at = win->SnGrid->cellRect(0, 1).center();
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, win->SnGrid->viewport()->mapToGlobal(at));
  QApplication::sendEvent(win->SnGrid->viewport(), &menuEvent);
  EXPECT_EQ(win->CurSnap, 0);
  EXPECT_EQ(win->SnGrid->selectedRow(), -1);
  EXPECT_EQ(ProgramClipboard::count(), 0) << "Copy takes the selection, and none is selected";

  ProgramClipboard::clear();
  ProgramClipboard::append(named("One"));
  EXPECT_EQ(win->contextualMenuEntries(),
            (Entries{{1, "Copy 000 Alpha           "}, {2, "Paste One             "}, {3, "Rename 000 Alpha           "}}));
  ProgramClipboard::append(named("Two"));
  ProgramClipboard::append(named("Three"));
  // With several programs on the clipboard, the Paste label shows the first and the last joined by
  // "...".
  EXPECT_EQ(win->contextualMenuEntries()[1].second, QStringLiteral("Paste One             ...Three           "));
}

TEST_F(SnapshotsTest, CopyTakesTheSelectedRowAndPasteAppendsTheClipboardWithABeepEach) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  select(win, 1);
  MenuDriver::chooseInNextMenu(QStringLiteral("Copy"));
  win->SnGrid_ConstructContextualMenu(win->SnGrid->mapToGlobal(win->SnGrid->cellRect(1, 1).center()));
  ASSERT_EQ(ProgramClipboard::count(), 1);
  const ProgramRef copied = ProgramClipboard::first();
  // The clipboard holds a different program object with the same bytes.
  EXPECT_NE(copied, S::snapshot(1));
  EXPECT_EQ(copied->GetData(), S::snapshot(1)->GetData());

  ProgramClipboard::append(named("Gamma"));
  ProgramClipboard::append(named("Delta"));
  beeps = 0;
  MenuDriver::chooseInNextMenu(QStringLiteral("Paste"));
  win->SnGrid_ConstructContextualMenu(win->SnGrid->mapToGlobal(win->SnGrid->cellRect(0, 1).center()));
  // Paste appends the three clipboard programs in order after the two snapshots. Each one beeps,
  // which gives the 3 below.
  EXPECT_EQ(snapshotNames(), (std::vector<std::string>{"Alpha", "Beta", "Beta", "Gamma", "Delta"}));
  EXPECT_EQ(rowTexts(win, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(beeps, 3);
  // Snapshot 3 is the pasted Gamma; renaming it must leave the clipboard's Gamma as it was.
  S::snapshot(3)->SetName("Changed");
  EXPECT_EQ(ProgramClipboard::entries()[1]->Name(), "Gamma           ") << "the clipboard keeps its own programs";
  EXPECT_EQ(ProgramClipboard::count(), 3);
}

TEST_F(SnapshotsTest, TheRenameDialogRenamesTheSnapshotAndRewritesItsRow) {
  snap({"Alpha", "Beta"});
  SNAP* win = openWindow();
  win->CurSnap = 1;
  // Entry 3, Rename, opens the rename dialog for the current snapshot. Typex "SN" and ProgX 1 tell
  // the dialog which list and which row to change.
  win->SnGrid_ContextualMenuAction(3);
  renwin* dialog = renwin::existing();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Typex, QStringLiteral("SN"));
  EXPECT_EQ(dialog->ProgX, 1);
  dialog->EText->setText(QStringLiteral("Renamed"));
  dialog->setCategory(4);
  // This button commits both the name and the category, and the window rewrites row 1 from them.
  dialog->PushButton2_Action();
  EXPECT_EQ(S::snapshot(1)->Name(), "Renamed         ");
  EXPECT_EQ(S::snapshot(1)->Cat(), 4);
  EXPECT_EQ(rowTexts(win, 1)[1], "Renamed         ");
  EXPECT_EQ(rowTexts(win, 2)[1], BankTexts::shownName(PROG_Lib_Module::CatLabel[4]));
}

TEST_F(SnapshotsTest, TheCategoryCellSetsTheChosenCategory) {
  snap({"Alpha"});
  SNAP* win = openWindow();
  const std::string label = PROG_Lib_Module::CatLabel[6];
  MenuDriver::chooseInNextMenu(QString::fromLatin1(label));
  clickCell(win, 0, SnapGrid::CategoryColumn);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  EXPECT_EQ(S::snapshot(0)->Cat(), 6);
  EXPECT_EQ(rowTexts(win, 2)[0], BankTexts::shownName(label));

  // a dismissed menu changes nothing
  QTimer::singleShot(50, [] {
    if (QMenu* m = MenuDriver::openMenu()) m->close();
  });
  clickCell(win, 0, SnapGrid::CategoryColumn);
  EXPECT_EQ(S::snapshot(0)->Cat(), 6);
}

TEST_F(SnapshotsTest, SavedLoadedAndClearedThroughTheFileMenu) {
  snap({"Alpha", "Beta", "Gamma"});
  SNAP* win = openWindow();
  saveAnswer = dataDir.filePath(QStringLiteral("snaps")).toStdString();
  MenuDriver::chooseInNextMenu(QStringLiteral("Save Programs"));
  win->PushFile->click();
  const auto saved = WholeFile::read(*saveAnswer + ".m_l");
  ASSERT_TRUE(saved.ok);
  // The saved file is 26 bytes plus 256 for each of the three snapshots.
  EXPECT_EQ(saved.data.size(), 26U + 3 * 256);

  MenuDriver::chooseInNextMenu(QStringLiteral("Clear the list"));
  win->PushFile->click();
  EXPECT_EQ(S::SnapPrgCount, 0);
  EXPECT_EQ(win->SnGrid->rowCount(), 0);

  dialogsShown = 0;
  // Action 1 is saving: the empty list is refused before any dialog opens.
  win->fileMenuAction(1);
  EXPECT_EQ(dialogsShown, 0) << "an empty list opens no save dialog";
  EXPECT_EQ(problems, std::vector<std::string>{"Nothing to save."});

  snap({"Kept"});
  beeps = 0;
  openAnswer = *saveAnswer + ".m_l";
  MenuDriver::chooseInNextMenu(QStringLiteral("Load Programs"));
  win->PushFile->click();
  // Loaded programs are appended after the existing "Kept", with one beep for each of the three.
  EXPECT_EQ(snapshotNames(), (std::vector<std::string>{"Kept", "Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(rowTexts(win, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(beeps, 3);
}

TEST_F(SnapshotsTest, ARefusedLoadOrAFailedSaveSaysSoAndChangesNothing) {
  snap({"Alpha"});
  SNAP* win = openWindow();
  const std::string junk = dataDir.filePath(QStringLiteral("junk.m_l")).toStdString();
  // 400 bytes of 'x' are not a file the loader accepts.
  ASSERT_TRUE(WholeFile::write(junk, Bytes(400, 'x')));
  openAnswer = junk;
  win->fileMenuAction(2);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_NE(problems[0].find("The snapshots were not changed."), std::string::npos) << problems[0];
  EXPECT_EQ(snapshotNames(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(win->SnGrid->rowCount(), 1);

  problems.clear();
  // The folder does not exist, so the save fails and the list must stay unchanged.
  saveAnswer = dataDir.filePath(QStringLiteral("no/such/folder/snaps.m_l")).toStdString();
  win->fileMenuAction(1);
  EXPECT_EQ(problems.size(), 1U) << "the failed save is reported";
  EXPECT_EQ(snapshotNames(), std::vector<std::string>{"Alpha"});
}

TEST_F(SnapshotsTest, AProgramBankFileLoadedHereGoesToTheLibraryAfterTheSortQuestion) {
  snap({"Alpha"});
  SNAP* win = openWindow();
  Bytes bank;  // bank A's 128 program dumps, as a bank file holds them
  // Each of bank A's 128 programs is formatted as a dump for slot 0..127 and joined into one
  // buffer.
  for (int slot = 0; slot < 128; ++slot) {
    const Bytes dump = ZIZ_MIDI_Module::Format_Doruz_Program(*D::EVL_PROG[0][static_cast<size_t>(slot)], 0, slot);
    bank.insert(bank.end(), dump.begin(), dump.end());
  }
  const std::string path = dataDir.filePath(QStringLiteral("bank.syx")).toStdString();
  ASSERT_TRUE(WholeFile::write(path, bank));
  openAnswer = path;
  beeps = 0;
  answerNextQuestion(2);  // NO: all into the category shown
  win->fileMenuAction(2);
  EXPECT_EQ(asked, std::string(ZIZ_FileL_Module::SortQuestion));
  // The whole bank goes to the library's current category, shown in the bank manager. The
  // snapshots, their rows and the beep count stay as they were.
  EXPECT_EQ(PROG_Lib_Module::LIB_SIZE(PROG_Lib_Module::Cur_Cat), 128);
  EXPECT_EQ(w->LbGrid->rowCount(), 128) << "the bank manager shows them";
  EXPECT_EQ(snapshotNames(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(win->SnGrid->rowCount(), 1);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(problems.empty());
}

TEST_F(SnapshotsTest, KeysTypedOnTheListPlayTheComputerKeyboard) {
  snap({"Alpha"});
  SNAP* win = openWindow();
  KeyStateTracker::watchApplication();
  clearSent();
  // Z on the focused grid plays a note, so the first message sent is a note on, status 0x90. The
  // key is released afterwards so no note is left held.
  QTest::keyPress(win->SnGrid, Qt::Key_Z, {}, -1);
  const MessageList sent = toInstrument();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front()[0], 0x90);
  QTest::keyRelease(win->SnGrid, Qt::Key_Z);
}

}  // namespace
