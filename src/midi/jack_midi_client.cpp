#include "midi/jack_midi_client.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <jack/jack.h>
#include <jack/midiport.h>

namespace {

// Keeps a queue the process thread reads in memory, so that it never waits
// for a page to come back from swap. Best effort: without the right to lock
// memory it works all the same.
template <typename Ring>
void keepInMemory(Ring& ring) {
  const auto bytes = ring.storage();
  ::mlock(bytes.data(), bytes.size());
}

// The steady clock (a vDSO read: nothing that waits) in milliseconds.
int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<JackMidiClient> JackMidiClient::open(const std::string& clientName, const std::vector<PortSpec>& ports,
                                                     std::string* error, size_t inputQueueBytes) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<JackMidiClient>{};
  };
  if (ports.size() > MaxPorts) return fail("too many ports for one JACK client");
  // What serverGone reads exists before the client does: libjack starts the
  // thread that calls it inside jack_client_open.
  std::unique_ptr<JackMidiClient> client(new JackMidiClient);
  client->wakeSignal_ = std::make_unique<EventLoopWake>([c = client.get()] { c->woken(); });
  if (!client->wakeSignal_->ok()) return fail("The system refused an event descriptor for the MIDI queues.");
  jack_status_t status{};
  jack_client_t* handle = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
  if (!handle) {
    if (status & JackServerFailed) return fail("No JACK server is running.");
    if (status & JackVersionError) return fail("The JACK server is of another version than this computer's JACK library.");
    return fail("The JACK server refused the client.");
  }
  client->client_ = handle;
  client->name_ = jack_get_client_name(handle);
  client->typeBufferSize_ = jack_port_type_get_buffer_size(handle, JACK_DEFAULT_MIDI_TYPE);
  client->sampleRate_ = jack_get_sample_rate(handle);
  periodChanged(jack_get_buffer_size(handle), client.get());
  client->in_ = std::make_unique<FramedRing<InputHeader>>(inputQueueBytes);
  keepInMemory(*client->in_);

  // Every port exists before the client runs; none goes before it stops.
  for (const PortSpec& spec : ports) {
    Port& port = client->ports_[client->portCount_];
    port.input = spec.input;
    port.handle = jack_port_register(handle, spec.name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                     spec.input ? JackPortIsInput : JackPortIsOutput, 0);
    if (!port.handle) return fail("JACK refused the port \"" + spec.name + "\".");
    if (!spec.input) {
      // Room for two of the longest messages a cycle carries.
      port.out = std::make_unique<FramedRing<OutputHeader>>(
          2 * FramedRing<OutputHeader>::recordBytes(client->typeBufferSize_));
      keepInMemory(*port.out);
      // No message is empty: the queue holds at most this many.
      port.wentOutSize = port.out->capacity() / FramedRing<OutputHeader>::recordBytes(1) + 1;
      port.wentOut = std::make_unique<std::atomic<bool>[]>(port.wentOutSize);
      ::mlock(port.wentOut.get(), port.wentOutSize * sizeof(std::atomic<bool>));
    }
    client->portNames_.push_back(client->name_ + ":" + spec.name);
    ++client->portCount_;
  }
  jack_set_process_callback(handle, &JackMidiClient::process, client.get());
  jack_set_buffer_size_callback(handle, &JackMidiClient::periodChanged, client.get());
  jack_on_info_shutdown(handle, &JackMidiClient::serverGone, client.get());
  client->lastCycleMs_.store(steadyMs(), std::memory_order_release);
  if (jack_activate(handle) != 0) return fail("The JACK server did not start the client.");
  return client;
}

JackMidiClient::~JackMidiClient() {
  if (client_) {
    // Stopped first, so that closing (which takes the ports away) never
    // meets a running notification thread walking them.
    if (running()) jack_deactivate(client_);
    jack_client_close(client_);
  }
}

std::string JackMidiClient::portName(size_t port) const { return port < portNames_.size() ? portNames_[port] : ""; }

std::vector<std::string> JackMidiClient::graphPorts(bool outputs) const {
  std::vector<std::string> names;
  if (!running()) return names;
  const char** found =
      jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, outputs ? JackPortIsOutput : JackPortIsInput);
  if (!found) return names;
  for (const char** p = found; *p; ++p) names.emplace_back(*p);
  jack_free(found);
  return names;
}

