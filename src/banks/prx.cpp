/*
 * Program banks window: three grids show banks 0, 1 and 2 side by side, with a transparency
 * button, an OK button and a slot context menu. Opening registers each grid with ProgramGrids for
 * its fixed bank, following the selection, and fills them. Closing or destroying the window
 * unregisters them and resets D::win_PRX. A left click selects the program, a click in column 2
 * opens the category menu, and a context click builds CMenuP, whose choice reaches
 * ModPop::ProgramListMenu through CMenuP_Action. OK sends the current program to the edit buffer
 * and hides the window.
 */
#include "banks/prx.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

#include "banks/bank_grid.h"
#include "banks/bank_transfer_links.h"
#include "banks/clickable_label.h"
#include "banks/menu_prog.h"
#include "banks/menus.h"
#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "base/resources/pictures.h"
#include "core/banks/bank_texts.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "editor/section/flash_ea.h"

namespace D = Declaration_Module;

namespace {

// Each grid is 275 wide with a 12-pixel gap: 11 + 275 + 12 = 298, and 298 + 275 + 12 = 585.
constexpr std::array<int, 3> GridLeft{11, 298, 585};
constexpr int GridTop = 8;
constexpr int GridWidth = 275;
// Height kept below the grids for the OK button.
constexpr int BelowGrids = 50;
// Flush with the window's right edge: further right it stands half outside,
// and the 15 pixels beside the third grid are too narrow for it.
constexpr QRect TransparencyPlace{PRX::ContentWidth - 17, 8, 17, 18};

// Gives the content widget's resizes to the window.
class PrxPage : public QWidget {
 public:
  explicit PrxPage(PRX* owner) : QWidget(owner), owner_(owner) {}

 protected:
  // The page's size is the content height, so its resizes drive the layout rather than the whole
  // window's.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    owner_->Event_Resized();
  }

 private:
  PRX* owner_;
};

// The opener is cleared as well, so a window built after a reset hides the transparency button
// until a new opener is set.
ProgramState::Registration reg{[] {
  delete PRX::existing();
  PRX::transparencyOpener() = nullptr;
}};

}  // namespace

QPointer<PRX>& PRX::instance() {
  static QPointer<PRX> w;
  return w;
}

PRX* PRX::shared() {
  // Creates without showing; MenuShowBank shows it.
  if (!instance()) instance() = new PRX;
  return instance();
}

PRX* PRX::existing() { return instance().data(); }

std::function<void(QWidget*, int)>& PRX::transparencyOpener() {
  static std::function<void(QWidget*, int)> opener;
  return opener;
}

