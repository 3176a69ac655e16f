// The genetics window's program lists: the two parent lists with their bank
// menus, the Kids list, the top offspring and their drags.

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include "banks/bank_grid.h"
#include "banks/program_drag.h"
#include "banks/program_grids.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/drag_marker.h"
#include "core/state/program_module.h"
#include "midi/program_send.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"

namespace D = Declaration_Module;

namespace {

// Shared look of both parent lists, handed unchanged to each BankGrid that buildParents creates.
constexpr GridLook ParentListLook{0x000000, 0x000000, {0xD8CA18, 0x00FFFF, 0x00FFFF}};
constexpr uint32_t TopListText = 0x00FFFF;
constexpr uint32_t KidsText = 0xFFCC66;
constexpr int ParentRowHeight = 16;
constexpr int ParentLabelWidth = 38;
constexpr int ListWidth = 200;
// Left and Right are the x positions of the two columns of lists: a left list spans 10 to 210,
// which leaves x 214 (Left + ListWidth + 4) for the narrow "<" button before the right column
// starts at 236.
constexpr int Left = 10;
constexpr int Right = 236;
// Banks run from 0 to 2: the menus offer only these, and BnkM_Click and BnkD_Click refuse any
// other number.
constexpr int BankCount = 3;

// Turns a drag marker into raw bytes so it can be stored in, and compared with, the program-drag
// MIME payload; the length is passed explicitly, so the view need not end in a null.
QByteArray markerBytes(std::string_view marker) { return QByteArray(marker.data(), static_cast<qsizetype>(marker.size())); }

// The letter is 'A' plus the index: bank 0 reads "Bank A", and bank 2 reads "Bank C".
QString bankText(int bank) { return QStringLiteral("Bank %1").arg(QChar(u'A' + bank)); }

// The entry a list row stands for, or nullptr outside the store or when it
// holds no whole program.
ProgramRef validEntry(const std::vector<ProgramRef>& store, std::optional<int> number) {
  // Row numbers start at 1, so number 1 maps to store[0]; with a store of 5, number 5 gives
  // store[4], while 6, 0, a negative number or no number at all gives nullptr.
  if (!number || *number < 1 || static_cast<size_t>(*number) > store.size()) return nullptr;
  const ProgramRef& p = store[static_cast<size_t>(*number - 1)];
  return p && p->isComplete() ? p : nullptr;
}

// Builds a button at y 40, above the list at y 62, that opens its bank menu on a single press;
// each of the three actions calls chosen with its own bank. The menu is parented to the button, so
// it is destroyed with it.
QToolButton* bankMenuButton(const QString& caption, QWidget* parent, int x, std::function<void(int)> chosen) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setGeometry(x, 40, ListWidth, 18);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setFocusPolicy(Qt::NoFocus);
  auto* menu = new QMenu(button);
  // b is captured by value, so each action reports the bank it was made for, not the loop's final
  // value.
  for (int b = 0; b < BankCount; ++b)
    QObject::connect(menu->addAction(bankText(b)), &QAction::triggered, button, [chosen, b] { chosen(b); });
  button->setMenu(menu);
  return button;
}

}  // namespace

// The captions start at bank A, but no rows are loaded here; rows appear only through
// fillParentList once a bank is chosen.
void SndMut::buildParents(QWidget* page) {
  MBSelect = bankMenuButton(QStringLiteral("Mommy: Bank A"), page, Left, [this](int b) { MBSelect_Action(b); });
  DBSelect = bankMenuButton(QStringLiteral("Daddy: Bank A"), page, Right, [this](int b) { DBSelect_Action(b); });
  // Index 0 is the mother list at Left and index 1 is the father list at Right; the index is
  // captured in the click handler, so one PrList_CellClick serves both lists.
  for (int index = 0; index < 2; ++index) {
    auto* list = new BankGrid(ParentListLook, 12, page);
    list->setObjectName(QStringLiteral("PrList%1").arg(index));
    list->setGeometry(index == 0 ? Left : Right, 62, ListWidth, 135);
    list->setRowHeight(ParentRowHeight);
    // Column 0 keeps 38, column 1 fills the rest and column 2 gets 0 and is then hidden; the
    // layout test expects exactly {38, Fill, Hidden}.
    list->setColumnWidths(ParentLabelWidth, ListShape::Fill, 0);
    list->setColumnHidden(2, true);
    list->setNamesWhole(true);
    list->setToolTip(index == 0 ? QStringLiteral("Source 1") : QStringLiteral("Source 2"));
    list->cellClick = [this, index](int row, int column, bool, QPoint) { return PrList_CellClick(index, row, column); };
    PrList[static_cast<size_t>(index)] = list;
  }
}

