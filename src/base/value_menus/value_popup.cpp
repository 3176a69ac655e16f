/*
 * Turns a ValueMenus tree into a Qt menu and returns the chosen leaf's tag. ValuePopup::show keeps
 * the tree in CaptionModule::BaseMenu, asks the installed presenter, or else the built-in
 * QtMenuPresenter, to show it at the pointer, and rejects any tag that is not a leaf. The
 * CaptionModule functions only build a tree and pass their x offset on.
 */
#include "base/value_menus/value_popup.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QString>
#include <algorithm>

#include "core/state/program_state.h"

namespace {

MenuPresenter* installed = nullptr;

// The callback registered with ProgramState drops any installed presenter and the last menu tree.
ProgramState::Registration reg{[] {
  installed = nullptr;
  CaptionModule::BaseMenu.reset();
}};

// Names are bytes, one Latin-1 character each; "&" must stay visible.
QString menuText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())).replace('&', "&&"); }

// Recurses: each submenu becomes a child QMenu owned by its parent menu, and each leaf becomes an
// action with its tag as data.
void fill(QMenu& menu, const ValueMenus::MenuItem& item) {
  for (const ValueMenus::MenuItem& child : item.children) {
    if (child.submenu) {
      fill(*menu.addMenu(menuText(child.text)), child);
    } else {
      QAction* action = menu.addAction(menuText(child.text));
      action->setData(child.tag);
    }
  }
}

}  // namespace

std::unique_ptr<QMenu> QtMenuPresenter::buildMenu(const ValueMenus::MenuItem& root, QWidget* parent) {
  auto menu = std::make_unique<QMenu>(parent);
  fill(*menu, root);
  return menu;
}

int32_t QtMenuPresenter::present(const ValueMenus::MenuItem& root, QPoint screenPos) {
  auto menu = buildMenu(root);
  QAction* chosen = menu->exec(screenPos);
  // exec gives null when the menu closes without a choice; an action with no data also counts as
  // no choice.
  if (!chosen || !chosen->data().isValid()) return ValueMenus::NoChoice;
  return chosen->data().toInt();
}

namespace ValuePopup {

void setPresenter(MenuPresenter* presenter) { installed = presenter; }

MenuPresenter& presenter() {
  static QtMenuPresenter qtMenus;
  return installed ? *installed : qtMenus;
}

int32_t show(ValueMenus::MenuItem tree, int32_t xOffset) {
  // Shared so BaseMenu keeps the tree alive after show returns, until the next call replaces it.
  auto root = std::make_shared<const ValueMenus::MenuItem>(std::move(tree));
  CaptionModule::BaseMenu = root;
  // The pointer at x 500 with xOffset 40 opens the menu at x 460.
  const QPoint at = QCursor::pos() - QPoint(xOffset, 0);
  const int32_t tag = presenter().present(*root, at);
  const auto tags = ValueMenus::leafTags(*root);
  // A presenter may return any number; only a tag found among the tree's leaves is passed on.
  if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return ValueMenus::NoChoice;
  return tag;
}

}  // namespace ValuePopup

namespace CaptionModule {

std::shared_ptr<const ValueMenus::MenuItem> BaseMenu;

int32_t DestinationMenu(int32_t xOffset, int32_t, int32_t menuFlag) {
  return ValuePopup::show(ValueMenus::destinationTree(menuFlag), xOffset);
}

int32_t AssignMenu(int32_t xOffset, int32_t) { return ValuePopup::show(ValueMenus::assignTree(), xOffset); }

int32_t ClockMenu(int32_t xOffset, int32_t) { return ValuePopup::show(ValueMenus::clockTree(), xOffset); }

int32_t ParameterMenus(int32_t xOffset, int32_t, int32_t kind, int32_t highest) {
  return ValuePopup::show(ValueMenus::parameterTree(kind, highest), xOffset);
}

}  // namespace CaptionModule
