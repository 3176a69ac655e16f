/*
 * Tests the bank manager's drag-and-drop of programs: what a drag out of the bank list or library
 * list carries, which payload the targets accept, and what a drop on a category label, the library
 * list or the bank list does to the library, the banks, the instrument and the selection. The
 * carried programs live in Program_Module::drag_prg_count and D::drag_prg. They are filled by a
 * *_DragRow call or by the fixture's carry, then read by the *_DropObject handlers, which also
 * check the marker against the kind of source. Drops arrive either by direct handler calls or,
 * through dropAt and dropOnRow, as Qt drag events. The DropStatus tests step a held output queue
 * to follow the status window shown while dumps are sent.
 */
#include <QDragEnterEvent>
#include <QMimeData>
#include <QWindow>
#include <memory>

#include "banks/program_drag.h"
#include "core/state/program_state.h"
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;
namespace M = DragMarker;

// Drops a program drag at a point of a widget as the window system hands it
// over: to the window, which finds the widget under the pointer. The
// target's handler runs once the events are processed, after whatever
// `meanwhile` posts (the answer to a question the drop asks).
void dropAt(QWidget* target, QPoint at, const QString& marker, const std::function<void()>& meanwhile = {}) {
  // The events go to the top-level QWindow at the point mapped into window coordinates, so the
  // window's own hit test picks the widget under the pointer.
  QWidget* window = target->window();
  const QPoint inWindow = target->mapTo(window, at);
  // The payload is owned here and only borrowed by the two events, which live in this function's
  // scope.
  std::unique_ptr<QMimeData> data(ProgramDrag::mimeData(marker));
  QDragEnterEvent enter(inWindow, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &enter);
  // An unaccepted enter would mean the widget under the point refused the payload, so the drop
  // that follows would test nothing.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(inWindow), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &drop);
  ASSERT_TRUE(drop.isAccepted());
  if (meanwhile) meanwhile();
  QApplication::processEvents();
}

// The row is scrolled into view first, so its cell rectangle lies inside the viewport; the drop
// goes to the centre of its column 1.
void dropOnRow(BankGrid* grid, int row, const QString& marker, const std::function<void()>& meanwhile = {}) {
  grid->scrollTo(grid->rows().index(row, 1));
  dropAt(grid->viewport(), grid->cellRect(row, 1).center(), marker, meanwhile);
}

// The names of the programs the current drag carries, in carrying order, up to drag_prg_count.
std::vector<std::string> carriedNames() {
  std::vector<std::string> names;
  for (int i = 0; i < Program_Module::drag_prg_count; ++i)
    names.push_back(BankTexts::trimmed(D::drag_prg[static_cast<size_t>(i)]->Name()));
  return names;
}

// ---- sources ----

TEST_F(LibrarianTest, ABankDragCarriesEverySelectedRowInRowOrderWhicheverRowItStartedOn) {
  // Bank index 1 is shown. The rows are picked out of order and the drag starts on row 40, yet
  // rows 3, 17 and 40 are carried in row order.
  w->BankButton_Action(1);
  selectQuietly(w->PrGrid, {40, 3, 17});
  // The drag call returns the marker naming the bank list as the source.
  EXPECT_EQ(w->PrGrid_DragRow(40), marker(M::BankPreset));
  const std::vector<std::string> expected = {BankTexts::trimmed(D::EVL_PROG[1][3]->Name()),
                                             BankTexts::trimmed(D::EVL_PROG[1][17]->Name()),
                                             BankTexts::trimmed(D::EVL_PROG[1][40]->Name())};
  EXPECT_EQ(carriedNames(), expected);
  D::EVL_PROG[1][3]->SetName("Renamed");
  EXPECT_EQ(carriedNames(), expected) << "the drag carries copies";
  w->PrGrid->clearSelection();
  EXPECT_TRUE(w->PrGrid_DragRow(0).isEmpty()) << "nothing selected: no drag";
}

TEST_F(LibrarianTest, ALibraryDragCarriesOnlyItsOwnRow) {
  fill(5, 6);
  L::Libra_DisplayCat(5);
  // Three rows are selected, but the library drag carries only the row it starts on, 4, and
  // records that row in DragPosition.
  select(w->LbGrid, {1, 4, 2});
  w->LbGrid_MouseDown(false, {});
  EXPECT_EQ(w->LbGrid_DragRow(4), marker(M::LibPanel));
  EXPECT_EQ(carriedNames(), std::vector<std::string>{"P4"});
  EXPECT_EQ(L::DragPosition, 4);
}