// Both offspring lists start only as high as their heading; the top list then grows through
// fitTopList as rows are added.
void SndMut::buildOffspring(QWidget* page) {
  TopList = new OffspringList(QStringLiteral("Top Offspring"), TopListText, page);
  TopList->setObjectName(QStringLiteral("TopList"));
  TopList->setGeometry(Left, ListsTop, ListWidth, OffspringList::HeadingHeight);
  Kids = new OffspringList(QStringLiteral("The Kids"), KidsText, page);
  Kids->setObjectName(QStringLiteral("Kids"));
  Kids->setGeometry(Right, ListsTop, ListWidth, OffspringList::HeadingHeight);

  TopList->selectionChanged = [this] { TopList_Change(); };
  TopList->headerPressed = [this](int column) { TopList_HeaderPressed(column); };
  TopList->mouseDown = [this] { TopList_MouseDown(); };
  // The list passes (row, drag), while the handlers take (drag, row), so the lambdas swap the
  // order.
  TopList->dragRow = [this](int row, QMimeData& drag) { return TopList_DragRow(drag, row); };
  // Only the top list accepts program drops; Kids can start drags but gets no drop handler here.
  TopList->takeProgramDrops([this](const QMimeData& drag) { TopList_DropObject(drag); });
  Kids->selectionChanged = [this] { Kids_Change(); };
  Kids->headerPressed = [this](int column) { Kids_HeaderPressed(column); };
  Kids->mouseDown = [this] { Kids_MouseDown(); };
  Kids->dragRow = [this](int row, QMimeData& drag) { return Kids_DragRow(drag, row); };
  // the re-sort is over: whatever it did to the selection auditioned nothing
  TopList->sorted = Kids->sorted = [this] { resorting_ = false; };

  // The "<" button sits between the two columns and starts hidden; a click copies the kid at kdrow
  // into the top offspring.
  BevelButton3 = new QPushButton(QStringLiteral("<"), page);
  BevelButton3->setGeometry(Left + ListWidth + 4, ListsTop, 18, 272);
  BevelButton3->setToolTip(QStringLiteral("Add Selected Kid to Top Offspring"));
  BevelButton3->setFocusPolicy(Qt::NoFocus);
  BevelButton3->setAutoDefault(false);
  BevelButton3->hide();
  connect(BevelButton3, &QPushButton::clicked, this, [this] { BevelButton3_Action(); });
}

// Makes one row per slot of D::EVL_PROG[bank]. The label is the bank letter plus a three-digit
// slot number counted from 1, so bank 1, slot index 6 reads "B007"; the third column is empty and
// the last field carries the slot index. The bank is not checked here, so callers must pass 0 to
// 2.
void SndMut::fillParentList(int index, int bank) {
  std::vector<BankGridRow> rows;
  rows.reserve(D::BankSlots);
  for (int i = 0; i < D::BankSlots; ++i) {
    const ProgramRef& p = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(i)];
    rows.push_back({QStringLiteral("%1%2").arg(QChar(u'A' + bank)).arg(i + 1, 3, 10, QLatin1Char('0')),
                    ProgramGrids::rowName(p.get()), QString(), i});
  }
  PrList[static_cast<size_t>(index)]->rows().setRows(std::move(rows));
}

