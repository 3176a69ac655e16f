#include "midi/jack_midi_client.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <thread>

#include <jack/jack.h>
#include <jack/midiport.h>

namespace {

// What the process callback puts before each received event.
struct InputHeader {
  uint32_t port;
  uint32_t tag;
  uint32_t size;
};

// What send puts before each queued message.
using OutputHeader = uint32_t;

// Received MIDI waits here until the event loop takes it: several minutes of
// a 5-pin cable, and far more than the largest bank dump.
constexpr size_t InputQueueBytes = 1 << 20;

// Ample for a thread that waits for the next cycle: the process callback
// gets to the queue within one period.
constexpr auto Pause = std::chrono::milliseconds(1);

}  // namespace

std::unique_ptr<JackMidiClient> JackMidiClient::open(const std::string& clientName, const std::vector<PortSpec>& ports,
                                                     std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<JackMidiClient>{};
  };
  if (ports.size() > MaxPorts) return fail("too many ports for one JACK client");
  jack_status_t status{};
  jack_client_t* handle = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
  if (!handle) return fail(status & JackServerFailed ? "No JACK server is running." : "The JACK server refused the client.");

  std::unique_ptr<JackMidiClient> client(new JackMidiClient);
  client->client_ = handle;
  client->name_ = jack_get_client_name(handle);
  client->typeBufferSize_ = jack_port_type_get_buffer_size(handle, JACK_DEFAULT_MIDI_TYPE);
  client->wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  client->inQueue_ = jack_ringbuffer_create(InputQueueBytes);
  if (client->wakeFd_ < 0 || !client->inQueue_) return fail("Out of memory for the MIDI queues.");
  jack_ringbuffer_mlock(client->inQueue_);

  // Every port exists before the client runs; none goes before it stops.
  for (const PortSpec& spec : ports) {
    Port& port = client->ports_[client->portCount_];
    port.input = spec.input;
    port.handle = jack_port_register(handle, spec.name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                     spec.input ? JackPortIsInput : JackPortIsOutput, 0);
    if (!port.handle) return fail("JACK refused the port \"" + spec.name + "\".");
    if (!spec.input) {
      // Room for two of the longest messages a cycle carries.
      port.outQueue = jack_ringbuffer_create(2 * client->typeBufferSize_);
      if (!port.outQueue) return fail("Out of memory for the MIDI queues.");
      jack_ringbuffer_mlock(port.outQueue);
    }
    client->portNames_.push_back(client->name_ + ":" + spec.name);
    ++client->portCount_;
  }
  jack_set_process_callback(handle, &JackMidiClient::process, client.get());
  jack_on_info_shutdown(handle, &JackMidiClient::serverGone, client.get());
  if (jack_activate(handle) != 0) return fail("The JACK server did not start the client.");
  if (QCoreApplication::instance()) {
    client->notifier_ = std::make_unique<QSocketNotifier>(client->wakeFd_, QSocketNotifier::Read);
    QObject::connect(client->notifier_.get(), &QSocketNotifier::activated, [c = client.get()] { c->woken(); });
  }
  // The first cycle tells how long a message the ports carry.
  client->waitForCycles(1, 5000);
  return client;
}

JackMidiClient::~JackMidiClient() {
  notifier_.reset();
  if (client_) {
    // Stopped first, so that closing (which takes the ports away) never
    // meets a running notification thread walking them.
    if (running()) jack_deactivate(client_);
    jack_client_close(client_);
  }
  for (size_t p = 0; p < portCount_; ++p)
    if (ports_[p].outQueue) jack_ringbuffer_free(ports_[p].outQueue);
  if (inQueue_) jack_ringbuffer_free(inQueue_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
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

bool JackMidiClient::pollUntil(const std::function<bool()>& done, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (!running() || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Pause);
  }
  return true;
}

bool JackMidiClient::waitForCycles(int cycles, int timeoutMs) const {
  const uint64_t target = cycles_.load(std::memory_order_acquire) + static_cast<uint64_t>(cycles);
  return pollUntil([&] { return cycles_.load(std::memory_order_acquire) >= target; }, timeoutMs);
}

size_t JackMidiClient::maxMessageLength() const {
  if (const size_t measured = maxEvent_.load(std::memory_order_acquire)) return measured;
  // No cycle has run yet: what libjack's MIDI buffer keeps for its own
  // header and one event's, as measured on jackd2.
  constexpr size_t BufferOverhead = 48;
  return typeBufferSize_ > BufferOverhead ? typeBufferSize_ - BufferOverhead : 0;
}

JackMidiClient::SendResult JackMidiClient::send(size_t port, std::span<const uint8_t> bytes, int timeoutMs) {
  if (!running()) return SendResult::Stopped;
  if (port >= portCount_ || !ports_[port].outQueue) return SendResult::NoRoom;
  if (bytes.size() > maxMessageLength()) return SendResult::TooLong;
  jack_ringbuffer_t* queue = ports_[port].outQueue;
  const OutputHeader size = static_cast<OutputHeader>(bytes.size());
  if (!pollUntil([&] { return jack_ringbuffer_write_space(queue) >= sizeof size + bytes.size(); }, timeoutMs))
    return running() ? SendResult::NoRoom : SendResult::Stopped;
  // The process callback takes a message only once all of it is there.
  jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&size), sizeof size);
  jack_ringbuffer_write(queue, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return SendResult::Sent;
}

