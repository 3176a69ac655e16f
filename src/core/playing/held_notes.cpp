/*
 * Keeps at most one SoundingNote per key in a fixed array of optional slots, so start refuses a
 * key until stop has handed its note back and emptied the slot.
 */
#include "core/playing/held_notes.h"

#include <algorithm>

bool HeldNotes::start(int key, SoundingNote note) {
  if (!inRange(key) || held(key)) return false;
  notes_[static_cast<size_t>(key)] = note;
  return true;
}

std::optional<SoundingNote> HeldNotes::stop(int key) {
  if (!held(key)) return std::nullopt;
  auto& slot = notes_[static_cast<size_t>(key)];
  const SoundingNote note = *slot;
  slot.reset();
  return note;
}

bool HeldNotes::any() const {
  return std::any_of(notes_.begin(), notes_.end(), [](const auto& n) { return n.has_value(); });
}
