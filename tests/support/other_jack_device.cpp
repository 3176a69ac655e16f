/*
 * Opens a separate JACK client with one output port, joins that port to the graph port whose name
 * ends in the program's instrument-input suffix, and passes messages through a sender that flushes
 * each time the client wakes. send does nothing until start has succeeded.
 */
#include "other_jack_device.h"

#include "jack_sender.h"
#include "midi/jack_midi_client.h"

namespace {

// The program names the port that hears the instrument so.
constexpr const char* InstrumentInput = ":instrument in";

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

OtherJackDevice::OtherJackDevice() = default;
OtherJackDevice::~OtherJackDevice() = default;

bool OtherJackDevice::start(std::string* error) {
  client_ = JackMidiClient::open("Another Device", {{"MIDI Out", false}}, error);
  if (!client_) return false;
  sender_ = std::make_unique<JackSender>(*client_, 0);
  client_->onWake([this] { sender_->flush(); });
  for (const std::string& port : client_->graphPorts(false)) {
    if (endsWith(port, InstrumentInput) && client_->connect(client_->portName(0), port)) {
      // Waits two process cycles after connecting before reporting success.
      waitForCycles(*client_, 2);
      return true;
    }
  }
  if (error) *error = std::string("no port named *") + InstrumentInput + " on the JACK graph";
  return false;
}

void OtherJackDevice::send(const std::vector<uint8_t>& message) {
  if (sender_) sender_->send(message);
}
