/*
 * Connects the emulator to JACK through two cables. Bytes taken from the In client pass through
 * toEmulator_ into receive(), and what the emulator sends passes through fromEmulator_ into a
 * JackSender on the Out client. Both cables read wireBytesPerSecond on every push, so a test may
 * change the speed at any time.
 */
#include "doruz_emulator_jack.h"

#include "jack_sender.h"
#include "midi/jack_midi_client.h"

DoruzEmulatorJackClient::DoruzEmulatorJackClient(DoruzEmulator& emulator) : emulator_(emulator) {
  auto speed = [&emulator] { return emulator.wireBytesPerSecond; };
  toEmulator_ = std::make_unique<MidiWire>(speed, [&emulator](const DoruzEmulator::Bytes& m) { emulator.receive(m); });
  fromEmulator_ = std::make_unique<MidiWire>(speed, [this](const DoruzEmulator::Bytes& m) {
    if (sender_) sender_->send(m);
  });
}

// The emulator's sender holds a raw pointer into fromEmulator_, so it is emptied before the
// members that follow are destroyed.
DoruzEmulatorJackClient::~DoruzEmulatorJackClient() {
  emulator_.setSender({});
  sender_.reset();
  in_.reset();
  out_.reset();
}

bool DoruzEmulatorJackClient::start(std::string* error) {
  out_ = JackMidiClient::open("Doruz Emulator Out", {{"MIDI Out", false}}, error);
  in_ = JackMidiClient::open("Doruz Emulator In", {{"MIDI In", true}}, error);
  if (!out_ || !in_) return false;
  sender_ = std::make_unique<JackSender>(*out_, 0);
  out_->onWake([this] { sender_->flush(); });
  in_->onWake([this] {
    for (const JackMidiClient::Event& event : in_->takeInput()) toEmulator_->push(event.bytes);
  });
  MidiWire* wire = fromEmulator_.get();
  emulator_.setSender([wire](const DoruzEmulator::Bytes& message) { wire->push(message); });
  return true;
}
