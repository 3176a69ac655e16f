#pragma once

#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

#include "core/state/declarations.h"
#include "midi/loopback_backend.h"

// Ports named "client:port", as a backend would list them.
inline std::vector<MidiPortInfo> namedPorts(const std::vector<std::string>& names) {
  std::vector<MidiPortInfo> ports;
  for (const std::string& n : names) {
    const size_t colon = n.find(':');
    ports.push_back({n.substr(0, colon), colon == std::string::npos ? n : n.substr(colon + 1), n});
  }
  return ports;
}

// A loopback that queues what "arrives" until poll(), like RtMidi's queued
// input under the polled port layer.
class QueuedLoopback : public LoopbackBackend {
 public:
  void arrive(MidiRole role, std::vector<uint8_t> packet) { queued_.push_back({role, std::move(packet)}); }
  void poll() override {
    while (!queued_.empty()) {
      auto [role, packet] = std::move(queued_.front());
      queued_.pop_front();
      inject(role, std::move(packet));
    }
  }

 private:
  std::deque<std::pair<MidiRole, std::vector<uint8_t>>> queued_;
};

// The program folder in a fresh temporary directory, so the MIDI settings
// file of one test never meets another's.
struct ProgramFolder {
  ProgramFolder() { Declarations::App_App_Path = dir.path().toStdString() + "/"; }
  std::string settingsFile() const { return Declarations::App_App_Path + "qeldsimph.ini"; }
  QTemporaryDir dir;
};