bool JackMidiClient::connect(const std::string& source, const std::string& destination) {
  if (!running()) return false;
  const int result = jack_connect(client_, source.c_str(), destination.c_str());
  return result == 0 || result == EEXIST;
}

bool JackMidiClient::disconnect(const std::string& source, const std::string& destination) {
  return running() && jack_disconnect(client_, source.c_str(), destination.c_str()) == 0;
}

void JackMidiClient::setConnection(size_t port, uint32_t connection) {
  if (port < portCount_) ports_[port].connection.store(connection, std::memory_order_release);
}

void JackMidiClient::hold(size_t port) {
  if (port < portCount_) ports_[port].firstCycle.store(UINT64_MAX, std::memory_order_release);
}

void JackMidiClient::release(size_t port, bool afterGraphChange) {
  // Counted from now: the graph change was made before this call.
  if (port < portCount_) ports_[port].firstCycle.store(afterGraphChange ? cycles() + 2 : 0, std::memory_order_release);
}

size_t JackMidiClient::maxMessageLength() const {
  if (const size_t measured = maxEvent_.load(std::memory_order_acquire)) return measured;
  // No cycle has run yet.
  return typeBufferSize_ > MidiBufferOverhead ? typeBufferSize_ - MidiBufferOverhead : 0;
}

