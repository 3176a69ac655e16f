#include "midi/jack_backend.h"

#include <algorithm>
#include <chrono>

#include "midi/midi_system.h"

namespace {

// How often the cycles are looked at while output waits.
constexpr int CycleWatchMs = 250;

const char* const LostInput =
    "Some MIDI input was lost: Corvanta could not take it in time. Request what was being received again.";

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

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* const JackBackend::ServerGone =
    "The JACK server has stopped, so Corvanta's MIDI ports are closed. Start the JACK server again, then "
    "restart Corvanta to reach the instrument.";

const char* const JackBackend::ServerStalled =
    "The JACK server has stopped processing, so MIDI messages to the instrument are held back and any transfer "
    "that was running has ended. A program that hangs inside JACK, or an audio interface that went away, stops the "
    "server: check them. What is held back goes out once the server runs again; if it does not, restart the JACK "
    "server, then Corvanta.";

JackBackend::JackBackend(const std::string& clientName, MidiDelivery delivery, const std::string& virtualSource,
                         const std::string& virtualDest, size_t inputQueueBytes)
    : delivery_(delivery) {
  std::vector<JackMidiClient::PortSpec> specs;
  for (const RolePort& rp : RolePorts) {
    std::string name = rp.name;
    if (rp.role == MidiRole::VirtualSource) name = virtualSource;
    if (rp.role == MidiRole::VirtualDest) name = virtualDest;
    if (name.empty()) continue;
    roles_[slot(rp.role)].port = static_cast<int>(specs.size());
    specs.push_back({name, isInputRole(rp.role)});
  }
  std::string error;
  client_ = JackMidiClient::open(clientName, specs, &error, inputQueueBytes);
  if (!client_) {
    unavailableReason_ = midiSystemMissing(MidiApiChoice::Jack, error);
    return;
  }
  client_->onWake([this] { woken(); });
  cycleWatch_.setInterval(CycleWatchMs);
  QObject::connect(&cycleWatch_, &QTimer::timeout, [this] { checkCycles(); });
}

JackBackend::~JackBackend() = default;

bool JackBackend::available() const { return client_ && client_->running(); }

std::string JackBackend::unavailableReason() const {
  if (client_ && !client_->running()) return ServerGone;
  return unavailableReason_;
}

std::string JackBackend::outputTrouble() const {
  if (!available()) return unavailableReason();
  // Over as soon as a cycle has run again, before the watch looks next.
  return stalled_ && client_->cycles() == cyclesSeen_ ? ServerStalled : std::string();
}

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

bool JackBackend::onGraph(const std::string& device, bool source) const {
  const std::vector<std::string> ports = client_->graphPorts(source);
  return std::find(ports.begin(), ports.end(), device) != ports.end();
}

bool JackBackend::open(MidiRole role, int index) {
  failOpen({});
  Role& r = roles_[slot(role)];
  if (!available()) {
    failOpen(unavailableReason());
    return false;
  }
  if (r.port == NoPort || role == MidiRole::VirtualSource || role == MidiRole::VirtualDest) return false;
  const bool input = isInputRole(role);
  const std::vector<std::string>& listing = input ? sources_ : destinations_;
  if (index < 0 || static_cast<size_t>(index) >= listing.size()) return false;
  const std::string device = listing[static_cast<size_t>(index)];
  // A device gone since the list was made leaves the working connection as it is.
  if (!onGraph(device, input)) {
    failOpen("The MIDI port \"" + device + "\" is no longer there.");
    return false;
  }
  const auto port = static_cast<size_t>(r.port);
  const std::string ours = client_->portName(port);
  if (input) {
    if (!client_->connect(device, ours)) {
      failOpen("The MIDI port \"" + device + "\" could not be connected to Corvanta.");
      return false;
    }
    // What arrives from here on is the new device's.
    client_->setConnection(port, ++r.connection);
    if (r.open && !r.device.empty() && r.device != device) client_->disconnect(r.device, ours);
  } else if (r.drainingTo == device) {
    // Closed and chosen again before its messages were out: they go on.
    r.drainingTo.clear();
  } else if (!(r.open && r.device == device)) {
    // Nothing waiting for the earlier device goes out from here on, and
    // nothing at all until the graph carries the output to the new one.
    const std::string earlier = r.open ? r.device : r.drainingTo;
    const uint64_t left = earlier.empty() ? 0 : client_->outputWaiting(port);
    client_->hold(port);
    if (!client_->connect(ours, device)) {
      client_->release(port, false);
      failOpen("The MIDI port \"" + device + "\" could not be connected to Corvanta.");
      return false;
    }
    // The graph carries the output to the new device from the second cycle
    // after the connect has returned.
    client_->setConnection(port, ++r.connection);
    client_->release(port, true);
    if (!earlier.empty() && earlier != device) client_->disconnect(ours, earlier);
    r.drainingTo.clear();
    if (left > 0)
      reportProblem(std::to_string(left) + (left == 1 ? " MIDI message" : " MIDI messages") +
                    " had not yet gone out to \"" + earlier + "\" when the MIDI output changed, so " +
                    (left == 1 ? "it was" : "they were") + " dropped rather than sent to \"" + device +
                    "\". Send again what was being sent.");
  }
  r.open = true;
  r.device = device;
  return true;
}

bool JackBackend::openVirtual(MidiRole role, const std::string& name) {
  if (role != MidiRole::VirtualSource && role != MidiRole::VirtualDest) return false;
  close(role);
  Role& r = roles_[slot(role)];
  // The virtual ports are made with the client, under their names.
  if (!available() || r.port == NoPort ||
      client_->portName(static_cast<size_t>(r.port)) != client_->name() + ":" + name)
    return false;
  client_->setConnection(static_cast<size_t>(r.port), ++r.connection);
  r.open = true;
  return true;
}

void JackBackend::close(MidiRole role) {
  Role& r = roles_[slot(role)];
  if (!r.open) return;
  r.open = false;
  const std::string device = std::move(r.device);
  r.device.clear();
  if (!client_ || !client_->running()) return;
  const auto port = static_cast<size_t>(r.port);
  const std::string ours = client_->portName(port);
  if (isInputRole(role)) {
    if (!device.empty()) client_->disconnect(device, ours);
    // Whatever the port received until now is not taken any more.
    client_->setConnection(port, ++r.connection);
    return;
  }
  if (device.empty()) return;
  if (client_->outputWaiting(port) == 0) {
    client_->disconnect(ours, device);
    return;
  }
  // What was sent before the close still reaches the device; the cycle
  // that has sent it all says so (finishDrains).
  r.drainingTo = device;
  client_->wakeWhenSent(port);
  watchOutput();
}

bool JackBackend::isOpen(MidiRole role) const { return roles_[slot(role)].open && available(); }

void JackBackend::write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) {
  const Role& r = roles_[slot(role)];
  if (!r.open || isInputRole(role) || bytes.empty()) return;
  if (refuseTooLong(role, bytes)) return;
  // The output's messages are named by their hand-over count, as takeDropped
  // tells them; nobody asks about the virtual source's.
  const uint64_t id = role == MidiRole::Out ? handedOver(role) : 0;
  switch (client_->send(static_cast<size_t>(r.port), bytes, {mark.spacingUs, mark.transfer}, id)) {
    case JackMidiClient::SendResult::Queued: watchOutput(); return;
    case JackMidiClient::SendResult::TooLong:
      refuseTooLong(role, bytes);  // the limit became known meanwhile
      return;
    case JackMidiClient::SendResult::NoRoom:
      // A sender that asked hasRoom first never sees this.
      noteSendFailure(role, "A MIDI message was not sent: the queue of the JACK output was full.");
      watchOutput();
      return;
    case JackMidiClient::SendResult::Stopped:
      noteSendFailure(role, ServerGone);
      noticeServerGone();
      return;
  }
}

