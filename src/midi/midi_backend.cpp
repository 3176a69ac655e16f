#include "midi/midi_backend.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

MidiBackend::MidiBackend() : lifetime_(std::make_shared<const int>(0)) {}

int64_t MidiBackend::runningMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

MidiBackend::~MidiBackend() = default;

MidiBackend& MidiBackend::operator=(const MidiBackend& other) {
  if (this == &other) return *this;
  handler_ = other.handler_;
  gapHandler_ = other.gapHandler_;
  problemHandler_ = other.problemHandler_;
  outputHandler_ = other.outputHandler_;
  openFailure_ = other.openFailure_;
  beingTold_ = other.beingTold_;
  sendFailures_ = other.sendFailures_;
  lastSendFailure_ = other.lastSendFailure_;
  return *this;
}

void MidiBackend::post(std::function<void()> work) const {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [alive = std::weak_ptr<const int>(lifetime_), work = std::move(work)] {
        if (!alive.expired()) work();
      },
      Qt::QueuedConnection);
}

void MidiBackend::deliverAll(std::vector<Arrival> arrivals) {
  const std::weak_ptr<const int> alive = lifetime_;
  for (Arrival& arrival : arrivals) {
    // Each handler gets a copy of itself to run: the one it belongs to may
    // be gone before it returns. A gap counts whatever the arrival.
    if (arrival.afterGap) {
      if (const auto gap = gapHandler_) gap(arrival.role);
      if (alive.expired()) return;
    }
    if (!accepts(arrival)) continue;
    if (const PacketHandler handler = handler_) handler(arrival.role, std::move(arrival.bytes));
    if (alive.expired()) return;
  }
}

void MidiBackend::reportProblem(std::string text, bool stopsOutput) const {
  // The same problem again while the user has not yet seen it off (a flood
  // of lost input, one report a wake) is not stacked on top of it.
  if (!beingTold_.insert(text).second) return;
  post([this, text = std::move(text), stopsOutput] {
    const std::weak_ptr<const int> alive = lifetime_;
    if (const ProblemHandler handler = problemHandler_) handler(text, stopsOutput);
    if (!alive.expired()) beingTold_.erase(text);
  });
}

void MidiBackend::outputMoved() const {
  post([this] {
    if (const auto handler = outputHandler_) handler();
  });
}

bool MidiBackend::refuseTooLong(MidiRole role, std::span<const uint8_t> bytes) {
  const size_t limit = maxMessageLength(role);
  if (bytes.size() <= limit) return false;
  noteSendFailure(role, "A message of " + std::to_string(bytes.size()) +
                            " bytes was not sent: the MIDI output carries at most " + std::to_string(limit) +
                            " bytes in one message.");
  return true;
}
