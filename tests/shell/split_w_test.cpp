/*
 * Tests SplitW, the keyboard-strip picker that turns a pressed key into a value for the parameter
 * at ParamX. ShowMe(index) sets the target and sizes the window, a key press delivers the value,
 * and releasing the same key twice in a row closes the window; Declaration_Module::Win_split is 1
 * while a window exists. The start() helper builds the real path behind it: a loopback MIDI
 * backend, engine and shell wiring, the model's parameter map and labels, a zeroed program in
 * EVL_EDIT and a main program panel. Tests that skip start() drive the window alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "controls/canvas.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "editor/edit_x.h"
#include "editor/engine_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "shell/shell_wiring.h"
#include "shell/split_w.h"

namespace {

using MessageList = std::vector<std::vector<uint8_t>>;

// Runs pending deferred deletions, so a QPointer to a closed window reads null afterwards.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The picker over a real program panel of each model, the engine and a
// loopback MIDI output.
class SplitPoint : public testing::Test {
 protected:
  // Sets up in dependency order: the backend before the wiring, the model's map and labels before
  // the panel reads them, and the sent log cleared last so wire() holds only what the test causes.
  void start(int model) {
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    EngineWiring::install();
    ShellWiring::install();
    ModuleNew::DORUZ_MODEL = model;
    MapModule::MphPam(model);
    Declarations::LoadLabels();
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(Bytes(Doruz_program::ProgramDataSize, 0));
    panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
    // Desktop model panels take the DK parameter set, any other model the KB set.
    if (model == ModuleNew::DesktopModel) panel->SetParametersDK();
    else panel->SetParametersKB();
    Key_Piano_Module::MIDI_CH = 0;
    backend.clearSent();
  }
  void TearDown() override {
    // existing() is used instead of shared() so tearing down creates no window.
    if (SplitW* w = SplitW::existing()) w->close();
    deleteClosedWindows();
    MIDI_Module::setBackend(nullptr);
    panel.reset();
  }
  MessageList wire() const { return backend.sentTo(MidiRole::Out); }
  // A press and a release of one key, as the strip reports them.
  static void click(SplitW* w, int key) {
    w->GrandPiano_Cl1_KeyON(key);
    w->GrandPiano_Cl1_KeyOFF(key);
  }

  LoopbackBackend backend;
  std::unique_ptr<EditACon> panel;
};

TEST_F(SplitPoint, AProgramTargetGetsTheWholeStripAStepTheLeftPart) {
  QPointer<SplitW> w = SplitW::shared();
  EXPECT_EQ(Declaration_Module::Win_split, 1);
  EXPECT_FALSE(w->isVisible()) << "created hidden";
  w->ShowMe(119);
  EXPECT_TRUE(w->isVisible());
  // Targets up to 119 get the 676-wide strip and 120 and above the 332-wide part; ShowMe on an
  // open window retargets and resizes it.
  EXPECT_EQ(w->width(), 676);
  w->ShowMe(120);
  EXPECT_EQ(w->width(), 332);
  EXPECT_EQ(w->ParamX, 120);
  w->ShowMe(92);
  EXPECT_EQ(w->width(), 676) << "retargeted while open";
  w->close();
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_EQ(Declaration_Module::Win_split, 0);
}

// The note value box of either model: silence first, then the key number as
// the parameter's value, into the edit buffer and to the instrument.
TEST_F(SplitPoint, AKeyBecomesTheNoteParameterAfterAllNotesOff) {
  for (int model : {ModuleNew::DesktopModel, ModuleNew::KeyboardModel}) {
    start(model);
    const int index = model == ModuleNew::DesktopModel ? 92 : 96;
    SplitW* w = SplitW::shared();
    w->ShowMe(index);
    w->GrandPiano_Cl1_KeyON(48);
    const MessageList sent = wire();
    ASSERT_GE(sent.size(), 16u) << model;
    // Controller 123 with value 0 is MIDI All Notes Off, sent on all 16 channels in channel order
    // before the parameter's own messages.
    for (uint8_t channel = 0; channel < 16; ++channel)
      EXPECT_EQ(sent[channel], (std::vector<uint8_t>{static_cast<uint8_t>(0xB0 + channel), 123, 0})) << model;
    EXPECT_GT(sent.size(), 16u) << "the parameter follows";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(index)), 48) << model;
    EXPECT_EQ(panel->ParV[static_cast<size_t>(index)].xValue, 48) << model;
    // Tearing down inside the loop gives the second model a closed window and a detached backend
    // before start() runs again.
    TearDown();
  }
}

// A step target hands 2 x key to the sequencer's hook, up to key 62; a
// higher key changes nothing but its release still counts.
TEST_F(SplitPoint, AKeyBecomesAStepValueThroughTheSequencersHook) {
  std::vector<std::pair<int, int>> steps;
  SplitW::hooks().setSequencerStep = [&](int step, int value) { steps.emplace_back(step, value); };
  QPointer<SplitW> w = SplitW::shared();
  // Index 157 targets step 37, that is ParamX minus 120; key 62 gives 124, key 0 gives 0, and key
  // 63 reaches no hook.
  w->ShowMe(120 + 16 * 2 + 5);
  click(w, 62);
  click(w, 0);
  w->GrandPiano_Cl1_KeyON(63);
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{37, 124}, {37, 0}}));
  EXPECT_TRUE(backend.sent().empty());
  w->GrandPiano_Cl1_KeyOFF(63);
  // The release before this was of key 0, so 63's first release is no repeat; this second release
  // of 63 in a row closes the window.
  click(w, 63);
  deleteClosedWindows();
  EXPECT_FALSE(w) << "the second release of 63 closes";
}

TEST_F(SplitPoint, TheSameKeyReleasedTwiceInARowCloses) {
  struct Case {
    std::vector<int> keys;
    bool open;
  };
  // A new window starts remembering key 0, so releasing 0 first counts as a repeat; 48, 50, 48
  // stays open because the two 48s are not consecutive.
  const Case cases[] = {
      {{48}, true}, {{48, 48}, false}, {{48, 50, 48}, true}, {{0}, false},  // a fresh window remembers key 0
      {{50, 50, 50}, false},
  };
  for (const auto& c : cases) {
    QPointer<SplitW> w = SplitW::shared();
    w->ShowMe(130);
    for (int key : c.keys)
      if (w) click(w, key);
    deleteClosedWindows();
    EXPECT_EQ(static_cast<bool>(w), c.open) << c.keys.size() << " keys from " << c.keys.front();
    if (w) w->close();
    deleteClosedWindows();
  }
}

TEST_F(SplitPoint, TheNoteUnderThePointerIsNamedInBoldDarkRed) {
  SplitW* w = SplitW::shared();
  w->ShowMe(92);
  RecordingCanvas drawn;
  w->GrandPiano_Cl1->recorder = &drawn;
  // Each ShowKey erases and then names the key; key 60 is named C5 and 61 C#5, drawn at (20, 46)
  // in bold 20-point Arial in dark red.
  w->GrandPiano_Cl1_ShowKey(60);
  w->GrandPiano_Cl1_ShowKey(61);
  const auto erased = drawn.ofKind(DrawCall::Erase);
  EXPECT_EQ(erased.size(), 2u) << "redrawn before each name";
  const auto texts = drawn.ofKind(DrawCall::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "C5");
  EXPECT_EQ(texts[1].text, "C#5");
  EXPECT_EQ(texts[0].rect.topLeft(), QPoint(20, 46));
  EXPECT_EQ(texts[0].style.font, "Arial");
  EXPECT_EQ(texts[0].style.size, 20);
  EXPECT_TRUE(texts[0].style.bold);
  EXPECT_EQ(texts[0].style.colour, QColor(0x6C, 0x00, 0x00));
  // Unhooked so the strip keeps no pointer to the local recorder.
  w->GrandPiano_Cl1->recorder = nullptr;
}

// The whole road: the engine opens the picker for the note value box below
// the box; the editor's activation closes it, and a later pick starts fresh.
TEST_F(SplitPoint, OpenedByTheNoteBoxClosedByTheEditor) {
  start(ModuleNew::DesktopModel);
  panel->move(40, 30);
  QelVirCont& box = panel->ParV[92];
  // A press and release on the note box open the picker through the engine, at the position the
  // engine wiring reports.
  box.MouseDown(5, 5);
  box.MouseUp(5, 5);
  QPointer<SplitW> w = SplitW::existing();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->ParamX, 92);
  EXPECT_EQ(w->pos(), *EngineWiring::notePickerPosition());
  EXPECT_TRUE(wire().empty()) << "opening sends nothing";

  click(w, 48);
  ASSERT_TRUE(EditX::hooks().closeNotePicker);
  // The editor's close hook closes the window, and Win_split returns to 0 once it is deleted.
  EditX::hooks().closeNotePicker();
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_EQ(Declaration_Module::Win_split, 0);

  box.MouseDown(5, 5);
  box.MouseUp(5, 5);
  w = SplitW::existing();
  ASSERT_TRUE(w);
  click(w, 48);
  deleteClosedWindows();
  // The reopened window is new, so its remembered key is 0 again and 48 does not close it.
  EXPECT_TRUE(w) << "a fresh window: 48 is no repeat";
}

}  // namespace
