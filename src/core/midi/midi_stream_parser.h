#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

// Cuts the bytes of one MIDI input into complete messages, whatever the
// packets looked like: several messages in one packet, a message split over
// packets, running status, real-time bytes in the middle of anything, and
// system-exclusive messages of any size up to a limit. Input is untrusted:
// bytes that belong to no message are dropped and never read past.
class MidiStreamParser {
 public:
  using Sink = std::function<void(std::span<const uint8_t> message)>;

  // An unfinished system-exclusive message that grows past this is dropped.
  static constexpr size_t MaxSysexBytes = size_t{1} << 20;

  // Bytes a message with this status byte has, status included; 0 for a
  // data byte and for F0 (system exclusive has no fixed length).
  static size_t messageLength(uint8_t status);

  // Hands each message completed by these bytes to sink, in order. A
  // system-exclusive message goes out whole, F0 through F7. Bytes fed from
  // inside the sink (an answer arriving while a message is handled) wait
  // until the bytes before them are done.
  void feed(std::span<const uint8_t> bytes, const Sink& sink);

  // Forgets everything partly received.
  void reset();

  size_t sysexBytesHeld() const { return sysex_.size(); }

 private:
  void dropSysex();
  void feedBytes(std::span<const uint8_t> bytes, const Sink& sink);

  std::vector<uint8_t> sysex_;
  bool inSysex_ = false;
  bool sysexTooLong_ = false;
  uint8_t running_ = 0;  // status in force for data bytes without their own
  uint8_t message_[3] = {0, 0, 0};
  size_t have_ = 0;
  size_t need_ = 0;
  bool feeding_ = false;
  std::deque<std::vector<uint8_t>> waiting_;
};
