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
// Each message is handed over with the spacing it needs after the one before
// it (the rest, a transfer's pacing), for a backend that places messages on
// a timeline of its own, and with the transfer it belongs to. A message has
// gone out once the backend no longer holds it and did not drop it: progress
// shown per message follows the wire from there (whenSent), and what an
// ended transfer handed over and has not gone out is withdrawn, here and in
// the backend.
//
// The clock is injectable: tests set the time and call pump() instead of
// sleeping.
class OutputQueue {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds, never going back
  static constexpr int64_t SysexRestMs = 50;

  // What the messages queued under it ask besides their bytes.
  struct Mark {
    uint32_t transfer = 0;  // from beginTransfer(); 0: a single message of its own
    int spacingMs = 0;      // at least this long after the message before it on the wire
  };
  // Marks every message queued while it lives: a transfer's sends go through
  // the program's send functions, which know nothing of it.
  class Marking {
   public:
    Marking(OutputQueue& queue, Mark mark) : queue_(queue), previous_(queue.mark_) { queue.mark_ = mark; }
    ~Marking() { queue_.mark_ = previous_; }
    Marking(const Marking&) = delete;
    Marking& operator=(const Marking&) = delete;

   private:
    OutputQueue& queue_;
    Mark previous_;
  };

  OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  void setClock(Clock clock);  // an empty clock restores the steady clock
  int64_t now() const;
  void setBackend(MidiBackend* backend) { backend_ = backend; }

  // A new number for the messages of one transfer.
  uint32_t beginTransfer() { return ++transfers_ ? transfers_ : ++transfers_; }

  // Queues one complete message: to the output port, and also to the
  // program's virtual source when toVirtual is set. With joinsNext, the
  // message goes to the backend only together with the one queued after it.
  void enqueue(std::vector<uint8_t> bytes, bool toVirtual, bool joinsNext = false);

  // Sends whatever may leave by now and takes note of what the backend has
  // let go; arms the timer for the rest. Called again when the backend has
  // room, or messages it held have gone out.
  void pump();

  bool idle() const { return items_.empty(); }
  size_t pending() const { return items_.size(); }
  // The longest time one pump has held the event loop, for the figures.
  int64_t longestPumpNs() const { return longestPumpNs_; }

  // Calls back once, when everything queued so far and anything queued
  // before the queue empties has been handed to the backend; at once when the
  // queue is already empty.
  void whenDrained(std::function<void()> callback);

  // Calls back once, with true when message number `number` (queuedCount()
  // right after it was queued) has gone out, or with false when it was
  // dropped before (clear(), withdraw(), or by the backend: held for the
  // device chosen before). At once for a message that has gone already.
  void whenSent(uint64_t number, std::function<void(bool sent)> callback);
  // The same for the last message queued since `queuedBefore` (queuedCount()
  // before a send); false, and no call, when that send queued nothing (no
  // output, or nothing to send).
  bool whenQueuedSent(uint64_t queuedBefore, std::function<void(bool sent)> callback);
  // The number of the last message queued.
  uint64_t queuedCount() const { return queued_; }

  // What the transfer queued and has not gone out yet is dropped, here and
  // in the backend; its sent call-backs hear false. Those of its messages
  // the backend has let go already hear true first.
  void withdraw(uint32_t transfer);

  // Drops everything waiting and every pending drained call-back, ends the
  // rest; the sent call-backs still waiting hear false.
  void clear();

 private:
  struct Item {
    std::vector<uint8_t> bytes;
    bool toVirtual;
    bool joinsNext;
    uint64_t number;
    Mark mark;
  };
  // A message handed to the backend that may not have gone out yet.
  struct Handed {
    uint64_t number;
    uint64_t outTicket;  // the backend's hand-over count of the output once it was handed over
    uint32_t transfer;
    bool toOutput;  // handed to the output (not only to the virtual source)
  };
  struct SentWatch {
    uint64_t number;
    std::function<void(bool)> callback;
  };
  static int64_t steadyNs();
  void emitItem(const Item& item);
  // How many items from the front go together; 0 while the group is not
  // complete yet.
  size_t groupAtFront() const;
  bool backendHasRoom(size_t count) const;
  // Moves what the backend no longer holds out of `handed_`.
  void settle();
  // Whether the backend dropped the output's message of this hand-over
  // count; forgets it.
  bool takeDroppedTicket(uint64_t outTicket);
  bool pendingNumber(uint64_t number) const;
  void notifyDrained();
  void notifySent(uint64_t number, bool sent);
  void watchBackend();

  MidiBackend* backend_ = nullptr;
  Clock clock_;
  Mark mark_;
  uint32_t transfers_ = 0;
  std::deque<Item> items_;
  std::deque<Handed> handed_;
  std::deque<uint64_t> dropped_;  // hand-over counts the backend dropped, while they may be in handed_
  std::vector<std::function<void()>> drainedCallbacks_;
  std::vector<SentWatch> sentWatches_;
  int64_t restUntil_ = INT64_MIN;
  bool restAfterLast_ = false;  // the last message to the output was a complete system-exclusive one
  uint64_t queued_ = 0;
  int64_t longestPumpNs_ = 0;
  bool pumping_ = false;
  QTimer timer_;
};
