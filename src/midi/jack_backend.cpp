#include "midi/jack_backend.h"

#include <algorithm>

#include "midi/midi_system.h"

namespace {

// A connection takes effect at the start of a cycle; the second cycle begun
// after it surely runs with it. The bound only ends a wait for a server
// that has stalled.
constexpr int CyclesUntilConnected = 2;
constexpr int ConnectWaitMs = 5000;

const char* const ServerGone =
    "The JACK server has stopped, so Corvanta's MIDI ports are closed. Start the JACK server again, then "
    "restart Corvanta to reach the instrument.";

struct RolePort {
  MidiRole role;
  const char* name;  // the port's name on our client; empty: named by the caller
};
constexpr RolePort RolePorts[] = {
    {MidiRole::InstrumentIn, "instrument in"},
    {MidiRole::ControllerIn, "controller in"},
    {MidiRole::Out, "out"},
    {MidiRole::VirtualSource, ""},
    {MidiRole::VirtualDest, ""},
};

}  // namespace

JackBackend::JackBackend(const std::string& clientName, MidiDelivery delivery, const std::string& virtualSource,
                         const std::string& virtualDest) {
  portOf_.fill(NoPort);
  std::vector<JackMidiClient::PortSpec> specs;
  for (const RolePort& rp : RolePorts) {
    std::string name = rp.name;
    if (rp.role == MidiRole::VirtualSource) name = virtualSource;
    if (rp.role == MidiRole::VirtualDest) name = virtualDest;
    if (name.empty()) continue;
    portOf_[slot(rp.role)] = static_cast<int>(specs.size());
    specs.push_back({name, isInputRole(rp.role)});
  }
  client_ = JackMidiClient::open(clientName, specs, &lastError_);
  if (client_ && delivery == MidiDelivery::Posted) client_->onWake([this] { poll(); });
}

JackBackend::~JackBackend() = default;

bool JackBackend::available() const { return client_ && client_->running(); }

std::vector<std::string> JackBackend::listPorts(bool sources) const {
  std::vector<std::string> names = client_ ? client_->graphPorts(sources) : std::vector<std::string>{};
  // Our own ports are never offered: choosing one would feed us back to ourselves.
  const std::string own = client_ ? client_->name() + ":" : std::string();
  names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(own, 0) == 0; }),
              names.end());
  return names;
}

std::vector<MidiPortInfo> JackBackend::infos(const std::vector<std::string>& names) const {
  std::vector<MidiPortInfo> result;
  for (const std::string& n : names) result.push_back(portInfoFromSystemName(n, MidiApiChoice::Jack));
  return result;
}

std::vector<MidiPortInfo> JackBackend::sources() {
  sources_ = listPorts(true);
  return infos(sources_);
}

std::vector<MidiPortInfo> JackBackend::destinations() {
  destinations_ = listPorts(false);
  return infos(destinations_);
}

bool JackBackend::open(MidiRole role, int index) {
  close(role);
  const int port = portOf_[slot(role)];
  if (!available() || port == NoPort || role == MidiRole::VirtualSource || role == MidiRole::VirtualDest) return false;
  const bool input = isInputRole(role);
  const std::vector<std::string>& listing = input ? sources_ : destinations_;
  if (index < 0 || static_cast<size_t>(index) >= listing.size()) return false;
  const std::string device = listing[static_cast<size_t>(index)];
  const std::string ours = client_->portName(static_cast<size_t>(port));
  if (!(input ? client_->connect(device, ours) : client_->connect(ours, device))) {
    lastError_ = "The port " + device + " could not be connected; it may be gone.";
    return false;
  }
  client_->setInputTag(static_cast<size_t>(port), ++generation_[slot(role)]);
  device_[slot(role)] = device;
  open_[slot(role)] = true;
  client_->waitForCycles(CyclesUntilConnected, ConnectWaitMs);
  return true;
}

