/*
 * Formats MIDI log text: hexDump takes the bytes' text from ZIZ_MIDI_Module::Display_Excl and adds
 * one blank, and countedLine wraps a dump in a label and the full byte count.
 */
#include "core/midi/midi_log.h"

#include <algorithm>

#include "core/sysex/ziz_midi_module.h"

namespace MidiLog {

std::string hexDump(std::span<const uint8_t> bytes, size_t count) {
  const auto shown = bytes.first(std::min(count, bytes.size()));
  // Showing no bytes gives an empty string rather than a lone blank, so shown 0 yields "REC (5) "
  // and then CR LF.
  return shown.empty() ? std::string() : ZIZ_MIDI_Module::Display_Excl(shown) + ' ';
}

std::string hexDump(std::span<const uint8_t> bytes) { return hexDump(bytes, bytes.size()); }

std::string countedLine(std::string_view label, std::span<const uint8_t> bytes, size_t shown) {
  std::string line(label);
  line += '(' + std::to_string(bytes.size()) + ") ";
  line += hexDump(bytes, shown);
  line += LineEnd;
  return line;
}

}  // namespace MidiLog
