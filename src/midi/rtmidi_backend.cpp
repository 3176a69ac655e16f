#include "midi/rtmidi_backend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include <rtmidi/RtMidi.h>

namespace {

RtMidi::Api rtApi(MidiApiChoice api) {
  return api == MidiApiChoice::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// With a callback installed RtMidi reports instead of throwing or printing.
void onRtMidiError(RtMidiError::Type, const std::string& text, void* userData) {
  if (userData) static_cast<RtMidiBackend*>(userData)->recordError(text);
}

bool isJackChoice(const QString& text) { return text.trimmed().compare("jack", Qt::CaseInsensitive) == 0; }

bool jackServerRunning() {
  // libjack is already loaded with RtMidi; asking it directly is the only
  // way to learn whether a server runs without RtMidi touching a null client.
  void* lib = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) lib = dlopen("libjack.so.0", RTLD_LAZY);
  if (!lib) return false;
  using OpenFn = void* (*)(const char*, int, int*, ...);
  using CloseFn = int (*)(void*);
  auto openClient = reinterpret_cast<OpenFn>(dlsym(lib, "jack_client_open"));
  auto closeClient = reinterpret_cast<CloseFn>(dlsym(lib, "jack_client_close"));
  // A missing server is an answer here, not an error worth printing.
  using MessageFn = void (*)(const char*);
  using SetMessageFn = void (*)(MessageFn);
  auto setError = reinterpret_cast<SetMessageFn>(dlsym(lib, "jack_set_error_function"));
  auto setInfo = reinterpret_cast<SetMessageFn>(dlsym(lib, "jack_set_info_function"));
  const MessageFn silent = [](const char*) {};
  const MessageFn toStderr = [](const char* text) { std::fprintf(stderr, "%s\n", text); };
  if (setError) setError(silent);
  if (setInfo) setInfo(silent);
  bool running = false;
  if (openClient && closeClient) {
    constexpr int JackNoStartServer = 0x01;
    int status = 0;
    if (void* client = openClient("Corvanta probe", JackNoStartServer, &status)) {
      running = true;
      closeClient(client);
    }
  }
  if (setError) setError(toStderr);
  if (setInfo) setInfo(toStderr);
  dlclose(lib);
  return running;
}

bool alsaSequencerPresent() {
  int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// "client:port 20:0" → "client:port": ALSA appends the client and port ids.
std::string withoutAlsaAddress(const std::string& name) {
  const size_t space = name.find_last_of(' ');
  if (space == std::string::npos) return name;
  const std::string tail = name.substr(space + 1);
  const size_t colon = tail.find(':');
  auto digits = [](const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  if (colon == std::string::npos || !digits(tail.substr(0, colon)) || !digits(tail.substr(colon + 1))) return name;
  return name.substr(0, space);
}

// The system the arguments or the environment name, if any.
std::optional<MidiApiChoice> namedMidiApi(const QStringList& arguments) {
  auto choice = [](const QString& text) { return isJackChoice(text) ? MidiApiChoice::Jack : MidiApiChoice::Alsa; };
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == "--midi-api" && i + 1 < arguments.size()) return choice(arguments[i + 1]);
    if (arg.startsWith("--midi-api=")) return choice(arg.mid(11));
  }
  if (qEnvironmentVariableIsSet("CORVANTA_MIDI_API")) return choice(qEnvironmentVariable("CORVANTA_MIDI_API"));
  return std::nullopt;
}

}  // namespace

MidiApiChoice midiApiFromArguments(const QStringList& arguments) {
  return namedMidiApi(arguments).value_or(MidiApiChoice::Alsa);
}

MidiApiChoice midiApiForThisRun() {
  const auto named = namedMidiApi(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList{});
  if (named) return *named;
  // Nothing named: a computer with JACK running and no ALSA sequencer can
  // only mean JACK.
  if (!alsaSequencerPresent() && jackServerRunning()) return MidiApiChoice::Jack;
  return MidiApiChoice::Alsa;
}

bool midiSystemPresent(MidiApiChoice api) {
  return api == MidiApiChoice::Jack ? jackServerRunning() : alsaSequencerPresent();
}

