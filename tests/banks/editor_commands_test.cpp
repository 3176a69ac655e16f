#include "banks/mod_pop.h"
#include "banks_fixture.h"
#include "editor/editor_actions.h"

namespace {

using EditorActions::Action;

class EditorCommandsTest : public BanksTest {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    for (Action a : {Action::Receive, Action::Send, Action::Write, Action::Global, Action::Piano, Action::MidiSetup,
                     Action::BankManager, Action::Genetics, Action::Morpher, Action::Snapshots, Action::AddSnapshot,
                     Action::PhantomBanks})
      EditorActions::install(a, [this, a](int) { ran.push_back(a); });
  }
  std::vector<Action> ran;
};

TEST_F(EditorCommandsTest, EditorWordsReachTheirCommandsAndOtherWordsNothing) {
  const struct {
    const char* word;
    std::vector<Action> actions;
  } cases[] = {{"Receive", {Action::Receive}},   {"Send", {Action::Send}},          {"Snap", {Action::AddSnapshot}},
               {"Write", {Action::Write}},       {"Global", {Action::Global}},      {"Piano", {Action::Piano}},
               {"MIDI", {Action::MidiSetup}},    {"Morpher", {Action::Morpher}},    {"Genetics", {Action::Genetics}},
               {"Controls", {}},                 {"receive", {}},                   {"Send ", {}}};
  for (const auto& c : cases) {
    ran.clear();
    ModPop::EditorsListMenu(c.word);
    EXPECT_EQ(ran, c.actions) << c.word;
  }
  ModuleNew::DORUZ_MODEL = 41;
  ran.clear();
  ModPop::EditorsListMenu("Global");
  EXPECT_TRUE(ran.empty()) << "no global settings for an unknown model";
  ModPop::EditorsListMenu("Banks");
  ASSERT_NE(PRX::existing(), nullptr);
  EXPECT_TRUE(PRX::existing()->isVisible());
}

TEST_F(EditorCommandsTest, FeatureWindowCodesOpenTheirWindowsAndOthersNothing) {
  const struct {
    int code;
    std::vector<Action> actions;
  } cases[] = {{501, {Action::BankManager}}, {503, {Action::Genetics}},     {505, {Action::Morpher}},
               {506, {Action::Snapshots}},   {508, {Action::PhantomBanks}}, {800, {Action::AddSnapshot}},
               {502, {}},                    {0, {}}};
  for (const auto& c : cases) {
    ran.clear();
    ModPop::AccessPRO(c.code, 0, 0);
    EXPECT_EQ(ran, c.actions) << c.code;
  }
}

}  // namespace
