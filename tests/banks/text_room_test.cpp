#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <functional>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "banks/menu_prog.h"
#include "banks/patch_view.h"
#include "banks/renwin.h"
#include "banks/writesnd.h"
#include "banks_fixture.h"
#include "controls/canvas.h"
#include "core/library/library_store.h"
#include "core/params/labels.h"
#include "core/state/seq_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/command_router.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/menu_edit.h"
#include "editor/page_scaling.h"
#include "librarian/librarian_wiring.h"
#include "librarian/mbank.h"
#include "librarian/mbank_controls.h"
#include "midi/jack_backend.h"
#include "sequencer/seq_fun.h"
#include "sequencer/sequencer_links.h"
#include "tools/morpher.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"
#include "tools/tools_wiring.h"

namespace {

namespace D = Declaration_Module;

const QString Wide = QStringLiteral("WWWWWWWWWWWWWWWW");

// What a text needs and the room it has, both in the coordinates of the
// widget that shows it.
struct Fit {
  QRect needed;
  QRect room;
};

// The windows that show program names and lists, opened as the program opens
// them, with the widest 16-character name in the edit buffer and in slot A001;
// the current slot is A002, so that A001's row is not drawn selected.
class TextRoomTest : public BanksTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    ModuleNew::DORUZ_MODEL = GetParam();
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(GetParam());
    Declarations::LoadLabels();
    ToolsWiring::install();
    LibrarianWiring::install();
    CommandRouter::install();
    SequencerLinks::install();
    PatchView::hooks().askPath = [this](const QString&, const QString&) {
      return dataDir.path().toStdString() + "/Doruz.txt";
    };
    PatchView::hooks().inform = [](const QString&) {};
    D::EVL_EDIT->SetName(Wide.toStdString());
    D::EVL_PROG[0][0]->SetName(Wide.toStdString());
    Program_Module::Cur_SPr = 1;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BanksTest::TearDown();
  }

  // An item of the program banks window's menu bar, as the user chooses it.
  void chooseBanksItem(const char* name) {
    QAction* item = openBanks()->menuBarProg()->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
    QApplication::processEvents();
  }
  writesnd* openWrite() {
    chooseBanksItem("ProgramWriteProgram");
    return writesnd::existing();
  }
  Morpher* openMorpher() {
    chooseBanksItem("OptionsMorpher");
    Morpher* w = Morpher::existing();
    // the target chosen as the user does: bank A, its first program
    QTest::mouseClick(w->BankX[0], Qt::LeftButton);
    return w;
  }
  // Narrowed, as the user may: the export lines then run wider than the text
  // field whatever the font.
  PatchView* openPatchView() {
    chooseBanksItem("FilePatchView");
    PatchView* w = PatchView::existing();
    w->resize(400, w->height());
    return w;
  }
  // The library's first category shown, as a click on its name shows it.
  MBANK* openLibrary() {
    chooseBanksItem("FileProgramPhantomBanks");
    MBANK* w = MBANK::existing();
    QTest::mouseClick(w->CatN[0], Qt::LeftButton);
    return w;
  }
  // Both parents A001 (or the parents of these rows), bred by "Mix" into kids
  // of the same wide name; "<" keeps kid 001 as the first top offspring.
  SndMut* openGenetics(bool breed, int mother = 0, int father = 0) {
    chooseBanksItem("OptionsProgramGenetics");
    SndMut* w = SndMut::existing();
    if (!breed) return w;
    w->AutoA->setChecked(false);
    for (int parent : {0, 1}) {
      BankGrid* list = w->PrList[static_cast<size_t>(parent)];
      const int row = parent == 0 ? mother : father;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(row, 1).center());
    }
    w->GenR[0]->click();
    w->BevelButton3->click();
    QApplication::processEvents();
    return w;
  }
  // The transfer windows as the bank menus open them.
  static TransferWindow* openReceive(int kind) {
    BankTransfers::showReceive(kind);
    return M_REC::current();
  }
  static TransferWindow* openTransmit(int kind) {
    BankTransfers::transmitBanks(kind);
    return M_TRN::current();
  }
  SeqFun* openSeqFun() {
    ModuleNew::SendCommandMessage(2, 302, 0, 0);  // a track's "Functions" button
    SeqFun* w = SeqFun::existing();
    w->Event_Activate();
    return w;
  }

  // Where the text of a label lies: its width from the left of the room.
  static Fit labelFit(const QLabel* label) {
    const QRect room = label->contentsRect();
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    return {QRect(room.topLeft(), QSize(width, room.height())), room};
  }
  // The widest line on screen (the text scrolled to its top) against the room
  // sideways that the user can reach: the viewport and, where the horizontal
  // scroll bar shows, its range.
  static Fit widestLineFit(QPlainTextEdit* text) {
    // the text is laid out, then the scroll bars follow its range (queued)
    for (int pass = 0; pass < 2; ++pass) QApplication::processEvents();
    const QFontMetrics metrics(text->font());
    const int onScreen = text->viewport()->height() / metrics.lineSpacing();
    const QStringList lines = text->toPlainText().split('\n').mid(0, onScreen);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScrollBar* bar = text->horizontalScrollBar();
    const int reach = text->viewport()->width() + (bar->isVisibleTo(text) ? bar->maximum() : 0);
    const int margins = 2 * static_cast<int>(text->document()->documentMargin());
    return {QRect(0, 0, widest + margins, 1), QRect(0, 0, reach, 1)};
  }
  // The bounding box of the pixels of a list's name cell drawn in the row's
  // text colour (from the background at least 3/10 of the way to it), against
  // the cell less its last pixels, where a cut text ends. The row is one not
  // selected: the highlight would be another background.
  static Fit nameCellInk(QTableView* list, int row) {
    const QModelIndex at = list->model()->index(row, 1);
    EXPECT_FALSE(list->selectionModel()->isRowSelected(row, {})) << row;
    const QColor text = at.data(Qt::ForegroundRole).value<QColor>();
    const QColor back = at.data(Qt::BackgroundRole).value<QColor>();
    const int towardText[3] = {text.red() - back.red(), text.green() - back.green(), text.blue() - back.blue()};
    const int reach = towardText[0] * towardText[0] + towardText[1] * towardText[1] + towardText[2] * towardText[2];
    const QRect cell = list->visualRect(at);
    const QImage image = list->viewport()->grab().toImage();
    QRect ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        const int along = (c.red() - back.red()) * towardText[0] + (c.green() - back.green()) * towardText[1] +
                          (c.blue() - back.blue()) * towardText[2];
        if (10 * along >= 3 * reach) ink |= QRect(x, y, 1, 1);
      }
    return {ink, cell.adjusted(0, 0, -2, 0)};
  }
};

