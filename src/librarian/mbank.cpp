/*
 * Implements the bank manager window as one shared instance. The instrument's bank list is on the
 * left, the category labels with their counts are in the middle, and the library list of the
 * current category is on the right. The constructor builds the menu bar, a content page, the
 * controls and the menu handlers, then Event_Open sets Win_Lib, names the categories and registers
 * the bank grid with ProgramGrids so slot changes redraw it. Each activation reloads the current
 * bank and slot. A user close only hides the window, and deletion clears Win_Lib. displayCategory
 * keeps the library list, the marker and the counts in step with the store.
 */
#include "librarian/mbank.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "banks/bank_grid.h"
#include "banks/clickable_label.h"
#include "banks/program_grids.h"
#include "base/resources/pictures.h"
#include "base/trans_win.h"
#include "controls/canvas.h"
#include "controls/in_place_edit.h"
#include "core/banks/bank_texts.h"
#include "core/banks/grid_look.h"
#include "core/library/library_store.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "librarian/mbank_controls.h"
#include "librarian/menu_bank.h"
#include "midi/computer_keyboard_piano.h"

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

namespace {

constexpr int CategoryCount = L::CategoryCount;

// Where the category rows stand: the last one a little lower, and the first
// three counts two pixels below their names.
constexpr int nameTop(int k) { return k < 23 ? 37 + 20 * k : 499; }
// Example: for k=2 the name is at 77 and the count at 79; from k=3 the two align, and k=23 lands
// at 499 rather than 497.
constexpr int countTop(int k) { return k < 3 ? 39 + 20 * k : nameTop(k); }

// Describes one control: its index into its array and action, its geometry in page pixels, its
// label and its font size.
struct ButtonPlace {
  int index;
  int left, top, width, height;
  const char* text;
  int textSize;
};

// PushB: 0 in the middle, 1..4 above the bank list, 5..7 above the library.
constexpr std::array<ButtonPlace, 8> PushPlaces{{
    {0, 337, 3, 149, 20, "Add Current Program", 11},
    {1, 6, 2, 62, 20, "Load", 11},
    {2, 80, 2, 62, 20, "Save", 11},
    {3, 154, 2, 62, 20, "Receive", 11},
    {4, 228, 2, 62, 20, "Transmit", 11},
    {5, 590, 2, 62, 20, "Load", 11},
    {6, 664, 2, 62, 20, "Save", 11},
    {7, 516, 2, 62, 20, "New", 11},
}};

// Each index is the bank number handed to BankButton_Action.
constexpr std::array<ButtonPlace, 3> BankPlaces{{
    {0, 8, 66, 97, 22, "Bank A", 12},
    {1, 109, 66, 97, 22, "Bank B", 12},
    {2, 210, 66, 96, 22, "Bank C", 12},
}};

// Pictures replace the blank labels in createMiddle. Index 2 is the red arrow that markCategory
// moves beside a count.
constexpr std::array<ButtonPlace, 3> ArrowPlaces{{
    {0, 335, 91, 34, 141, " ", 12},
    {1, 335, 247, 34, 141, " ", 12},
    {2, 605, 39, 30, 14, " ", 12},
}};

// Hands the content area's mouse presses to the window.
class MbankPage : public QWidget {
 public:
  explicit MbankPage(MBANK* owner) : QWidget(owner), owner_(owner) {}

 protected:
  // The press goes to the window first; its result is ignored, and the base handler still runs.
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->Event_MouseDown(at.x(), at.y());
    QWidget::mousePressEvent(e);
  }

 private:
  MBANK* owner_;
};

// Without focus or auto-default, Return never clicks a focused button; keyPressEvent handles it
// instead.
QPushButton* makeButton(QWidget* parent, const ButtonPlace& place) {
  auto* b = new QPushButton(QString::fromLatin1(place.text), parent);
  b->setGeometry(place.left, place.top, place.width, place.height);
  b->setFont(controlFont(QStringLiteral("System"), place.textSize, false));
  b->setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  b->setAutoDefault(false);
  return b;
}