TEST_F(LibrarianTest, MultiSelectModeStopsDragsOutOfBothListsAndDragAndDropBringsThemBack) {
  EXPECT_TRUE(w->PrGrid->dragEnabled());
  EXPECT_TRUE(w->LbGrid->dragEnabled());
  // RadioButton1[1] switches to multi-select mode and RadioButton1[0] switches back.
  w->RadioButton1[1]->click();
  EXPECT_FALSE(w->PrGrid->dragEnabled());
  EXPECT_FALSE(w->LbGrid->dragEnabled());
  EXPECT_EQ(w->PrGrid->selectionMode(), QAbstractItemView::ExtendedSelection) << "still several rows";
  w->RadioButton1[0]->click();
  EXPECT_TRUE(w->PrGrid->dragEnabled());
  EXPECT_TRUE(w->LbGrid->dragEnabled());
}

// ---- the payload itself ----

TEST_F(LibrarianTest, TheTargetsTakeOnlyTheProgramDragPayload) {
  // The marker round-trips through the mime data, which offers the program drag's type and no
  // other format.
  std::unique_ptr<QMimeData> ours(ProgramDrag::mimeData(marker(M::TheKid)));
  EXPECT_EQ(ProgramDrag::marker(ours.get()), QString("The Kid"));
  EXPECT_EQ(ours->formats(), QStringList{ProgramDrag::mimeType()});
  // A text-and-URL payload with the same words yields no marker, so every target must refuse it on
  // enter.
  QMimeData text;
  text.setText("The Kid");
  text.setUrls({QUrl::fromLocalFile("/tmp/bank.syx")});
  EXPECT_TRUE(ProgramDrag::marker(&text).isEmpty());
  // Each target (both list viewports and one category label) gets both payloads sent to it
  // directly.
  for (QWidget* target : std::vector<QWidget*>{w->PrGrid->viewport(), w->LbGrid->viewport(), w->CatN[3]}) {
    QDragEnterEvent foreign(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &foreign);
    EXPECT_FALSE(foreign.isAccepted()) << target->objectName().toStdString();
    QDragEnterEvent program(QPoint(2, 2), Qt::CopyAction, ours.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &program);
    EXPECT_TRUE(program.isAccepted()) << target->objectName().toStdString();
  }
}

// ---- category labels ----

TEST_F(LibrarianTest, ProgramsDroppedOnALabelAreCopiedIntoItsCategory) {
  L::Libra_DisplayCat(2);
  const struct {
    std::string_view marker;
    int category;
  } cases[] = {{M::BankPreset, 2}, {M::BankPreset, 7}, {M::TopOffspring, 7}, {M::TheKid, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " on " + std::to_string(c.category));
    const int before = L::LIB_SIZE(c.category);
    // The middle program starts in category 11 and is kept, to check that the copy takes the
    // target category while the source keeps its own.
    const auto kid = named("Kid", 11);
    carry({named("First", 1), kid, named("Third", 3)});
    w->CatN_DropObject(c.category, marker(c.marker));
    ASSERT_EQ(L::LIB_SIZE(c.category), before + 3);
    EXPECT_EQ(trimmedName(L::entry(c.category, before)), "First");
    EXPECT_EQ(trimmedName(L::entry(c.category, before + 2)), "Third");
    EXPECT_EQ(L::entry(c.category, before + 1)->Cat(), c.category);
    EXPECT_EQ(kid->Cat(), 11) << "the source is not changed";
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
    EXPECT_EQ(countText(c.category), QString("(%1)").arg(before + 3));
  }
  // Only category 2's three new rows are listed, because a drop on another label does not switch
  // the shown category.
  EXPECT_EQ(w->LbGrid->rowCount(), 3) << "only the category shown is listed";
  EXPECT_EQ(L::Cur_Cat, 2);
}

