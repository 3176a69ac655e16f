#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JackMidiClient;
class JackSender;

// Another device on the JACK graph whose output is joined to the program's
// instrument input beside the instrument, as on a MIDI merge: whatever it
// sends reaches the program mixed in with the instrument's answers.
class OtherJackDevice {
 public:
  OtherJackDevice();
  ~OtherJackDevice();

  // Connects to the program's instrument input, which must be open; false
  // with `error` set when it cannot.
  bool start(std::string* error);
  void send(const std::vector<uint8_t>& message);

 private:
  std::unique_ptr<JackMidiClient> client_;
  std::unique_ptr<JackSender> sender_;
};
