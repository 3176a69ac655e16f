/*
 * Builds the "Program Genetics" main window and keeps a single instance of it in a QPointer,
 * created and shown by shared(). The constructor lays out the mode buttons, "Auto Audition",
 * "Edit" and "Write", builds the parent, offspring and exclusion parts, binds the menu bar, fixes
 * the size and then runs Event_Open. One table of menu bindings serves binding, running and
 * enabling the menu items. A callback registered with ProgramState deletes the window and clears
 * the random seed. Closing only hides the window unless the application is quitting, and typed
 * keys play notes.
 */
#include "tools/snd_mut.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "banks/mod_pop.h"
#include "base/menu_bar/menu_bindings.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "core/tools/breeding.h"
#include "core/tools/exclusion_groups.h"
#include "editor/editor_actions.h"
#include "editor/editor_wiring.h"
#include "midi/computer_keyboard_piano.h"
#include "tools/exclusion_grid.h"
#include "tools/menu_gen.h"
#include "tools/offspring_list.h"
#include "tools/tools_links.h"

namespace D = Declaration_Module;
using EditorActions::Action;

namespace {

constexpr int LeftColumn = 10;
constexpr int MiddleColumn = 445;
constexpr int GridLeft = 609;

// Takes the font by value and returns the changed copy, so the caller's font stays as it was.
QFont sized(QFont f, int pixels, bool bold = false) {
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

QPushButton* smallButton(const QString& text, QWidget* parent, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setFont(sized(b->font(), 11));
  b->setGeometry(place);
  b->setAutoDefault(false);
  // Without focus, a button never takes the keys, so they reach keyPressEvent.
  b->setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  return b;
}

// These tests decide whether each menu item is enabled; the first one keeps an item always
// available.
bool always() { return true; }
bool bankManagerReady() { return EditorActions::available(Action::BankManager); }
bool phantomBanksReady() { return EditorActions::available(Action::PhantomBanks); }

// Each entry names a menu item, its handler and its enabling test. bind, enable and runMenuItem
// all read this one table.
constexpr std::array<MenuBinding<SndMut>, 4> Bindings{{
    {"FileQuit", &SndMut::_FileQuit_Action, always},
    {"FileVadovezBankManagerLibrarian", &SndMut::_FileVadovezBankManagerLibrarian_Action, bankManagerReady},
    {"FilePhantomProgramBanks", &SndMut::_FilePhantomProgramBanks_Action, phantomBanksReady},
    {"EditClearToKids", &SndMut::_EditClearToKids_Action, always},
}};

ProgramState::Registration reg{[] {
  // Deleting the window clears the QPointer, so the next shared() builds a new one; an empty seed
  // sends the breeding pass back to random_device.
  delete SndMut::existing();
  SndMut::randomSeed() = nullptr;
}};

}  // namespace

QPointer<SndMut>& SndMut::instance() {
  // A QPointer becomes null when the window is destroyed, so shared() rebuilds it rather than
  // handing back a dangling pointer.
  static QPointer<SndMut> w;
  return w;
}

SndMut* SndMut::shared() {
  if (!instance()) {
    instance() = new SndMut;
    instance()->show();  // visible from its creation
  }
  return instance();
}

SndMut* SndMut::existing() { return instance().data(); }

std::function<uint32_t()>& SndMut::randomSeed() {
  // Empty unless set; then each breeding pass draws its seed from random_device.
  static std::function<uint32_t()> seed;
  return seed;
}

SndMut::SndMut() {
  setObjectName(QStringLiteral("SndMut"));
  setWindowTitle(QStringLiteral("Program Genetics"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  bar_ = new MenuGen(this);
  setMenuBar(bar_);
  page_ = new QWidget(this);
  setCentralWidget(page_);

  // The mode buttons sit 80 px apart and are 76 px wide: button 2 starts at x = 10 + 160 = 170.
  for (int i = 0; i < 4; ++i) {
    const auto caption = Breeding::ModeCaptions[static_cast<size_t>(i)];
    GenR[static_cast<size_t>(i)] = smallButton(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())),
                                                page_, QRect(LeftColumn + 80 * i, 10, 76, 20));
    connect(GenR[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { GenR_Action(i); });
  }
  AutoA = new QCheckBox(QStringLiteral("Auto Audition"), page_);
  AutoA->setFont(sized(AutoA->font(), 11));
  AutoA->setGeometry(560, 11, 115, 18);
  AutoA->setChecked(true);
  AutoA->setToolTip(QStringLiteral("Sends selected program to Doruz edit buffer for auditioning"));
  AutoA->setFocusPolicy(Qt::NoFocus);
  PushButton1 = smallButton(QStringLiteral("Edit"), page_, QRect(680, 10, 60, 20));
  // Default only marks the button; since no button takes focus, keyPressEvent clicks it directly.
  PushButton1->setDefault(true);
  connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
  PushButton2 = smallButton(QStringLiteral("Write"), page_, QRect(745, 10, 60, 20));
  connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

  // Event_Open and SetParGrid need the lists and the grid, so the parts are built before the menu
  // bindings, the layout and the opening.
  buildParents(page_);
  buildOffspring(page_);
  buildExclusions(page_);

  AddMenuHandlers();
  layOut();
  Event_Open();
}

void SndMut::layOut() {
  page_->setFixedSize(ContentWidth, ContentHeight);
  // The window adds the menu bar's height so the page keeps its full 512 pixels.
  const int barHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setFixedSize(ContentWidth, ContentHeight + barHeight);
}

void SndMut::buildExclusions(QWidget* page) {
  ResetC = smallButton(QStringLiteral("Reset"), page, QRect(680, 36, 60, 20));
  connect(ResetC, &QPushButton::clicked, this, [this] { ResetC_Action(); });
  Label1 = new QLabel(QStringLiteral("Exclude Program Parameters:"), page);
  Label1->setFont(sized(Label1->font(), 11, true));
  Label1->setGeometry(MiddleColumn, 40, 230, 16);  // reaches over the grid, which starts lower
  for (int g = 0; g < ExclusionGroups::GroupCount; ++g) {
    auto* box = new QCheckBox(page);
    QFont f(QStringLiteral("Helvetica"));
    box->setFont(sized(f, 11));
    box->setGeometry(MiddleColumn, 60 + 18 * g, 140, 15);
    box->setFocusPolicy(Qt::NoFocus);
    connect(box, &QCheckBox::clicked, this, [this, g] { EXCL_Action(g); });
    EXCL[static_cast<size_t>(g)] = box;
    EXCL_Open(g);
  }
  PPGrid = new ExclusionGrid(page);
  PPGrid->setGeometry(GridLeft, 62, 216, 403);
  PPGrid->setFocusPolicy(Qt::NoFocus);
  PPGrid->cellClick = [this](int row, int column) { PPGrid_CellClick(row, column); };
  PPGrid->cellAction = [this](int row, int column) { PPGrid_CellAction(row, column); };
}

void SndMut::AddMenuHandlers() { MenuBindings::bind(bar_, this, Bindings); }

bool SndMut::runMenuItem(const QString& name) { return runMenuBinding(Bindings, this, name); }

void SndMut::updateMenuEnabling() { MenuBindings::enable(bar_, Bindings); }

void SndMut::Event_Open() {
  // This flag is what TopOffspring::rowCount checks before reading the window.
  D::Win_GENE = 1;
  BnkM_Click(0);
  BnkD_Click(0);
  SetParGrid();
  // Both lists go back to a 45 px number column whenever the window opens.
  for (OffspringList* list : {TopList, Kids}) list->setNumberWidth(45);
}

void SndMut::PushButton1_Action() { EditorWiring::showEditor(); }

void SndMut::PushButton2_Action() { EditorActions::run(Action::Write); }

bool SndMut::Event_KeyDown(const QString& key) {
  Key_Piano_Module::PlayNoteON(key);
  return false;
}

bool SndMut::Event_CancelClose(bool appQuitting) {
  // When the application is quitting, the close goes through; otherwise the window is hidden and
  // the close is cancelled, so its state lasts.
  if (appQuitting) return false;
  hide();
  return true;
}

bool SndMut::_FileQuit_Action() {
  // Quitting from this window's menu only hides it, as closing does.
  hide();
  return false;
}

bool SndMut::_FileVadovezBankManagerLibrarian_Action() {
  ModPop::AccessPRO(501, 0, 0);
  return false;
}

bool SndMut::_FilePhantomProgramBanks_Action() {
  ModPop::AccessPRO(508, 0, 0);
  return false;
}

bool SndMut::_EditClearToKids_Action() {
  // The count is cleared together with the rows; setRows also drops the selection.
  D::TopKidsCount = 0;
  TopList->rows().setRows({});
  return false;
}

void SndMut::closeEvent(QCloseEvent* e) {
  // closingDown tells whether the application is quitting, which decides between a real close and
  // a hide.
  if (Event_CancelClose(QCoreApplication::closingDown()))
    e->ignore();
  else
    e->accept();
}

void SndMut::keyPressEvent(QKeyEvent* e) {
  // Return and Enter stand for the default button, "Edit".
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    PushButton1->click();  // the window's default button
    return;
  }
  // Other keys are played as notes and then ignored, so they still go on to the parents.
  Event_KeyDown(e->text());
  e->ignore();
}

namespace TopOffspring {

int rowCount() {
  // Gives 0 when the window is marked closed or no longer exists, so callers never read a deleted
  // list.
  const SndMut* w = D::Win_GENE ? SndMut::existing() : nullptr;
  return w ? w->TopList->rowCount() : 0;
}

}  // namespace TopOffspring