// Builds the check boxes and radio buttons the same way as the push buttons. The tooltip is set
// only when help text is given.
template <class Box>
Box* makeBox(QWidget* parent, const char* text, QRect place, const char* help) {
  auto* box = new Box(QString::fromLatin1(text), parent);
  box->setGeometry(place);
  box->setFont(controlFont(QStringLiteral("System"), 10, false));
  box->setFocusPolicy(Qt::NoFocus);
  if (help) box->setToolTip(QString::fromLatin1(help));
  return box;
}

// Deleting the window runs its destructor, which clears Win_Lib; the callback does nothing when no
// window exists.
ProgramState::Registration reg{[] { delete MBANK::existing(); }};

}  // namespace

// The QPointer turns null when the window is deleted, so the next shared() call builds a fresh
// one.
QPointer<MBANK>& MBANK::instance() {
  static QPointer<MBANK> w;
  return w;
}

// A new window is shown once, on creation. A window that exists but is hidden stays hidden, so
// library updates never pop it up.
MBANK* MBANK::shared() {
  if (!instance()) {
    instance() = new MBANK;
    instance()->show();
  }
  return instance();
}

// Returns null when no window exists, and never creates one.
MBANK* MBANK::existing() { return instance().data(); }

MBANK::MBANK() {
  setObjectName(QStringLiteral("MBANK"));
  setWindowTitle(QStringLiteral("Doruz Bank Manager"));
  bar_ = new MenuBank(this);
  setMenuBar(bar_);
  page_ = new MbankPage(this);
  page_->setMinimumSize(MinWidth, MinHeight);
  page_->setMaximumSize(ContentWidth, ContentHeight);
  setCentralWidget(page_);
  CreateControls();
  AddMenuHandlers();
  // the window system honours only the window's own limit, not the content's
  const int barHeight = bar_->sizeHint().height();
  setMaximumSize(ContentWidth, ContentHeight + barHeight);
  resize(ContentWidth, ContentHeight + barHeight);
  // This runs last, because registering and filling the window need the grids and labels built
  // above.
  Event_Open();
}

MBANK::~MBANK() {
  ProgramGrids::remove(gridId_);
  // While this body runs, the QPointer still points here. The flag is left alone only when another
  // instance is registered.
  if (instance() == this || !instance()) D::Win_Lib = 0;
}

void MBANK::CreateControls() {
  createBankSide();
  createMiddle();
  createLibrarySide();
  for (const ButtonPlace& p : PushPlaces) {
    QPushButton* b = makeButton(page_, p);
    connect(b, &QPushButton::clicked, this, [this, i = p.index] { PushB_Action(i); });
    // PushB is indexed by each place's own index, not by its order in the table.
    PushB[static_cast<size_t>(p.index)] = b;
  }
}

