/*
 * A MIDI backend for benchmarks that accepts every call and only tallies what is written, so
 * timings measure the sender rather than a device. Its port lists are empty, every open succeeds,
 * and only the output role reports open.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

// A backend for the figures that only counts what it is handed.
class CountingBackend : public MidiBackend {
 public:
  bool available() const override { return true; }
  std::vector<MidiPortInfo> sources() override { return {}; }
  std::vector<MidiPortInfo> destinations() override { return {}; }
  bool open(MidiRole, int) override { return true; }
  bool openVirtual(MidiRole, const std::string&) override { return true; }
  void close(MidiRole) override {}
  bool isOpen(MidiRole role) const override { return role == MidiRole::Out; }
  // Each call counts as one message whatever its length; DoNotOptimize keeps the compiler from
  // dropping the unused bytes.
  void write(MidiRole, std::span<const uint8_t> bytes, Mark) override {
    ++messages;
    byteCount += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  uint64_t messages = 0;
  uint64_t byteCount = 0;
};