// An out-of-range bank returns before GemBankM changes, so this path never stores a bank that
// PrList_CellClick could not index EVL_PROG with.
void SndMut::BnkM_Click(int bank) {
  if (bank < 0 || bank >= BankCount) return;
  GemBankM = bank;
  fillParentList(0, bank);
}

void SndMut::BnkD_Click(int bank) {
  if (bank < 0 || bank >= BankCount) return;
  GemBankD = bank;
  fillParentList(1, bank);
}

// Loads the bank, then recaptions the button in capitals, for example "MOMMY: Bank B" for bank 1.
void SndMut::MBSelect_Action(int bank) {
  BnkM_Click(bank);
  MBSelect->setText(QStringLiteral("MOMMY: ") + bankText(bank));
}

void SndMut::DBSelect_Action(int bank) {
  BnkD_Click(bank);
  DBSelect->setText(QStringLiteral("DADDY: ") + bankText(bank));
}

// Rows outside 0 to BankSlots - 1 are ignored before any state changes. Otherwise the row is
// stored as the mother's or father's program, and with AutoA checked that slot's program is sent
// at once; an empty slot sends nothing.
bool SndMut::PrList_CellClick(int index, int row, int) {
  if (row < 0 || row >= D::BankSlots) return false;
  // The bank starts as the mother's and switches for index 1, so the slot is looked up in the bank
  // that the clicked list shows.
  int bank = GemBankM;
  if (index == 0) {
    GemProgM = row;
  } else {
    GemProgD = row;
    bank = GemBankD;
  }
  if (AutoA->isChecked())
    if (const ProgramRef& p = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(row)]) audition(*p);
  return false;  // the list selects the row
}

// The program goes through Send_Edit_Program to D::LIVEEDIT while a GonotGuard exists; the guard
// lasts until the function returns.
void SndMut::audition(const Doruz_program& program) {
  Declarations::GonotGuard lock;
  ProgramSend::Send_Edit_Program(program, D::LIVEEDIT);
}

// Serves both Kids and TopList. The first selection change after a header press is swallowed and
// the flag cleared, so a re-sort auditions nothing. Otherwise the row's 1-based "No." is stored
// 0-based in lastRow (kdrow or torow), even for an incomplete entry: a row showing No. 4 sets
// lastRow to 3 and looks up store[3]. Only a complete entry is auditioned, and only with AutoA
// checked.
void SndMut::selectionChangedOf(OffspringList* list, int& lastRow, const std::vector<ProgramRef>& store) {
  if (resorting_) {
    resorting_ = false;
    return;
  }
  const int row = list->selectedRow();
  if (row < 0) return;
  const std::optional<int> number = list->numberAt(row);
  if (!number) return;
  lastRow = *number - 1;
  const ProgramRef entry = validEntry(store, number);
  if (entry && AutoA->isChecked()) audition(*entry);
}

void SndMut::Kids_Change() { selectionChangedOf(Kids, kdrow, D::MW_Kid); }

void SndMut::TopList_Change() { selectionChangedOf(TopList, torow, D::TopKids); }

// Marks a re-sort so that the selection change it may cause is not auditioned; the list's sorted
// callback clears the flag afterwards.
bool SndMut::Kids_HeaderPressed(int) {
  resorting_ = true;
  return false;
}

bool SndMut::TopList_HeaderPressed(int) {
  resorting_ = true;
  return false;
}

// kdrow comes from Kids_Change, so the button copies the kid last selected; a row out of range or
// an incomplete kid does nothing.
void SndMut::BevelButton3_Action() {
  if (kdrow < 0 || static_cast<size_t>(kdrow) >= D::MW_Kid.size()) return;
  const ProgramRef kid = D::MW_Kid[static_cast<size_t>(kdrow)];
  if (kid && kid->isComplete()) AddToTopOf(kid);
}