bool JackMidiClient::waitUntilSent(size_t port, int timeoutMs) const {
  if (port >= portCount_ || !ports_[port].outQueue) return true;
  jack_ringbuffer_t* queue = ports_[port].outQueue;
  return pollUntil([queue] { return jack_ringbuffer_read_space(queue) == 0; }, timeoutMs) &&
         waitForCycles(1, timeoutMs);
}

void JackMidiClient::setInputTag(size_t port, uint32_t tag) {
  if (port < portCount_) ports_[port].tag.store(tag, std::memory_order_release);
}

std::vector<JackMidiClient::Event> JackMidiClient::takeInput() {
  std::vector<Event> events;
  InputHeader header{};
  while (jack_ringbuffer_read_space(inQueue_) >= sizeof header) {
    jack_ringbuffer_peek(inQueue_, reinterpret_cast<char*>(&header), sizeof header);
    if (jack_ringbuffer_read_space(inQueue_) < sizeof header + header.size) break;
    jack_ringbuffer_read_advance(inQueue_, sizeof header);
    Event event{header.port, header.tag, std::vector<uint8_t>(header.size)};
    jack_ringbuffer_read(inQueue_, reinterpret_cast<char*>(event.bytes.data()), header.size);
    events.push_back(std::move(event));
  }
  return events;
}

void JackMidiClient::woken() {
  uint64_t count = 0;
  while (::read(wakeFd_, &count, sizeof count) > 0) {
  }
  closeIfServerGone();
  if (wake_) wake_();
}

void JackMidiClient::closeIfServerGone() {
  if (running() || !client_) return;
  jack_client_close(client_);
  client_ = nullptr;
}

void JackMidiClient::signalWake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// JACK's process thread: no lock, no allocation, nothing that waits.
int JackMidiClient::process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackMidiClient*>(arg);
  // Input first, and the event loop woken before the outputs are filled.
  bool arrived = false;
  for (size_t p = 0; p < self->portCount_; ++p) {
    Port& port = self->ports_[p];
    if (!port.input) continue;
    if (void* buffer = jack_port_get_buffer(port.handle, frames)) self->readInput(p, buffer, arrived);
  }
  if (arrived) self->signalWake();
  for (size_t p = 0; p < self->portCount_; ++p) {
    Port& port = self->ports_[p];
    if (port.input) continue;
    if (void* buffer = jack_port_get_buffer(port.handle, frames)) self->writeOutput(port, buffer);
  }
  self->cycles_.fetch_add(1, std::memory_order_release);
  return 0;
}

void JackMidiClient::readInput(size_t port, void* buffer, bool& arrived) {
  const uint32_t tag = ports_[port].tag.load(std::memory_order_acquire);
  const uint32_t count = jack_midi_get_event_count(buffer);
  for (uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
    const InputHeader header{static_cast<uint32_t>(port), tag, static_cast<uint32_t>(event.size)};
    if (jack_ringbuffer_write_space(inQueue_) < sizeof header + event.size) {
      inputLost_.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    jack_ringbuffer_write(inQueue_, reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(inQueue_, reinterpret_cast<const char*>(event.buffer), event.size);
    arrived = true;
  }
}

void JackMidiClient::writeOutput(Port& port, void* buffer) {
  jack_midi_clear_buffer(buffer);
  if (maxEvent_.load(std::memory_order_relaxed) == 0)
    maxEvent_.store(jack_midi_max_event_size(buffer), std::memory_order_release);
  jack_ringbuffer_t* queue = port.outQueue;
  OutputHeader size = 0;
  while (jack_ringbuffer_read_space(queue) >= sizeof size) {
    jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&size), sizeof size);
    if (jack_ringbuffer_read_space(queue) < sizeof size + size) break;  // not all written yet
    jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, size);
    if (!slot) {
      // What does not fit this cycle goes in the next. A message that even
      // an empty buffer cannot hold would stop the port for good.
      if (jack_midi_get_event_count(buffer) > 0) break;
      jack_ringbuffer_read_advance(queue, sizeof size + size);
      outputLost_.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    jack_ringbuffer_read_advance(queue, sizeof size);
    jack_ringbuffer_read(queue, reinterpret_cast<char*>(slot), size);
  }
}

// libjack's notification thread, the server gone: nothing of libjack may be
// called from here.
void JackMidiClient::serverGone(jack_status_t, const char*, void* arg) {
  auto* self = static_cast<JackMidiClient*>(arg);
  self->stopped_.store(true, std::memory_order_release);
  self->signalWake();
}
