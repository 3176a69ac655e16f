/*
 * Keeps one hidden Menus widget that carries the category menu. shared() creates it when needed,
 * and each fresh program state deletes it, so the next call builds it again. PopCatMenu records
 * the target tag, rebuilds the items and runs the menu at the pointer until a choice is made.
 * CatMenu_Action then applies the chosen category to the target the tag names.
 */
#include "banks/menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "banks/bank_transfer_links.h"
#include "banks/program_grids.h"
#include "banks/renwin.h"
#include "banks/writesnd.h"
#include "core/banks/bank_texts.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"

namespace D = Declaration_Module;

namespace {
// A fresh start builds the menu again from the names of that moment.
ProgramState::Registration reg{[] { delete Menus::existing(); }};
}  // namespace

QPointer<Menus>& Menus::instance() {
  static QPointer<Menus> w;
  return w;
}

Menus* Menus::shared() {
  // The QPointer turns null once the registration deletes the widget, so this check makes a new
  // one.
  if (!instance()) instance() = new Menus;
  return instance();
}

Menus* Menus::existing() { return instance().data(); }

Menus::Menus() : QWidget(nullptr) {
  setObjectName(QStringLiteral("Menus"));
  setWindowTitle(QString());
  resize(300, 300);
  CatMenu = new QMenu(this);
  CatMenu->setObjectName(QStringLiteral("CatMenu"));
  CatMenu_Open();
}

void Menus::CatMenu_Open() {
  CatMenu->clear();
  for (const std::string& item : BankTexts::categoryMenuItems()) {
    QAction* a = CatMenu->addAction(ProgramGrids::menuText(item));
    // CatMenu_Action finds the category from this stored text, not from the shown text that
    // menuText made.
    a->setData(QString::fromLatin1(item));  // the item's own text, without the '&' escape
  }
}

bool Menus::canTarget(const QString& tag) {
  if (tag == QLatin1String("ED")) return BankTransferLinks::canSendEdit();
  if (tag == QLatin1String("BN")) return BankTransferLinks::canWrite();
  return true;
}

void Menus::PopCatMenu(const QString& tag) {
  Typex = tag;
  CatMenu_Open();
  // Chosen before the caller goes on: a bank grid selects its row (and asks
  // the instrument for the slot) only after the new category is written.
  if (const QAction* chosen = CatMenu->exec(QCursor::pos())) CatMenu_Action(chosen->data().toString());
}

void Menus::CatMenu_Action(const QString& item) {
  const int c = BankTexts::categoryOfItem(item.toStdString());
  // Text that names no category gives a negative number and changes nothing.
  if (c < 0) return;
  if (Typex == QLatin1String("RN")) {
    // The dialogs only take the category while they exist; with none open the choice is lost.
    if (renwin* r = renwin::existing()) r->setCategory(c);
  } else if (Typex == QLatin1String("WR")) {
    if (writesnd* w = writesnd::existing()) w->setCategory(c);
  } else if (Typex == QLatin1String("ED")) {
    // Checked before SetCat, so an edit program that cannot be sent keeps its old category.
    if (!D::EVL_EDIT || !BankTransferLinks::canSendEdit()) return;
    D::EVL_EDIT->SetCat(c);
    BankTransferLinks::hooks().sendEditProgram(*D::EVL_EDIT);
  } else if (Typex == QLatin1String("BN")) {
    // The slot must lie inside the bank table, and it must hold a program, before its category
    // changes and it is written.
    if (Bn < 0 || Bn >= BankTexts::BankCount || Pr < 0 || Pr >= BankTexts::SlotCount) return;
    const ProgramRef slot = D::EVL_PROG[static_cast<size_t>(Bn)][static_cast<size_t>(Pr)];
    if (!slot || !BankTransferLinks::canWrite()) return;
    slot->SetCat(c);
    BankTransferLinks::hooks().writeProgram(*slot, Bn, Pr);
  }
}
