/*
 * A modal dialog that stores a new name and category in the edit buffer (D::EVL_EDIT) and hands it
 * to the write hook for a chosen bank and slot. A guarded static pointer holds at most one dialog;
 * WA_DeleteOnClose deletes it on closing, which clears the pointer, so shared then builds a fresh
 * one. Event_Activate fills the name, category, bank and slot from program state on first showing
 * and when the application becomes active again. Combo2_Change refills the slot grid for a bank.
 * updateOk enables OK only while a row is selected and canOpen holds, and oks_Action rechecks both
 * before writing and closing.
 */
#include "banks/writesnd.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "banks/bank_grid.h"
#include "banks/bank_transfer_links.h"
#include "banks/clickable_label.h"
#include "base/name_text.h"
#include "controls/canvas.h"
#include "banks/menus.h"
#include "banks/program_grids.h"
#include "base/fit_font.h"
#include "core/banks/bank_texts.h"
#include "core/state/declaration_module.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "editor/section/flash_ea.h"

namespace D = Declaration_Module;

namespace {

// Only the low byte picks the label, so a category of 261 (0x105) shows the label at index 5.
QString categoryName(int category) {
  return NameText::shown(PROG_Lib_Module::CatLabel[static_cast<size_t>(category & 0xFF)]);
}

// A reset of program state deletes the open dialog; with none open, existing() is null and the
// delete does nothing.
ProgramState::Registration reg{[] { delete writesnd::existing(); }};

}  // namespace

QPointer<writesnd>& writesnd::instance() {
  // QPointer turns null when the dialog is deleted, so instance() never hands back a deleted
  // dialog.
  static QPointer<writesnd> w;
  return w;
}

writesnd* writesnd::existing() { return instance().data(); }

bool writesnd::canOpen() { return BankTransferLinks::canWrite() && D::EVL_EDIT != nullptr; }

writesnd* writesnd::shared() {
  if (!instance()) {
    instance() = new writesnd;
    // The first showing runs Event_Activate through showEvent.
    instance()->show();
  }
  return instance();
}

writesnd::writesnd() {
  setObjectName(QStringLiteral("writesnd"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Write Program to Doruz"));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(409, 234);

  Label1 = new QLabel(QStringLiteral("Destination:"), this);
  Label1->setGeometry(28, 11, 67, 15);
  Label1->setFont(controlFont(QStringLiteral("Helvetica"), 12, false));

  Combo2 = new QComboBox(this);
  Combo2->setGeometry(114, 4, 85, 22);
  Combo2->setFont(controlFont(QStringLiteral("Helvetica"), 12, false));
  Combo2->setToolTip(QStringLiteral("Select destination sound bank"));
  Combo2->addItems({QStringLiteral("BANK A"), QStringLiteral("BANK B"), QStringLiteral("BANK C")});

  Label3 = new QLabel(QStringLiteral("New Name:"), this);
  Label3->setGeometry(28, 39, 70, 16);
  Label3->setFont(controlFont(QStringLiteral("Helvetica"), 12, false));

  sper = new QLineEdit(this);
  sper->setGeometry(114, 35, 159, 22);
  sper->setFont(controlFont(QStringLiteral("Helvetica"), 14, false));
  sper->setToolTip(QStringLiteral("Enter new patch name here"));
  sper->setStyleSheet(QStringLiteral("QLineEdit { color: #000000; background: #C1FF52; }"));
  // The name field's font shrinks as a longer name is typed, so the whole name stays in view.
  ShellText::keepTextWhole(sper);

  Categ11 = new ClickableLabel(QStringLiteral("Program Category:"), this);
  Categ11->setGeometry(28, 59, 115, 20);
  Categ11->setFont(controlFont(QStringLiteral("System"), 12, false));
  Categ11->pressed = [this] { Categ11_MouseDown(); };

  Categ = new ClickableLabel(QStringLiteral("Category"), this);
  Categ->setGeometry(155, 59, 155, 20);
  Categ->setFont(controlFont(QStringLiteral("System"), 12, true));
  Categ->setStyleSheet(QStringLiteral("color: #000040;"));
  Categ->pressed = [this] { Categ_MouseDown(); };

  BankCombo = new BankGrid(WriteListLook, 12, this);
  BankCombo->setGeometry(20, 82, 270, 140);
  BankCombo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BankCombo->setNamesWhole(true);
  // Only a selection the user makes reaches updateOk this way; code that sets the row calls
  // updateOk itself.
  BankCombo->selectionChangedByUser = [this](int) { updateOk(); };

  scl = new QPushButton(QStringLiteral("Cancel"), this);
  scl->setGeometry(304, 162, 85, 20);
  scl->setAutoDefault(false);
  connect(scl, &QPushButton::clicked, this, [this] { scl_Action(); });

  oks = new QPushButton(QStringLiteral("OK"), this);
  oks->setGeometry(304, 195, 86, 20);
  oks->setDefault(true);
  connect(oks, &QPushButton::clicked, this, [this] { oks_Action(); });

  connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int bank) { Combo2_Change(bank); });
  // Coming back from another application fills the dialog anew, as its
  // first showing did; the program's own pop-up menus do not.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive && isVisible()) Event_Activate();
  });
  // Fills the grid for the first bank at construction; Event_Activate then moves the combo to the
  // current bank.
  Combo2_Change(0);
}

