#include <QRect>

#include "core/params/program_layout.h"
#include "editor/panel/panel_table.h"
#include "window_fixture.h"

namespace {

QRect rectOf(const QelVirCont& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// The window builds the whole panel of its model at scale 1, and every
// rescale by the window's width, on either page, comes back to exactly those
// places when the width returns to 1150.
TEST_F(EditorWindowTest, EveryControlOfTheModelIsInPlaceAtScaleOneAndAfterRescaling) {
  for (int model : {ModuleNew::DesktopModel, ModuleNew::KeyboardModel}) {
    SCOPED_TRACE(model);
    open(model);
    const auto places = PanelTable::placesFor(model);
    ASSERT_GE(places.size(), 109u);
    auto checkPlaces = [&](const char* when) {
      for (const PanelTable::PanelPlace& p : places) {
        const QelVirCont& c = window->EA->ParV[static_cast<size_t>(p.index)];
        EXPECT_EQ(rectOf(c), QRect(p.left, p.top - 16, p.width, p.height)) << when << ", control " << p.index;
        EXPECT_FALSE(c.ImageX.isNull()) << when << ", control " << p.index;
      }
    };
    checkPlaces("at opening");
    for (int width : {575, 1715, 380}) {
      resizeTo(width);
      window->SwitchPanels();
      resizeTo(width + 10);
      window->SwitchPanels();
    }
    resizeTo(1150);
    checkPlaces("back at 1150");
    EXPECT_EQ(window->EA->geometry(), QRect(0, 20, 1150, 670));
    delete window;
  }
}

}  // namespace
