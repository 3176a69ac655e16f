#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/receive_dispatcher.h"

using ByteList = std::vector<uint8_t>;
using MessageList = std::vector<ByteList>;

// The MIDI layer over a loopback backend with all ports open and a clock the
// test sets: nothing sleeps, time moves when the test says so.
class MidiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
  }
  void TearDown() override { MIDI_Module::setBackend(nullptr); }

  void advance(int64_t ms) {
    clock += ms;
    MIDI_Module::outputQueue().pump();
  }
  void fromInstrument(const ByteList& packet) { backend.inject(MidiRole::InstrumentIn, packet); }
  void fromController(const ByteList& packet) { backend.inject(MidiRole::ControllerIn, packet); }
  void fromVirtual(const ByteList& packet) { backend.inject(MidiRole::VirtualDest, packet); }
  // What the parameter timer does when it fires.
  void tick() { MIDI_Module::PArMIDITimer_Action(); }

  MessageList toInstrument() const { return backend.sentTo(MidiRole::Out); }
  MessageList toVirtualSource() const { return backend.sentTo(MidiRole::VirtualSource); }

  LoopbackBackend backend;
  int64_t clock = 1000;
};

// "F0 01 25" -> bytes.
inline ByteList hex(const std::string& text) {
  ByteList out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline ByteList concat(std::initializer_list<ByteList> parts) {
  ByteList out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