bool JackBackend::openVirtual(MidiRole role, const std::string& name) {
  if (role != MidiRole::VirtualSource && role != MidiRole::VirtualDest) return false;
  close(role);
  const int port = portOf_[slot(role)];
  // The virtual ports are made with the client, under their names.
  if (!available() || port == NoPort || client_->portName(static_cast<size_t>(port)) != client_->name() + ":" + name)
    return false;
  client_->setInputTag(static_cast<size_t>(port), ++generation_[slot(role)]);
  open_[slot(role)] = true;
  return true;
}

void JackBackend::close(MidiRole role) {
  const size_t s = slot(role);
  if (!open_[s]) return;
  open_[s] = false;
  const int port = portOf_[s];
  if (!device_[s].empty() && client_) {
    // What was sent before the close still reaches the device.
    if (!isInputRole(role)) client_->waitUntilSent(static_cast<size_t>(port), ConnectWaitMs);
    const std::string ours = client_->portName(static_cast<size_t>(port));
    isInputRole(role) ? client_->disconnect(device_[s], ours) : client_->disconnect(ours, device_[s]);
  }
  device_[s].clear();
  // Whatever the port received until now is not taken any more.
  if (client_) client_->setInputTag(static_cast<size_t>(port), ++generation_[s]);
}

bool JackBackend::isOpen(MidiRole role) const { return open_[slot(role)] && available(); }

void JackBackend::send(MidiRole role, std::span<const uint8_t> bytes) {
  const size_t s = slot(role);
  if (!open_[s] || isInputRole(role) || bytes.empty()) return;
  if (refuseTooLong(role, bytes)) {
    lastError_ = lastSendFailure(role);
    return;
  }
  switch (client_->send(static_cast<size_t>(portOf_[s]), bytes)) {
    case JackMidiClient::SendResult::Sent: return;
    case JackMidiClient::SendResult::TooLong:
      refuseTooLong(role, bytes);  // the limit became known meanwhile
      break;
    case JackMidiClient::SendResult::NoRoom:
      noteSendFailure(role, "The MIDI output took nothing for 10 seconds: the JACK server seems to have stalled.");
      break;
    case JackMidiClient::SendResult::Stopped: noteSendFailure(role, "The JACK server has stopped."); break;
  }
  lastError_ = lastSendFailure(role);
  noticeServerGone();
}

size_t JackBackend::maxMessageLength(MidiRole role) const {
  if (isInputRole(role) || !client_) return NoMessageLimit;
  return client_->maxMessageLength();
}

void JackBackend::poll() {
  if (!client_) return;
  takeInput();
  noticeServerGone();
  if (const uint64_t lost = client_->outputLost(); lost != outputLostTold_) {
    outputLostTold_ = lost;
    reportProblem("A MIDI message too long for JACK's MIDI buffer was not sent.");
  }
}

void JackBackend::takeInput() {
  std::array<MidiRole, JackMidiClient::MaxPorts> roleOfPort{};
  for (const RolePort& rp : RolePorts)
    if (const int port = portOf_[slot(rp.role)]; port != NoPort) roleOfPort[static_cast<size_t>(port)] = rp.role;
  for (JackMidiClient::Event& event : client_->takeInput()) {
    const MidiRole role = roleOfPort[event.port];
    // A handler may close or reopen a port: each event is checked as it comes.
    if (!open_[slot(role)] || event.tag != generation_[slot(role)]) continue;
    deliver(role, std::move(event.bytes));
  }
  if (const uint64_t lost = client_->inputLost(); lost != inputLostTold_) {
    inputLostTold_ = lost;
    reportProblem("Some MIDI input was lost: Corvanta could not take it in time. Request what was being received again.");
  }
}

void JackBackend::noticeServerGone() {
  if (!client_ || client_->running() || serverGoneTold_) return;
  serverGoneTold_ = true;
  open_.fill(false);
  device_.fill({});
  client_->closeIfServerGone();
  lastError_ = "The JACK server has stopped.";
  reportProblem(ServerGone);
}