bool JackMidiClient::hasRoom(size_t port, std::span<const size_t> sizes) const {
  if (port >= portCount_ || !ports_[port].out) return true;
  const FramedRing<OutputHeader>& queue = *ports_[port].out;
  // A message longer than a cycle carries is refused by send: it needs no room.
  const size_t limit = maxMessageLength();
  size_t needed = 0;
  for (const size_t size : sizes)
    if (size <= limit) needed += FramedRing<OutputHeader>::recordBytes(size);
  if (queue.freeBytes() >= needed) return true;
  // Asked for first, then looked at again: a cycle that makes room in
  // between still wakes the owner (see wantRoom_).
  wantRoom_.store(true, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  return queue.freeBytes() >= needed;
}

JackMidiClient::SendResult JackMidiClient::send(size_t port, std::span<const uint8_t> bytes, Mark mark, uint64_t id) {
  if (!running()) return SendResult::Stopped;
  if (port >= portCount_ || !ports_[port].out) return SendResult::NoRoom;
  if (bytes.size() > maxMessageLength()) return SendResult::TooLong;
  Port& p = ports_[port];
  const size_t size = bytes.size();
  if (!hasRoom(port, std::span(&size, 1))) return SendResult::NoRoom;
  // Before the queue takes another message, whose note may reuse the place
  // of one taken since the last read.
  readNotes(p);
  const OutputHeader header{p.connection.load(std::memory_order_relaxed), mark};
  if (!p.out->push(header, bytes)) return SendResult::NoRoom;
  ++p.queued;
  p.ids.push_back(id);
  return SendResult::Queued;
}

void JackMidiClient::readNotes(Port& port) {
  const uint64_t taken = port.taken.load(std::memory_order_acquire);
  for (; port.noted < taken && !port.ids.empty(); ++port.noted) {
    const uint64_t number = port.noted + 1;
    const uint64_t id = port.ids.front();
    port.ids.pop_front();
    // A message without an id is nobody's to ask about.
    if (id != 0 && !port.wentOut[number % port.wentOutSize].load(std::memory_order_relaxed))
      port.dropped.push_back(id);
  }
}

std::vector<uint64_t> JackMidiClient::takeDropped(size_t port) {
  if (port >= portCount_ || !ports_[port].out) return {};
  Port& p = ports_[port];
  readNotes(p);
  std::vector<uint64_t> dropped;
  dropped.swap(p.dropped);
  return dropped;
}

uint64_t JackMidiClient::outputWaiting(size_t port) const {
  if (port >= portCount_ || !ports_[port].out) return 0;
  return ports_[port].queued - ports_[port].taken.load(std::memory_order_acquire);
}

void JackMidiClient::wakeWhenWaiting(size_t port, uint64_t count) {
  if (port >= portCount_ || !ports_[port].out) return;
  Port& p = ports_[port];
  if (p.queued <= count) {
    wakeSignal_->signal();
    return;
  }
  const uint64_t target = p.queued - count;
  p.wakeAtTaken.store(target, std::memory_order_relaxed);
  // As for room: the cycle stores `taken` and then looks here.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (p.taken.load(std::memory_order_relaxed) < target) return;
  // Reached meanwhile; the cycle may have woken the owner already, or not.
  uint64_t expected = target;
  if (p.wakeAtTaken.compare_exchange_strong(expected, 0)) wakeSignal_->signal();
}

void JackMidiClient::withdraw(uint32_t transfer) {
  if (transfer == 0) return;
  withdrawn_[nextWithdrawn_++ % WithdrawnKept].store(transfer, std::memory_order_release);
}

bool JackMidiClient::withdrawn(uint32_t transfer) const {
  if (transfer == 0) return false;
  for (const auto& w : withdrawn_)
    if (w.load(std::memory_order_acquire) == transfer) return true;
  return false;
}

void JackMidiClient::wakeWhenSent(size_t port) {
  if (port < portCount_ && ports_[port].out) ports_[port].wakeWhenEmpty.store(true, std::memory_order_release);
}

std::vector<JackMidiClient::Event> JackMidiClient::takeInput() {
  std::vector<Event> events;
  InputHeader header{};
  size_t size = 0;
  while (in_->front(header, size)) {
    Event event{header.port, header.connection, header.afterGap, std::vector<uint8_t>(size)};
    in_->pop(event.bytes);
    events.push_back(std::move(event));
  }
  return events;
}

void JackMidiClient::woken() {
  closeIfServerGone();
  // A copy: the owner may end this client from its wake.
  if (const std::function<void()> wake = wake_) wake();
}

void JackMidiClient::closeIfServerGone() {
  if (running() || !client_) return;
  jack_client_close(client_);
  client_ = nullptr;
}

// JACK's process thread: no lock, no allocation, nothing that waits.
int JackMidiClient::process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackMidiClient*>(arg);
  // JACK's frame time, made a count that never wraps: the frames of the
  // cycles that ran, as every listener counts them.
  const Cycle cycle{self->cycles_.load(std::memory_order_relaxed), frames,
                    self->frameCount_.advance(jack_last_frame_time(self->client_))};
  // Input first, and the event loop woken before the outputs are filled.
  bool wake = false;
  for (size_t p = 0; p < self->portCount_; ++p) {
    Port& port = self->ports_[p];
    if (!port.input) continue;
    if (void* buffer = jack_port_get_buffer(port.handle, frames)) self->readInput(p, buffer, wake);
  }
  if (wake) self->wakeSignal_->signal();
  wake = false;
  for (size_t p = 0; p < self->portCount_; ++p) {
    Port& port = self->ports_[p];
    if (port.input) continue;
    if (void* buffer = jack_port_get_buffer(port.handle, frames)) self->writeOutput(port, buffer, cycle, wake);
  }
  self->cycles_.store(cycle.number + 1, std::memory_order_release);
  self->noteCycleTime(steadyMs());
  if (wake) self->wakeSignal_->signal();
  return 0;
}

void JackMidiClient::noteCycleTime(int64_t now) {
  const uint64_t version = timesVersion_.load(std::memory_order_relaxed);
  timesVersion_.store(version + 1);
  const int64_t waited = now - lastCycleMs_.load(std::memory_order_relaxed);
  if (const int64_t still = stillMs(); waited >= still) {
    lastStillEndedMs_.store(now);
    stoodStillMs_.store(stoodStillMs_.load(std::memory_order_relaxed) + waited - still);
  }
  lastCycleMs_.store(now);
  timesVersion_.store(version + 2);
}

int64_t JackMidiClient::runningMs() const {
  int64_t lastCycle = 0;
  int64_t stoodStill = 0;
  for (;;) {
    const uint64_t version = timesVersion_.load();
    if (version % 2 != 0) continue;  // the process thread is between two stores
    lastCycle = lastCycleMs_.load();
    stoodStill = stoodStillMs_.load();
    if (timesVersion_.load() == version) break;
  }
  // Read after the cycle times: a cycle since then is a standstill not yet
  // ended, and counts from the same point a finished one does.
  const int64_t now = steadyMs();
  return now - stoodStill - std::max<int64_t>(0, now - lastCycle - stillMs());
}

