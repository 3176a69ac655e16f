/*
 * Shows a popup at the mouse listing every category label, each action holding its index. Returns
 * the chosen index, or -1 when the menu is dismissed.
 */
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "core/state/prog_lib_module.h"

namespace ModPop {

int SetCategory() {
  QMenu menu;
  menu.setObjectName(QStringLiteral("SetCategory"));
  for (int c = 0; c < PROG_Lib_Module::CategoryCount; ++c)
    menu.addAction(ProgramGrids::menuText(PROG_Lib_Module::CatLabel[static_cast<size_t>(c)]))->setData(c);
  const QAction* chosen = menu.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : -1;
}

}  // namespace ModPop
