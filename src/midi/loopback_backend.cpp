#include "midi/loopback_backend.h"

#include <cstdint>

LoopbackBackend::LoopbackBackend() {
  open_.fill(-1);
  sources_ = {{"Loopback", "Instrument", "Loopback:Instrument"},
              {"Loopback", "Keyboard", "Loopback:Keyboard"}};
  destinations_ = {{"Loopback", "Instrument", "Loopback:Instrument"}};
}

bool LoopbackBackend::open(MidiRole role, int index) {
  if (!available_) return false;
  const bool input = role == MidiRole::InstrumentIn || role == MidiRole::ControllerIn;
  const bool output = role == MidiRole::Out;
  const size_t count = input ? sources_.size() : output ? destinations_.size() : 0;
  if (index < 0 || static_cast<size_t>(index) >= count) return false;
  open_[roleSlot(role)] = index;
  return true;
}

bool LoopbackBackend::openVirtual(MidiRole role, const std::string&) {
  if (!available_) return false;
  if (role != MidiRole::VirtualSource && role != MidiRole::VirtualDest) return false;
  open_[roleSlot(role)] = -2;
  return true;
}

void LoopbackBackend::close(MidiRole role) { open_[roleSlot(role)] = -1; }

bool LoopbackBackend::isOpen(MidiRole role) const { return open_[roleSlot(role)] != -1; }

int LoopbackBackend::openIndex(MidiRole role) const { return open_[roleSlot(role)]; }

void LoopbackBackend::send(MidiRole role, std::span<const uint8_t> bytes) {
  if (role != MidiRole::Out && role != MidiRole::VirtualSource) return;
  if (!isOpen(role)) return;
  if (refuseTooLong(role, bytes)) return;
  if (sendsFail_) {
    noteSendFailure(role, "The loopback refused the message.");
    return;
  }
  if (room_ != SIZE_MAX && role == MidiRole::Out) {
    if (room_ == 0) {
      noteSendFailure(role, "The loopback's queue was full.");
      return;
    }
    --room_;
  }
  sent_.push_back(Sent{role, std::vector<uint8_t>(bytes.begin(), bytes.end()), clock_ ? clock_() : 0});
  if (onSend) onSend(role, bytes);
}

void LoopbackBackend::openAll() {
  open(MidiRole::Out, 0);
  open(MidiRole::InstrumentIn, 0);
  open(MidiRole::ControllerIn, sources_.size() > 1 ? 1 : 0);
  openVirtual(MidiRole::VirtualSource, "Doruz V-Output Port");
  openVirtual(MidiRole::VirtualDest, "Doruz V-Input Port");
}

void LoopbackBackend::inject(MidiRole role, std::vector<uint8_t> packet) {
  if (!isOpen(role)) return;
  deliverAll({Arrival{role, false, 0, std::move(packet)}});
}

void LoopbackBackend::injectAfterGap(MidiRole role, std::vector<uint8_t> packet) {
  if (!isOpen(role)) return;
  deliverAll({Arrival{role, true, 0, std::move(packet)}});
}

bool LoopbackBackend::hasRoom(MidiRole role, std::span<const size_t> sizes) {
  return role != MidiRole::Out || room_ == SIZE_MAX || sizes.size() <= room_;
}

void LoopbackBackend::setRoom(size_t messages) {
  room_ = messages;
  roomFreed();
}

std::vector<std::vector<uint8_t>> LoopbackBackend::sentTo(MidiRole role) const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& s : sent_)
    if (s.role == role) out.push_back(s.bytes);
  return out;
}
