#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/sysex/ziz_midi_module.h"

// The instrument's system-exclusive messages as they arrive: identity
// replies, program and edit-buffer dumps, global-parameter dumps.
namespace ZIZ_MIDI_Module {

inline constexpr uint8_t DesktopId = 0x25;
inline constexpr uint8_t KeyboardId = 0x27;

// One complete message, F0 through F7. Routed by its device id, not by the
// active model, and by its command; runs with the screen-update flag held so
// that nothing shown is sent back. Each kind is read by its checked parser
// (core/sysex): a message it refuses changes nothing.
void MIDIExclRec(std::span<const uint8_t> message);
// An identity reply (at least 15 clean bytes, byte 4 = 02): the model and its
// software versions become the MIDI setup window's status text.
void DeviceInq(std::span<const uint8_t> reply);
// Asks the instrument for a program (5), the edit buffer (6) or the global
// parameters (14); the request is kept in MIDIOutXBuffer. Any other cmd
// sends the kept request again.
void Dump_Reqest(int cmd, int bank, int program);

}  // namespace ZIZ_MIDI_Module

// The dump receiver, one operation under the two names of the models: a
// program dump (command 02, 300 bytes) or an edit-buffer dump (03, 298
// bytes); a dump of up to 15 bytes is named on the editor's status line, any
// other length or a damaged dump changes nothing.
namespace Program_Module {
void Sound_DumpDK(std::span<const uint8_t> message);
void Sound_DumpKB(std::span<const uint8_t> message);
}  // namespace Program_Module