TEST_P(TextRoomTest, EveryNameAndListRowLiesWhollyInItsRoom) {
  struct Row {
    const char* what;
    std::function<Fit()> measure;
  };
  const Row rows[] = {
      {"Program Banks: A001's name", [this] {
         PRX* w = openBanks();
         EXPECT_EQ(w->PrgGrd[0]->rows().row(0)->name, Wide);
         return nameCellInk(w->PrgGrd[0], 0);
       }},
      {"Bank Manager: A001's name in the bank list", [this] {
         MBANK* w = openLibrary();
         EXPECT_EQ(w->PrGrid->rows().row(0)->name, Wide);
         return nameCellInk(w->PrGrid, 0);
       }},
      {"Bank Manager: a library entry's name", [this] {
         PROG_Lib_Module::AddPresetToLibLg(*D::EVL_PROG[0][0], 0);
         MBANK* w = openLibrary();
         EXPECT_EQ(w->LbGrid->rows().row(0)->name, Wide);
         return nameCellInk(w->LbGrid, 0);
       }},
      {"Write Program: A001's name in the slot list", [this] {
         writesnd* w = openWrite();
         EXPECT_EQ(w->BankCombo->rows().row(0)->name, Wide);
         return nameCellInk(w->BankCombo, 0);
       }},
      {"Program Genetics: A001 in the mother's list", [this] {
         BankGrid* list = openGenetics(false)->PrList[0];
         EXPECT_EQ(list->rows().row(0)->name, Wide);
         return nameCellInk(list, 0);
       }},
      {"Program Genetics: A001 in the father's list", [this] {
         BankGrid* list = openGenetics(false)->PrList[1];
         EXPECT_EQ(list->rows().row(0)->name, Wide);
         return nameCellInk(list, 0);
       }},
      {"Program Genetics: a kid's name", [this] {
         OffspringList* kids = openGenetics(true)->Kids;
         EXPECT_EQ(kids->rows().row(1)->name, Wide);
         return nameCellInk(kids, 1);
       }},
      {"Program Genetics: a top offspring's name", [this] {
         OffspringList* top = openGenetics(true)->TopList;
         EXPECT_EQ(top->rows().row(0)->name, Wide);
         return nameCellInk(top, 0);
       }},
      {"Morpher: the top label", [this] {
         Morpher* w = openMorpher();
         EXPECT_EQ(w->MorphLabel->text(), Wide + " to -> A001  " + Wide);
         return labelFit(w->MorphLabel);
       }},
      {"Morpher: the closed program popup", [this] {
         Morpher* w = openMorpher();
         QStyleOptionComboBox face;
         face.initFrom(w->PrGrid);
         const QRect room = w->PrGrid->style()->subControlRect(QStyle::CC_ComboBox, &face,
                                                               QStyle::SC_ComboBoxEditField, w->PrGrid);
         const int width = QFontMetrics(w->PrGrid->font()).horizontalAdvance(w->PrGrid->currentText().trimmed());
         return Fit{QRect(room.topLeft(), QSize(width, room.height())), room};
       }},
      {"Patch View: the Bank A listing", [this] {
         PatchView* w = openPatchView();
         QTest::mouseClick(w->BnkM[0], Qt::LeftButton);
         EXPECT_TRUE(w->Text1->toPlainText().contains("A001  " + Wide));
         return widestLineFit(w->Text1);
       }},
      {"Patch View: the Cubase script", [this] {
         PatchView* w = openPatchView();
         QTest::mouseClick(w->Command1, Qt::LeftButton);
         EXPECT_TRUE(w->Text1->toPlainText().contains(Wide));
         return widestLineFit(w->Text1);
       }},
      {"Patch View: the Cakewalk instrument definition", [this] {
         PatchView* w = openPatchView();
         D::CakePatchFileName = dataDir.path().toStdString() + "/Doruz.ins";
         QTest::mouseClick(w->Command2, Qt::LeftButton);
         EXPECT_TRUE(w->Text1->toPlainText().contains(Wide));
         return widestLineFit(w->Text1);
       }},
      {"Sequencer Functions: the last chord", [this] {
         QListWidget* list = openSeqFun()->List1;
         return Fit{list->visualItemRect(list->item(list->count() - 1)), list->viewport()->rect()};
       }},
      {"Sequencer Functions: the last function row", [this] {
         QListWidget* list = openSeqFun()->List2;
         return Fit{list->visualItemRect(list->item(list->count() - 1)), list->viewport()->rect()};
       }},
      {"Sequencer Functions: the lists in the window", [this] {
         SeqFun* w = openSeqFun();
         return Fit{w->List1->geometry() | w->List2->geometry(), w->rect()};
       }},
  };
  for (const Row& row : rows) {
    const Fit fit = row.measure();
    EXPECT_FALSE(fit.needed.isEmpty()) << row.what;
    EXPECT_TRUE(fit.room.contains(fit.needed))
        << row.what << ": needs " << fit.needed.x() << "," << fit.needed.y() << " " << fit.needed.width() << "x"
        << fit.needed.height() << ", has " << fit.room.x() << "," << fit.room.y() << " " << fit.room.width() << "x"
        << fit.room.height();
  }
}

