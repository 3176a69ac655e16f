#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>

#include "core/menus/value_menus.h"

class QMenu;
class QWidget;

// Shows a value menu tree and reports the choice. The real one is a Qt
// contextual menu; tests install their own to answer without a popup.
class MenuPresenter {
 public:
  virtual ~MenuPresenter() = default;
  // Shows the root's children at a screen point and waits for the user;
  // returns the chosen leaf's tag, or -1 when the menu closes without a choice.
  virtual int32_t present(const ValueMenus::MenuItem& root, QPoint screenPos) = 0;
};

class QtMenuPresenter : public MenuPresenter {
 public:
  int32_t present(const ValueMenus::MenuItem& root, QPoint screenPos) override;
  // The Qt menu of a tree: one action per leaf carrying its tag, one submenu
  // per submenu. Menu texts are shown literally ("&" is not a mnemonic).
  static std::unique_ptr<QMenu> buildMenu(const ValueMenus::MenuItem& root, QWidget* parent = nullptr);
};

namespace ValuePopup {

// nullptr puts the real Qt menu back.
void setPresenter(MenuPresenter* presenter);
MenuPresenter& presenter();

// Shows a tree at the mouse pointer moved left by xOffset, blocking; the
// chosen value or -1. A tag that is not a leaf of the tree counts as no choice.
int32_t show(ValueMenus::MenuItem tree, int32_t xOffset);

}  // namespace ValuePopup

// The value pop-ups of the value boxes. The second argument of each is
// accepted and not read; every function returns the chosen value or -1.
namespace CaptionModule {

// The root of the menu most recently built; replaced by every call.
extern std::shared_ptr<const ValueMenus::MenuItem> BaseMenu;

// menuFlag selects the tail: 0 the Desktop's destination boxes, 441/442 its
// track 2/4 destinations, 400/401/403 the Keyboard's.
int32_t DestinationMenu(int32_t xOffset, int32_t unused, int32_t menuFlag);
int32_t AssignMenu(int32_t xOffset, int32_t unused);
int32_t ClockMenu(int32_t xOffset, int32_t unused);
int32_t ParameterMenus(int32_t xOffset, int32_t unused, int32_t kind, int32_t highest);

}  // namespace CaptionModule
