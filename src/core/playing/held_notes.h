#pragma once

#include <array>
#include <optional>

// A note as it was started: its note-off must carry the same note and
// channel whatever the octave, channel or velocity are by the time the key
// comes up, or the instrument would keep the first note sounding.
struct SoundingNote {
  int note = 0;
  int channel = 0;
  int velocity = 0;

  bool operator==(const SoundingNote&) const = default;
};

// The notes sounding now, by the key that started them: a computer key's
// character code or a virtual piano key.
class HeldNotes {
 public:
  static constexpr int KeyCount = 257;

  bool held(int key) const { return inRange(key) && notes_[static_cast<size_t>(key)].has_value(); }
  // The key's note while it sounds, else null.
  const SoundingNote* find(int key) const { return held(key) ? &*notes_[static_cast<size_t>(key)] : nullptr; }
  // Records the key's note; false, and nothing recorded, for a key outside
  // 0..256 or one already sounding.
  bool start(int key, SoundingNote note);
  // Forgets the key's note and gives it back; nothing when it was not sounding.
  std::optional<SoundingNote> stop(int key);
  bool any() const;
  void clear() { notes_.fill(std::nullopt); }

 private:
  static bool inRange(int key) { return key >= 0 && key < KeyCount; }
  std::array<std::optional<SoundingNote>, KeyCount> notes_{};
};