MidiPortInfo portInfoFromRtMidiName(const std::string& rtName, MidiApiChoice api) {
  const std::string name = api == MidiApiChoice::Alsa ? withoutAlsaAddress(rtName) : rtName;
  MidiPortInfo info;
  const size_t colon = name.find(':');
  if (colon == std::string::npos) {
    info.port = name;
  } else {
    info.client = name.substr(0, colon);
    info.port = name.substr(colon + 1);
  }
  // An endpoint's name is its client (the device) and its port, always with
  // the colon, so that it is never empty.
  info.displayName = info.client + ":" + info.port;
  return info;
}

struct RtMidiBackend::Port {
  struct Tag {
    RtMidiBackend* self = nullptr;
    QObject* context = nullptr;
    size_t slot = 0;
    unsigned generation = 0;
  };
  Tag tag;  // declared first: the RtMidi objects below stop calling back before it goes
  std::unique_ptr<RtMidiIn> in;
  std::unique_ptr<RtMidiOut> out;
};

RtMidiBackend::RtMidiBackend(MidiApiChoice api, std::string clientName, Delivery delivery)
    : api_(api), clientName_(std::move(clientName)), delivery_(delivery), context_(std::make_unique<QObject>()) {
  ownClients_.push_back(clientName_);
  if (!midiSystemPresent(api_)) {
    lastError_ = api_ == MidiApiChoice::Jack ? "No JACK server is running." : "No ALSA sequencer on this computer.";
    return;
  }
  try {
    lister_in_ = std::make_unique<RtMidiIn>(rtApi(api_), clientName_);
    lister_in_->setErrorCallback(&onRtMidiError, this);
    lister_out_ = std::make_unique<RtMidiOut>(rtApi(api_), clientName_);
    lister_out_->setErrorCallback(&onRtMidiError, this);
    available_ = true;
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    lister_in_.reset();
    lister_out_.reset();
  }
}

RtMidiBackend::~RtMidiBackend() {
  for (size_t i = 0; i < RoleCount; ++i) close(static_cast<MidiRole>(i));
  if (api_ == MidiApiChoice::Jack && !retired_.empty()) {
    // Let the server run a cycle or two with the ports gone before RtMidi
    // frees what those cycles read.
    QThread::msleep(50);
  }
  retired_.clear();
  context_.reset();  // drops packets still waiting on the event loop
  lister_in_.reset();
  lister_out_.reset();
}

bool RtMidiBackend::isInputRole(MidiRole role) {
  return role == MidiRole::InstrumentIn || role == MidiRole::ControllerIn || role == MidiRole::VirtualDest;
}

