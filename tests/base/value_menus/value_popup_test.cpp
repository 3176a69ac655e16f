/*
 * Checks the CaptionModule value menus. Each call builds a MenuItem tree, keeps it in BaseMenu and
 * passes it to the MenuPresenter set through ValuePopup::setPresenter, then returns the chosen
 * item's tag or -1. ScriptedPresenter plays the user, so most tests need no real menu. The
 * QtMenuPresenter tests build a real QMenu and drive it with key presses. One test also checks
 * that MenuPickers chooses the destination menu from ModuleNew::MenuFlag.
 */
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/value_menus/value_pickers.h"
#include "base/value_menus/value_popup.h"
#include "core/engine/engine_state.h"

namespace {

using ValueMenus::MenuItem;

// Answers a menu as a user would: picks the leaf with a text inside a
// submenu ("" for the root), or dismisses it when no text is given.
class ScriptedPresenter : public MenuPresenter {
 public:
  // Together with text, names the leaf to pick. An empty submenu means the leaf is in the root.
  std::string submenu;
  std::string text;
  // When force is set, forcedTag is returned unchanged, which lets a test answer with a tag that
  // is not in the menu.
  int32_t forcedTag = 0;
  bool force = false;
  // Records where each menu was shown and the last tree shown, so tests can check the position and
  // which BaseMenu was used.
  std::vector<QPoint> shownAt;
  const MenuItem* lastRoot = nullptr;

  int32_t present(const MenuItem& root, QPoint at) override {
    shownAt.push_back(at);
    lastRoot = &root;
    if (force) return forcedTag;
    // An empty text means the user dismissed the menu.
    if (text.empty()) return ValueMenus::NoChoice;
    const MenuItem* leaf = ValueMenus::findLeaf(root, submenu, text);
    // A text that is not in the tree is treated the same as a dismissal.
    return leaf ? leaf->tag : ValueMenus::NoChoice;
  }
};

class ValuePopupTest : public testing::Test {
 protected:
  // Every test starts with this fixture's scripted user as the presenter.
  void SetUp() override { ValuePopup::setPresenter(&user); }
  ScriptedPresenter user;
};

TEST_F(ValuePopupTest, ChoosingAnItemReturnsTheValueItStandsFor) {
  struct Case {
    const char* what;
    int32_t (*open)();
    const char* submenu;
    const char* text;
    int32_t expected;
  };
  // The third argument of DestinationMenu changes the tags. For example, "Sequencer 1 Slew" is 48
  // when the argument is 401 but 47 when it is 441.
  const std::vector<Case> cases = {
      {"Keyboard feedback volume", [] { return CaptionModule::DestinationMenu(0, 0, 400); }, "", "Feedback Vol", 44},
      {"Keyboard feedback gain", [] { return CaptionModule::DestinationMenu(0, 0, 400); }, "", "Feedback Gain", 47},
      {"Keyboard track 2 slew", [] { return CaptionModule::DestinationMenu(0, 0, 401); }, "", "Sequencer 1 Slew", 48},
      {"Desktop track 2 slew", [] { return CaptionModule::DestinationMenu(0, 0, 441); }, "", "Sequencer 1 Slew", 47},
      {"sub oscillator", [] { return CaptionModule::DestinationMenu(0, 0, 0); }, "OSC", "Sub Osc 1", 45},
      {"last step of track 3", [] { return CaptionModule::AssignMenu(0, 0); }, "SEQ 3 STEPS", "Seq 3 Step 16", 167},
      {"last name character", [] { return CaptionModule::AssignMenu(0, 0); }, "NAME CHAR", "Name Character 16", 199},
      {"clock", [] { return CaptionModule::ClockMenu(0, 0); }, "", "External", 2},
      {"clock divide", [] { return CaptionModule::ParameterMenus(0, 0, 92, 12); }, "", "64th N T", 12},
      {"value past a closed list", [] { return CaptionModule::ParameterMenus(0, 0, 92, 40); }, "", "20", -1},
  };
  for (const Case& c : cases) {
    user.submenu = c.submenu;
    user.text = c.text;
    EXPECT_EQ(c.open(), c.expected) << c.what;
  }
}

TEST_F(ValuePopupTest, DismissingOrAnUnknownAnswerGivesNoChoice) {
  user.text.clear();
  EXPECT_EQ(CaptionModule::DestinationMenu(0, 0, 0), -1);
  EXPECT_EQ(CaptionModule::AssignMenu(0, 0), -1);
  EXPECT_EQ(CaptionModule::ClockMenu(0, 0), -1);
  EXPECT_EQ(CaptionModule::ParameterMenus(0, 0, 97, 14), -1);
  // A value of -1 builds an empty menu, and that also answers -1.
  EXPECT_EQ(CaptionModule::ParameterMenus(0, 0, 97, -1), -1) << "an empty menu";
  user.force = true;
  // Tags that the assign menu does not hold must come back as -1, not as the raw tag.
  for (int32_t tag : {111, 200, 1000}) {
    user.forcedTag = tag;
    EXPECT_EQ(CaptionModule::AssignMenu(0, 0), -1) << "not an item of the menu: " << tag;
  }
}

TEST_F(ValuePopupTest, EachCallBuildsANewMenuAtThePointer) {
  user.text.clear();
  CaptionModule::ClockMenu(0, 0);
  // A copy of the first tree is kept so the next call can be shown to replace BaseMenu rather than
  // reuse it.
  auto first = CaptionModule::BaseMenu;
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), user.lastRoot);
  CaptionModule::ParameterMenus(25, 0, 38, 4);
  EXPECT_NE(CaptionModule::BaseMenu, first);
  // Parameter 38 with value 4 gives a menu with five leaves.
  EXPECT_EQ(ValueMenus::leafCount(*CaptionModule::BaseMenu), 5u);
  ASSERT_EQ(user.shownAt.size(), 2u);
  // An offset of 25 moves the menu 25 pixels left: shownAt[0] - shownAt[1] is (25, 0).
  EXPECT_EQ(user.shownAt[0] - user.shownAt[1], QPoint(25, 0)) << "moved left by the offset";
}

