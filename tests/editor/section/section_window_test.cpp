/*
 * Tests the section window, which shows one section of a second EditACon at scale 1, offset so
 * that section fills the window. Opening a section refills that panel from EVL_EDIT without
 * sending anything. While the window is active, edits pass both ways between its panel and the
 * editor's. A context click reopens the section under the pointer, keys are handed to the note
 * player, and the sequencer pop-out refresh fills only the detached sequencer.
 */
#include <gtest/gtest.h>

#include "core/state/declarations.h"
#include "editor/section/flash_ea.h"
#include "editor/section/flash_refresh.h"
#include "editor/section/panel_section.h"
#include "display/recording_sequencer.h"
#include "panel/panel_fixture.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

TEST(SectionWindow, ShowMeFramesTheSection) {
  // panelAt is where the window puts its panel; for DK section 2, the offset -13,-164 brings the
  // panel's point 13,164 to the window's top-left corner.
  struct Case {
    int model, section;
    QString title;
    QSize size;
    QPoint panelAt;
  } cases[] = {
      {DK, 1, "OSCILLATORS", {652, 156}, {-13, -1}},
      {DK, 2, "LOW PASS FILTER", {564, 156}, {-13, -164}},
      {DK, 5, "MODULATORS", {202, 319}, {-587, -164}},
      {DK, 8, "SEQUENCER", {467, 156}, {-670, -1}},
      {DK, 9, "PUSH IT", {130, 142}, {-1008, -164}},
      {DK, 10, "ASSIGN", {130, 166}, {-1008, -317}},
      {KB, 10, "UNISON", {130, 166}, {-1008, -317}},
      {KB, 6, "LFO", {551, 156}, {-587, -490}},
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    // The editor is set to 1.5 to show that the window's panel still keeps size 1150x670 and scale
    // 1.
    ed.panel->ScaleMe(1.5f);  // the editor's scale plays no part
    ed.panel->FlashMe(c.section);
    FlashEA* w = FlashEA::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), c.title) << c.section;
    EXPECT_EQ(w->size(), c.size) << c.section;
    EXPECT_EQ(w->EA->pos(), c.panelAt) << c.section;
    EXPECT_EQ(w->EA->size(), QSize(1150, 670));
    EXPECT_FLOAT_EQ(w->EA->ScaleWN, 1.0f);
  }
}

// Opening a section fills the whole second panel from the edit program and
// copies the link switches, sending nothing.
TEST(SectionWindow, FlashMeRefillsEverythingQuietly) {
  for (int model : {DK, KB}) {
    ProgramState::resetAll();
    LiveEditor ed(model);
    // Bytes 0..110 get (i*5+1)%100+1, always between 1 and 100; for example, byte 21 gets
    // 106%100+1 = 7. Each control must then show its byte clamped to its own Min..Max.
    for (int i = 0; i <= 110; ++i)
      Declaration_Module::EVL_EDIT->setByte(static_cast<size_t>(i), static_cast<uint8_t>((i * 5 + 1) % 100 + 1));
    ed.panel->ParSyncO->xValue = 1;
    ed.panel->ParSyncE->xValue = 0;
    // The window's own switch starts at 1, so reading 0 afterwards proves the editor's value was
    // copied over it.
    FlashEA::shared()->EA->ParSyncE->xValue = 1;

    ed.panel->FlashMe(3);

    EditACon* flash = FlashEA::existing()->EA;
    for (int i = 0; i <= 110; ++i) {
      const QelVirCont& c = flash->ParV[static_cast<size_t>(i)];
      if (!c.hasParameter()) continue;
      EXPECT_EQ(c.xValue, std::clamp<int>(Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(i)), c.Min, c.Max))
          << modelName(model) << " " << i;
    }
    // The third envelope's bytes start at 65 on the desktop and 66 on the keyboard; ValueX 1 and 4
    // must match the first and fourth of them.
    const int env3 = model == DK ? 65 : 66;
    EXPECT_EQ(flash->Env2->ValueX[1], Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(env3)));
    EXPECT_EQ(flash->Env2->ValueX[4], Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(env3 + 3)));
    EXPECT_EQ(flash->ParSyncO->xValue, 1);
    EXPECT_EQ(flash->ParSyncE->xValue, 0);
    // The refill must leave GONOT false and send no message.
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(ed.sentMessageCount(), 0u);
  }
}

// The section window edits live: its knob goes through the engine to the
// instrument and to the editor's knob; while it is active the editor's edits
// reach it too.
TEST(SectionWindow, EditsLiveBothWays) {
  usePreferences(1, 1);
  LiveEditor ed(DK);
  ed.panel->FlashMe(2);
  FlashEA* w = FlashEA::existing();
  // Activation sets Win_FlashEA to 1, which lets the editor's edits be forwarded to the window.
  w->Event_Activate();
  EXPECT_EQ(ModuleNew::Win_FlashEA, 1);
  EditACon* flash = w->EA;
  const int start = flash->ParV[21].xValue;

  // "Resonance" in panel coordinates; the window shows them unchanged
  ASSERT_TRUE(flash->Event_MouseDown(110, 220));
  // Dragging upward from y 220 to 210 raises Resonance by 10. The new value must reach the
  // editor's knob, edit byte 21 and one NRPN 16 message.
  flash->Event_MouseDrag(110, 210);
  flash->Event_MouseUp(110, 210);
  EXPECT_EQ(flash->ParV[21].xValue, start + 10);
  EXPECT_EQ(ed.panel->ParV[21].xValue, start + 10);
  EXPECT_EQ(ed.editByte(21), start + 10);
  EXPECT_EQ(ed.sentNrpns(), (std::vector<NrpnMessage>{{16, start + 10}}));

  ed.panel->Par_SetValue(20, 33, true);
  EXPECT_EQ(flash->ParV[20].xValue, 33);
  // Clearing the flag stands for the editor window becoming active, after which the 44 must not
  // reach the window.
  ModuleNew::Win_FlashEA = 0;  // the editor window was activated
  ed.panel->Par_SetValue(20, 44, true);
  EXPECT_EQ(flash->ParV[20].xValue, 33);
}

