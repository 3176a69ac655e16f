/*
 * Checks that ProgramDisplay::Display copies one program onto the editor for both models: the
 * controls, the three envelope graphs, the labels, the sequencer page and an open section window.
 * The edit buffer must keep its bytes and no MIDI may be sent. Each test builds a LiveEditor and
 * shows a program from distinctProgram. A RecordingSequencer, handed out by the sequencer lookup
 * for the Main panel only, records what the sequencer page received and in which order. Tests set
 * module globals such as GONOT, Cur_SBn, Cur_SPr and CatLabel before calling Display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "core/state/declarations.h"
#include "core/state/program_module.h"
#include "core/state/prog_lib_module.h"
#include "editor/display/program_display.h"
#include "editor/section/flash_ea.h"
#include "editor/section/flash_refresh.h"
#include "display/recording_sequencer.h"
#include "panel/panel_fixture.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// A program whose every byte differs from the initial one.
ProgramRef distinctProgram() {
  ProgramRef p = newProgram();
  Bytes data(256);
  // Bytes follow (i * 7 + 3) % 120, so every value lies in 0..119; byte 0 is 3, byte 1 is 10 and
  // byte 17 wraps to 2.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7 + 3) % 120);
  const std::string name = "Display Test 16c";
  // The 16-character name fills bytes 184 to 199 and overwrites the pattern there; the label
  // checks expect exactly this text.
  std::copy(name.begin(), name.end(), data.begin() + 184);
  data[117] = 5;
  p->SetData(data);
  return p;
}

class ProgramDisplayTest : public ::testing::TestWithParam<int> {};

// Every control, the three graphs and the labels show the program; GONOT is
// held throughout and put back; the edit buffer keeps its bytes; nothing is
// sent.
TEST_P(ProgramDisplayTest, WritesEveryControlQuietly) {
  const int model = GetParam();
  LiveEditor ed(model);
  // distinctProgram writes 5 into byte 117, and this entry is what the category label is expected
  // to read.
  PROG_Lib_Module::CatLabel[5] = "Pads";
  // Bank 1 and program 16 give the number label "B:017": the bank as a letter counted from A, and
  // the program counted from 1 in three digits.
  Program_Module::Cur_SBn = 1;
  Program_Module::Cur_SPr = 16;
  RecordingSequencer seq;
  EditorPanels::setSequencerLookup([&](Engine::Panel p) { return p == Engine::Panel::Main ? &seq : nullptr; });
  // Snapshot compared at the end, to show that Display reads the program without writing it into
  // the edit buffer.
  const Bytes before = Declaration_Module::EVL_EDIT->GetData();
  const ProgramRef shown = distinctProgram();

  // Display runs once with GONOT clear and once with it held; both times the flag must come back
  // as it was.
  for (bool heldBefore : {false, true}) {
    Declarations::GONOT = heldBefore;
    ProgramDisplay::Display(*shown);
    EXPECT_EQ(Declarations::GONOT, heldBefore);
  }
  Declarations::GONOT = false;

  // Controls 0..108 on the Desktop and 0..110 on the Keyboard; a slot without a parameter is
  // skipped.
  const int last = model == DK ? 108 : 110;
  for (int i = 0; i <= last; ++i) {
    const QelVirCont& c = ed.panel->ParV[static_cast<size_t>(i)];
    if (!c.hasParameter()) continue;
    // The byte is clamped into the control's Min..Max, so a byte under Min shows as Min.
    EXPECT_EQ(c.xValue, std::clamp<int>(shown->byte(static_cast<size_t>(i)), c.Min, c.Max)) << i;
  }
  const int env3 = model == DK ? 65 : 66;
  // Each graph reads four consecutive bytes from its first byte: 28 and 36 for the first two
  // graphs, and 65 (Desktop) or 66 (Keyboard) for the third.
  const int firstBytes[3] = {28, 36, env3};
  for (int g = 0; g < 3; ++g) {
    const EnvClass* e = ed.panel->envelope(g);
    const int b = firstBytes[g];
    EXPECT_EQ(e->ValueX[1], shown->byte(b)) << g;
    EXPECT_EQ(e->ValueX[2], shown->byte(b + 1)) << g;
    EXPECT_EQ(e->ValueY[2], shown->byte(b + 2)) << g;
    EXPECT_EQ(e->ValueX[4], shown->byte(b + 3)) << g;
  }
  EXPECT_EQ(ed.panel->CurSndT->text(), "Display Test 16c");
  EXPECT_EQ(ed.panel->CurSndC->text(), "Pads");
  EXPECT_EQ(ed.panel->CurSndN->text(), "B:017");

  // Every sequencer call must arrive with GONOT held, including the run that started with it
  // clear.
  EXPECT_FALSE(seq.sawGonotOff);
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), before);
  EXPECT_EQ(ed.sentMessageCount(), 0u);
  // The lookup captures the local recorder by reference, so it is removed before the recorder goes
  // out of scope.
  EditorPanels::setSequencerLookup(nullptr);
}

// The sequencer page reads its model's bytes; pitch destinations switch a
// track to note names before its steps are drawn.
TEST_P(ProgramDisplayTest, SequencerPageReadsTheModelsBytes) {
  const int model = GetParam();
  LiveEditor ed(model);
  RecordingSequencer seq;
  EditorPanels::setSequencerLookup([&](Engine::Panel p) { return p == Engine::Panel::Main ? &seq : nullptr; });
  // Each position is six higher on the Keyboard: tempo 95 or 101, trigger 99 or 105, destinations
  // 101 or 107.
  const int tempo = model == DK ? 95 : 101, trigger = model == DK ? 99 : 105, dest = model == DK ? 101 : 107;
  ProgramRef p = distinctProgram();
  p->setByte(tempo, 140);
  p->setByte(tempo + 1, 7);
  p->setByte(trigger, 4);
  p->setByte(trigger + 1, 1);
  const int destinations[4] = {1, 0, 3, 4};
  for (int t = 0; t < 4; ++t) p->setByte(static_cast<size_t>(dest + t), static_cast<uint8_t>(destinations[t]));
  // Steps are read from bytes 120 to 183, so byte 120 becomes step 0 and byte 183 becomes step 63.
  p->setByte(120, 99);
  p->setByte(183, 42);

  ProgramDisplay::Display(*p);

  // Items 0 to 3 take the four destinations, items 4 and 5 the tempo bytes, and items 6 and 7 the
  // trigger bytes.
  EXPECT_EQ(seq.items, (std::map<int, int>{{0, 1}, {1, 0}, {2, 3}, {3, 4}, {4, 140}, {5, 7}, {6, 4}, {7, 1}}));
  // Tracks with destinations 1 and 3 switch to note names; destinations 0 and 4 leave them off.
  EXPECT_EQ(seq.keyMode, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(seq.steps[0], 99);
  EXPECT_EQ(seq.steps[63], 42);
  const auto firstStep = std::find(seq.order.begin(), seq.order.end(), "step");
  const auto lastMode = std::find(seq.order.begin(), seq.order.end(), "mode3");
  // Every key-mode call, up to the last track's, must come before the first step.
  EXPECT_LT(lastMode, firstStep);
  EXPECT_EQ(std::count(seq.order.begin(), seq.order.end(), "step"), 64);
  EditorPanels::setSequencerLookup(nullptr);
}

// An open section window shows the whole new program; a hidden one is left
// alone until it is opened again (and then refilled).
TEST_P(ProgramDisplayTest, OpenSectionWindowShowsTheWholeProgram) {
  const int model = GetParam();
  for (int open : {0, 1}) {
    ProgramState::resetAll();
    LiveEditor ed(model);
    EditACon* flash = FlashEA::shared()->EA;
    // Seeds byte 21 of the section editor with 11 without sending, so a window left alone keeps a
    // value unlike the program's.
    flash->Par_SetValue(21, 11, false);
    ModuleNew::Win_FlashEA = open;
    const ProgramRef p = distinctProgram();
    ProgramDisplay::Display(*p);
    // An open window shows the program's byte; a hidden one keeps the seeded 11 and its graph
    // keeps 0.
    const int expected = open ? p->byte(21) : 11;
    EXPECT_EQ(flash->ParV[21].xValue, expected) << "open " << open;
    EXPECT_EQ(flash->CurSndT->text() == "Display Test 16c", open == 1);
    EXPECT_EQ(flash->Env0->ValueX[1], open ? p->byte(28) : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramDisplayTest, ::testing::Values(DK, KB),
                         [](const auto& info) { return std::string(modelName(info.param)); });

TEST(ProgramDisplay, NumberLabelNamesTheCurrentBankSlot) {
  struct Case {
    int bank, program;
    QString text;
  } cases[] = {{0, 0, "A:001"}, {1, 16, "B:017"}, {2, 127, "C:128"}};
  LiveEditor ed(DK);
  for (const Case& c : cases) {
    Program_Module::Cur_SBn = c.bank;
    Program_Module::Cur_SPr = c.program;
    ProgramDisplay::Display(*distinctProgram());
    EXPECT_EQ(ed.panel->CurSndN->text(), c.text);
  }
}

TEST(ProgramDisplay, InstalledAsTheRecordsDisplay) {
  LiveEditor ed(KB);
  // After install, a program's own Display reaches ProgramDisplay; the handler is cleared at the
  // end so later tests do not reach it.
  ProgramDisplay::install();
  const ProgramRef p = distinctProgram();
  p->Display(false);
  EXPECT_EQ(ed.panel->ParV[20].xValue, p->byte(20));
  Doruz_program::displayHandler() = nullptr;
}

// The instrument keeps a name as 16 single bytes: the label shows one above
// 127 as a letter of its own and a control byte as a blank, as the lists do.
TEST(ProgramDisplay, TheNameLabelShowsEachByteAsOneLetterAndControlBytesAsBlanks) {
  LiveEditor ed(DK);
  const ProgramRef p = distinctProgram();
  p->SetName(std::string("Sy\x0Ath \xC6ther\x7F"));
  ProgramDisplay::Display(*p);
  // The 12 bytes map one to one: line feed and DEL become blanks, 0xC6 becomes Æ, and four more
  // blanks pad the label to 16 characters.
  EXPECT_EQ(ed.panel->CurSndT->text().toStdString(), "Sy th \u00C6ther     ");
}

TEST(ProgramDisplay, UnknownModelShowsNothing) {
  LiveEditor ed(DK);
  // Model 0 is neither model, so the name label keeps its "Untitled" text.
  ModuleNew::DORUZ_MODEL = 0;
  ProgramDisplay::Display(*distinctProgram());
  EXPECT_EQ(ed.panel->CurSndT->text(), "Untitled");
}

}  // namespace
