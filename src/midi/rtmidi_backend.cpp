#include "midi/rtmidi_backend.h"

#include <QMetaObject>
#include <algorithm>
#include <cctype>
#include <thread>

#include <rtmidi/RtMidi.h>

#include "midi/midi_system.h"

namespace {

constexpr RtMidi::Api Alsa = RtMidi::LINUX_ALSA;

// With a callback installed RtMidi reports instead of throwing or printing.
void onRtMidiError(RtMidiError::Type, const std::string& text, void* userData) {
  if (userData) static_cast<RtMidiBackend*>(userData)->recordError(text);
}

}  // namespace

struct RtMidiBackend::Port {
  struct Tag {
    RtMidiBackend* self = nullptr;
    size_t slot = 0;
    uint32_t connection = 0;
  };
  Tag tag;  // declared first: the RtMidi objects below stop calling back before it goes
  std::unique_ptr<RtMidiIn> in;
  std::unique_ptr<RtMidiOut> out;
};

RtMidiBackend::RtMidiBackend(std::string clientName, MidiDelivery delivery)
    : clientName_(std::move(clientName)), delivery_(delivery), owner_(std::this_thread::get_id()) {
  ownClients_.push_back(clientName_);
  if (!midiSystemPresent(MidiApiChoice::Alsa)) return;
  try {
    lister_in_ = std::make_unique<RtMidiIn>(Alsa, clientName_);
    lister_in_->setErrorCallback(&onRtMidiError, this);
    lister_out_ = std::make_unique<RtMidiOut>(Alsa, clientName_);
    lister_out_->setErrorCallback(&onRtMidiError, this);
    available_ = true;
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    lister_in_.reset();
    lister_out_.reset();
  }
}

RtMidiBackend::~RtMidiBackend() {
  // Packets still posted are dropped: they check the backend's lifetime.
  for (size_t i = 0; i < RoleCount; ++i) close(static_cast<MidiRole>(i));
  lister_in_.reset();
  lister_out_.reset();
}

bool RtMidiBackend::ownClient(const std::string& client) const {
  for (const std::string& own : ownClients_) {
    if (client == own) return true;
    // A second client of the same name may be numbered "name-01"
    if (client.size() > own.size() + 1 && client.compare(0, own.size(), own) == 0 && client[own.size()] == '-' &&
        std::all_of(client.begin() + static_cast<long>(own.size()) + 1, client.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
      return true;
    }
  }
  return false;
}

std::vector<RtMidiBackend::Listing> RtMidiBackend::listPorts(bool inputs) {
  std::vector<Listing> list;
  if (!available_) return list;
  try {
    RtMidi& rt = inputs ? static_cast<RtMidi&>(*lister_in_) : static_cast<RtMidi&>(*lister_out_);
    const unsigned count = rt.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      const std::string rtName = rt.getPortName(i);
      if (rtName.empty()) continue;  // the port went away while we listed
      MidiPortInfo info = portInfoFromSystemName(rtName, MidiApiChoice::Alsa);
      if (ownClient(info.client)) continue;
      list.push_back({std::move(info), rtName});
    }
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
  }
  return list;
}

std::vector<MidiPortInfo> RtMidiBackend::sources() {
  sources_ = listPorts(true);
  std::vector<MidiPortInfo> infos;
  for (const Listing& l : sources_) infos.push_back(l.info);
  return infos;
}

std::vector<MidiPortInfo> RtMidiBackend::destinations() {
  destinations_ = listPorts(false);
  std::vector<MidiPortInfo> infos;
  for (const Listing& l : destinations_) infos.push_back(l.info);
  return infos;
}