PRX::PRX() {
  setObjectName(QStringLiteral("PRX"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Program Banks"));
  bar_ = new MenuProg(this);
  setMenuBar(bar_);

  page_ = new PrxPage(this);
  page_->setMinimumSize(MinWidth, MinHeight);
  page_->setMaximumSize(ContentWidth, MaxHeight);
  page_->setAutoFillBackground(true);
  setCentralWidget(page_);

  for (int b = 0; b < 3; ++b) {
    auto* grid = new BankGrid(BankGridLook, 11, page_);
    grid->setObjectName(QStringLiteral("PrgGrd%1").arg(b));
    grid->setGeometry(GridLeft[static_cast<size_t>(b)], GridTop, GridWidth, 300);
    grid->setNamesWhole(true);
    // b is captured by value, so each grid's clicks report its own bank.
    grid->cellClick = [this, b](int row, int column, bool contextual, QPoint) {
      return PrgGrd_CellClick(b, row, column, contextual);
    };
    // A selection changed by the user, for example by keyboard, selects the program just as a
    // click does.
    grid->selectionChangedByUser = [this, b](int) { PrgGrd_Change(b); };
    PrgGrd[static_cast<size_t>(b)] = grid;
  }

  CMenuP = new QMenu(this);
  CMenuP->setObjectName(QStringLiteral("CMenuP"));
  // An action's data holds its raw menu text, which CMenuP_Action maps to a command code.
  connect(CMenuP, &QMenu::triggered, this, [this](QAction* a) { CMenuP_Action(a->data().toString()); });

  auto* face = new ClickableLabel(page_);
  face->setGeometry(TransparencyPlace);
  face->setPixmap(AppResources::RoundT());
  face->setScaledContents(true);
  face->setToolTip(QStringLiteral("Window Transparency"));
  face->setFocusPolicy(Qt::NoFocus);
  face->pressed = [this] { ChangeTrans_MouseDown(); };
  // Visible only on MACX with an opener already set when the window is built.
  face->setVisible(Declarations::MACX && static_cast<bool>(transparencyOpener()));
  ChangeTrans = face;

  PushOK = new QPushButton(QStringLiteral("OK"), page_);
  QFont okFont = PushOK->font();
  okFont.setPixelSize(12);
  PushOK->setFont(okFont);
  PushOK->setAutoDefault(false);
  PushOK->setDefault(false);
  // OK never takes focus and is not a default button, so Return does not press it and keys keep
  // reaching keyPressEvent.
  PushOK->setFocusPolicy(Qt::NoFocus);
  connect(PushOK, &QPushButton::clicked, this, [this] { PushOK_Action(); });

  AddMenuHandlers();
  setContentSize(ContentWidth, ContentHeight);
  // Called last because it needs the grids, the menu bar and the OK button.
  Event_Open();
}

PRX::~PRX() {
  // a window destroyed without its close event still leaves the refreshes
  for (int id : gridIds_) ProgramGrids::remove(id);
  // Only the shared window resets the flag; a stale window being destroyed leaves another window's
  // flag alone.
  if (instance() == this || !instance()) D::win_PRX = 0;
}

void PRX::setContentSize(int width, int height) {
  page_->resize(width, height);
  // The window is the content height plus the menu bar's hinted height.
  resize(width, height + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
  layOut(height);
}

void PRX::layOut(int height) {
  const int gridHeight = height - BelowGrids;
  // A 400-pixel content height gives 350-pixel grids and puts OK at y 366.
  PushOK->setGeometry(762, gridHeight + GridTop + 8, 80, 18);
  for (BankGrid* g : PrgGrd) g->resize(GridWidth, gridHeight);
}

void PRX::refillGrids() {
  // each grid is redrawn once, not row by row
  for (int b = 0; b < 3; ++b) PrgGrd[static_cast<size_t>(b)]->rows().setRows(ProgramGrids::bankRows(b));
}

void PRX::Event_Open() {
  layOut(page_->height());
  if (QAction* desktop = bar_->item(QStringLiteral("ModelDoruzDesktop")); desktop && ModuleNew::isDesktop())
    desktop->setChecked(true);
  if (QAction* keyboard = bar_->item(QStringLiteral("ModelDoruzKeyboard")); keyboard && ModuleNew::isKeyboard())
    keyboard->setChecked(true);
  D::win_PRX = 1;
  for (int b = 0; b < 3; ++b)
    gridIds_[static_cast<size_t>(b)] = ProgramGrids::add(PrgGrd[static_cast<size_t>(b)], [b] { return b; }, true);
  refillGrids();
  PushOK->setEnabled(BankTransferLinks::canSendEdit());
  const int transparency = D::TransPar[TransparencySlot];
  // Only values 1 to 99 change opacity: 75 gives 0.75, while 0, 100 or values outside that range
  // leave it as it is.
  if (transparency > 0 && transparency < 100) setWindowOpacity(static_cast<float>(transparency) / 100.0f);
}

void PRX::Event_Close() {
  D::win_PRX = 0;
  for (int& id : gridIds_) {
    ProgramGrids::remove(id);
    // Zeroed ids make the destructor's later removes match nothing.
    id = 0;
  }
}

void PRX::Event_Activate() { setFocus(Qt::ActiveWindowFocusReason); }

void PRX::Event_Resized() { layOut(page_->height()); }

bool PRX::Event_KeyDown(const QString& key) {
  // The key text goes to the note player when one is set; false lets the key go on.
  if (!key.isEmpty() && FlashEA::notePlayer()) FlashEA::notePlayer()(key);
  return false;
}

bool PRX::PrgGrd_CellClick(int bank, int row, int column, bool contextual) {
  if (column == 2) {
    if (Menus::canTarget(QStringLiteral("BN"))) {
      Menus* menus = Menus::shared();
      menus->Bn = bank;
      menus->Pr = row;
      menus->PopCatMenu(QStringLiteral("BN"));
    }
    return false;  // the grid selects the row, which selects the program
  }
  // Remembered so a command chosen later from CMenuP acts on this slot.
  D::MenuBankNo = bank;
  D::MenuProgNo = row;
  if (contextual) {
    const ProgramRef p = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(row)];
    // A context click only builds the menu; it does not change the selection.
    ModPop::SetQMQCMenuP(p ? p->Name() : std::string());
  } else {
    Program_Module::SelectPrg(bank, row);
  }
  return true;
}

void PRX::PrgGrd_Change(int bank) {
  const int row = PrgGrd[static_cast<size_t>(bank)]->selectedRow();
  // A row of -1 (no selection) is ignored.
  if (row >= 0) Program_Module::SelectPrg(bank, row);
}

void PRX::CMenuP_Action(const QString& item) {
  const int code = BankTexts::slotMenuAction(item.toStdString());
  // A bank copy first resets COPY_PROG_COUNT; code 0 means an unknown text and runs nothing.
  if (code == ModPop::CopyBankProgram) D::COPY_PROG_COUNT = 0;
  if (code != 0) ModPop::ProgramListMenu(code, D::MenuBankNo, D::MenuProgNo);
}

bool PRX::ChangeTrans_MouseDown() {
  if (auto& open = transparencyOpener()) open(this, TransparencySlot);
  return false;
}

void PRX::PushOK_Action() {
  const int b = Program_Module::Cur_SBn;
  const int s = Program_Module::Cur_SPr;
  // Sends only when a send hook exists and the current indices lie inside the table.
  if (BankTransferLinks::canSendEdit() && b >= 0 && b < BankTexts::BankCount && s >= 0 && s < BankTexts::SlotCount)
    if (const ProgramRef p = D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)])
      BankTransferLinks::hooks().sendEditProgram(*p);
  // Hiding instead of closing keeps the grids registered and win_PRX at 1.
  hide();
}