TEST_F(LibrarianTest, LibraryProgramsDroppedOnALabelMoveThere) {
  // Category 2 holds P0 to P7. A library drop on a label moves programs: they leave category 2 and
  // are appended to category 6.
  fill(2, 8);
  L::Libra_DisplayCat(2);
  // one selected row: the program the drag carried, from the row it started on
  select(w->LbGrid, {3});
  w->LbGrid_MouseDown(false, {});
  w->LbGrid_DragRow(3);
  w->CatN_DropObject(6, marker(M::LibPanel));
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"P0", "P1", "P2", "P4", "P5", "P6", "P7"}));
  EXPECT_EQ(namesIn(6), std::vector<std::string>{"P3"});
  EXPECT_EQ(L::entry(6, 0)->Cat(), 6);
  EXPECT_EQ(countText(6), QString("(1)"));
  EXPECT_EQ(libraryRowNames().size(), 7u);
  // several: exactly the selected ones, in library order
  select(w->LbGrid, {5, 2});
  w->LbGrid_MouseDown(false, {});
  // Rows 5 and 2 now hold P6 and P2. Both are moved, and they arrive in library order (P2 then P6)
  // even though the drag starts on row 5.
  w->LbGrid_DragRow(5);
  w->CatN_DropObject(6, marker(M::LibPanel));
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"P0", "P1", "P4", "P5", "P7"}));
  EXPECT_EQ(namesIn(6), (std::vector<std::string>{"P3", "P2", "P6"}));
  EXPECT_EQ(L::Cur_Cat, 2);
  // onto its own category: nothing
  select(w->LbGrid, {0});
  w->LbGrid_DragRow(0);
  // A drop on the category the program already belongs to leaves its five programs in place.
  w->CatN_DropObject(2, marker(M::LibPanel));
  EXPECT_EQ(L::LIB_SIZE(2), 5);
}

TEST_F(LibrarianTest, AMoveIntoAFullCategoryIsRefusedNamingThatCategory) {
  // Category 6 is filled to capacity, which the problem message gives as 10001.
  fill(6, L::CategoryCapacity, "Full");
  fill(2, 3);
  L::CatLabel[6] = "Strings";
  L::CatLabel[2] = "Pads";
  L::Libra_DisplayCat(2);
  selectQuietly(w->PrGrid, {0});
  // This mouse-down on label 6 comes before every case, and the arrow case names no category of
  // its own.
  w->CatNu_MouseDown(6);
  const struct {
    const char* how;
    std::vector<int> rows;
    std::function<void()> move;
  } cases[] = {
      {"one dropped on the label", {1}, [&] { dropAt(w->CatN[6], {5, 5}, marker(M::LibPanel)); }},
      {"two dropped on the label", {0, 2}, [&] { dropAt(w->CatN[6], {5, 5}, marker(M::LibPanel)); }},
      {"two by the red arrow", {0, 2}, [&] { w->SSCommand1[2]->click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    problems.clear();
    select(w->LbGrid, c.rows);
    w->LbGrid_MouseDown(false, {});
    w->LbGrid_DragRow(c.rows.front());
    c.move();
    // The message counts the refused programs, in the singular for one, and names the target by
    // its label.
    const std::string programs = c.rows.size() == 1 ? "1 program was" : "2 programs were";
    EXPECT_EQ(problems, std::vector<std::string>{"The category \"Strings\" is full: it holds 10001 programs. " +
                                                 programs + " not added."});
    EXPECT_EQ(namesIn(2), (std::vector<std::string>{"P0", "P1", "P2"})) << "the refused programs stay";
    EXPECT_EQ(L::LIB_SIZE(6), L::CategoryCapacity);
    EXPECT_EQ(countText(6), QString("(10001)"));
    EXPECT_EQ(libraryRowNames().size(), 3u);
  }
}

TEST_F(LibrarianTest, DropsWithoutAProgramOrWithAnotherMarkerChangeNothing) {
  // Every drop here must change nothing: a count set by hand with nothing carried, a marker that
  // does not match the target, and each list's own rows dropped back on it.
  fill(2, 2);
  L::Libra_DisplayCat(2);
  select(w->LbGrid, {0});
  Program_Module::drag_prg_count = 1;  // a count, but no drag of this run has carried a program
  w->CatN_DropObject(4, marker(M::BankPreset));
  w->LbGrid_DropObject(marker(M::TheKid));
  w->PrGrid_DropObject(marker(M::TheKid));
  carry({named("Carried")});
  // An empty marker and two strings that differ from the markers the handlers take.
  for (const QString& m : {QString(), QString("Panel"), QString("bank preset")}) {
    w->CatN_DropObject(4, m);
    w->LbGrid_DropObject(m);
    w->PrGrid_DropObject(m);
  }
  w->LbGrid_DropObject(marker(M::LibPanel));   // its own rows
  w->PrGrid_DropObject(marker(M::BankPreset));  // its own rows
  EXPECT_EQ(L::LIB_SIZE(4), 0);
  EXPECT_EQ(L::LIB_SIZE(2), 2);
  EXPECT_TRUE(toInstrument().empty());
  EXPECT_TRUE(asked.empty());
}

// ---- library list ----

TEST_F(LibrarianTest, ProgramsDroppedOnTheLibraryListJoinTheCategoryShown) {
  // Category 8 is shown with one program. Each carried program is appended to it, whatever its
  // source marker.
  fill(8, 1);
  L::Libra_DisplayCat(8);
  const Bytes bankBefore = slotData(0, 0);
  for (std::string_view m : {M::BankPreset, M::TopOffspring, M::TheKid}) {
    // Each program is named after its marker, so the list's order shows the drop order.
    carry({named(std::string(m), 1)});
    w->LbGrid_DropObject(marker(m));
  }
  EXPECT_EQ(libraryRowNames(), (std::vector<std::string>{"P0", "Bank Preset", "Top Offspring", "The Kid"}));
  EXPECT_EQ(L::entry(8, 3)->Cat(), 8);
  EXPECT_EQ(Program_Module::drag_prg_count, 1) << "the library list leaves the count";
  // Bank slot 0 is compared to show that a drop on the library list touches no bank.
  EXPECT_EQ(slotData(0, 0), bankBefore);
}

// ---- bank list ----

TEST_F(LibrarianTest, AGeneticsProgramDroppedOnTheBankListIsWrittenIntoTheCurrentSlot) {
  // Selecting row 12 of bank index 1 makes slot 12 current.
  w->BankButton_Action(1);
  select(w->PrGrid, {12});
  EXPECT_EQ(L::Cur_InBank, 12);
  // A program from either genetics source is written without a question. One dump is sent, and the
  // emulator's slot, the stored program and the list row all match it.
  for (std::string_view m : {M::TheKid, M::TopOffspring}) {
    clearSent();
    const auto kid = named(std::string(m), 4);
    carry({kid});
    w->PrGrid_DropObject(marker(m));
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(programDumps().size(), 1u);
    EXPECT_EQ(emulator.banks[1][12], kid->GetData());
    EXPECT_EQ(trimmedName(D::EVL_PROG[1][12]), std::string(m));
    EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(12)->name.toStdString()), std::string(m));
  }
}

