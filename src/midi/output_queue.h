#pragma once

#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class MidiBackend;

// Every byte the program sends leaves through this one ordered queue. The
// instrument needs a rest of at least 50 ms after each complete
// system-exclusive message before the next byte; the queue keeps that rest on
// the wire without blocking the event loop: whatever is sent during a rest
// waits, in order, and a timer lets it go when the rest is over. Anything sent
// while nothing rests goes to the backend at once, unless the backend has no
// room for it: then it waits, in order, until the backend says it has.
// Messages queued as one group (the four controller messages of an NRPN) go
// to the backend together or not at all.
//
// The clock is injectable: tests set the time and call pump() instead of
// sleeping.
class OutputQueue {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds, never going back
  static constexpr int64_t SysexRestMs = 50;

  OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  void setClock(Clock clock);  // an empty clock restores the steady clock
  int64_t now() const;
  void setBackend(MidiBackend* backend) { backend_ = backend; }

  // Queues one complete message: to the output port, and also to the
  // program's virtual source when toVirtual is set. With joinsNext, the
  // message goes to the backend only together with the one queued after it.
  void enqueue(std::vector<uint8_t> bytes, bool toVirtual, bool joinsNext = false);

  // Sends whatever may leave by now; arms the timer for the rest.
  void pump();

  bool idle() const { return items_.empty(); }
  size_t pending() const { return items_.size(); }
  uint64_t sentCount() const { return sent_; }
  // The longest time one pump has held the event loop, for the figures.
  int64_t longestPumpNs() const { return longestPumpNs_; }

  // Calls back once, when everything queued so far and anything queued
  // before the queue empties has been handed to the backend; at once when the
  // queue is already empty. Paced transfers take their next step from here.
  void whenDrained(std::function<void()> callback);

  // Calls back once, with true when the queue has handed `count` messages in
  // all to the backend (sentCount() reaching it; at once when it has), or with
  // false when clear() drops what was waiting before that. Progress shown per
  // message (a slot written) follows the wire from here.
  void whenSent(uint64_t count, std::function<void(bool sent)> callback);
  // The sentCount() at which everything queued so far has left.
  uint64_t queuedCount() const { return sent_ + items_.size(); }

  // Drops everything waiting and every pending drained call-back, ends the
  // rest; the sent call-backs still waiting hear false.
  void clear();

 private:
  struct Item {
    std::vector<uint8_t> bytes;
    bool toVirtual;
    bool joinsNext;
  };
  static int64_t steadyNs();
  void emitItem(const Item& item);
  // How many items from the front go together; 0 while the group is not
  // complete yet.
  size_t groupAtFront() const;
  bool backendHasRoom(size_t count) const;
  void notifyDrained();
  void notifySent();

  MidiBackend* backend_ = nullptr;
  Clock clock_;
  std::deque<Item> items_;
  std::vector<std::function<void()>> drainedCallbacks_;
  struct SentWatch {
    uint64_t count;
    std::function<void(bool)> callback;
  };
  std::vector<SentWatch> sentWatches_;
  int64_t restUntil_ = INT64_MIN;
  uint64_t sent_ = 0;
  int64_t longestPumpNs_ = 0;
  bool pumping_ = false;
  QTimer timer_;
};