// The store gets a new program from newProgram, filled by CopyFrom, not the caller's pointer. It
// is written at slot TopKidsCount, then the count and the list grow together, and the new row is
// numbered rowCount() + 1: a third add onto two rows shows No. 3.
void SndMut::AddToTopOf(const ProgramRef& program) {
  if (!program || !program->isComplete()) return;
  // the store has room for 20,001 programs: an add beyond that is refused
  if (D::TopKidsCount < 0 || static_cast<size_t>(D::TopKidsCount) >= D::TopKids.size()) return;
  ProgramRef copy = newProgram();
  copy->CopyFrom(*program);
  D::TopKids[static_cast<size_t>(D::TopKidsCount)] = copy;
  ++D::TopKidsCount;
  TopList->rows().appendRow({TopList->rowCount() + 1, ProgramGrids::rowName(copy.get())});
  fitTopList();
}

// The height is RowHeight per row plus 22. Once that reaches FullListHeight, the list is clamped
// to FullListHeight and always shows its scroll bar; below that it fits all its rows and hides the
// bar.
void SndMut::fitTopList() {
  const int height = OffspringList::RowHeight * TopList->rowCount() + 22;
  const bool full = height >= FullListHeight;
  TopList->setVerticalScrollBarPolicy(full ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  TopList->resize(TopList->width(), full ? FullListHeight : height);
}

// A press clears the count of programs in the drag buffer, so a later drop cannot add programs
// left over from an earlier drag.
bool SndMut::Kids_MouseDown() {
  Program_Module::drag_prg_count = 0;
  return false;
}

bool SndMut::TopList_MouseDown() {
  Program_Module::drag_prg_count = 0;
  return false;
}

// The row's own number picks the kid, and DragProgram must accept it before the TheKid marker is
// written; TopList_DropObject accepts that marker.
bool SndMut::Kids_DragRow(QMimeData& drag, int row) {
  const ProgramRef kid = validEntry(D::MW_Kid, Kids->numberAt(row));
  if (!kid || !Program_Module::DragProgram(kid)) return false;
  drag.setData(ProgramDrag::mimeType(), markerBytes(DragMarker::TheKid));
  return true;
}

// The row dragged is the row under the mouse, named by its own "No." cell,
// whichever row was selected before.
bool SndMut::TopList_DragRow(QMimeData& drag, int row) {
  // The count is cleared here as well as on mouse down, before DragProgram is asked to take the
  // entry.
  Program_Module::drag_prg_count = 0;
  const ProgramRef entry = validEntry(D::TopKids, TopList->numberAt(row));
  if (!entry || !Program_Module::DragProgram(entry)) return false;
  // TopOffspring is not among the markers that TopList_DropObject accepts, so dropping a top
  // offspring back onto its own list adds nothing.
  drag.setData(ProgramDrag::mimeType(), markerBytes(DragMarker::TopOffspring));
  return true;
}

void SndMut::TopList_DropObject(const QMimeData& drag) {
  if (!D::drag_prg.empty() && !D::drag_prg[0]) return;  // the drag buffer never held a program
  const QByteArray marker = drag.data(ProgramDrag::mimeType());
  // Drags from bank presets, the Kids list or the library panel are accepted. Each of the first
  // drag_prg_count entries, capped at the buffer size, goes through AddToTopOf, which skips null
  // or incomplete programs and refuses adds once the store is full.
  const bool takes = marker == markerBytes(DragMarker::BankPreset) || marker == markerBytes(DragMarker::TheKid) ||
                     marker == markerBytes(DragMarker::LibPanel);
  if (takes)
    for (int i = 0; i < Program_Module::drag_prg_count && static_cast<size_t>(i) < D::drag_prg.size(); ++i)
      AddToTopOf(D::drag_prg[static_cast<size_t>(i)]);
  // The count is cleared whether or not the drag was accepted, so the same buffer is never added
  // twice by a later drop.
  Program_Module::drag_prg_count = 0;
}
