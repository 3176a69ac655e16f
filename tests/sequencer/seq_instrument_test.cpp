#include "sequencer_fixture.h"

#include "midi/receive_dispatcher.h"
#include "sequencer/seq_fun.h"
#include "sequencer/seqlib_win.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"

namespace {

// The emulated instrument at the far end of the MIDI port: every step edit
// must land in its edit buffer, and its own step changes on the panel.
class SequencerWithInstrument : public SequencerTest {
 protected:
  DoruzEmulator instrument{DK};
  void SetUp() override {
    start();
    connectEmulator(instrument, backend);
  }
  void expectInstrumentHoldsTheEditProgram() const {
    for (int k = 0; k < 64; ++k)
      EXPECT_EQ(instrument.editBuffer[static_cast<size_t>(120 + k)], editByte(120 + k)) << "step " << k;
  }
};

TEST_F(SequencerWithInstrument, PanelFunctionsTemplatesAndResetAllReachTheInstrument) {
  const int x = 137 + 28 * 2 + 14;
  ASSERT_TRUE(panel->Event_MouseDown(x, 2 + 80));
  panel->Event_MouseDrag(x, 2 + 20);
  panel->Event_MouseUp(x, 2 + 20);
  ModuleNew::SendCommandMessage(1, 301, 0, 0);
  SeqFun::existing()->Event_Activate();
  SeqFun::existing()->List1_CellClick(7);
  ModuleNew::SendCommandMessage(2, 402, 0, 0);
  Declaration_Module::EVL_PROG[0][0] = newProgram();
  Declaration_Module::EVL_PROG[0][0]->SetData(DoruzEmulator::patternProgram(0, 0));
  SeqlibWin::shared()->BevelButton2_Action();  // the edit program as a template
  SeqlibWin::shared()->Load_From(0);
  SeqlibWin::shared()->LBGrid_CellClick(0, 2);
  expectInstrumentHoldsTheEditProgram();
  EXPECT_EQ(instrument.editBuffer[120 + 2], DoruzEmulator::patternProgram(0, 0)[122]);
}

TEST_F(SequencerWithInstrument, AStepChangedOnTheInstrumentShowsAndGoesNowhere) {
  instrument.sendNrpn(140, 99, Channel);
  MIDI_Module::PArMIDITimer_Action();
  EXPECT_EQ(panel->track(1).xValue[4], 99);
  EXPECT_EQ(editByte(140), 99);
  EXPECT_TRUE(wire().empty()) << "nothing is sent back";
}

}  // namespace