// Only what does not fit is made smaller: the other names keep the lists'
// and the label's own fonts.
TEST_P(TextRoomTest, NamesThatFitKeepTheDesignFont) {
  D::EVL_EDIT->SetName("Edit Buffer     ");
  PRX* banks = openBanks();
  BankGrid* grid = banks->PrgGrd[0];
  EXPECT_TRUE(grid->rows().index(0, 1).data(Qt::FontRole).isValid());
  for (int row = 1; row < grid->rowCount(); ++row)
    EXPECT_FALSE(grid->rows().index(row, 1).data(Qt::FontRole).isValid()) << row;

  D::EVL_PROG[0][0]->SetName("Sweeping Strings");
  Program_Module::BankList(0, 0);
  EXPECT_FALSE(grid->rows().index(0, 1).data(Qt::FontRole).isValid());
  Morpher* morpher = openMorpher();
  EXPECT_EQ(morpher->MorphLabel->text(), "Edit Buffer to -> A001  Sweeping Strings");
  EXPECT_EQ(morpher->MorphLabel->font().pixelSize(), 11);
  EXPECT_EQ(morpher->MorphLabel->font().stretch(), QFont().stretch());
}

// The same in the other lists of program names: only the wide name's row
// (none among kids of two plain names) has a font of its own.
TEST_P(TextRoomTest, OtherListsKeepTheirFontForNamesThatFit) {
  struct Row {
    const char* what;
    std::function<QTableView*()> open;
    int wideRow;
  };
  const Row rows[] = {
      {"Bank Manager: the bank list", [this] { return openLibrary()->PrGrid; }, 0},
      {"Bank Manager: the library list", [this] {
         PROG_Lib_Module::AddPresetToLibLg(*D::EVL_PROG[0][0], 0);
         PROG_Lib_Module::AddPresetToLibLg(*D::EVL_PROG[0][1], 0);
         return openLibrary()->LbGrid;
       }, 0},
      {"Write Program: the slot list", [this] { return openWrite()->BankCombo; }, 0},
      {"Program Genetics: the mother's list", [this] { return openGenetics(false)->PrList[0]; }, 0},
      {"Program Genetics: the father's list", [this] { return openGenetics(false)->PrList[1]; }, 0},
      {"Program Genetics: the kids of A002 and A003", [this] { return openGenetics(true, 1, 2)->Kids; }, -1},
  };
  for (const Row& row : rows) {
    const QAbstractItemModel* list = row.open()->model();
    ASSERT_GT(list->rowCount(), 1) << row.what;
    for (int r = 0; r < list->rowCount(); ++r)
      EXPECT_EQ(list->index(r, 1).data(Qt::FontRole).isValid(), r == row.wideRow) << row.what << ", row " << r;
  }
}