void JackMidiClient::readInput(size_t port, void* buffer, bool& arrived) {
  Port& p = ports_[port];
  const uint32_t connection = p.connection.load(std::memory_order_acquire);
  const uint32_t count = jack_midi_get_event_count(buffer);
  for (uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
    const InputHeader header{connection, static_cast<uint8_t>(port), p.inputGap};
    if (!in_->push(header, std::span<const uint8_t>(event.buffer, event.size))) {
      // The next event of this port says so, so that nothing is joined
      // across the gap.
      inputLost_.fetch_add(1, std::memory_order_relaxed);
      p.inputGap = true;
      continue;
    }
    p.inputGap = false;
    arrived = true;
  }
}

namespace {
// Connection numbers only grow; compared so that they may wrap.
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
}  // namespace

void JackMidiClient::writeOutput(Port& port, void* buffer, const Cycle& cycle, bool& wake) {
  jack_midi_clear_buffer(buffer);
  if (maxEvent_.load(std::memory_order_relaxed) == 0)
    maxEvent_.store(jack_midi_max_event_size(buffer), std::memory_order_release);
  FramedRing<OutputHeader>& queue = *port.out;
  // Empty before this cycle writes: all of it went out in cycles that ended.
  if (port.wakeWhenEmpty.load(std::memory_order_acquire) && queue.empty() && port.wakeWhenEmpty.exchange(false))
    wake = true;
  // The connection before the hold: a hold set before a new number is then
  // seen with it.
  const uint32_t connection = port.connection.load(std::memory_order_acquire);
  const bool held = cycle.number < port.firstCycle.load(std::memory_order_acquire);
  bool freed = false;
  OutputHeader header{};
  size_t size = 0;
  while (queue.front(header, size)) {
    // Meant for a device that is no longer ours, withdrawn by its transfer,
    // or longer than any cycle carries (the limit shrank after it was
    // queued: it would block the port for good).
    if (earlier(header.connection, connection) || withdrawn(header.mark.transfer) ||
        size > maxEvent_.load(std::memory_order_relaxed)) {
      queue.drop();
      took(port, false);
      freed = true;
      continue;
    }
    // Queued under a number newer than this cycle has seen: the next one has.
    if (held || header.connection != connection) break;
    const auto offset = WirePlacement::offsetInCycle(cycle.firstFrame, cycle.frames, port.lastFrame,
                                                     WirePlacement::framesOf(header.mark.spacingUs, sampleRate_));
    if (!offset) break;  // its spacing ends in a later cycle
    // Only room that is there is asked for: a refused reservation makes
    // libjack print and count a lost event for every listener.
    if (size > jack_midi_max_event_size(buffer)) break;  // the next cycle has room
    jack_midi_data_t* slot = jack_midi_event_reserve(buffer, *offset, size);
    if (!slot) break;
    queue.pop(std::span(slot, size));
    took(port, true);
    port.lastFrame = cycle.firstFrame + *offset;
    freed = true;
  }
  if (!freed) return;
  // Freed room and the new count first, then the owner's requests (see
  // wantRoom_).
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (wantRoom_.load(std::memory_order_relaxed) && wantRoom_.exchange(false)) wake = true;
  const uint64_t taken = port.taken.load(std::memory_order_relaxed);
  if (uint64_t at = port.wakeAtTaken.load(std::memory_order_relaxed); at != 0 && taken >= at &&
                                                                        port.wakeAtTaken.compare_exchange_strong(at, 0))
    wake = true;
}

void JackMidiClient::took(Port& port, bool wentOut) {
  // Only the cycle writes `taken`.
  const uint64_t number = port.taken.load(std::memory_order_relaxed) + 1;
  port.wentOut[number % port.wentOutSize].store(wentOut, std::memory_order_relaxed);
  port.taken.store(number, std::memory_order_release);
}

// libjack's notification thread, before the first cycle and before the first
// cycle of a new size.
int JackMidiClient::periodChanged(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackMidiClient*>(arg);
  self->periodFrames_.store(frames, std::memory_order_relaxed);
  return 0;
}

// libjack's notification thread, the server gone: nothing of libjack may be
// called from here.
void JackMidiClient::serverGone(jack_status_t, const char*, void* arg) {
  auto* self = static_cast<JackMidiClient*>(arg);
  self->stopped_.store(true, std::memory_order_release);
  self->wakeSignal_->signal();
}