bool JackBackend::hasRoom(MidiRole role, std::span<const size_t> sizes) {
  const Role& r = roles_[slot(role)];
  if (!r.open || isInputRole(role) || !available()) return true;
  if (client_->hasRoom(static_cast<size_t>(r.port), sizes)) return true;
  roomWanted_ = true;
  watchOutput();
  return false;
}

uint64_t JackBackend::waiting(MidiRole role) const {
  const Role& r = roles_[slot(role)];
  if (r.port == NoPort || isInputRole(role) || !available()) return 0;
  return client_->outputWaiting(static_cast<size_t>(r.port));
}

std::vector<uint64_t> JackBackend::takeDropped(MidiRole role) {
  const Role& r = roles_[slot(role)];
  if (r.port == NoPort || isInputRole(role) || !client_) return {};
  return client_->takeDropped(static_cast<size_t>(r.port));
}

void JackBackend::wakeWhenWaiting(MidiRole role, uint64_t count) {
  const Role& r = roles_[slot(role)];
  if (r.port == NoPort || isInputRole(role) || !available()) return;
  goneWanted_ = true;
  client_->wakeWhenWaiting(static_cast<size_t>(r.port), count);
  watchOutput();
}

void JackBackend::withdraw(uint32_t transfer) {
  if (available()) client_->withdraw(transfer);
}

void JackBackend::awaitInput(bool on) {
  awaiting_ = on;
  if (on) watchOutput();
}