// The fields where a name is typed show all of a wide name wherever the
// cursor stands: a field that scrolled to the cursor would draw otherwise at
// one end than at the other. A name that fits keeps the designed font.
TEST_P(TextRoomTest, TheNameFieldsShowAWideNameWholeWhereverTheCursorIs) {
  struct Row {
    const char* what;
    std::function<QLineEdit*()> open;
    QFont designed;
  };
  const Row rows[] = {
      {"Write Program: New Name", [this] { return openWrite()->sper; }, controlFont("Helvetica", 14, false)},
      {"Rename", [] {
         EditorActions::run(EditorActions::Action::RenameProgram);
         return renwin::existing()->EText;
       }, controlFont("System", 12, false)},
  };
  for (const Row& row : rows) {
    QLineEdit* field = row.open();
    ASSERT_EQ(field->text().trimmed(), Wide) << row.what;
    field->clearFocus();  // no cursor drawn: only where the text lies differs
    field->setCursorPosition(0);
    const QImage atStart = field->grab().toImage();
    field->end(false);
    EXPECT_EQ(field->grab().toImage(), atStart) << row.what << ": the text moved with the cursor";
    field->setText("Fat Lead");
    EXPECT_EQ(field->font(), row.designed) << row.what << ": a name that fits keeps the designed font";
    field->window()->close();
  }
}

