#include "globals/pglobals_module.h"

#include <QComboBox>

#include <algorithm>
#include <string>

#include "core/globals/global_params.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "globals/glb_dk.h"
#include "globals/glb_kb.h"
#include "midi/midi_hooks.h"
#include "midi/midi_io_window.h"
#include "midi/midi_module.h"

namespace PGlobals_Module {
namespace {

using GlobalParams::ChannelIndex;

int stored(int index) { return MAIN_PAR[static_cast<size_t>(index)]; }

// The open window of the model while it may be written to: the flag held,
// the window-open flag set.
GlobalSettingsWindow* windowToShowIn(GlobalSettingsWindow* window) {
  if (!Declarations::GONOT || Declaration_Module::Win_Main < 1) return nullptr;
  return window;
}

// One value on its control. The MIDI channel moves the send channel first,
// and the MIDI setup window's popup when that window is open.
void showOne(GlobalSettingsWindow& window, int index, int value) {
  if (index == ChannelIndex) {
    Key_Piano_Module::MIDI_CH = GlobalParams::sendChannel(value);
    window.showValue(index, value);
    if (MIDI_Module::Win_MIDI_IO == 1)
      if (MIDI_IO* setup = MIDI_IO::current())
        setup->qSc->setCurrentIndex(std::clamp(value, 0, setup->qSc->count() - 1));
    return;
  }
  window.showValue(index, value);
}

// Every control the window shows, in the order of its model's table.
void showStore(GlobalSettingsWindow* window) {
  if (!window) return;
  for (const GlobalParams::GlobalRow& row : GlobalParams::rowsFor(window->model()))
    if (!row.hidden) showOne(*window, row.index, stored(row.index));
}

void localChange(int model, int index, int value) {
  if (Declarations::GONOT) return;
  const int number = GlobalParams::sendNumberOf(model, index);
  if (number == GlobalParams::NoNrpn) return;
  MIDI_Module::Send_NRPN(number, value);  // on the channel the instrument listens to until it takes this
  if (index == ChannelIndex) Key_Piano_Module::MIDI_CH = GlobalParams::sendChannel(value);
}

}  // namespace

void Main_Dump(std::span<const uint8_t> message) {
  // The receive path has already refused, and named, a dump that does not
  // check out; one that still fails here changes nothing.
  if (!storeDump(message).empty()) return;
  if (ModuleNew::isDesktop()) Display_MainDK();
  if (ModuleNew::isKeyboard()) Display_MainKB();
}

void MAIN_ParameterDK(int index, int value) {
  storeValue(index, value);
  localChange(ModuleNew::DesktopModel, index, value);
}

void MAIN_ParameterKB(int index, int value) {
  storeValue(index, value);
  if (GlobalSettingsWindow* window = windowToShowIn(GlbKB::current())) showOne(*window, index, value);
  localChange(ModuleNew::KeyboardModel, index, value);
}

void MAIN_ParameterMapDK(int number, int value) {
  const int index = GlobalParams::indexOfReceived(ModuleNew::DesktopModel, number);
  if (index == GlobalParams::NoIndex) return;
  storeValue(index, value);
  if (GlobalSettingsWindow* window = windowToShowIn(GlbDK::current())) showOne(*window, index, value);
}

void MAIN_ParameterMapKB(int number, int value) {
  const int index = GlobalParams::indexOfReceived(ModuleNew::KeyboardModel, number);
  if (index == GlobalParams::NoIndex) return;
  MAIN_ParameterKB(index, value);
}

void SetMidiChan(int channel) {
  const int value = std::clamp(channel, 0, 16);
  const auto messages = GlobalParams::channelChangeMessages(Key_Piano_Module::MIDI_CH, value);
  Key_Piano_Module::MIDI_CH = GlobalParams::sendChannel(value);
  storeValue(ChannelIndex, value);
  for (const auto& m : messages) MIDI_Module::Send_CC(true, m[0], m[1], m[2]);
}

void Display_MainDK() { showStore(windowToShowIn(GlbDK::current())); }
void Display_MainKB() { showStore(windowToShowIn(GlbKB::current())); }

}  // namespace PGlobals_Module
