#include "midi/output_queue.h"

#include <algorithm>
#include <chrono>

#include "midi/midi_backend.h"

namespace {
int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

OutputQueue::OutputQueue() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { pump(); });
}

void OutputQueue::setClock(Clock clock) { clock_ = std::move(clock); }

int64_t OutputQueue::now() const { return clock_ ? clock_() : steadyMs(); }

void OutputQueue::enqueue(std::vector<uint8_t> bytes, bool toVirtual, bool joinsNext) {
  if (bytes.empty()) return;
  items_.push_back(Item{std::move(bytes), toVirtual, joinsNext, ++queued_, mark_});
  pump();
}

size_t OutputQueue::groupAtFront() const {
  for (size_t n = 0; n < items_.size(); ++n)
    if (!items_[n].joinsNext) return n + 1;
  return 0;
}

bool OutputQueue::backendHasRoom(size_t count) const {
  if (!backend_) return true;
  std::vector<size_t> out, toVirtual;
  for (size_t n = 0; n < count; ++n) {
    out.push_back(items_[n].bytes.size());
    if (items_[n].toVirtual) toVirtual.push_back(items_[n].bytes.size());
  }
  const bool outRoom = !backend_->isOpen(MidiRole::Out) || backend_->hasRoom(MidiRole::Out, out);
  const bool virtualRoom = toVirtual.empty() || !backend_->isOpen(MidiRole::VirtualSource) ||
                           backend_->hasRoom(MidiRole::VirtualSource, toVirtual);
  return outRoom && virtualRoom;
}

void OutputQueue::emitItem(const Item& item) {
  const bool out = backend_ && backend_->isOpen(MidiRole::Out);
  if (backend_) {
    const std::span<const uint8_t> bytes(item.bytes);
    // The spacing the wire needs before this message: the rest after a
    // system-exclusive message, or more when its sender asks.
    const int64_t spacingMs = std::max<int64_t>(item.mark.spacingMs, restAfterLast_ ? SysexRestMs : 0);
    if (out)
      backend_->send(MidiRole::Out, bytes,
                     {static_cast<uint32_t>(std::clamp<int64_t>(spacingMs, 0, 60000) * 1000), item.mark.transfer});
    if (item.toVirtual && backend_->isOpen(MidiRole::VirtualSource))
      backend_->send(MidiRole::VirtualSource, bytes, {0, item.mark.transfer});
  }
  handed_.push_back({item.number, backend_ ? backend_->handedOver(MidiRole::Out) : 0, item.mark.transfer, out});
  if (!out) return;
  // Only a message that really reached the instrument needs the rest.
  // The steady clock counts whole milliseconds; one more keeps the real rest
  // at least 50 ms whatever part of a millisecond the send fell in.
  restAfterLast_ = item.bytes.front() == 0xF0 && item.bytes.back() == 0xF7;
  if (restAfterLast_) restUntil_ = now() + SysexRestMs + (clock_ ? 0 : 1);
}

int64_t OutputQueue::steadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void OutputQueue::pump() {
  if (pumping_) return;  // a backend that calls back into the sender
  pumping_ = true;
  const int64_t started = steadyNs();
  bool resting = false;
  while (!items_.empty()) {
    const int64_t t = now();
    if (t < restUntil_) {
      timer_.start(static_cast<int>(restUntil_ - t));
      resting = true;
      break;
    }
    // The backend says when it has room again (its output handler pumps).
    const size_t group = groupAtFront();
    if (group == 0 || !backendHasRoom(group)) break;
    for (size_t n = 0; n < group && !items_.empty(); ++n) {
      const Item item = std::move(items_.front());
      items_.pop_front();
      emitItem(item);
    }
  }
  pumping_ = false;
  longestPumpNs_ = std::max(longestPumpNs_, steadyNs() - started);
  if (!resting && items_.empty()) timer_.stop();
  settle();
  if (items_.empty()) notifyDrained();
}

void OutputQueue::settle() {
  // What the backend holds of the output is the last of what it was handed.
  const uint64_t handedOver = backend_ ? backend_->handedOver(MidiRole::Out) : 0;
  const uint64_t waiting = backend_ ? std::min(backend_->waiting(MidiRole::Out), handedOver) : 0;
  const uint64_t gone = handedOver - waiting;
  // Asked after `waiting`: every message counted gone that was dropped is told.
  if (backend_)
    for (const uint64_t ticket : backend_->takeDropped(MidiRole::Out)) dropped_.push_back(ticket);
  while (!handed_.empty() && handed_.front().outTicket <= gone) {
    const Handed h = handed_.front();
    handed_.pop_front();
    notifySent(h.number, !(h.toOutput && takeDroppedTicket(h.outTicket)));
  }
  // Those of messages no longer waited for (withdrawn) are done with too.
  while (!dropped_.empty() && dropped_.front() <= gone) dropped_.pop_front();
  watchBackend();
}