// The status lines of the "Receive" and "Transmit" windows show every text
// a transfer can give them whole, at every Display size of the editor: the
// normal steps, the end of a transmit that the output refused, and the
// first clause of each reason the MIDI system gives for stopping one.
TEST_P(TextRoomTest, EveryTransferStatusLiesWhollyInTheStatusLine) {
  enum Window { Receive = 1, Transmit = 2, Both = Receive | Transmit };
  struct Row {
    int windows;
    std::string text;
  };
  std::vector<Row> rows = {
      {Both, "Check MIDI Communication"},
      {Receive, "Requesting All Program Banks "},
      {Receive, "Requesting Program Bank C"},
      {Receive, "Receiving Programs C : 128"},
      {Receive, "Receiving Bank B Program: 128"},
      {Receive, "Received: Bank A-B-C"},
      {Transmit, "Transmiting Program: A001 " + Wide.toStdString()},
      {Transmit, "Transmiting Program: C128 " + Wide.toStdString()},
      {Transmit, "Transmit stopped after 383 of 384 programs"},
      {Transmit, "Program Banks A-B-C Sent!"},
  };
  // the JACK server stalls or goes while a transfer runs; at Start, the
  // output may not be open, or JACK may have refused Corvanta's client
  const std::string reasons[] = {
      JackBackend::ServerStalled,
      JackBackend::ServerGone,
      "No MIDI output is open, so nothing can be requested from the instrument.",
      "No JACK server is running. Start the JACK server.",
      "The JACK server refused Corvanta's client. Look at the JACK server's messages.",
      "The JACK server refused the client.",
      "The JACK server did not start the client.",
      "The JACK server is of another version than this computer's JACK library.",
      "The system refused an event descriptor for the MIDI queues.",
      "JACK refused the port \"virtual out\".",
  };
  for (const std::string& reason : reasons) {
    rows.push_back({Both, Transfer::stoppedStatus(reason)});
    rows.push_back({Both, Transfer::stoppedAfter(383, 384, reason)});
  }

  struct Opened {
    Window window;
    std::function<TransferWindow*()> open;
  };
  const Opened windows[] = {
      {Receive, [] { return openReceive(BankTransferKind::AllBanks); }},
      {Transmit, [] { return openTransmit(BankTransferKind::AllBanks); }},
  };

  const std::unique_ptr<EditX> editor(EditX::shared());
  editor->show();
  std::vector<QAction*> displaySizes;
  for (QAction* item : MenuEdit::existing()->items())
    if (item->objectName() == "DisplayM") displaySizes.push_back(item);
  ASSERT_FALSE(displaySizes.empty());
  for (QAction* size : displaySizes) {
    size->trigger();
    QApplication::processEvents();
    ASSERT_EQ(editor->content()->size(), PageScaling::displaySize(MenuEdit::indexOf(size)))
        << size->text().toStdString();
    for (const Opened& opened : windows) {
      TransferWindow* w = opened.open();
      for (const Row& row : rows) {
        if (!(row.windows & opened.window)) continue;
        w->showStatus(row.text);
        const Fit fit = labelFit(w->Stat);
        EXPECT_TRUE(fit.room.contains(fit.needed))
            << size->text().toStdString() << ", " << w->windowTitle().toStdString() << ": \"" << row.text
            << "\" needs " << fit.needed.width() << ", has " << fit.room.width();
      }
      w->close();
    }
  }
}

// The reason that a tester saw cut, shown as a stopped transfer shows it.
TEST_P(TextRoomTest, AStoppedTransferShowsItsReasonWhole) {
  for (TransferWindow* (*open)(int) : {&TextRoomTest::openReceive, &TextRoomTest::openTransmit}) {
    TransferWindow* w = open(BankTransferKind::BankA);
    w->StartCom->click();
    BankTransfers::outputStopped(JackBackend::ServerStalled);
    EXPECT_EQ(w->Stat->text(), "Stopped after 0 of 128 programs: The JACK server has stopped processing")
        << w->windowTitle().toStdString();
    const Fit fit = labelFit(w->Stat);
    EXPECT_TRUE(fit.room.contains(fit.needed))
        << w->windowTitle().toStdString() << ": needs " << fit.needed.width() << ", has " << fit.room.width();
    w->close();
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, TextRoomTest, ::testing::Values(ModuleNew::DesktopModel, ModuleNew::KeyboardModel),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == ModuleNew::DesktopModel ? std::string("Desktop")
                                                                        : std::string("Keyboard");
                         });

}  // namespace