bool JackBackend::quiet(int64_t withinMs) const {
  if (!available()) return false;
  const int64_t now = steadyMs();
  return now - client_->lastCycleMs() >= client_->stillMs() || now - client_->lastStillEndedMs() < withinMs;
}

int64_t JackBackend::runningMs() const { return available() ? client_->runningMs() : steadyMs(); }

int64_t JackBackend::carryMs() const {
  return available() ? CarryPeriods * client_->periodUs() / 1000 : 0;
}

size_t JackBackend::maxMessageLength(MidiRole role) const {
  if (isInputRole(role) || !client_) return NoMessageLimit;
  return client_->maxMessageLength();
}

void JackBackend::woken() {
  noticeServerGone();
  if (!client_) return;
  finishDrains();
  if (roomWanted_ || goneWanted_) {
    roomWanted_ = goneWanted_ = false;
    outputMoved();
  }
  // The polled layer takes its input on its own timer.
  if (delivery_ == MidiDelivery::Posted) poll();
}

void JackBackend::poll() {
  if (!client_) return;
  noticeServerGone();
  std::vector<Arrival> arrivals = takeInput();
  if (!arrivals.empty()) post([this, arrivals = std::move(arrivals)]() mutable { deliverAll(std::move(arrivals)); });
  if (const uint64_t lost = client_->inputLost(); lost != inputLostTold_) {
    inputLostTold_ = lost;
    reportProblem(LostInput);
  }
}

std::vector<MidiBackend::Arrival> JackBackend::takeInput() {
  std::array<MidiRole, JackMidiClient::MaxPorts> roleOfPort{};
  for (const RolePort& rp : RolePorts)
    if (const int port = roles_[slot(rp.role)].port; port != NoPort) roleOfPort[static_cast<size_t>(port)] = rp.role;
  std::vector<Arrival> arrivals;
  for (JackMidiClient::Event& event : client_->takeInput()) {
    if (event.port >= roleOfPort.size()) continue;
    arrivals.push_back({roleOfPort[event.port], event.afterGap, event.connection, std::move(event.bytes)});
  }
  return arrivals;
}

bool JackBackend::accepts(const Arrival& arrival) const {
  // A handler may close or reopen a port: each arrival is checked as it comes.
  const Role& r = roles_[slot(arrival.role)];
  return r.open && arrival.connection == r.connection;
}

void JackBackend::finishDrains() {
  for (Role& r : roles_) {
    if (r.drainingTo.empty() || client_->outputWaiting(static_cast<size_t>(r.port)) > 0) continue;
    client_->disconnect(client_->portName(static_cast<size_t>(r.port)), r.drainingTo);
    r.drainingTo.clear();
  }
}

bool JackBackend::cyclesWatched() const {
  if (roomWanted_ || awaiting_) return true;
  for (const MidiRole role : {MidiRole::Out, MidiRole::VirtualSource}) {
    const int port = roles_[slot(role)].port;
    if (port != NoPort && client_->outputWaiting(static_cast<size_t>(port)) > 0) return true;
  }
  return false;
}

void JackBackend::watchOutput() {
  if (cycleWatch_.isActive() || !available()) return;
  cyclesSeen_ = client_->cycles();
  cycleSeenAtMs_ = steadyMs();
  cycleWatch_.start();
}

void JackBackend::checkCycles() {
  if (!available()) {
    cycleWatch_.stop();
    return;
  }
  const uint64_t cycles = client_->cycles();
  const int64_t now = steadyMs();
  if (cycles != cyclesSeen_) {
    cyclesSeen_ = cycles;
    cycleSeenAtMs_ = now;
    stalled_ = false;
  } else if (!stalled_ && now - cycleSeenAtMs_ >= client_->noCycleMs(StallMs, StallPeriods)) {
    stalled_ = true;
    reportProblem(ServerStalled, true);
  }
  // Kept on through a stall, to see the cycles come back.
  if (!stalled_ && !cyclesWatched()) cycleWatch_.stop();
}

void JackBackend::noticeServerGone() {
  if (!client_ || client_->running() || serverGoneTold_) return;
  serverGoneTold_ = true;
  // What the output held never reaches anyone: counted as refused, so that
  // whoever waited for it to go out learns it did not.
  for (const MidiRole role : {MidiRole::Out, MidiRole::VirtualSource})
    if (const int port = roles_[slot(role)].port; port != NoPort)
      if (const uint64_t lost = client_->outputWaiting(static_cast<size_t>(port)); lost > 0)
        noteSendFailure(role, ServerGone, lost);
  for (Role& r : roles_) {
    r.open = false;
    r.device.clear();
    r.drainingTo.clear();
  }
  cycleWatch_.stop();
  stalled_ = false;
  client_->closeIfServerGone();
  outputMoved();
  reportProblem(ServerGone, true);
}