// A contextual click inside the window reopens the section under it; the
// window's own border column lies outside every section.
TEST(SectionWindow, ContextClickInsideTheWindow) {
  LiveEditor ed(DK);
  ed.panel->FlashMe(2);
  EditACon* flash = FlashEA::existing()->EA;
  Declaration_Module::EVL_EDIT->setByte(21, 90);
  // A contextual click returns false and refills from EVL_EDIT, so the 90 written above shows up
  // and section 2's title returns.
  EXPECT_FALSE(flash->Event_MouseDown(110, 220, true));
  EXPECT_EQ(flash->ParV[21].xValue, 90);  // refilled
  EXPECT_EQ(FlashEA::existing()->windowTitle(), "LOW PASS FILTER");
  Declaration_Module::EVL_EDIT->setByte(21, 91);
  // With the panel at x -13, x 13 is the window's left border column, which lies in no section; no
  // refill happens, so the 91 stays unseen.
  flash->Event_MouseDown(13, 200, true);  // the leftmost column shown
  EXPECT_EQ(flash->ParV[21].xValue, 90);
}

TEST(SectionWindow, KeysPlayNotesAndAreNotHandled) {
  LiveEditor ed(KB);
  std::vector<QString> played;
  // The note player is replaced by a recorder; "a" is played, the empty key is not, and neither
  // key is reported as handled.
  FlashEA::notePlayer() = [&](const QString& k) { played.push_back(k); };
  FlashEA* w = FlashEA::shared();
  EXPECT_FALSE(w->Event_KeyDown("a"));
  EXPECT_FALSE(w->Event_KeyDown(""));
  EXPECT_EQ(played, std::vector<QString>{"a"});
  // It is reset here so that later tests do not call a lambda whose captured vector no longer
  // exists.
  FlashEA::notePlayer() = nullptr;
}

TEST(SectionWindow, SectionsOutsideOneToTenChangeNothing) {
  LiveEditor ed(DK);
  FlashEA* w = FlashEA::shared();
  for (int s : {0, 11, -1}) {
    // Section numbers outside 1..10 leave the window hidden and its title at "---".
    w->ShowMe(s);
    EXPECT_FALSE(w->isVisible()) << s;
    EXPECT_EQ(w->windowTitle(), "---");
  }
}

}  // namespace

namespace {

// The sequencer pop-out's refresh fills the detached sequencer panel from the
// model's bytes, all four tracks, quietly.
TEST(SequencerPopOut, RefreshReadsTheModelsBytes) {
  // Each model gives its refresh function and the byte indices of its tempo, trigger and first
  // track destination.
  struct Case {
    int model;
    void (*refresh)();
    int tempo, trigger, firstDestination;
  } cases[] = {
      {DK, Program_Module::Display_FlashSQDK, 95, 99, 101},
      {KB, Program_Module::Display_FlashSQKB, 101, 105, 107},
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    RecordingSequencer main, detached;
    // The lookup sends Main to main and every other panel to detached, so a write to the wrong
    // panel shows up in main.order.
    EditorPanels::setSequencerLookup([&](Engine::Panel p) { return p == Engine::Panel::Main ? &main : &detached; });
    ProgramRef& prog = Declaration_Module::EVL_EDIT;
    prog->setByte(static_cast<size_t>(c.tempo), 133);
    prog->setByte(static_cast<size_t>(c.trigger), 2);
    // Destinations 2,5,0,1 must give keyMode true,false,false,true; items[0] carries the first
    // destination.
    const int destinations[4] = {2, 5, 0, 1};
    for (int t = 0; t < 4; ++t)
      prog->setByte(static_cast<size_t>(c.firstDestination + t), static_cast<uint8_t>(destinations[t]));
    // Bytes 120..183 hold the values 0..63, which must reach steps in the same order.
    for (int k = 0; k < 64; ++k) prog->setByte(static_cast<size_t>(120 + k), static_cast<uint8_t>(k));

    c.refresh();

    EXPECT_EQ(detached.items[4], 133);
    EXPECT_EQ(detached.items[6], 2);
    EXPECT_EQ(detached.items[0], 2);
    EXPECT_EQ(detached.keyMode, (std::array<bool, 4>{true, false, false, true}));
    for (int k = 0; k < 64; ++k) EXPECT_EQ(detached.steps[static_cast<size_t>(k)], k);
    EXPECT_FALSE(detached.sawGonotOff);
    EXPECT_TRUE(main.order.empty());
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(ed.sentMessageCount(), 0u);
    // The lookup is cleared before main and detached go out of scope.
    EditorPanels::setSequencerLookup(nullptr);
  }
}

}  // namespace