TEST_F(ValuePopupTest, EnginePickersFollowTheMenuFlag) {
  user.text = "Sequencer 3 Slew";
  // With the same text chosen, MenuFlag 403 gives tag 48 and 442 gives 47. Flag 0 then gives -1.
  ModuleNew::MenuFlag = 403;
  EXPECT_EQ(MenuPickers::instance().DestinationMenu(), 48);
  ModuleNew::MenuFlag = 442;
  EXPECT_EQ(MenuPickers::instance().DestinationMenu(), 47);
  ModuleNew::MenuFlag = 0;
  EXPECT_EQ(MenuPickers::instance().DestinationMenu(), -1);
  user.text = "Up/Down";
  EXPECT_EQ(MenuPickers::instance().ParameterMenus(97, 14), 2);
}

TEST(QtMenuPresenterTest, BuildsTheTreeWithTagsAndLiteralTexts) {
  MenuItem root{"", -1, true, {}};
  root.children.push_back({"R&B", 7, false, {}});
  MenuItem sub{"OSC", -1, true, {}};
  sub.children.push_back({"Sub Osc 1", 45, false, {}});
  root.children.push_back(sub);
  auto menu = QtMenuPresenter::buildMenu(root);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  // The "&" is doubled so that Qt shows it as text instead of treating it as a shortcut marker.
  EXPECT_EQ(actions[0]->text(), "R&&B");
  EXPECT_EQ(actions[0]->data().toInt(), 7);
  ASSERT_NE(actions[1]->menu(), nullptr);
  EXPECT_EQ(actions[1]->text(), "OSC");
  ASSERT_EQ(actions[1]->menu()->actions().size(), 1);
  EXPECT_EQ(actions[1]->menu()->actions()[0]->data().toInt(), 45);
}

TEST(QtMenuPresenterTest, RealMenuReturnsTheKeyboardChoiceOrNothing) {
  struct Case {
    std::vector<Qt::Key> keys;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {{Qt::Key_Escape}, -1},
      {{Qt::Key_Down, Qt::Key_Return}, 0},                 // "Internal"
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1},   // "Internal-Sent"
  };
  QtMenuPresenter presenter;
  for (const Case& c : cases) {
    // Types the keys once the menu is up (the menu's own loop runs the timer).
    std::function<void()> type = [&] {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup) {
        QTimer::singleShot(0, type);
        return;
      }
      for (Qt::Key key : c.keys) QTest::keyClick(popup, key);
    };
    QTimer::singleShot(0, type);
    EXPECT_EQ(presenter.present(ValueMenus::clockTree(), QPoint(10, 10)), c.expected);
  }
}

}  // namespace
