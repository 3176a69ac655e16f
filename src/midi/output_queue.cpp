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
  items_.push_back(Item{std::move(bytes), toVirtual, joinsNext});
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
  if (!backend_) return;
  const std::span<const uint8_t> bytes(item.bytes);
  const bool out = backend_->isOpen(MidiRole::Out);
  if (out) backend_->send(MidiRole::Out, bytes);
  if (item.toVirtual && backend_->isOpen(MidiRole::VirtualSource))
    backend_->send(MidiRole::VirtualSource, bytes);
  // Only a message that really reached the instrument needs the rest.
  // The steady clock counts whole milliseconds; one more keeps the real rest
  // at least 50 ms whatever part of a millisecond the send fell in.
  if (out && item.bytes.front() == 0xF0 && item.bytes.back() == 0xF7)
    restUntil_ = now() + SysexRestMs + (clock_ ? 0 : 1);
}

int64_t OutputQueue::steadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void OutputQueue::pump() {
  if (pumping_) return;  // a backend that calls back into the sender
  pumping_ = true;
  const int64_t started = steadyNs();
  while (!items_.empty()) {
    const int64_t t = now();
    if (t < restUntil_) {
      timer_.start(static_cast<int>(restUntil_ - t));
      pumping_ = false;
      longestPumpNs_ = std::max(longestPumpNs_, steadyNs() - started);
      return;
    }
    // The backend says when it has room again (the room handler pumps).
    const size_t group = groupAtFront();
    if (group == 0 || !backendHasRoom(group)) break;
    for (size_t n = 0; n < group && !items_.empty(); ++n) {
      const Item item = std::move(items_.front());
      items_.pop_front();
      emitItem(item);
      ++sent_;
      notifySent();
    }
  }
  if (!items_.empty()) {
    // Waiting for the rest of a group, or for room.
    pumping_ = false;
    longestPumpNs_ = std::max(longestPumpNs_, steadyNs() - started);
    return;
  }
  pumping_ = false;
  longestPumpNs_ = std::max(longestPumpNs_, steadyNs() - started);
  timer_.stop();
  notifyDrained();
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

void OutputQueue::whenSent(uint64_t count, std::function<void(bool)> callback) {
  if (!callback) return;
  if (sent_ >= count) {
    callback(true);
    return;
  }
  sentWatches_.push_back(SentWatch{count, std::move(callback)});
}

void OutputQueue::notifySent() {
  // one at a time: a call-back may add watches or clear the queue
  for (;;) {
    const auto due = std::find_if(sentWatches_.begin(), sentWatches_.end(),
                                  [this](const SentWatch& w) { return w.count <= sent_; });
    if (due == sentWatches_.end()) return;
    const std::function<void(bool)> callback = std::move(due->callback);
    sentWatches_.erase(due);
    callback(true);
  }
}

void OutputQueue::clear() {
  items_.clear();
  drainedCallbacks_.clear();
  restUntil_ = INT64_MIN;
  timer_.stop();
  const std::vector<SentWatch> dropped = std::move(sentWatches_);
  sentWatches_.clear();
  for (const SentWatch& w : dropped) w.callback(false);
}
