/*
 * Implements the rename dialog. One application-modal instance is created on demand, filled by
 * Set_Rename with the program, bank, index, tag and starting category, and deleted when it closes.
 * The category labels open the category menu, whose choice comes back through setCategory. OK
 * applies the typed name, and for every tag but LL the category, then passes the change to the
 * transfer links or a list hook and closes.
 */
#include "banks/renwin.h"

#include <QLineEdit>
#include <QPushButton>

#include "banks/bank_transfer_links.h"
#include "banks/clickable_label.h"
#include "controls/canvas.h"
#include "banks/menus.h"
#include "core/banks/bank_texts.h"
#include "core/state/declaration_module.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_state.h"

namespace D = Declaration_Module;

namespace {

// The name as typed, one byte per character; what the instrument cannot
// show becomes '?'.
std::string typedName(const QString& text) { return text.toLatin1().toStdString(); }

// The registered callback empties the three list hooks and deletes any open dialog; deleting a
// null pointer does nothing when no dialog is open.
ProgramState::Registration reg{[] {
  renwin::listHooks() = {};
  delete renwin::existing();
}};

}  // namespace

// The QPointer becomes null when the dialog is deleted on close, so the next Set_Rename builds a
// fresh dialog.
QPointer<renwin>& renwin::instance() {
  static QPointer<renwin> w;
  return w;
}

renwin* renwin::existing() { return instance().data(); }

renwin::ListHooks& renwin::listHooks() {
  static ListHooks hooks;
  return hooks;
}

renwin::renwin() {
  setObjectName(QStringLiteral("renwin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Rename"));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(291, 101);

  EText = new QLineEdit(this);
  EText->setGeometry(42, 14, 209, 23);
  EText->setFont(controlFont(QStringLiteral("System"), 12, false));

  Categ1 = new ClickableLabel(QStringLiteral("Program Category:"), this);
  Categ1->setGeometry(40, 40, 111, 20);
  Categ1->setFont(controlFont(QStringLiteral("System"), 12, false));
  Categ1->pressed = [this] { Categ1_MouseDown(); };

  Categ = new ClickableLabel(QStringLiteral("Category"), this);
  Categ->setGeometry(163, 40, 108, 20);
  Categ->setFont(controlFont(QStringLiteral("System"), 12, true));
  Categ->setStyleSheet(QStringLiteral("color: #000040;"));
  Categ->pressed = [this] { Categ_MouseDown(); };

  PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
  PushButton1->setGeometry(71, 68, 69, 20);
  PushButton1->setFont(controlFont(QStringLiteral("System"), 11, false));
  // Cancel never takes the default role, so Enter in the text field presses OK.
  PushButton1->setAutoDefault(false);
  connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

  PushButton2 = new QPushButton(QStringLiteral("OK"), this);
  PushButton2->setGeometry(152, 68, 69, 20);
  PushButton2->setFont(controlFont(QStringLiteral("System"), 11, false));
  PushButton2->setDefault(true);
  connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

// An unknown tag returns false, and so does a list tag whose hook is not installed. Either way
// Set_Rename opens nothing.
bool renwin::canFinish(const QString& tag) {
  if (tag == QLatin1String("BN")) return BankTransferLinks::canWrite();
  if (tag == QLatin1String("ED")) return BankTransferLinks::canSendEdit();
  if (tag == QLatin1String("LL")) return static_cast<bool>(listHooks().LL);
  if (tag == QLatin1String("PH")) return static_cast<bool>(listHooks().PH);
  if (tag == QLatin1String("SN")) return static_cast<bool>(listHooks().SN);
  return false;
}

bool renwin::Set_Rename(const ProgramRef& program, int bank, int index, const QString& tag) {
  if (!program || !canFinish(tag)) return false;
  // One dialog is reused: opening it again while it is shown overwrites the earlier request's
  // program, tag and fields.
  if (!instance()) instance() = new renwin;
  renwin* w = instance();
  w->program_ = program;
  w->Typex = tag;
  w->BankX = bank;
  w->ProgX = index;
  // The category starts as the program's own, so OK keeps it when the menu is never used.
  w->categX = program->Cat();
  w->EText->setText(QString::fromLatin1(BankTexts::trimmed(BankTexts::shownName(program->Name()))));
  w->Categ->setText(QString::fromLatin1(BankTexts::shownName(program->Category())));
  // LL hides the category value, and OK for LL sets only the name.
  w->Categ->setVisible(tag != QLatin1String("LL"));
  w->show();
  w->raise();
  w->activateWindow();
  w->EText->setFocus();
  return true;
}

void renwin::setCategory(int category) {
  categX = category;
  // Only the low byte indexes the labels: 0x103 shows label 3, while categX keeps 0x103.
  Categ->setText(QString::fromLatin1(
      BankTexts::shownName(PROG_Lib_Module::CatLabel[static_cast<size_t>(category & 0xFF)])));
}

// Both labels open the same category menu, tagged "RN".
void renwin::Categ_MouseDown() { Menus::shared()->PopCatMenu(QStringLiteral("RN")); }
void renwin::Categ1_MouseDown() { Menus::shared()->PopCatMenu(QStringLiteral("RN")); }

void renwin::PushButton1_Action() { close(); }

void renwin::PushButton2_Action() {
  // The program gets Latin-1 bytes, while the list hooks below receive the text exactly as typed.
  const std::string name = typedName(EText->text());
  auto& links = BankTransferLinks::hooks();
  if (Typex == QLatin1String("BN")) {
    // BN renames the slot in the bank table, not program_. A bank or index outside the table, an
    // empty slot or a missing write hook leaves everything unchanged.
    const bool inBanks = BankX >= 0 && BankX < BankTexts::BankCount && ProgX >= 0 && ProgX < BankTexts::SlotCount;
    const ProgramRef slot = inBanks ? D::EVL_PROG[static_cast<size_t>(BankX)][static_cast<size_t>(ProgX)] : nullptr;
    if (slot && links.writeProgram) {
      slot->SetName(name);
      slot->SetCat(categX);
      links.writeProgram(*slot, BankX, ProgX);
    }
  } else if (Typex == QLatin1String("LL")) {
    program_->SetName(name);
    if (listHooks().LL) listHooks().LL(BankX, ProgX, EText->text());
  } else if (Typex == QLatin1String("PH") || Typex == QLatin1String("SN")) {
    program_->SetName(name);
    program_->SetCat(categX);
    const auto& hook = Typex == QLatin1String("PH") ? listHooks().PH : listHooks().SN;
    if (hook) hook(BankX, ProgX, EText->text());
  } else if (Typex == QLatin1String("ED")) {
    if (D::EVL_EDIT && links.sendEditProgram) {
      D::EVL_EDIT->SetName(name);
      D::EVL_EDIT->SetCat(categX);
      links.sendEditProgram(*D::EVL_EDIT);
    }
  }
  // The dialog closes in every case, even when nothing was applied.
  close();
}
