/*
 * Tests of the genetics window's lists: the two parent lists, the 128 bred kids and the
 * top-offspring list that grows by copies. Each test drives the window through the fixture, then
 * checks three things: what reached the emulated instrument, the Declaration_Module arrays behind
 * the rows, and the Program_Module drag buffer that drags fill and that drops and presses empty.
 */
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>

#include "banks/program_drag.h"
#include "core/params/program_layout.h"
#include "core/state/drag_marker.h"
#include "editor/editor_actions.h"
#include "midi/midi_app_timers.h"
#include "banks/program_grids.h"
#include "core/files/phantom_module.h"
#include "files/phan_snd.h"
#include "tools/menu_gen.h"
#include "tools/tools_links.h"
#include "genetics_fixture.h"

namespace {

namespace D = Declaration_Module;
using Mode = Breeding::Mode;

// A click on a parent row sends that program to the instrument's edit
// buffer, again on every click, and never while "Auto Audition" is off.
TEST_F(GeneticsTest, ParentClicksAuditionTheParent) {
  SndMut* w = open();
  // Clears whatever opening sent, so the list below holds only the dumps from the clicks.
  forgetSent();
  clickParent(w, 0, 3);
  // A second click on the same row sends the dump again; a repeat is not skipped.
  clickParent(w, 0, 3);
  // Puts the second list on bank index 2, so its row 7 stands for slot(2, 7) in the expected
  // dumps.
  w->BnkD_Click(2);
  clickParent(w, 1, 7);
  EXPECT_EQ(dumpsSent(), (std::vector<Bytes>{dumpOf(slot(0, 3)), dumpOf(slot(0, 3)), dumpOf(slot(2, 7))}));
  EXPECT_EQ(emulator.editBuffer, slot(2, 7)->GetData());
  EXPECT_FALSE(Declarations::GONOT);
  EXPECT_EQ(D::EVL_EDIT->Name(), "  Edit Buffer   ") << "a dump leaves the edit buffer alone";

  // With auditions off, a click still chooses the mother and sets GemProgM and the selection, but
  // it sends nothing.
  w->AutoA->setChecked(false);
  clickParent(w, 0, 9);
  EXPECT_TRUE(dumpsSent().empty());
  EXPECT_EQ(w->GemProgM, 9);
  EXPECT_EQ(w->PrList[0]->selectedRow(), 9);
}

// In the parameter-by-parameter form every sound parameter travels as its
// NRPN and, like any panel change, lands in the edit buffer.
TEST_F(GeneticsTest, AuditionsAlsoTravelParameterByParameter) {
  // E_FIX selects the parameter-by-parameter form for the auditions that follow.
  Program_Module::E_FIX = true;
  SndMut* w = bred(0, 1);
  // bred() turned auditions off to choose the parents, so they are turned back on for the kid.
  w->AutoA->setChecked(true);
  forgetSent();
  w->Kids->selectRow(40);
  const ProgramRef& kid = D::MW_Kid[40];
  EXPECT_TRUE(dumpsSent().empty());
  std::map<int, int> sent;
  // The map keeps one value per NRPN number, the last one heard, so the size check below counts
  // distinct parameters.
  for (auto [number, value] : emulator.nrpns()) sent[number] = value;
  int parameters = 0;
  for (const auto& row : ProgramLayout::DesktopLayout) {
    if (!row.hasParameter()) continue;
    ++parameters;
    EXPECT_EQ(sent[row.nrpn], kid->byte(static_cast<size_t>(row.index))) << row.caption;
    EXPECT_EQ(D::EVL_EDIT->byte(static_cast<size_t>(row.index)), kid->byte(static_cast<size_t>(row.index))) << row.caption;
  }
  // Equal sizes mean no NRPN went out beyond the layout's parameters.
  EXPECT_EQ(static_cast<int>(sent.size()), parameters);
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(GeneticsTest, SelectingAKidOrTopOffspringAuditionsIt) {
  SndMut* w = bred(0, 1);
  w->AutoA->setChecked(true);
  forgetSent();
  w->Kids->selectRow(12);
  EXPECT_EQ(w->kdrow, 12);
  EXPECT_EQ(dumpsSent(), std::vector<Bytes>{dumpOf(D::MW_Kid[12])});
  w->BevelButton3->click();  // an add neither auditions nor moves torow
  // This is a value no selection can give, so the check below proves that the top-list selection
  // itself set torow.
  w->torow = -5;
  EXPECT_TRUE(dumpsSent().empty());
  w->TopList->selectRow(0);
  EXPECT_EQ(w->torow, 0);
  EXPECT_EQ(dumpsSent(), std::vector<Bytes>{dumpOf(D::TopKids[0])});
  // Top row 0 is the copy of kid 12 just added, so the edit buffer holds kid 12's bytes after both
  // auditions.
  EXPECT_EQ(emulator.editBuffer, D::MW_Kid[12]->GetData());
}

// A heading press re-sorts without sending; afterwards a row still stands
// for the kid whose number it shows, for auditions, "<" and drags.
TEST_F(GeneticsTest, SortedRowsKeepTheirKids) {
  // Random mode gives the kids differing names, so a sort by the name column really reorders them.
  SndMut* w = bred(0, 1, Mode::Random);
  w->AutoA->setChecked(true);
  w->Kids->selectRow(2);
  forgetSent();
  w->Kids->sortByHeading(1);
  EXPECT_TRUE(dumpsSent().empty());
  EXPECT_FALSE(Declarations::GONOT) << "sorting never touches the program-wide flag";
  EXPECT_EQ(*w->Kids->numberAt(w->Kids->selectedRow()), 3) << "the selection stays on its kid";
  const int row = 50;
  const int number = *w->Kids->numberAt(row);
  ASSERT_NE(number, row + 1) << "the names sorted the rows";
  // Row 50 shows the name of MW_Kid[number - 1], the kid that its number column names.
  EXPECT_EQ(w->Kids->rows().index(row, 1).data().toString(), QString::fromStdString(D::MW_Kid[static_cast<size_t>(number - 1)]->Name()));

  w->Kids->selectRow(row);
  // kdrow is the kid's index, not the row the kid sits on after the sort.
  EXPECT_EQ(w->kdrow, number - 1);
  EXPECT_EQ(dumpsSent(), std::vector<Bytes>{dumpOf(D::MW_Kid[static_cast<size_t>(number - 1)])})
      << "the first selection after a re-sort is auditioned";
  w->BevelButton3->click();
  EXPECT_EQ(D::TopKids[0]->GetData(), D::MW_Kid[static_cast<size_t>(number - 1)]->GetData());

  // A press comes first, as in a real drag from the list.
  w->Kids_MouseDown();
  auto drag = std::make_unique<QMimeData>();
  ASSERT_TRUE(w->Kids_DragRow(*drag, 70));
  EXPECT_EQ(drag->data(ProgramDrag::mimeType()), "The Kid");
  ASSERT_EQ(Program_Module::drag_prg_count, 1);
  EXPECT_EQ(D::drag_prg[0]->GetData(), D::MW_Kid[static_cast<size_t>(*w->Kids->numberAt(70) - 1)]->GetData());
  EXPECT_NE(D::drag_prg[0], D::MW_Kid[static_cast<size_t>(*w->Kids->numberAt(70) - 1)]) << "a copy travels";
}

TEST_F(GeneticsTest, ANewPassRefillsTheKidsInNumberOrderWithoutASortMark) {
  SndMut* w = bred(0, 1, Mode::Random);
  QHeaderView* heading = w->Kids->horizontalHeader();
  w->Kids->sortByHeading(1);
  ASSERT_TRUE(heading->isSortIndicatorShown());
  ASSERT_EQ(heading->sortIndicatorSection(), 1);
  ASSERT_NE(column(w->Kids, 0).front(), "001") << "the names sorted the rows";

  w->GenR[static_cast<size_t>(Mode::Mix)]->click();
  EXPECT_EQ(column(w->Kids, 0).front(), "001");
  EXPECT_EQ(column(w->Kids, 0).back(), "128");
  EXPECT_FALSE(heading->isSortIndicatorShown()) << "the arrow no longer says how the rows stand";
  EXPECT_EQ(heading->sortIndicatorSection(), -1);

  w->Kids->sortByHeading(1);
  EXPECT_TRUE(heading->isSortIndicatorShown());
  // Two presses on one heading otherwise give descending order, as the top-list drag test relies
  // on; the refill forgot the first press.
  EXPECT_EQ(heading->sortIndicatorOrder(), Qt::AscendingOrder) << "a press after the refill starts afresh";
}

TEST_F(GeneticsTest, TopOffspringGrowsByCopiesAndSizesItself) {
  SndMut* w = bred(0, 1);
  // Nothing has been selected yet, so kdrow starts at kid index 0.
  EXPECT_EQ(w->kdrow, 0);
  w->BevelButton3->click();  // nothing selected since the window opened: kid "001"
  // With one row, the list is sized to its rows and shows no scroll bar.
  EXPECT_EQ(w->TopList->height(), 38);
  EXPECT_EQ(w->TopList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  w->Kids->selectRow(9);
  for (int i = 1; i < 16; ++i) w->BevelButton3->click();
  // At sixteen rows in all, the list is still growing with them.
  EXPECT_EQ(w->TopList->height(), 278);
  w->BevelButton3->click();
  // The seventeenth row adds less height than the others and turns the vertical scroll bar on.
  EXPECT_EQ(w->TopList->height(), 292);
  EXPECT_EQ(w->TopList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  ASSERT_EQ(D::TopKidsCount, 17);
  ASSERT_EQ(w->TopList->rowCount(), 17);
  EXPECT_EQ(w->TopList->rows().index(16, 0).data().toString(), "017");
  EXPECT_EQ(D::TopKids[0]->GetData(), D::MW_Kid[0]->GetData());
  // Entries 1 to 16 are copies of kid 9, the selection after the first add.
  EXPECT_EQ(D::TopKids[16]->GetData(), D::MW_Kid[9]->GetData());
  EXPECT_EQ(TopOffspring::rowCount(), 17);

  const Bytes kept = D::TopKids[16]->GetData();
  w->GenR[1]->click();  // a new pass leaves the kept copies alone
  EXPECT_EQ(D::TopKids[16]->GetData(), kept);
  EXPECT_EQ(w->kdrow, 9);

  // Clearing empties only the top offspring; the 128 kids stay.
  w->menuBarGen()->item("EditClearToKids")->trigger();
  EXPECT_EQ(D::TopKidsCount, 0);
  EXPECT_EQ(w->TopList->rowCount(), 0);
  EXPECT_EQ(TopOffspring::rowCount(), 0);
  EXPECT_EQ(w->Kids->rowCount(), 128);
  // Numbering restarts at 001, and the add takes kid 9, which is still selected.
  w->BevelButton3->click();
  EXPECT_EQ(w->TopList->rows().index(0, 0).data().toString(), "001");
  EXPECT_EQ(D::TopKids[0]->GetData(), D::MW_Kid[9]->GetData());
}

TEST_F(GeneticsTest, TopOffspringStoreRefusesPastItsEnd) {
  SndMut* w = bred(0, 1);
  // Marks the store as full without filling it.
  D::TopKidsCount = static_cast<int>(D::TopKids.size());
  w->BevelButton3->click();
  EXPECT_EQ(D::TopKidsCount, static_cast<int>(D::TopKids.size()));
  EXPECT_EQ(w->TopList->rowCount(), 0);
  w->AddToTopOf(newProgram());  // no whole program: nothing
  EXPECT_EQ(w->TopList->rowCount(), 0);
}

TEST_F(GeneticsTest, NumbersPastNineHundredNinetyNineStillNameTheirEntry) {
  SndMut* w = bred(0, 1);
  // 1234 adds cycle through the 128 kids; the number column widens past three digits, showing
  // "1234" for row 1233.
  for (int i = 0; i < 1234; ++i) w->AddToTopOf(D::MW_Kid[static_cast<size_t>(i % 128)]);
  EXPECT_EQ(w->TopList->rows().index(1233, 0).data().toString(), "1234");
  w->AutoA->setChecked(false);
  w->TopList->selectRow(1233);
  EXPECT_EQ(w->torow, 1233);
}

// A top offspring row drags the program of its own "No.", not the row
// selected before.
TEST_F(GeneticsTest, TopOffspringDragCarriesItsOwnRow) {
  SndMut* w = bred(0, 1, Mode::Random);
  // Kids 4, 5 and 6 become entries 001, 002 and 003.
  for (int k : {4, 5, 6}) w->AddToTopOf(D::MW_Kid[static_cast<size_t>(k)]);
  w->AutoA->setChecked(false);
  // Row 0 is selected before sorting, so the drag below must not follow the selection.
  w->TopList->selectRow(0);
  w->TopList->sortByHeading(0);
  w->TopList->sortByHeading(0);  // descending: row 0 is "003"
  // A stale count of 5 shows that the drag restarts the buffer with one program.
  Program_Module::drag_prg_count = 5;
  auto drag = std::make_unique<QMimeData>();
  ASSERT_TRUE(w->TopList_DragRow(*drag, 0));
  EXPECT_EQ(drag->data(ProgramDrag::mimeType()), "Top Offspring");
  ASSERT_EQ(Program_Module::drag_prg_count, 1);
  EXPECT_EQ(D::drag_prg[0]->GetData(), D::MW_Kid[6]->GetData());
  EXPECT_FALSE(w->TopList_DragRow(*drag, 7)) << "no such row: no drag";
}

TEST_F(GeneticsTest, DropsFromTheLibrarianJoinTheTopOffspringInOrder) {
  SndMut* w = open();
  for (int s : {10, 11, 12}) ASSERT_TRUE(Program_Module::DragProgram(slot(1, s)));
  w->TopList_DropObject(*dragOf(DragMarker::BankPreset));
  ASSERT_EQ(w->TopList->rowCount(), 3);
  EXPECT_EQ(w->TopList->rows().index(2, 0).data().toString(), "003");
  // slot(1, 12) is bank B, program 13, and names are padded to sixteen characters.
  EXPECT_EQ(w->TopList->rows().index(2, 1).data().toString(), "Parent B013     ");
  EXPECT_EQ(D::TopKids[0]->GetData(), slot(1, 10)->GetData());
  EXPECT_NE(D::TopKids[0], D::drag_prg[0]);
  EXPECT_EQ(Program_Module::drag_prg_count, 0);

  struct Case {
    std::string_view marker;
    int added;
  };
  // Drags from the library panel and the kids list add both buffered programs; the list's own
  // marker and unknown markers add none. Every drop empties the buffer.
  for (const Case& c : {Case{DragMarker::LibPanel, 2}, Case{DragMarker::TheKid, 2}, Case{DragMarker::TopOffspring, 0},
                        Case{"Somewhere Else", 0}}) {
    const int before = w->TopList->rowCount();
    ASSERT_TRUE(Program_Module::DragProgram(slot(0, 1)));
    ASSERT_TRUE(Program_Module::DragProgram(slot(0, 2)));
    w->TopList_DropObject(*dragOf(c.marker));
    EXPECT_EQ(w->TopList->rowCount() - before, c.added) << c.marker;
    EXPECT_EQ(Program_Module::drag_prg_count, 0) << c.marker;
  }
  EXPECT_EQ(D::TopKidsCount, w->TopList->rowCount());
}

// An empty list is all heading: a drop there is taken like one on the rows;
// the Kids list takes none.
TEST_F(GeneticsTest, EmptyTopOffspringTakesADropOnItsHeading) {
  SndMut* w = open();
  ASSERT_TRUE(Program_Module::DragProgram(slot(0, 8)));
  const auto data = dragOf(DragMarker::LibPanel);
  QHeaderView* heading = w->TopList->horizontalHeader();
  // An empty list shows only its heading, so the drag must be accepted there.
  QDragEnterEvent enter({10, 5}, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(heading, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(heading, &drop);
  ASSERT_EQ(w->TopList->rowCount(), 1);
  EXPECT_EQ(D::TopKids[0]->GetData(), slot(0, 8)->GetData());

  QDragEnterEvent refused({10, 5}, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  // The Kids list refuses the same drag on its rows.
  QCoreApplication::sendEvent(w->Kids->viewport(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(GeneticsTest, DropBeforeAnyDragAddsNothingAndPressesEmptyTheBuffer) {
  SndMut* w = open();
  Program_Module::drag_prg_count = 3;  // entry 0 has never held a program
  w->TopList_DropObject(*dragOf(DragMarker::BankPreset));
  EXPECT_EQ(w->TopList->rowCount(), 0);
  // Nothing was added, so the stale count is left as it was.
  EXPECT_EQ(Program_Module::drag_prg_count, 3);

  QTest::mousePress(w->TopList->viewport(), Qt::LeftButton, {}, {5, 5});
  QTest::mouseRelease(w->TopList->viewport(), Qt::LeftButton, {}, {5, 5});
  // A plain press and release on the top list empties the buffer; the same happens on the kids
  // list.
  EXPECT_EQ(Program_Module::drag_prg_count, 0);
  Program_Module::drag_prg_count = 2;
  QTest::mousePress(w->Kids->viewport(), Qt::LeftButton, {}, {5, 5});
  QTest::mouseRelease(w->Kids->viewport(), Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(Program_Module::drag_prg_count, 0);
}

TEST_F(GeneticsTest, ClosingHidesAndKeepsEverything) {
  SndMut* w = bred(3, 4);
  w->EXCL[2]->click();
  w->BevelButton3->click();
  w->Kids->selectRow(30);
  w->close();
  EXPECT_FALSE(w->isVisible());
  // Closing only hides the window: the same window object stays registered and is shown again by
  // the action.
  EXPECT_EQ(SndMut::existing(), w);
  EXPECT_TRUE(EditorActions::run(EditorActions::Action::Genetics));
  EXPECT_EQ(SndMut::existing(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Kids->rowCount(), 128);
  EXPECT_EQ(w->Kids->selectedRow(), 30);
  EXPECT_EQ(w->TopList->rowCount(), 1);
  EXPECT_EQ(w->PrList[0]->selectedRow(), 3);
  EXPECT_TRUE(w->EXCL[2]->isChecked());
  // Win_GENE keeps the value that the first opening set.
  EXPECT_EQ(D::Win_GENE, 1);
}

TEST_F(GeneticsTest, KeysPlayTheComputerKeyboardAndButtonsOpenTheirWindows) {
  SndMut* w = open();
  KeyStateTracker::watchApplication();
  forgetSent();
  QTest::keyPress(w, Qt::Key_Z, {}, -1);
  drain();
  const auto sent = backend.sentTo(MidiRole::Out);
  ASSERT_FALSE(sent.empty());
  // Z starts a note: status 0x90 is a note-on on the first channel.
  EXPECT_EQ(sent.front()[0], 0x90);
  QTest::keyRelease(w, Qt::Key_Z);

  int writes = 0;
  // Replaces the Write action with a counter, so the button's effect is counted without a real
  // write.
  EditorActions::install(EditorActions::Action::Write, [&](int) { ++writes; });
  w->PushButton2->click();
  EXPECT_EQ(writes, 1);
}

TEST_F(GeneticsTest, OffspringTakenIntoAPhantomBankMarkItChanged) {
  SndMut* w = bred(0, 1);
  w->BevelButton3->click();
  w->BevelButton3->click();
  ASSERT_EQ(TopOffspring::rowCount(), 2);
  namespace P = Phantom_Module;
  PhanSnd* phantom = PhanSnd::shared();
  // The second top kid lands in slot 5, one past the chosen program 4.
  P::PhantomBank = 0;
  P::PhantomProg = 4;
  ASSERT_TRUE(phantom->runMenuItem("LoadFromGeneticsTopOffSpring"));
  EXPECT_EQ(P::slot(0, 5)->GetData(), D::TopKids[1]->GetData());
  EXPECT_TRUE(P::PhantomBankChg[0]) << "a bank switch would otherwise drop the offspring unasked";
}

}  // namespace