bool RtMidiBackend::ownClient(const std::string& client) const {
  for (const std::string& own : ownClients_) {
    if (client == own) return true;
    // JACK renames a second client of the same name "name-01"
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
      MidiPortInfo info = portInfoFromRtMidiName(rtName, api_);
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
  // RtMidi's JACK side uses its client unchecked: never make one without a server.
  if (api_ == MidiApiChoice::Jack && !jackServerRunning()) {
    lastError_ = "The JACK server has stopped.";
    return nullptr;
  }
  auto port = std::make_unique<Port>();
  port->tag = {this, context_.get(), slot(role), ++generation_[slot(role)]};
  auto onError = &onRtMidiError;
  if (isInputRole(role)) {
    // A deep queue: the polled layer collects 100 ms of input at a time.
    port->in = std::make_unique<RtMidiIn>(rtApi(api_), clientName, 4096);
    port->in->setErrorCallback(onError, this);
    port->in->ignoreTypes(false, false, false);
    if (delivery_ == Delivery::Posted) port->in->setCallback(&RtMidiBackend::rtCallback, &port->tag);
  } else {
    port->out = std::make_unique<RtMidiOut>(rtApi(api_), clientName);
    port->out->setErrorCallback(onError, this);
  }
  return port;
}

bool RtMidiBackend::open(MidiRole role, int index) {
  close(role);
  if (!available_ || role == MidiRole::VirtualSource || role == MidiRole::VirtualDest) return false;
  const bool input = isInputRole(role);
  const std::vector<Listing>& listing = input ? sources_ : destinations_;
  if (index < 0 || static_cast<size_t>(index) >= listing.size()) return false;
  const std::string rtName = listing[static_cast<size_t>(index)].rtName;
  try {
    const int rtIndex = rtIndexOf(rtName, input);
    if (rtIndex < 0) {
      lastError_ = "The port " + rtName + " is gone.";
      return false;
    }
    auto port = makePort(role, clientName_);
    if (!port) return false;
    const std::string portName = role == MidiRole::InstrumentIn   ? "instrument in"
                                 : role == MidiRole::ControllerIn ? "controller in"
                                                                  : "out";
    const std::string before = lastError_;
    lastError_.clear();
    if (input) {
      port->in->openPort(static_cast<unsigned>(rtIndex), portName);
      if (!port->in->isPortOpen()) return false;
    } else {
      port->out->openPort(static_cast<unsigned>(rtIndex), portName);
      if (!port->out->isPortOpen()) return false;
    }
    if (lastError_.empty()) lastError_ = before;
    ports_[slot(role)] = std::move(port);
    return true;
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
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
    if (!port) return false;
    if (port->in) {
      port->in->openVirtualPort(name);
    } else {
      port->out->openVirtualPort(name);
    }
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
  retired_.push_back(std::move(port));
  ++generation_[slot(role)];  // whatever is still posted from it is dropped
}

bool RtMidiBackend::isOpen(MidiRole role) const { return ports_[slot(role)] != nullptr; }

void RtMidiBackend::send(MidiRole role, std::span<const uint8_t> bytes) {
  const auto& port = ports_[slot(role)];
  if (!port || !port->out || bytes.empty()) return;
  if (refuseTooLong(role, bytes)) {
    lastError_ = lastSendFailure(role);
    return;
  }
  // RtMidi reports a failed send through the error callback, or by throwing
  // when none is set. Over JACK a message that fits waits in sendMessage for
  // room in the ring buffer (one period at most) instead of being lost; what
  // JACK's own port buffer cannot take in one period (some 2,700 messages)
  // is dropped on JACK's thread, out of our sight.
  const uint64_t errorsBefore = errorsRecorded_;
  try {
    port->out->sendMessage(bytes.data(), bytes.size());
  } catch (const RtMidiError& e) {
    lastError_ = e.getMessage();
    ++errorsRecorded_;
  }
  if (errorsRecorded_ != errorsBefore) noteSendFailure(role, lastError_);
}

size_t RtMidiBackend::maxMessageLength(MidiRole role) const {
  // RtMidi's ALSA output grows its buffer to the message and reports through
  // the error callback what it cannot send.
  if (api_ != MidiApiChoice::Jack || isInputRole(role)) return NoMessageLimit;
  return JackMessageLimit;
}

void RtMidiBackend::poll() {
  for (MidiRole role : {MidiRole::InstrumentIn, MidiRole::ControllerIn, MidiRole::VirtualDest}) {
    const size_t s = slot(role);
    if (!ports_[s] || !ports_[s]->in) continue;
    std::vector<std::vector<uint8_t>> arrived;
    std::vector<unsigned char> message;
    try {
      while (true) {
        ports_[s]->in->getMessage(&message);
        if (message.empty()) break;
        arrived.emplace_back(message.begin(), message.end());
      }
    } catch (const RtMidiError& e) {
      lastError_ = e.getMessage();
    }
    const unsigned generation = generation_[s];
    for (auto& packet : arrived) {
      if (generation_[s] != generation) break;  // a handler closed the port
      deliver(role, std::move(packet));
    }
  }
}

void RtMidiBackend::packetArrived(size_t roleSlot, unsigned generation, std::vector<uint8_t> bytes) {
  if (generation_[roleSlot] != generation || !ports_[roleSlot]) return;
  deliver(static_cast<MidiRole>(roleSlot), std::move(bytes));
}

void RtMidiBackend::rtCallback(double, std::vector<unsigned char>* message, void* userData) {
  // RtMidi's own thread: copy the bytes and post them, nothing else.
  const auto* tag = static_cast<const Port::Tag*>(userData);
  if (!tag || !message || message->empty()) return;
  RtMidiBackend* self = tag->self;
  const size_t roleSlot = tag->slot;
  const unsigned generation = tag->generation;
  std::vector<uint8_t> bytes(message->begin(), message->end());
  QMetaObject::invokeMethod(
      tag->context,
      [self, roleSlot, generation, bytes = std::move(bytes)]() mutable {
        self->packetArrived(roleSlot, generation, std::move(bytes));
      },
      Qt::QueuedConnection);
}

void RtMidiBackend::recordError(const std::string& text) {
  // Errors raised on RtMidi's thread are not ours to record without a lock.
  if (context_ && QThread::currentThread() == context_->thread()) {
    lastError_ = text;
    ++errorsRecorded_;
  }
}
