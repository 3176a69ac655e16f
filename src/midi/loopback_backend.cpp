/*
 * An in-process MIDI backend whose ports are plain lists and whose sends are recorded rather than
 * transmitted. Each role has one slot in `open_`, holding a port index, -2 for a virtual port or
 * -1 when closed. `write` passes a message through a row of gates (role, open, length, refusal,
 * room) and then records it either in `sent_` or, while holding, in `held_`. `releaseHeld`,
 * `dropHeld` and `withdraw` take messages from `held_`, and the first two also wake a waiting
 * owner through `heldMoved`. Standstill bookkeeping feeds `quiet` and `runningMs`.
 */
#include "midi/loopback_backend.h"

#include <algorithm>
#include <cstdint>

LoopbackBackend::LoopbackBackend() {
  // Every slot starts closed; `isOpen` compares only against -1, so the -2 of a virtual port
  // counts as open.
  open_.fill(-1);
  sources_ = {{"Loopback", "Instrument", "Loopback:Instrument"},
              {"Loopback", "Keyboard", "Loopback:Keyboard"}};
  destinations_ = {{"Loopback", "Instrument", "Loopback:Instrument"}};
}

bool LoopbackBackend::open(MidiRole role, int index) {
  if (!available_) return false;
  const bool input = role == MidiRole::InstrumentIn || role == MidiRole::ControllerIn;
  const bool output = role == MidiRole::Out;
  // The virtual roles are neither input nor `Out`, so their count is 0 and `open` always fails for
  // them; they open through `openVirtual`. With two sources, index 1 opens an input and index 2
  // fails.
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

void LoopbackBackend::write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) {
  if (role != MidiRole::Out && role != MidiRole::VirtualSource) return;
  if (!isOpen(role)) return;
  if (refuseTooLong(role, bytes)) return;
  if (sendsFail_) {
    noteSendFailure(role, "The loopback refused the message.");
    return;
  }
  // Only `Out` counts against the room, and `SIZE_MAX` means unlimited. After `setRoom(2)`, a
  // third send is reported as a full queue and is not recorded.
  if (room_ != SIZE_MAX && role == MidiRole::Out) {
    if (room_ == 0) {
      noteSendFailure(role, "The loopback's queue was full.");
      return;
    }
    --room_;
  }
  // The time and hand-over stamp are taken here, so a held message keeps the time it was written,
  // not the time it is released.
  Sent sent{role, std::vector<uint8_t>(bytes.begin(), bytes.end()), now(), mark, handedOver(role)};
  if (holding_ && role == MidiRole::Out) {
    held_.push_back(std::move(sent));
    return;
  }
  sent_.push_back(std::move(sent));
  if (onSend) onSend(role, bytes);
}

// Messages leave from the front, which keeps their write order. A count beyond what is held is
// clamped.
void LoopbackBackend::releaseHeld(size_t count) {
  count = std::min(count, held_.size());
  for (size_t n = 0; n < count; ++n) {
    sent_.push_back(held_.front());
    held_.erase(held_.begin());
    if (onSend) onSend(sent_.back().role, sent_.back().bytes);
  }
  heldMoved();
}

void LoopbackBackend::dropHeld(size_t count) {
  count = std::min(count, held_.size());
  for (size_t n = 0; n < count; ++n) {
    dropped_.push_back(held_.front().handedAs);
    held_.erase(held_.begin());
  }
  heldMoved();
}

void LoopbackBackend::heldMoved() {
  // The wake fires once. With 3 held and `wakeWhenWaiting(Out, 1)`, `releaseHeld(1)` leaves 2 (no
  // wake), and a second `releaseHeld(1)` leaves 1 and posts `outputMoved`.
  if (held_.size() <= wakeAtWaiting_ && wakeAtWaiting_ != UINT64_MAX) {
    wakeAtWaiting_ = UINT64_MAX;
    outputMoved();
  }
}

std::vector<uint64_t> LoopbackBackend::takeDropped(MidiRole role) {
  if (role != MidiRole::Out) return {};
  std::vector<uint64_t> dropped;
  // The swap leaves the list empty, so each dropped stamp is taken only once.
  dropped.swap(dropped_);
  return dropped;
}

void LoopbackBackend::wakeWhenWaiting(MidiRole role, uint64_t count) {
  if (role != MidiRole::Out) return;
  // When few enough messages are already held, the wake fires at once instead of storing the
  // threshold.
  if (held_.size() <= count) {
    outputMoved();
    return;
  }
  wakeAtWaiting_ = count;
}

void LoopbackBackend::withdraw(uint32_t transfer) {
  // A transfer of 0 withdraws nothing. Only held messages are removed; those in `sent_` stay.
  if (transfer == 0) return;
  std::erase_if(held_, [transfer](const Sent& s) { return s.mark.transfer == transfer; });
}

void LoopbackBackend::openAll() {
  open(MidiRole::Out, 0);
  open(MidiRole::InstrumentIn, 0);
  // With a single source, the controller input shares port 0 with the instrument input.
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
  // Only the number of messages is compared with the room, not their sizes.
  return role != MidiRole::Out || room_ == SIZE_MAX || sizes.size() <= room_;
}

void LoopbackBackend::setRoom(size_t messages) {
  room_ = messages;
  outputMoved();
}

std::vector<std::vector<uint8_t>> LoopbackBackend::sentTo(MidiRole role) const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& s : sent_)
    if (s.role == role) out.push_back(s.bytes);
  return out;
}

void LoopbackBackend::setStandingStill(bool still) {
  // Ending a standstill adds its length. Still from 100 and resumed at 250 adds 150 to
  // `stoodStillMs_`.
  if (standingStill_ && !still) {
    stillEndedAt_ = now();
    stoodStillMs_ += now() - stillSince_;
  }
  if (!standingStill_ && still) stillSince_ = now();
  standingStill_ = still;
}

bool LoopbackBackend::quiet(int64_t withinMs) const {
  return standingStill_ || (stillEndedAt_ && now() - *stillEndedAt_ < withinMs);
}

int64_t LoopbackBackend::runningMs() const {
  // Ended standstills and the current one are both subtracted. At clock 1000, with 150 stood still
  // earlier and still since 900, the result is 1000 - 150 - 100 = 750.
  return now() - stoodStillMs_ - (standingStill_ ? now() - stillSince_ : 0);
}
