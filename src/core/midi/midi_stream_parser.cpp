#include "core/midi/midi_stream_parser.h"

size_t MidiStreamParser::messageLength(uint8_t status) {
  if (status < 0x80) return 0;
  if (status < 0xC0) return 3;  // note off/on, poly pressure, control change
  if (status < 0xE0) return 2;  // program change, channel pressure
  if (status < 0xF0) return 3;  // pitch bend
  switch (status) {
    case 0xF0: return 0;
    case 0xF1: return 2;  // time code quarter frame
    case 0xF2: return 3;  // song position
    case 0xF3: return 2;  // song select
    default: return 1;    // F4..FF
  }
}

void MidiStreamParser::dropSysex() {
  sysex_.clear();
  inSysex_ = false;
  sysexTooLong_ = false;
}

void MidiStreamParser::reset() {
  dropSysex();
  waiting_.clear();
  running_ = 0;
  have_ = need_ = 0;
}

void MidiStreamParser::feed(std::span<const uint8_t> bytes, const Sink& sink) {
  if (feeding_) {
    waiting_.emplace_back(bytes.begin(), bytes.end());
    return;
  }
  feeding_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{feeding_};
  feedBytes(bytes, sink);
  while (!waiting_.empty()) {
    const std::vector<uint8_t> next = std::move(waiting_.front());
    waiting_.pop_front();
    feedBytes(next, sink);
  }
}

void MidiStreamParser::feedBytes(std::span<const uint8_t> bytes, const Sink& sink) {
  for (const uint8_t b : bytes) {
    if (b >= 0xF8) {  // real time: stands alone and disturbs nothing around it
      const uint8_t one[1] = {b};
      sink(std::span<const uint8_t>(one, 1));
      continue;
    }
    if (b == 0xF0) {
      dropSysex();  // an unfinished earlier message is lost
      sysex_.push_back(b);
      inSysex_ = true;
      running_ = 0;
      have_ = 0;
      continue;
    }
    if (b == 0xF7) {
      running_ = 0;
      have_ = 0;
      if (!inSysex_) continue;  // an end with no start
      if (sysexTooLong_) {
        dropSysex();
        continue;
      }
      sysex_.push_back(b);
      const std::vector<uint8_t> message = std::move(sysex_);  // the sink may outlive our buffer's contents
      dropSysex();
      sink(std::span<const uint8_t>(message));
      continue;
    }
    if (b >= 0x80) {  // any other status ends an unfinished system exclusive
      if (inSysex_) dropSysex();
      running_ = b < 0xF0 ? b : 0;
      message_[0] = b;
      have_ = 1;
      need_ = messageLength(b);
      if (have_ == need_) {
        have_ = 0;
        const uint8_t one[1] = {b};
        sink(std::span<const uint8_t>(one, 1));
      }
      continue;
    }
    // a data byte
    if (inSysex_) {
      if (sysexTooLong_) continue;
      if (sysex_.size() >= MaxSysexBytes) {
        sysex_.clear();
        sysex_.shrink_to_fit();
        sysexTooLong_ = true;
        continue;
      }
      sysex_.push_back(b);
      continue;
    }
    if (have_ == 0) {
      if (running_ == 0) continue;  // belongs to no message
      message_[0] = running_;
      have_ = 1;
      need_ = messageLength(running_);
    }
    message_[have_++] = b;
    if (have_ == need_) {
      const uint8_t message[3] = {message_[0], message_[1], message_[2]};
      const size_t length = have_;
      have_ = 0;
      sink(std::span<const uint8_t>(message, length));
    }
  }
}