bool OutputQueue::takeDroppedTicket(uint64_t outTicket) {
  const auto at = std::find(dropped_.begin(), dropped_.end(), outTicket);
  if (at == dropped_.end()) return false;
  dropped_.erase(at);
  return true;
}

void OutputQueue::watchBackend() {
  // Woken for the first message someone waits for.
  if (!backend_ || sentWatches_.empty() || handed_.empty()) return;
  for (const Handed& h : handed_) {
    const bool watched = std::any_of(sentWatches_.begin(), sentWatches_.end(),
                                     [&h](const SentWatch& w) { return w.number == h.number; });
    if (!watched) continue;
    const uint64_t handedOver = backend_->handedOver(MidiRole::Out);
    backend_->wakeWhenWaiting(MidiRole::Out, handedOver >= h.outTicket ? handedOver - h.outTicket : 0);
    return;
  }
}

void OutputQueue::whenDrained(std::function<void()> callback) {
  if (!callback) return;
  if (items_.empty() && !pumping_) {
    callback();
    return;
  }
  drainedCallbacks_.push_back(std::move(callback));
}

void OutputQueue::notifyDrained() {
  while (!drainedCallbacks_.empty() && items_.empty()) {
    auto callbacks = std::move(drainedCallbacks_);
    drainedCallbacks_.clear();
    for (auto& callback : callbacks) callback();
  }
}

bool OutputQueue::pendingNumber(uint64_t number) const {
  const auto is = [number](const auto& x) { return x.number == number; };
  return std::any_of(items_.begin(), items_.end(), is) || std::any_of(handed_.begin(), handed_.end(), is);
}

void OutputQueue::whenSent(uint64_t number, std::function<void(bool)> callback) {
  if (!callback) return;
  if (!pendingNumber(number)) {
    callback(true);
    return;
  }
  sentWatches_.push_back(SentWatch{number, std::move(callback)});
  watchBackend();
}

bool OutputQueue::whenQueuedSent(uint64_t queuedBefore, std::function<void(bool)> callback) {
  if (queued_ == queuedBefore) return false;
  whenSent(queued_, std::move(callback));
  return true;
}

void OutputQueue::notifySent(uint64_t number, bool sent) {
  // one at a time: a call-back may add watches, withdraw or clear the queue
  for (;;) {
    const auto due = std::find_if(sentWatches_.begin(), sentWatches_.end(),
                                  [number](const SentWatch& w) { return w.number == number; });
    if (due == sentWatches_.end()) return;
    const std::function<void(bool)> callback = std::move(due->callback);
    sentWatches_.erase(due);
    callback(sent);
  }
}

void OutputQueue::withdraw(uint32_t transfer) {
  if (transfer == 0) return;
  // What has gone out already went, though its report may still be on its
  // way from the backend: told as sent first, and only the rest as dropped.
  settle();
  std::vector<uint64_t> dropped;
  const auto take = [&](auto& list) {
    for (auto it = list.begin(); it != list.end();) {
      if (it->mark.transfer != transfer) {
        ++it;
        continue;
      }
      dropped.push_back(it->number);
      it = list.erase(it);
    }
  };
  take(items_);
  for (auto it = handed_.begin(); it != handed_.end();) {
    if (it->transfer != transfer) {
      ++it;
      continue;
    }
    dropped.push_back(it->number);
    it = handed_.erase(it);
  }
  if (backend_) backend_->withdraw(transfer);
  std::sort(dropped.begin(), dropped.end());  // told in the order they were queued
  for (const uint64_t number : dropped) notifySent(number, false);
  pump();
}

void OutputQueue::clear() {
  items_.clear();
  handed_.clear();
  dropped_.clear();
  drainedCallbacks_.clear();
  restUntil_ = INT64_MIN;
  restAfterLast_ = false;
  timer_.stop();
  const std::vector<SentWatch> dropped = std::move(sentWatches_);
  sentWatches_.clear();
  for (const SentWatch& w : dropped) w.callback(false);
}