void MBANK::createBankSide() {
  AutoA = makeBox<QCheckBox>(page_, "Use Bank Data", {6, 28, 90, 14}, "Use loaded data in the bank");
  AutoL = makeBox<QCheckBox>(page_, "Auto Dump", {6, 47, 90, 14}, nullptr);
  // Index 1 is multi select and index 0 is drag and drop; drag and drop starts checked.
  RadioButton1[1] = makeBox<QRadioButton>(page_, "Multi Select", {101, 27, 93, 17}, "Enable multi select of programs");
  RadioButton1[0] = makeBox<QRadioButton>(page_, "Drag and Drop", {101, 45, 93, 16}, "Enable Drag and Drop of programs");
  RadioButton1[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(RadioButton1[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { RadioButton1_Action(i); });

  // The bank side's Edit button, which Return and Enter also trigger.
  PushB1 = makeButton(page_, {0, 228, 36, 60, 20, "Edit", 12});
  connect(PushB1, &QPushButton::clicked, this, [this] { PushB1_Action(); });
  for (const ButtonPlace& p : BankPlaces) {
    QPushButton* b = makeButton(page_, p);
    connect(b, &QPushButton::clicked, this, [this, i = p.index] { BankButton_Action(i); });
    BankButton[static_cast<size_t>(p.index)] = b;
  }

  PrGrid = new BankGrid(BankGridLook, 13, page_);
  PrGrid->setObjectName(QStringLiteral("PrGrid"));
  PrGrid->setGeometry(7, 89, 302, 470);
  PrGrid->setHeadings({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category")}, 18);
  PrGrid->setShowGrid(false);
  PrGrid->setNamesWhole(true);
  PrGrid->setMultiSelect(true);
  // column colours are unreadable on the pale highlight
  PrGrid->setSelectedRowsDark(true);
  PrGrid->setRowDragging(true);
  PrGrid->setAcceptDrops(true);
  // The grid gets PrGrid_MouseDown's answer, together with whether the click was contextual and
  // where it landed.
  PrGrid->cellClick = [this](int, int, bool contextual, QPoint at) { return PrGrid_MouseDown(contextual, at); };
  PrGrid->selectionChangedByUser = [this](int) { PrGrid_Change(); };
  PrGrid->rowDoubleClicked = [this](int) { RenameB(); };
  PrGrid->dragStarted = [this](int row) { return PrGrid_DragRow(row); };
  PrGrid->markerDropped = [this](const QString& marker, int row) { PrGrid_DropObject(marker, row); };

  auto* separator = new QFrame(page_);
  separator->setObjectName(QStringLiteral("Separator1"));
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);
  separator->setGeometry(320, 2, 3, 705);
}

void MBANK::createMiddle() {
  // The faces are indexed by the arrow's index: 0 points right, 1 points left, and 2 is the red
  // left arrow.
  const std::array<const QPixmap*, 3> faces{&AppResources::Arrowright(), &AppResources::Arrowleft(),
                                            &AppResources::ArrowRedLeft()};
  for (const ButtonPlace& p : ArrowPlaces) {
    QPushButton* b = makeButton(page_, p);
    const QPixmap& face = *faces[static_cast<size_t>(p.index)];
    b->setIcon(QIcon(face));
    // The icon never exceeds the button less its margins: the 30x14 arrow allows at most 26x12.
    b->setIconSize(face.size().boundedTo(QSize(p.width - 4, p.height - 2)));
    connect(b, &QPushButton::clicked, this, [this, i = p.index] { SSCommand1_Action(i); });
    SSCommand1[static_cast<size_t>(p.index)] = b;
  }
  for (int k = 0; k < CategoryCount; ++k) {
    // Each label keeps its own index k and hands it back when pressed.
    auto* name = new CategoryNameLabel(k, page_);
    name->setText(QStringLiteral("-"));
    name->setGeometry(387, nameTop(k), 170, 15);
    name->pressed = [this](int i) { CatN_MouseDown(i); };
    name->markerDropped = [this](int i, const QString& marker) { CatN_DropObject(i, marker); };
    CatN[static_cast<size_t>(k)] = name;
    auto* count = new CategoryCountLabel(k, page_);
    count->setGeometry(566, countTop(k), 34, 13);
    count->pressed = [this](int i) { CatNu_MouseDown(i); };
    CatNu[static_cast<size_t>(k)] = count;
  }
  // Category 0 starts highlighted; displayCategory moves the highlight afterwards.
  CatN[0]->setCurrent(true);
  // made after the labels, so both lie above them
  CatArr = new CategoryMarker(page_);
  CatArr->move(377, 43);
  CatArr->released = [this] { CatArr_MouseUp(); };
  // The name field stays hidden until a category is renamed.
  EditCat = new CategoryNameField(page_);
  EditCat->setGeometry(628, 186, 80, 22);
  EditCat->setFont(controlFont(QStringLiteral("System"), 12, false));
  EditCat->hide();
  EditCat->gotFocus = [this] { EditCat_GotFocus(); };
  EditCat->lostFocus = [this] { EditCat_LostFocus(); };
  connect(EditCat, &QLineEdit::textEdited, this, &MBANK::EditCat_TextEdited);
  // Giving up runs the Escape handler; any other ending runs the Return handler.
  InPlaceEdit::stopEndingKeys(*EditCat, [this](InPlaceEdit::EditEnd end) {
    if (end == InPlaceEdit::EditEnd::GiveUp)
      EditCat_Escape();
    else
      EditCat_Return();
  });
}

void MBANK::createLibrarySide() {
  PushB2 = makeButton(page_, {0, 738, 2, 60, 20, "Edit", 11});
  connect(PushB2, &QPushButton::clicked, this, [this] { PushB2_Action(); });

  auto* face = new ClickableLabel(page_);
  face->setGeometry(886, 3, 17, 18);
  face->setPixmap(AppResources::RoundT());
  face->setScaledContents(true);
  face->setToolTip(QStringLiteral("Window Transparency"));
  face->pressed = [this] { ChangeTrans_MouseDown(); };
  // The transparency control is visible only when MACX is set.
  face->setVisible(Declarations::MACX);
  ChangeTrans = face;

  LbGrid = new BankGrid(LibraryListLook, 13, page_);
  LbGrid->setObjectName(QStringLiteral("LbGrid"));
  LbGrid->setFrameShape(QFrame::NoFrame);
  // "No." 50 wide; the program's 200 do not fit beside it in the 249 of the
  // list, so the name takes the rest; the third column is never seen
  LbGrid->setColumnWidths(50, ListShape::Fill, 0);
  // The third column is hidden.
  LbGrid->setColumnHidden(2, true);
  LbGrid->setRowHeight(16);
  LbGrid->setHeadings({QStringLiteral("No."), QStringLiteral("Program")}, 18);
  LbGrid->setShowGrid(false);
  LbGrid->setNamesWhole(true);
  LbGrid->setMultiSelect(true);
  LbGrid->setSelectedRowsDark(true);
  LbGrid->setRowDragging(true);
  LbGrid->setAcceptDrops(true);
  LbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list starts header-only, 18 pixels tall; displayCategory resizes it to its rows.
  LbGrid->setGeometry(641, 37, 249, 18);
  LbGrid->cellClick = [this](int, int, bool contextual, QPoint at) { return LbGrid_MouseDown(contextual, at); };
  LbGrid->selectionChangedByUser = [this](int) { LbGrid_Change(); };
  LbGrid->rowDoubleClicked = [this](int) { RenameL(); };
  LbGrid->dragStarted = [this](int row) { return LbGrid_DragRow(row); };
  // The drop row is ignored, so a drop anywhere on the list is handled the same.
  LbGrid->markerDropped = [this](const QString& marker, int) { LbGrid_DropObject(marker); };
}

// ---- window events ----

void MBANK::Event_Open() {
  // Marks the bank manager as open for code that checks Win_Lib; the destructor and Event_Close
  // clear it.
  D::Win_Lib = 1;
  for (int k = 0; k < CategoryCount; ++k)
    CatN[static_cast<size_t>(k)]->setText(
        QString::fromLatin1(BankTexts::shownName(L::CatLabel[static_cast<size_t>(k)])));
  // Category 0's fixed label overrides its table name.
  CatN[0]->setText(QStringLiteral("Library (Not Assigned)"));
  // the bank list follows every change of a slot of the bank it shows
  gridId_ = ProgramGrids::add(PrGrid, [this] { return PrGrid->rowCount() > 0 ? shownBank_ : -1; }, false);
  // Reapplies the transparency remembered for this window's slot.
  TransWin::applyRemembered(this, TransparencySlot);
  refreshButtons();
}

void MBANK::Event_Activate() {
  // An out-of-range bank number is clamped to the first or last bank.
  shownBank_ = std::clamp(Program_Module::Cur_SBn, 0, BankTexts::BankCount - 1);
  Bank_DisplayAll();
  const int current = Program_Module::Cur_SPr;
  if (current >= 0 && current < BankTexts::SlotCount) {
    // The flag is held while code selects the row, so handlers that check it treat this as a
    // display update.
    Declarations::GonotGuard updating;
    PrGrid->setSelectedRow(current);
    // the highlighted row is the slot the bank-side actions aim at
    L::Cur_InBank = current;
  }
  refreshButtons();
  // The window takes focus so typed keys reach keyPressEvent and play notes.
  setFocus(Qt::ActiveWindowFocusReason);
}

bool MBANK::Event_CancelClose(bool appQuitting) {
  // While the application quits, the close goes ahead; otherwise the window is hidden and
  // closeEvent ignores the close.
  if (appQuitting) return false;
  hide();
  return true;
}

void MBANK::Event_Close() {
  D::Win_Lib = 0;
  // The grid stops following bank changes once closed; gridId_ is reset to 0 afterwards.
  ProgramGrids::remove(gridId_);
  gridId_ = 0;
}

bool MBANK::Event_KeyDown(const QString& key) {
  // Any key with text plays a note. The answer false lets keyPressEvent ignore the event, so it
  // propagates.
  if (!key.isEmpty()) Key_Piano_Module::PlayNoteON(key);
  return false;
}

bool MBANK::Event_MouseDown(int x, int y) {
  const QRect arrow = SSCommand1[2]->geometry();
  // Only presses strictly between the red arrow's left and right edges count.
  if (x <= arrow.left() || x >= arrow.left() + arrow.width()) return false;
  for (int k = 0; k < CategoryCount; ++k) {
    const int top = CatNu[static_cast<size_t>(k)]->y();
    // The band is the 15 pixels below a count label's top: a label at 79 takes y from 80 to 94,
    // and the first match wins.
    if (top < y && y < top + 16) {
      markCategory(k);
      break;
    }
  }
  return false;
}

void MBANK::closeEvent(QCloseEvent* e) {
  if (Event_CancelClose(QCoreApplication::closingDown())) {
    e->ignore();
    return;
  }
  Event_Close();
  e->accept();
}

void MBANK::keyPressEvent(QKeyEvent* e) {
  // Return and Enter press the default button, the bank side's "Edit"
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The default action runs whatever else has focus, and the event stops here.
    PushB1_Action();
    e->accept();
    return;
  }
  Event_KeyDown(e->text());
  e->ignore();
}

bool MBANK::event(QEvent* e) {
  // Every time the window comes to the front it reloads the current bank and slot before normal
  // processing.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QMainWindow::event(e);
}

// ---- the category display ----

void MBANK::displayCategory(int category) {
  // A call made while a display is under way only records its category; the loop below then draws
  // it, and the last such request wins.
  if (displaying_) {
    pendingCategory_ = category;  // drawn after the display under way
    return;
  }
  displaying_ = true;
  int c = category;
  do {
    pendingCategory_ = -1;
    L::Cur_Cat = c;
    for (int k = 0; k < CategoryCount; ++k) CatN[static_cast<size_t>(k)]->setCurrent(k == c);
    // The marker sits 4 pixels below the current category's name.
    CatArr->move(CatArr->x(), CatN[static_cast<size_t>(c)]->y() + 4);
    std::vector<BankGridRow> rows;
    const int n = L::LIB_SIZE(c);
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const ProgramRef p = L::entry(c, i);
      // Each row stores its library index i, which libraryIndexOfRow reads back; the category
      // column stays empty.
      rows.push_back({QString::fromStdString(L::rowNumber(i)), ProgramGrids::rowName(p.get()), QString(), i});
    }
    LbGrid->rows().setRows(std::move(rows));  // drawn once, when complete
    writeCount(c);
    // With 16-pixel rows and an 18-pixel header, 5 entries need 98 pixels. Below
    // LibraryListMaxHeight the list grows with no scroll bar; otherwise it is capped there and
    // scrolls.
    const int height = 16 * n + 18;
    const bool fits = height < LibraryListMaxHeight;
    LbGrid->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    LbGrid->resize(LbGrid->width(), fits ? height : LibraryListMaxHeight);
    c = pendingCategory_;
  } while (c >= 0);
  displaying_ = false;
}

void MBANK::writeCount(int category) {
  // Indexes outside the category range are ignored.
  if (category < 0 || category >= CategoryCount) return;
  CatNu[static_cast<size_t>(category)]->setText(QString::fromStdString(L::countLabel(category)));
}

void MBANK::writeAllCounts() {
  for (int k = 0; k < CategoryCount; ++k) writeCount(k);
}

void MBANK::emptyLibraryList() {
  // Back to the header-only height, and every count is rewritten.
  LbGrid->rows().setRows({});
  LbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LbGrid->resize(LbGrid->width(), 18);
  writeAllCounts();
}

void MBANK::writeLibraryRowName(int category, int index) {
  // Only the category on show has rows to rewrite; other categories are left alone.
  if (category != L::Cur_Cat) return;
  const ProgramRef p = L::entry(category, index);
  // the name as stored (16 characters), not as it was typed
  if (const BankGridRow* row = LbGrid->rows().row(index); p && row)
    LbGrid->rows().setNameAndCategory(index, ProgramGrids::rowName(p.get()), row->category);
}

int MBANK::libraryIndexOfRow(int row) const {
  const BankGridRow* r = LbGrid->rows().row(row);
  // Returns -1 for a row that does not exist.
  return r ? r->index : -1;
}

std::vector<int> MBANK::selectedLibraryIndexes() const {
  std::vector<int> indexes;
  // Selected rows without a valid index are skipped.
  for (int row : LbGrid->selectedRows())
    if (const int i = libraryIndexOfRow(row); i >= 0) indexes.push_back(i);
  return indexes;
}

std::vector<ProgramRef> MBANK::selectedLibraryPrograms() const {
  std::vector<ProgramRef> programs;
  for (int i : selectedLibraryIndexes())
    if (ProgramRef p = L::entry(L::Cur_Cat, i)) programs.push_back(std::move(p));
  return programs;
}

void MBANK::Bank_DisplayAll() {
  // The bank's rows are reloaded, then four menu titles take its letter: bank 1 gives "Save Bank
  // B". Missing menu items are skipped.
  PrGrid->rows().setRows(ProgramGrids::bankRows(shownBank_));
  const QString letter(QChar(static_cast<char16_t>('A' + shownBank_)));
  const std::array<std::pair<const char*, const char*>, 4> titles{{{"mnuLUD", "Load to Bank "},
                                                                   {"mnuSUD", "Save Bank "},
                                                                   {"mnuTR", "Transmit Bank "},
                                                                   {"mnuRC", "Receive Bank "}}};
  for (const auto& [name, text] : titles)
    if (QAction* item = bar_->item(QString::fromLatin1(name))) item->setText(QString::fromLatin1(text) + letter);
}

int MBANK::FindOutBank() const { return shownBank_; }

// An out-of-range Cur_InBank is clamped to the first or last slot.
int MBANK::currentSlot() const { return std::clamp(L::Cur_InBank, 0, BankTexts::SlotCount - 1); }

void MBANK::markCategory(int k) {
  if (k < 0 || k >= CategoryCount) return;
  // The red arrow moves to the category's count row, and the category is recorded in Cur_MoveTo;
  // an index out of range changes nothing.
  SSCommand1[2]->move(SSCommand1[2]->x(), CatNu[static_cast<size_t>(k)]->y());
  Cur_MoveTo = k;
}