void writesnd::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // activated_ limits this fill to the first showing of each dialog; since every closing deletes
  // the dialog, each new opening still gets one.
  if (!activated_) {
    activated_ = true;
    Event_Activate();
  }
}

void writesnd::Event_Activate() {
  const ProgramRef edit = D::EVL_EDIT;
  sper->setText(edit ? NameText::shown(edit->Name()) : QString());
  setCategory(edit ? edit->Cat() : 0);
  const int bank = Program_Module::Cur_SBn;
  // A current bank outside the range, such as -1, leaves the combo on the bank it already shows.
  if (bank >= 0 && bank < BankTexts::BankCount) {
    if (Combo2->currentIndex() == bank)
      Combo2_Change(bank);  // the popup raises no change for its own selection
    else
      Combo2->setCurrentIndex(bank);
  }
  BankCombo->setSelectedRow(Program_Module::Cur_SPr);
  updateOk();
}

void writesnd::Combo2_Change(int bank) {
  std::vector<BankGridRow> rows;
  if (bank >= 0 && bank < BankTexts::BankCount) {
    rows.reserve(BankTexts::SlotCount);
    for (int i = 0; i < BankTexts::SlotCount; ++i) {
      const Doruz_program* p = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(i)].get();
      // Each row keeps its slot index i, which oks_Action passes on as the destination slot.
      rows.push_back({QString::fromStdString(BankTexts::ProgramSlotLabel(bank, i)), ProgramGrids::rowName(p), {}, i});
    }
  }
  // An out-of-range bank leaves rows empty and so clears the grid.
  BankCombo->rows().setRows(std::move(rows));
  BankCombo->setSelectedRow(Program_Module::Cur_SPr);
  updateOk();
}

void writesnd::updateOk() { oks->setEnabled(BankCombo->selectedRow() >= 0 && canOpen()); }

void writesnd::setCategory(int category) {
  categX = category;
  Categ->setText(categoryName(category));
}

void writesnd::Categ_MouseDown() { Menus::shared()->PopCatMenu(QStringLiteral("WR")); }
void writesnd::Categ11_MouseDown() { Menus::shared()->PopCatMenu(QStringLiteral("WR")); }

void writesnd::oks_Action() {
  const int bank = Combo2->currentIndex();
  const BankGridRow* row = BankCombo->rows().row(BankCombo->selectedRow());
  const ProgramRef edit = D::EVL_EDIT;
  // no slot chosen names no slot: nothing is written (OK is disabled then)
  if (!row || bank < 0 || bank >= BankTexts::BankCount || !edit || !canOpen()) return;
  // toLatin1 stores the name as one byte per character; characters outside Latin-1 become '?'.
  edit->SetName(sper->text().toLatin1().toStdString());
  edit->SetCat(categX);
  // The name and category are set on the edit buffer first, so the program handed to the write
  // hook carries them.
  BankTransferLinks::hooks().writeProgram(*edit, bank, row->index);
  edit->Display(false);
  close();
}

void writesnd::scl_Action() { close(); }

void writesnd::keyPressEvent(QKeyEvent* e) {
  // Typed text reaching the dialog also goes to the note player, if one is set; Return, Enter and
  // Escape are left out, and every key still reaches QDialog so that OK and closing keep working.
  if (!e->text().isEmpty() && FlashEA::notePlayer() && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter &&
      e->key() != Qt::Key_Escape)
    FlashEA::notePlayer()(e->text());
  QDialog::keyPressEvent(e);
}