void PRX::closeEvent(QCloseEvent* e) {
  Event_Close();
  QMainWindow::closeEvent(e);
}

void PRX::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  // Ignoring the key passes it on to the parent as well.
  e->ignore();
}

bool PRX::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QMainWindow::event(e);
}

namespace ModPop {

void SetQMQCMenuP(const std::string& name) {
  PRX* w = PRX::existing();
  if (!w) return;
  QMenu* menu = w->CMenuP;
  menu->clear();
  // The first clipboard entry's name goes to the menu builder, or nullopt when the clipboard is
  // empty.
  const ProgramRef first = D::COPY_PRG.empty() ? nullptr : D::COPY_PRG[0];
  const auto clipboardName = first ? std::optional<std::string>(first->Name()) : std::nullopt;
  for (const std::string& text : BankTexts::slotMenuItems(name, clipboardName)) {
    if (text == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(ProgramGrids::menuText(text));
    a->setData(QString::fromLatin1(text));
    // Each item is enabled by canAct for its command, so commands without hooks show greyed out.
    a->setEnabled(canAct(BankTexts::slotMenuAction(text)));
  }
  // popup does not wait; the choice arrives later through the menu's triggered signal.
  menu->popup(QCursor::pos());
}

}  // namespace ModPop

namespace Window_Menus {

void MenuShowBank() {
  PRX* w = PRX::shared();
  // Creates the window if needed; hiding then showing, raising and activating brings an already
  // open window to the front with focus.
  w->hide();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace Window_Menus
