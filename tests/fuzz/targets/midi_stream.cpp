// The MIDI stream parser and system-exclusive assembly: packets cut anywhere
// give the same whole messages as one packet, and every message is well formed.
#include "core/midi/midi_stream_parser.h"
#include "fuzz_target.h"

namespace {

using Messages = std::vector<std::vector<uint8_t>>;

Messages parse(std::span<const uint8_t> bytes, FuzzTargets::Input cuts) {
  MidiStreamParser parser;
  Messages out;
  const auto sink = [&](std::span<const uint8_t> m) { out.emplace_back(m.begin(), m.end()); };
  while (!bytes.empty()) {
    const size_t n = std::min<size_t>(bytes.size(), cuts.empty() ? bytes.size() : 1 + cuts.byte() % 64);
    parser.feed(bytes.first(n), sink);
    bytes = bytes.subspan(n);
  }
  FUZZ_CHECK(parser.sysexBytesHeld() <= MidiStreamParser::MaxSysexBytes);
  return out;
}

void checkWellFormed(const std::vector<uint8_t>& m) {
  FUZZ_CHECK(!m.empty() && m.front() >= 0x80);
  if (m.front() == 0xF0) {
    FUZZ_CHECK(m.size() >= 2 && m.back() == 0xF7);
    for (size_t i = 1; i + 1 < m.size(); ++i) FUZZ_CHECK(m[i] < 0x80);
    return;
  }
  FUZZ_CHECK(m.size() == MidiStreamParser::messageLength(m.front()));
  for (size_t i = 1; i < m.size(); ++i) FUZZ_CHECK(m[i] < 0x80);
}

}  // namespace

// First byte: how many bytes say where packets are cut; then those, then the stream.
CORVANTA_FUZZ_TARGET(midi_stream, nullptr) {
  FuzzTargets::Input in(input);
  const auto cuts = in.take(in.byte() % 32);
  const auto stream = in.rest();
  const Messages whole = parse(stream, FuzzTargets::Input({}));
  for (const auto& m : whole) checkWellFormed(m);
  FUZZ_CHECK(parse(stream, FuzzTargets::Input(cuts)) == whole);
}
