#include "other_jack_device.h"

#include <QThread>

#include <rtmidi/RtMidi.h>

namespace {

// The program names the port that hears the instrument so.
constexpr const char* InstrumentInput = ":instrument in";

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void ignoreError(RtMidiError::Type, const std::string&, void*) {}

}  // namespace

OtherJackDevice::OtherJackDevice() = default;

OtherJackDevice::~OtherJackDevice() {
  if (!out_) return;
  // Give the server a few cycles before RtMidi frees the buffer its JACK
  // callback reads.
  out_->closePort();
  QThread::msleep(50);
}

bool OtherJackDevice::start(std::string* error) {
  try {
    out_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Another Device");
    out_->setErrorCallback(&ignoreError);
    for (unsigned i = 0; i < out_->getPortCount() && !out_->isPortOpen(); ++i)
      if (endsWith(out_->getPortName(i), InstrumentInput)) out_->openPort(i, "MIDI Out");
  } catch (const RtMidiError& e) {
    if (error) *error = e.getMessage();
    return false;
  }
  if (!out_->isPortOpen()) {
    if (error) *error = std::string("no port named *") + InstrumentInput + " on the JACK graph";
    return false;
  }
  return true;
}

void OtherJackDevice::send(const std::vector<uint8_t>& message) {
  if (out_) out_->sendMessage(&message);
}
