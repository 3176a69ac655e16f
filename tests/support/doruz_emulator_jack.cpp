#include "doruz_emulator_jack.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <rtmidi/RtMidi.h>

#include "midi/rtmidi_backend.h"

namespace {

// JACK's thread: copy and post, the emulator runs on the event loop.
template <class Tag>
void onInput(double, std::vector<unsigned char>* message, void* userData) {
  auto* tag = static_cast<Tag*>(userData);
  if (!message || message->empty()) return;
  MidiWire* wire = tag->wire;
  QMetaObject::invokeMethod(
      tag->context, [wire, bytes = DoruzEmulator::Bytes(message->begin(), message->end())] { wire->push(bytes); },
      Qt::QueuedConnection);
}

void ignoreError(RtMidiError::Type, const std::string&, void*) {}

}  // namespace

struct DoruzEmulatorJackClient::Tag {
  QObject* context;
  MidiWire* wire;  // towards the emulator
};

DoruzEmulatorJackClient::DoruzEmulatorJackClient(DoruzEmulator& emulator)
    : emulator_(emulator), context_(std::make_unique<QObject>()) {
  auto speed = [&emulator] { return emulator.wireBytesPerSecond; };
  toEmulator_ = std::make_unique<MidiWire>(speed, [&emulator](const DoruzEmulator::Bytes& m) { emulator.receive(m); });
  fromEmulator_ = std::make_unique<MidiWire>(speed, [this](const DoruzEmulator::Bytes& m) {
    if (out_) out_->sendMessage(m.data(), m.size());
  });
  tag_ = std::make_unique<Tag>(Tag{context_.get(), toEmulator_.get()});
}

DoruzEmulatorJackClient::~DoruzEmulatorJackClient() {
  emulator_.setSender({});
  // Close first and give the server a few cycles before RtMidi frees the
  // buffers its JACK callbacks read.
  if (in_) in_->closePort();
  if (out_) out_->closePort();
  QThread::msleep(50);
  in_.reset();
  out_.reset();
  context_.reset();
  toEmulator_.reset();
  fromEmulator_.reset();
}

bool DoruzEmulatorJackClient::start(std::string* error) {
  if (!midiSystemPresent(MidiApiChoice::Jack)) {
    if (error) *error = "no JACK server to connect the emulator to";
    return false;
  }
  try {
    out_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Doruz Emulator Out");
    out_->setErrorCallback(&ignoreError);
    out_->openVirtualPort("MIDI Out");
    in_ = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "Doruz Emulator In", 4096);
    in_->setErrorCallback(&ignoreError);
    in_->ignoreTypes(false, false, false);
    in_->setCallback(&onInput<Tag>, tag_.get());
    in_->openVirtualPort("MIDI In");
  } catch (const RtMidiError& e) {
    if (error) *error = e.getMessage();
    return false;
  }
  MidiWire* wire = fromEmulator_.get();
  emulator_.setSender([wire](const DoruzEmulator::Bytes& message) { wire->push(message); });
  return true;
}
