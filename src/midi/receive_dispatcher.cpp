#include "midi/receive_dispatcher.h"

#include <algorithm>
#include <string>

#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/port_readers.h"
#include "midi/ziz_midi_module.h"

namespace MIDI_Module {
namespace {

constexpr int BankCount = 3;  // banks A..C; the bank table's fourth row is never filled

void armTimer() { MidiAppTimers::instance().armParameterTimer(); }

// A program selection waits in the queue among the parameter changes, so
// both are applied in the order they came. Consecutive selections (a bank
// select and its program change) make one load.
void queueSlotLoad() {
  const int bank = Program_Module::Cur_SBn;
  const int program = Program_Module::Cur_SPr;
  if (bank < 0 || bank >= BankCount || program < 0 || program > 127) return;  // no slot of the bank table
  PAR_ON = 2;
  const int slot = bank * 128 + program;
  ColClass& q = PRMC();
  if (!q.empty() && q.A(q.Count() - 1) == LoadSlotEntry)
    q.replaceLast(LoadSlotEntry, slot);
  else
    q.Add(LoadSlotEntry, slot);
  armTimer();
}

void controller(int c, int v) {
  switch (c) {
    case 99: PAR_MSB = v; break;
    case 98: PAR_LSB = v; break;
    case 6: VAL_MSB = v; break;
    case 38:
      PAR_ON = 1;
      VAL_LSB = v;
      PRMC().Add(PAR_MSB * 128 + PAR_LSB, VAL_MSB * 128 + VAL_LSB);  // full: dropped
      armTimer();
      break;
    case 32:
      if (v >= BankCount) break;  // no such bank
      Program_Module::Cur_SBn = v;
      queueSlotLoad();
      break;
    default: break;
  }
}

void noteOff(int channel, int note) {
  if (Key_Piano_Module::VPiano_Win > 0 && channel == Key_Piano_Module::MIDI_CH) callHook(midiHooks().NoteOFF, note);
}

void loadSlot(int slot) {
  if (slot < 0) return;
  const int bank = slot / 128;
  const int program = slot % 128;
  if (bank < 0 || bank >= BankCount) return;
  const ProgramRef& source = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)];
  if (!source) return;
  if (!Declaration_Module::EVL_EDIT) Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->CopyFrom(*source);
  Declaration_Module::EVL_EDIT->Display(false);
}

int clampTo(int value, int low, int high) { return std::clamp(value, low, high); }

// The value inside the range of the data position; positions whose range is
// not known yet keep to a byte.
int clampToParameter(int dataIndex, int value) {
  const auto i = static_cast<size_t>(dataIndex);
  const int low = Declaration_Module::sp_min[i];
  const int high = Declaration_Module::sp_max[i];
  if (high > low) return clampTo(value, low, high);
  return clampTo(value, 0, 255);
}

// Applies one received change when it maps to something of the active
// model; anything else is ignored.
void routeReceived(int number, int value) {
  const int model = ModuleNew::DORUZ_MODEL;
  const bool desktop = model == ModuleNew::DesktopModel;
  const bool keyboard = model == ModuleNew::KeyboardModel;
  if (!desktop && !keyboard) return;

  const int lastGlobal = desktop ? 406 : 410;
  if (number >= 384 && number <= lastGlobal) {
    Declarations::GonotGuard guard;
    const auto& hook = desktop ? midiHooks().MAIN_ParameterMapDK : midiHooks().MAIN_ParameterMapKB;
    // The store keeps what came; each control keeps what it shows in its range.
    callHook(hook, number, value);
  } else {
    const int dataIndex = MapModule::dataIndexOf(number);  // sound parameter or step; NoIndex otherwise
    if (dataIndex < 0 || dataIndex >= static_cast<int>(Doruz_program::ProgramDataSize)) return;
    callHook(midiHooks().receiveParam, dataIndex, clampToParameter(dataIndex, value));
  }
}

}  // namespace

void SysexFilter(std::span<const uint8_t> block) { MIDIInPortInClass::instance().Event_Read(block); }

void dispatchMessage(std::span<const uint8_t> m) {
  if (m.empty()) return;
  const uint8_t status = m[0];
  if (status == 0xF0) {
    ZIZ_MIDI_Module::MIDIExclRec(m);
    return;
  }
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0xB0:
      if (m.size() >= 3) controller(m[1], m[2]);
      return;
    case 0xC0:
      if (m.size() >= 2) {
        Program_Module::Cur_SPr = m[1];
        queueSlotLoad();
      }
      return;
    case 0x80:
      if (m.size() >= 3) noteOff(channel, m[1]);
      return;
    case 0x90:
      if (m.size() < 3) return;
      if (m[2] == 0) {
        noteOff(channel, m[1]);
        return;
      }
      if (Key_Piano_Module::VPiano_Win > 0 && channel == Key_Piano_Module::MIDI_CH) callHook(midiHooks().NoteON, m[1]);
      if (Program_Module::SeqEdit_Win) callHook(midiHooks().ChangeByKey, m[1]);
      return;
    default: break;
  }
  if (status == 0xFA) Seq_Start_Stop(11);
  if (status == 0xFC) Seq_Start_Stop(10);
}

void PArMIDITimer_Action() {
  MidiAppTimers::instance().PArMIDITimer().stop();
  PAR_ON = 0;
  ColClass& q = PRMC();
  if (q.empty()) return;
  Declarations::GonotGuard guard;
  while (!q.empty()) {
    const int number = q.A(0);
    const int value = q.B(0);
    q.Remove();
    if (number == LoadSlotEntry)
      loadSlot(value);
    else
      FirePar(number, value);
  }
}

void FirePar(int number, int value) {
  routeReceived(number, value);
  // Every received change is shown, also one that applies to nothing here.
  callHook(midiHooks().editorStatus, "Rec. NRPN Index: " + std::to_string(number) + " Val: " + std::to_string(value));
}

}  // namespace MIDI_Module