TEST_F(LibrarianTest, OneLibraryProgramDroppedOnTheBankListIsWrittenWithoutAQuestion) {
  fill(3, 4);
  L::Libra_DisplayCat(3);
  select(w->LbGrid, {2});
  w->LbGrid_MouseDown(false, {});
  // Only row 2 is selected, so the drag carries P2 alone and the drop asks nothing.
  w->LbGrid_DragRow(2);
  clearSent();
  w->PrGrid_DropObject(marker(M::LibPanel));
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(programDumps().size(), 1u);
  EXPECT_EQ(programDumps()[0][5], 0) << "no row selected since the start: slot 0";
  EXPECT_EQ(trimmedName(D::EVL_PROG[0][0]), "P2");
}

TEST_F(LibrarianTest, SeveralLibraryProgramsDroppedOnTheBankListAreWrittenOrStoredAfterTheQuestion) {
  fill(3, 10);
  L::Libra_DisplayCat(3);
  // Ten programs dropped at slot index 120 fit only slots 120 to 127. The question names 121 to
  // 128, and P8 and P9 are left out.
  select(w->LbGrid, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  w->LbGrid_DragRow(0);
  L::Cur_InBank = 120;
  struct Case {
    int answer;
    size_t dumps;
    bool stored;
  };
  // Answer 0 stores nothing. Answer 2 stores into the bank without sending. Answer 1 stores and
  // sends the eight dumps.
  for (const Case c : {Case{0, 0, false}, Case{2, 0, true}, Case{1, 8, true}}) {
    SCOPED_TRACE(c.answer);
    ZIZ_FileL_Module::PreLoad_App({});
    clearSent();
    answerNextQuestion(c.answer);
    w->PrGrid_DropObject(marker(M::LibPanel));
    EXPECT_EQ(asked, "Write/Replace Programs: \n121 to 128\n in the Bank?");
    EXPECT_EQ(programDumps().size(), c.dumps);
    EXPECT_EQ(trimmedName(D::EVL_PROG[0][120]) == "P0", c.stored);
    EXPECT_EQ(trimmedName(D::EVL_PROG[0][127]) == "P7", c.stored);
    if (c.stored) {
      EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(127)->name.toStdString()), "P7");
    }
  }
  // The progress window may be gone or only hidden; either way it must not be showing.
  const MsgTr* progress = MsgTr::existing();
  EXPECT_TRUE(!progress || !progress->isVisible()) << "the progress window closes at the end";
  select(w->LbGrid, {0, 1});
  // From the last slot only one of two programs fits, and the question names 128 to 128.
  L::Cur_InBank = 127;
  answerNextQuestion(0);
  w->PrGrid_DropObject(marker(M::LibPanel));
  EXPECT_EQ(asked, "Write/Replace Programs: \n128 to 128\n in the Bank?");
}

