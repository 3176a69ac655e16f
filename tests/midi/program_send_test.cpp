/*
 * Tests sending a program to the instrument, both as one edit-buffer dump and as one NRPN per
 * sound parameter, and writing a program into a bank slot. SetUp resets program state, selects the
 * keyboard model and records each bank-row refresh. useModel sets the model, the matching header
 * and a blank 256-byte edit buffer, and records what the display handler is given. storedProgram
 * builds data that differs from the blank buffer, so each byte sent or copied can be told apart.
 * nrpnsSent turns the sent controller messages back into number and value pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine_state.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_hooks.h"
#include "midi/program_send.h"
#include "midi_fixture.h"

namespace {

namespace D = Declaration_Module;
using Nrpn = std::pair<int, int>;

class ProgramSendTest : public MidiFixture {
 protected:
  void SetUp() override {
    ProgramState::resetAll();
    MidiFixture::SetUp();
    useModel(ModuleNew::KeyboardModel);
    midiHooks().BankList = [this](int b, int s) { rows.emplace_back(b, s); };
  }
  void TearDown() override {
    MidiFixture::TearDown();
    ProgramState::resetAll();
  }
  void useModel(int model) {
    // QHEAD must follow the model, since the header is looked up from it.
    ModuleNew::DORUZ_MODEL = model;
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(model);
    D::EVL_EDIT = newProgram();
    D::EVL_EDIT->SetData(Bytes(256, 0));
    Doruz_program::displayHandler() = [this](const Doruz_program& p) { shown.push_back(p.GetData()); };
  }
  // Every sound parameter inside its range and different from the edit
  // buffer's zero; steps and name too.
  static ProgramRef storedProgram(int model) {
    Bytes data(256);
    // i % 7 + 1 is 1 to 7, so no byte is 0 like the edit buffer's.
    for (size_t i = 0; i < 256; ++i) data[i] = static_cast<uint8_t>(i % 7 + 1);
    for (const auto& row : ProgramLayout::layoutFor(model)) {
      if (!row.hasParameter()) continue;
      // Each parameter byte becomes index % 5 + 1, held inside the row's range. For example, index
      // 12 gives 3, raised to min or lowered to max when 3 lies outside them.
      data[static_cast<size_t>(row.index)] = static_cast<uint8_t>(std::clamp(row.index % 5 + 1, row.min, row.max));
      // the instrument runs the arpeggiator or the sequencer, never both
      if (row.parameter == "arpeggiator on/off") data[static_cast<size_t>(row.index)] = 0;
    }
    auto p = newProgram();
    p->SetData(data);
    return p;
  }
  std::vector<Nrpn> nrpnsSent() const {
    std::vector<Nrpn> out;
    const MessageList m = toInstrument();
    // Each NRPN is four sent messages, and byte 2 of each carries a 7-bit part. The first pair
    // gives the number as high * 128 + low, and the second pair gives the value. For example,
    // parts 0, 20, 0, 64 give (20, 64). Leftover messages short of four are ignored.
    for (size_t i = 0; i + 3 < m.size(); i += 4) out.emplace_back(m[i][2] * 128 + m[i + 1][2], m[i + 2][2] * 128 + m[i + 3][2]);
    return out;
  }

  std::vector<std::pair<int, int>> rows;
  std::vector<Bytes> shown;
};

// E_FIX is left as resetAll sets it, so the program goes as one dump. That dump is also kept in
// MIDIOutXBuffer. When display is asked for, the edit buffer is shown, still blank, rather than
// the program.
TEST_F(ProgramSendTest, TheDumpFormSendsOneEditBufferDumpAndShowsTheEditBufferOnlyWhenAsked) {
  const ProgramRef program = storedProgram(ModuleNew::KeyboardModel);
  for (const bool display : {false, true}) {
    SCOPED_TRACE(display);
    backend.clearSent();
    shown.clear();
    ProgramSend::Send_Edit_Program(*program, display);
    const MessageList sent = toInstrument();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*program));
    EXPECT_EQ(D::MIDIOutXBuffer, sent[0]);
    EXPECT_EQ(shown, display ? std::vector<Bytes>{Bytes(256, 0)} : std::vector<Bytes>{}) << "the edit buffer, not the program";
    EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0));
    advance(50);
  }
}

// The NRPN form: exactly the model's sound parameters, ascending, each with
// its stored byte; links on or off make no difference; placeholders are
// skipped; steps and name stay with the instrument.
TEST_F(ProgramSendTest, TheNrpnFormSendsEachParameterOnceAsStoredWhateverTheLinks) {
  struct Case {
    int model;
    int last;
    std::vector<int> skipped;
  };
  const std::vector<Case> cases = {{ModuleNew::DesktopModel, 108, {}}, {ModuleNew::KeyboardModel, 110, {99, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    useModel(c.model);
    backend.clearSent();
    Program_Module::E_FIX = true;
    ModuleNew::SYNCosc = ModuleNew::SYNCenv = true;
    // Holding GONOT must not stop the NRPN form from sending.
    Declarations::GONOT = true;  // a caller holding the flag still sends
    const ProgramRef program = storedProgram(c.model);
    ProgramSend::Send_Edit_Program(*program, false);
    Declarations::GONOT = false;

    std::vector<Nrpn> expected;
    for (int i = 0; i <= c.last; ++i) {
      const auto* row = ProgramLayout::rowOf(c.model, i);
      if (std::find(c.skipped.begin(), c.skipped.end(), i) != c.skipped.end()) {
        EXPECT_FALSE(row->hasParameter()) << i;
        continue;
      }
      if (!row->hasParameter()) continue;
      expected.emplace_back(row->nrpn, program->byte(static_cast<size_t>(i)));
      EXPECT_EQ(D::EVL_EDIT->byte(static_cast<size_t>(i)), program->byte(static_cast<size_t>(i))) << i;
    }
    EXPECT_GE(expected.size(), 100u);
    EXPECT_EQ(nrpnsSent(), expected);
    for (size_t i = 111; i < 256; ++i) EXPECT_EQ(D::EVL_EDIT->byte(i), 0) << "byte " << i << " is not sent in this form";
    EXPECT_TRUE(ModuleNew::SYNCosc && ModuleNew::SYNCenv) << "the link switches are the user's";
  }
}

TEST_F(ProgramSendTest, WritingASlotStoresACopyRefreshesItsRowAndSendsItsDump) {
  const ProgramRef program = storedProgram(ModuleNew::KeyboardModel);
  // Bank 2 and slot 127 are the highest accepted. The dump carries them at bytes 4 and 5.
  ProgramSend::Send_Write_Program(*program, 2, 127);
  ASSERT_EQ(toInstrument(), MessageList{ZIZ_MIDI_Module::Format_Doruz_Program(*program, 2, 127)});
  EXPECT_EQ(toInstrument()[0][4], 2);
  EXPECT_EQ(toInstrument()[0][5], 127);
  const ProgramRef& stored = D::EVL_PROG[2][127];
  ASSERT_TRUE(stored);
  // The table gets its own record with equal data, not the caller's object.
  EXPECT_NE(stored, program) << "the table keeps a record of its own";
  EXPECT_EQ(stored->GetData(), program->GetData());
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{2, 127}}));
  // Writing a slot leaves the edit buffer blank.
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0));

  // a slot's own record written back becomes a new record with the same data
  const ProgramRef own = stored;
  advance(50);
  // Writing the slot's own record back still replaces it with a new record.
  ProgramSend::Send_Write_Program(*own, 2, 127);
  EXPECT_NE(D::EVL_PROG[2][127], own);
  EXPECT_EQ(D::EVL_PROG[2][127]->GetData(), own->GetData());
}

TEST_F(ProgramSendTest, NothingOutsideTheBankTableOrWithoutAWholeProgramIsWrittenOrSent) {
  const ProgramRef program = storedProgram(ModuleNew::KeyboardModel);
  // Banks below 0 or above 2 and slots below 0 or above 127 are rejected before anything is stored
  // or sent.
  const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, 128}, {0, -1}};
  for (const auto& [bank, slot] : outside) ProgramSend::Send_Write_Program(*program, bank, slot);
  // A program never given data is refused by both the write and, whichever E_FIX is set, the edit
  // send.
  const ProgramRef empty = newProgram();
  ProgramSend::Send_Write_Program(*empty, 0, 0);
  ProgramSend::Send_Edit_Program(*empty, false);
  Program_Module::E_FIX = true;
  ProgramSend::Send_Edit_Program(*empty, false);
  EXPECT_TRUE(toInstrument().empty());
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(D::EVL_PROG[0][0]);
}

}  // namespace