int RtMidiBackend::rtIndexOf(const std::string& rtName, bool inputs) {
  // Ports come and go between the listing and the opening: look the port up
  // by its name again rather than trusting its old number.
  RtMidi& rt = inputs ? static_cast<RtMidi&>(*lister_in_) : static_cast<RtMidi&>(*lister_out_);
  const unsigned count = rt.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    if (rt.getPortName(i) == rtName) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<RtMidiBackend::Port> RtMidiBackend::makePort(MidiRole role, const std::string& clientName) {
  auto port = std::make_unique<Port>();
  port->tag = {this, slot(role), ++connectionsMade_};
  auto onError = &onRtMidiError;
  if (isInputRole(role)) {
    // A deep queue: the polled layer collects 100 ms of input at a time.
    port->in = std::make_unique<RtMidiIn>(Alsa, clientName, 4096);
    port->in->setErrorCallback(onError, this);
    port->in->ignoreTypes(false, false, false);
    if (delivery_ == MidiDelivery::Posted) port->in->setCallback(&RtMidiBackend::rtCallback, &port->tag);
  } else {
    port->out = std::make_unique<RtMidiOut>(Alsa, clientName);
    port->out->setErrorCallback(onError, this);
  }
  return port;
}

bool RtMidiBackend::open(MidiRole role, int index) {
  failOpen({});
  if (!available_) {
    failOpen(unavailableReason());
    return false;
  }
  if (role == MidiRole::VirtualSource || role == MidiRole::VirtualDest) return false;
  const bool input = isInputRole(role);
  const std::vector<Listing>& listing = input ? sources_ : destinations_;
  if (index < 0 || static_cast<size_t>(index) >= listing.size()) return false;
  const Listing chosen = listing[static_cast<size_t>(index)];
  try {
    // The new port is opened beside the old one, which closes only once the
    // new one works: a device gone since the list was made changes nothing.
    const int rtIndex = rtIndexOf(chosen.rtName, input);
    if (rtIndex < 0) {
      failOpen("The MIDI port \"" + chosen.info.displayName + "\" is no longer there.");
      return false;
    }
    auto port = makePort(role, clientName_);
    const std::string portName = role == MidiRole::InstrumentIn   ? "instrument in"
                                 : role == MidiRole::ControllerIn ? "controller in"
                                                                  : "out";
    const uint64_t errorsBefore = errorsRecorded_;
    if (input) {
      port->in->openPort(static_cast<unsigned>(rtIndex), portName);
    } else {
      port->out->openPort(static_cast<unsigned>(rtIndex), portName);
    }
    if (!(input ? port->in->isPortOpen() : port->out->isPortOpen())) {
      failOpen("The MIDI port \"" + chosen.info.displayName + "\" could not be opened" +
               (errorsRecorded_ != errorsBefore ? " (" + lastError_ + ")." : "."));
      return false;
    }
    close(role);
    connection_[slot(role)] = port->tag.connection;
    ports_[slot(role)] = std::move(port);
    return true;
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    failOpen("The MIDI port \"" + chosen.info.displayName + "\" could not be opened (" + lastError_ + ").");
    return false;
  }
}

bool RtMidiBackend::openVirtual(MidiRole role, const std::string& name) {
  if (role != MidiRole::VirtualSource && role != MidiRole::VirtualDest) return false;
  close(role);
  if (!available_) return false;
  if (std::find(ownClients_.begin(), ownClients_.end(), name) == ownClients_.end()) ownClients_.push_back(name);
  try {
    // Each virtual port lives on a client of its own, named as the port.
    auto port = makePort(role, name);
    if (port->in) {
      port->in->openVirtualPort(name);
    } else {
      port->out->openVirtualPort(name);
    }
    connection_[slot(role)] = port->tag.connection;
    ports_[slot(role)] = std::move(port);
    return true;
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    return false;
  }
}

void RtMidiBackend::close(MidiRole role) {
  auto& port = ports_[slot(role)];
  if (!port) return;
  try {
    if (port->in) port->in->closePort();
    if (port->out) port->out->closePort();
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
  }
  port.reset();
  connection_[slot(role)] = 0;  // whatever is still posted from it is dropped
}

bool RtMidiBackend::isOpen(MidiRole role) const { return ports_[slot(role)] != nullptr; }

void RtMidiBackend::write(MidiRole role, std::span<const uint8_t> bytes, Mark) {
  const auto& port = ports_[slot(role)];
  if (!port || !port->out || bytes.empty()) return;
  // RtMidi reports a failed send through the error callback, or by throwing
  // when none is set.
  const uint64_t errorsBefore = errorsRecorded_;
  try {
    port->out->sendMessage(bytes.data(), bytes.size());
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    ++errorsRecorded_;
  }
  if (errorsRecorded_ != errorsBefore) noteSendFailure(role, lastError_);
}

void RtMidiBackend::poll() {
  std::vector<Arrival> arrivals;
  for (MidiRole role : {MidiRole::InstrumentIn, MidiRole::ControllerIn, MidiRole::VirtualDest}) {
    const size_t s = slot(role);
    if (!ports_[s] || !ports_[s]->in) continue;
    std::vector<unsigned char> message;
    try {
      while (true) {
        ports_[s]->in->getMessage(&message);
        if (message.empty()) break;
        arrivals.push_back({role, false, connection_[s], std::vector<uint8_t>(message.begin(), message.end())});
      }
    } catch (const RtMidiError& e) {
      lastError_ = e.getMessage();
    }
  }
  if (!arrivals.empty()) post([this, arrivals = std::move(arrivals)]() mutable { deliverAll(std::move(arrivals)); });
}

bool RtMidiBackend::accepts(const Arrival& arrival) const {
  const size_t s = slot(arrival.role);
  return ports_[s] && connection_[s] == arrival.connection;
}

void RtMidiBackend::rtCallback(double, std::vector<unsigned char>* message, void* userData) {
  // RtMidi's own thread: copy the bytes and post them, nothing else.
  const auto* tag = static_cast<const Port::Tag*>(userData);
  if (!tag || !message || message->empty()) return;
  RtMidiBackend* self = tag->self;
  Arrival arrival{static_cast<MidiRole>(tag->slot), false, tag->connection,
                  std::vector<uint8_t>(message->begin(), message->end())};
  self->post([self, arrival = std::move(arrival)]() mutable { self->deliverAll({std::move(arrival)}); });
}

std::string RtMidiBackend::unavailableReason() const {
  return available_ ? std::string() : midiSystemMissing(MidiApiChoice::Alsa, lastError_);
}

void RtMidiBackend::recordError(const std::string& text) {
  // Errors raised on RtMidi's thread are not ours to record without a lock.
  if (std::this_thread::get_id() == owner_) {
    lastError_ = text;
    ++errorsRecorded_;
  }
}