// Three library programs dropped on the bank list at slot index 4 and
// answered OK, with a message still resting on the wire so that every dump
// waits its turn in the output queue.
class DropStatusTest : public LibrarianTest {
 protected:
  // The first sysex goes out and is cleared from the record. The second must then rest behind it,
  // and the three dumps from the drop queue behind that one, so nothing more reaches the backend
  // until nextRest moves the clock.
  void SetUp() override {
    LibrarianTest::SetUp();
    fill(3, 3);
    L::Libra_DisplayCat(3);
    select(w->LbGrid, {0, 1, 2});
    w->LbGrid_DragRow(0);
    // Slot index 4 means the dumps fill indexes 4 to 6, and the question reads 05 to 07.
    L::Cur_InBank = 4;
    MIDI_Module::Send_sysex(false, Bytes{0xF0, 0x7D, 0xF7});
    clearSent();
    MIDI_Module::Send_sysex(false, Bytes{0xF0, 0x7D, 0xF7});
    answerNextQuestion(1);
    w->PrGrid_DropObject(marker(M::LibPanel));
  }
  // Lets the next message leave the queue.
  void nextRest() {
    // Each call advances the clock by one rest period, then pumps the queue; the steps below
    // expect one message to leave per call.
    clock += OutputQueue::SysexRestMs;
    MIDI_Module::outputQueue().pump();
  }
  // Gives "<closed>" when no status window exists, so each step compares a single string.
  static QString shown() { return MsgTr::existing() ? MsgTr::existing()->Stat->text() : QString("<closed>"); }
};

TEST_F(DropStatusTest, TheStatusStaysUpNamingEachSlotAsItsDumpLeavesTheQueueAndClosesOnDrain) {
  ASSERT_EQ(asked, "Write/Replace Programs: \n05 to 07\n in the Bank?");
  MsgTr* status = MsgTr::existing();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->parentWidget(), w);
  // The status window is a child of the bank manager, centred over it.
  EXPECT_EQ(status->frameGeometry().center(), w->frameGeometry().center());
  EXPECT_EQ(shown(), QString("Transmitting..."));
  EXPECT_EQ(backend.sentTo(MidiRole::Out).size(), 0u) << "every dump still waits";
  const struct {
    QString text;
    size_t dumps;
  } steps[] = {{"Transmitting...", 0}, {"Transmitting... 4", 1}, {"Transmitting... 5", 2}, {"<closed>", 3}};
  // The first rest sends the resting sysex. Each later rest sends one dump, and the status names
  // the slot index of the dump just sent (4, then 5). After the third dump the window is gone.
  for (const auto& step : steps) {
    nextRest();
    QApplication::processEvents();
    size_t dumps = 0;
    // Only 300-byte messages are counted as program dumps.
    for (const Bytes& m : backend.sentTo(MidiRole::Out)) dumps += m.size() == 300;
    EXPECT_EQ(dumps, step.dumps);
    EXPECT_EQ(shown(), step.text) << step.dumps;
  }
  EXPECT_TRUE(MIDI_Module::outputQueue().idle());
  // After the drain, the emulator's bank A slot 6 matches the stored program there, the last of
  // the three.
  EXPECT_EQ(emulator.banks[0][6], D::EVL_PROG[0][6]->GetData());
}

