#include <gtest/gtest.h>

#include <set>

#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_table.h"
#include "editor/section/panel_section.h"

namespace {

class PanelTableTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ModuleNew::DORUZ_MODEL = GetParam(); }
};

std::string modelName(const ::testing::TestParamInfo<int>& info) {
  return info.param == ModuleNew::DesktopModel ? "Desktop" : "Keyboard";
}

// Every element of the panel shows exactly what the model's layout table
// says of its byte, at the place the panel table gives it, and the published
// metadata is the layout's.
TEST_P(PanelTableTest, EveryControlAgreesWithTheLayoutAndSitsInItsPlace) {
  const int model = GetParam();
  // the start-up labels of the placeholders must be overwritten
  Declaration_Module::SndLab[109] = Declaration_Module::SndLab[110] = "  Reserved";
  EditACon panel(nullptr, Engine::Panel::Main);

  std::set<int> placed;
  for (const PanelTable::PanelPlace& p : PanelTable::placesFor(model)) placed.insert(p.index);

  for (int i = 0; i < EditACon::ControlCount; ++i) {
    SCOPED_TRACE(i);
    const ProgramLayout::LayoutRow* row = ProgramLayout::rowOf(model, i);
    ASSERT_NE(row, nullptr);
    const QelVirCont& c = panel.ParV[static_cast<size_t>(i)];
    EXPECT_EQ(Declaration_Module::SndLab[static_cast<size_t>(i)], row->hasParameter() ? row->caption : "");
    EXPECT_EQ(Declaration_Module::sp_min[static_cast<size_t>(i)], row->hasParameter() ? row->min : 0);
    EXPECT_EQ(Declaration_Module::sp_max[static_cast<size_t>(i)], row->hasParameter() ? row->max : 0);
    // a place exactly for the bytes that carry a parameter
    EXPECT_EQ(placed.count(i) == 1, row->hasParameter());
    if (!row->hasParameter()) {
      EXPECT_EQ(c.Width, 0);
      EXPECT_EQ(c.Height, 0);
      EXPECT_TRUE(c.ImageX.isNull());
      EXPECT_FALSE(c.hasParameter());
      continue;
    }
    EXPECT_EQ(c.xIndex, i);
    EXPECT_EQ(c.Caption.toStdString(), row->caption);
    EXPECT_EQ(c.Min, row->min);
    EXPECT_EQ(c.Max, row->max);
    EXPECT_EQ(c.CntType, static_cast<int>(row->control));
    EXPECT_EQ(c.Param, row->displayKind);
    EXPECT_EQ(c.NRPN, row->nrpn);
    EXPECT_TRUE(c.hasParameter());
    const auto places = PanelTable::placesFor(model);
    const auto place = std::find_if(places.begin(), places.end(), [i](auto& p) { return p.index == i; });
    EXPECT_EQ(c.Left, place->left);
    EXPECT_EQ(c.Top, place->top - 16);
    EXPECT_EQ(c.Width, place->width);
    EXPECT_EQ(c.Height, place->height);
    EXPECT_EQ(c.ImageX.size(), QSize(place->width, place->height));
  }
  EXPECT_EQ(Declaration_Module::SndGroup[12], model == ModuleNew::DesktopModel ? "PARAM KNOBS" : "UNISON");
}

// The graphs stand for the same bytes and send the same numbers as the
// knobs of their stages.
TEST_P(PanelTableTest, EnvelopeGraphsSendAsTheirKnobs) {
  const int model = GetParam();
  EditACon panel(nullptr, Engine::Panel::Main);
  const int env3 = model == ModuleNew::KeyboardModel ? 66 : 65;
  const int bytes[3][4] = {{28, 29, 30, 31}, {36, 37, 38, 39}, {env3, env3 + 1, env3 + 2, env3 + 3}};
  const int nrpns[3][4] = {{23, 24, 25, 26}, {33, 34, 35, 36}, {61, 62, 63, 64}};
  for (int g = 0; g < 3; ++g) {
    const EnvClass* e = panel.envelope(g);
    EXPECT_EQ((std::array{e->Par1, e->Par2, e->Par3, e->Par4}),
              (std::array{bytes[g][0], bytes[g][1], bytes[g][2], bytes[g][3]}));
    EXPECT_EQ((std::array{e->NRPN1, e->NRPN2, e->NRPN3, e->NRPN4}),
              (std::array{nrpns[g][0], nrpns[g][1], nrpns[g][2], nrpns[g][3]}));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(panel.ParV[static_cast<size_t>(bytes[g][s])].NRPN, nrpns[g][s]);
  }
}

// What a musician sees: every control on the panel lies inside the panel and
// inside one section's display rectangle; only the sequencer's track
// destinations are kept off the Program page.
TEST_P(PanelTableTest, VisibleControlsLieInsideOneSection) {
  const int model = GetParam();
  EditACon panel(nullptr, Engine::Panel::Main);
  const int firstTrack = model == ModuleNew::DesktopModel ? 101 : 107;
  const QRect design(0, 0, PanelTable::DesignWidth, PanelTable::DesignHeight);
  for (const PanelTable::PanelPlace& p : PanelTable::placesFor(model)) {
    SCOPED_TRACE(p.index);
    const QelVirCont& c = panel.ParV[static_cast<size_t>(p.index)];
    const QRect r(c.Left, c.Top, c.Width, c.Height);
    if (p.index >= firstTrack && p.index < firstTrack + 4) {
      EXPECT_FALSE(r.intersects(design));
      continue;
    }
    bool inSection = false;
    for (int s = PanelSection::First; s <= PanelSection::Last; ++s)
      inSection = inSection || PanelSection::displayRect(s).contains(r);
    EXPECT_TRUE(inSection) << "control at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  }
}

// The section window's panel applies the same table again: the metadata
// other tools read stays exactly as the editor's panel left it.
TEST_P(PanelTableTest, SecondPanelLeavesTheMetadataUnchanged) {
  EditACon first(nullptr, Engine::Panel::Main);
  const auto labels = Declaration_Module::SndLab;
  const auto mins = Declaration_Module::sp_min;
  const auto maxs = Declaration_Module::sp_max;
  const auto groups = Declaration_Module::SndGroup;
  EditACon second(nullptr, Engine::Panel::Detached);
  EXPECT_EQ(Declaration_Module::SndLab, labels);
  EXPECT_EQ(Declaration_Module::sp_min, mins);
  EXPECT_EQ(Declaration_Module::sp_max, maxs);
  EXPECT_EQ(Declaration_Module::SndGroup, groups);
}

INSTANTIATE_TEST_SUITE_P(Models, PanelTableTest, ::testing::Values(ModuleNew::DesktopModel, ModuleNew::KeyboardModel),
                         modelName);

}  // namespace
