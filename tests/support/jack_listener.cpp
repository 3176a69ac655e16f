/*
 * Records every MIDI event that reaches one input port, with a frame time that does not wrap.
 * process() runs on JACK's thread and pushes each event into the heard_ ring, stamped with the
 * cycle's first frame plus its offset. take() pops the events on the test's thread and widens
 * their 32-bit frames to 64 bits. The lost and overflowed counts are atomics, so either thread may
 * read them.
 */
#include "jack_listener.h"

#include <jack/jack.h>
#include <jack/midiport.h>

JackListener::JackListener() = default;

JackListener::~JackListener() {
  if (!client_) return;
  jack_deactivate(client_);
  jack_client_close(client_);
}

bool JackListener::start(const std::string& source, std::string* error) {
  jack_status_t status{};
  client_ = jack_client_open("Test Listener", JackNoStartServer, &status);
  if (!client_) {
    if (error) *error = "the listener could not join JACK";
    return false;
  }
  port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  jack_set_process_callback(client_, &JackListener::process, this);
  // The callback is set before activation, as JACK requires, and a failed port registration is
  // reported together with a failed activation.
  if (!port_ || jack_activate(client_) != 0) {
    if (error) *error = "the listener's port could not be made";
    return false;
  }
  if (jack_connect(client_, source.c_str(), jack_port_name(port_)) != 0) {
    if (error) *error = "the listener could not be joined to " + source;
    return false;
  }
  return true;
}

std::string JackListener::portName() const { return port_ ? jack_port_name(port_) : std::string(); }

std::vector<JackListener::Heard> JackListener::take() {
  std::vector<Heard> heard;
  Header header{};
  size_t size = 0;
  while (heard_.front(header, size)) {
    Heard h{0, std::vector<uint8_t>(size)};
    heard_.pop(h.bytes);
    // Frames move on by less than half the 32-bit range between two events.
    const int64_t step = static_cast<int32_t>(header.frame - static_cast<uint32_t>(lastFrame_));
    lastFrame_ = sawFrame_ ? lastFrame_ + step : header.frame;
    sawFrame_ = true;
    h.frame = lastFrame_;
    heard.push_back(std::move(h));
  }
  return heard;
}

int JackListener::process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackListener*>(arg);
  void* buffer = jack_port_get_buffer(self->port_, frames);
  if (!buffer) return 0;
  self->lost_.fetch_add(jack_midi_get_lost_event_count(buffer), std::memory_order_relaxed);
  const jack_nframes_t start = jack_last_frame_time(self->client_);
  const uint32_t count = jack_midi_get_event_count(buffer);
  for (uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    if (!self->heard_.push(Header{start + event.time}, std::span<const uint8_t>(event.buffer, event.size)))
      self->overflowed_.fetch_add(1, std::memory_order_relaxed);
  }
  return 0;
}