// What takes the status window's place away while the dumps still wait.
const struct StatusGoneCase {
  const char* name;
  // Given the bank manager, takes the status window's place away.
  std::function<void(MBANK*)> meanwhile;
} statusGoneCases[] = {
    {"BankManagerDestroyed", [](MBANK* w) { delete w; }},
    {"BankManagerClosed", [](MBANK* w) { w->close(); }},
    {"ProgramStateReset", [](MBANK*) { ProgramState::resetAll(); }},
    {"MidiOutputChanged", [](MBANK*) { MIDI_Module::setBackend(nullptr); }},
};

class DropStatusGoneTest : public DropStatusTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DropStatusGoneTest, NothingIsLeftOpenWhenItsWindowOrTheProgramGoesAwayMeanwhile) {
  // Two rests send the resting sysex and the first dump, leaving two dumps queued while the status
  // shows 4.
  nextRest();
  nextRest();
  ASSERT_EQ(shown(), QString("Transmitting... 4"));
  statusGoneCases[GetParam()].meanwhile(w);
  QApplication::processEvents();
  // The status window must be gone as soon as events are processed, and the remaining rests must
  // still drain the queue.
  EXPECT_EQ(MsgTr::existing(), nullptr);
  for (int i = 0; i < 3; ++i) nextRest();
  QApplication::processEvents();
  EXPECT_TRUE(MIDI_Module::outputQueue().idle());
  // No visible top-level MsgTr may remain, including one that existing() no longer returns.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == "MsgTr" && top->isVisible()) << "a status window left open";
}

// One instance per case, each named after its name field.
INSTANTIATE_TEST_SUITE_P(Meanwhile, DropStatusGoneTest, ::testing::Range<size_t>(0, std::size(statusGoneCases)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(statusGoneCases[info.param].name);
                         });

TEST_F(LibrarianTest, DropsAimAtTheCurrentSlotOfTheBankShown) {
  // Bank index 2 is shown with slot 30 current. The drop must follow the shown bank even after
  // Cur_SBn is set to bank A.
  w->BankButton_Action(2);
  L::Cur_InBank = 30;
  // another window, or the instrument, makes bank A current meanwhile
  Program_Module::Cur_SBn = 0;
  const auto kid = named("Child");
  carry({kid});
  w->PrGrid_DropObject(marker(M::TheKid));
  drain();
  EXPECT_EQ(emulator.banks[2][30], kid->GetData());
  EXPECT_NE(trimmedName(D::EVL_PROG[0][30]), "Child");
  EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(30)->name.toStdString()), "Child");
}

TEST_F(LibrarianTest, OneProgramDroppedOnARowIsWrittenIntoThatSlotWhichBecomesCurrent) {
  // For each source, the program dropped on row 9 (C010) is written there, and that slot becomes
  // current while the earlier current slot 12 is left alone.
  fill(3, 4);
  L::Libra_DisplayCat(3);
  w->BankButton_Action(2);
  const struct {
    std::string_view marker;
    std::string name;
  } cases[] = {{M::TheKid, "Kid"}, {M::TopOffspring, "Top"}, {M::LibPanel, "P2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker));
    ZIZ_FileL_Module::PreLoad_App({});
    w->Bank_DisplayAll();
    // Both the instrument's current program and the list's current slot are set back to 12 for
    // every case.
    Program_Module::Cur_SPr = L::Cur_InBank = 12;
    selectQuietly(w->PrGrid, {12});
    if (c.marker == M::LibPanel) {
      select(w->LbGrid, {2});
      w->LbGrid_MouseDown(false, {});
      w->LbGrid_DragRow(2);
    } else {
      carry({named(c.name, 4)});
    }
    const Bytes twelve = slotData(2, 12);
    clearSent();
    dropOnRow(w->PrGrid, 9, marker(c.marker));  // C010
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(programDumps().size(), 1u);
    // D::drag_prg[0] is the carried program, whichever source filled it.
    EXPECT_EQ(emulator.banks[2][9], D::drag_prg[0]->GetData());
    EXPECT_EQ(trimmedName(D::EVL_PROG[2][9]), c.name);
    EXPECT_EQ(BankTexts::trimmed(w->PrGrid->rows().row(9)->name.toStdString()), c.name);
    EXPECT_EQ(slotData(2, 12), twelve) << "the current slot before the drop is left alone";
    EXPECT_EQ(L::Cur_InBank, 9);
    EXPECT_EQ(w->PrGrid->selectedRows(), std::vector<int>{9});
  }
}

TEST_F(LibrarianTest, SeveralLibraryProgramsDroppedOnARowAreWrittenFromThatRowAfterTheQuestion) {
  // Three library programs dropped on row 9 ask about 10 to 12. Answer 0 changes nothing and keeps
  // slot 40 current. Answer 2 stores without sending, answer 1 stores and sends three dumps, and
  // both make row 9 current.
  fill(3, 5);
  L::Libra_DisplayCat(3);
  w->BankButton_Action(2);
  struct Case {
    int answer;
    size_t dumps;
    bool stored;
    int current;
  };
  for (const Case c : {Case{0, 0, false, 40}, Case{2, 0, true, 9}, Case{1, 3, true, 9}}) {
    SCOPED_TRACE(c.answer);
    ZIZ_FileL_Module::PreLoad_App({});
    w->Bank_DisplayAll();
    Program_Module::Cur_SPr = L::Cur_InBank = 40;
    selectQuietly(w->PrGrid, {40});
    select(w->LbGrid, {1, 2, 4});
    w->LbGrid_MouseDown(false, {});
    w->LbGrid_DragRow(1);
    const Bytes forty = slotData(2, 40);
    // Slot 8, just above the drop row, and slot 40, current before the drop, must stay as they
    // were.
    const std::string eight = trimmedName(D::EVL_PROG[2][8]);
    clearSent();
    // The answer is queued in meanwhile, after the drop event is sent but before processEvents
    // runs the handler that asks.
    dropOnRow(w->PrGrid, 9, marker(M::LibPanel), [&] { answerNextQuestion(c.answer); });
    EXPECT_EQ(asked, "Write/Replace Programs: \n10 to 12\n in the Bank?");
    EXPECT_EQ(programDumps().size(), c.dumps);
    EXPECT_EQ(trimmedName(D::EVL_PROG[2][9]) == "P1", c.stored);
    EXPECT_EQ(trimmedName(D::EVL_PROG[2][10]) == "P2", c.stored);
    EXPECT_EQ(trimmedName(D::EVL_PROG[2][11]) == "P4", c.stored);
    if (c.dumps > 0) {
      EXPECT_EQ(emulator.banks[2][9], L::entry(3, 1)->GetData());
      EXPECT_EQ(emulator.banks[2][11], L::entry(3, 4)->GetData());
    }
    EXPECT_EQ(trimmedName(D::EVL_PROG[2][8]), eight);
    EXPECT_EQ(slotData(2, 40), forty);
    EXPECT_EQ(L::Cur_InBank, c.current);
    EXPECT_EQ(w->PrGrid->selectedRow(), c.current);
  }
}

TEST_F(LibrarianTest, ADropBelowTheLastRowWritesTheCurrentSlot) {
  // The bank list scrolls its last row down to its bottom edge: only a list
  // taller than its 128 rows (and so than the window) has room below the last
  // one, and the drop goes to the list itself.
  w->PrGrid->resize(w->PrGrid->width(), 130 * w->PrGrid->rowHeight(0));
  QApplication::processEvents();
  const QPoint below(w->PrGrid->viewport()->width() / 2, w->PrGrid->viewport()->height() - 3);
  // The point must hit no row; otherwise the drop would go to that row instead.
  ASSERT_FALSE(w->PrGrid->indexAt(below).isValid());
  Program_Module::Cur_SPr = L::Cur_InBank = 30;
  selectQuietly(w->PrGrid, {30});
  const auto kid = named("Child");
  carry({kid});
  clearSent();
  std::unique_ptr<QMimeData> data(ProgramDrag::mimeData(marker(M::TheKid)));
  QDragEnterEvent enter(below, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  // These events go straight to the viewport rather than through the window as in dropAt.
  QCoreApplication::sendEvent(w->PrGrid->viewport(), &enter);
  QDropEvent drop(QPointF(below), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w->PrGrid->viewport(), &drop);
  ASSERT_TRUE(drop.isAccepted());
  QApplication::processEvents();
  ASSERT_EQ(programDumps().size(), 1u);
  EXPECT_EQ(emulator.banks[0][30], kid->GetData());
  // The drop neither writes the last slot nor changes the current slot or the selection.
  EXPECT_NE(trimmedName(D::EVL_PROG[0][127]), "Child");
  EXPECT_EQ(L::Cur_InBank, 30);
  EXPECT_EQ(w->PrGrid->selectedRows(), std::vector<int>{30});
}

}  // namespace
