/*
 * Maps typed character codes to notes and to octave, velocity and silence commands, using two
 * fixed key tables searched in order. A caller looks a key up with noteOf or commandOf, folds a
 * command into Settings with apply, then asks statusText for the strip's wording from the settings
 * that apply returned. Settings is passed and returned by value, so nothing is shared between
 * calls.
 */
#include "core/playing/computer_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ComputerKeys {

namespace {

constexpr std::array<std::pair<char, int>, 12> NoteKeys = {{
    // key  semitone
    {'z', 0}, {'s', 1}, {'x', 2}, {'d', 3}, {'c', 4}, {'v', 5},
    {'g', 6}, {'b', 7}, {'h', 8}, {'n', 9}, {'j', 10}, {'m', 11},
}};

constexpr std::array<std::pair<char, Command>, 5> CommandKeys = {{
    {' ', Command::Silence},
    {'o', Command::OctaveDown},
    {'p', Command::OctaveUp},
    {'u', Command::VelocityDown},
    {'i', Command::VelocityUp},
}};

}  // namespace

// A linear search over the twelve note keys; the int code is compared with the char, so 'Z' or any
// code above the table finds nothing.
std::optional<int> semitoneOf(int code) {
  for (const auto& [key, semitone] : NoteKeys)
    if (key == code) return semitone;
  return std::nullopt;
}

std::optional<int> noteOf(int code, int octave) {
  const auto semitone = semitoneOf(code);
  // Example: 'm' (semitone 11) at octave 36 gives note 47; a sum below 0 or above 127 gives
  // nothing.
  if (!semitone || octave + *semitone > 127 || octave + *semitone < 0) return std::nullopt;
  return octave + *semitone;
}

Command commandOf(int code) {
  for (const auto& [key, command] : CommandKeys)
    if (key == code) return command;
  return Command::None;
}

Settings apply(Command command, Settings s) {
  switch (command) {
    case Command::OctaveDown:
      // Steps of 12 from 36 reach 0 going down; from 0 nothing changes.
      if (s.octave > 0) s.octave -= 12;
      break;
    case Command::OctaveUp:
      // From 108 this gives 120; at 120 the test fails, so 120 is the top.
      if (s.octave < 115) s.octave += 12;
      break;
    case Command::VelocityDown:
      // From 100, repeated presses give 95, 90, ..., 5, then 1 (5 - 5 = 0 is lifted to 1), then 1
      // stays.
      s.velocity = std::max(LowestVelocity, s.velocity - 5);
      break;
    case Command::VelocityUp:
      // From 100 the steps go 105, ..., 120, 125, and 125 then stays.
      if (s.velocity < 122) s.velocity += 5;
      break;
    case Command::None:
    case Command::Silence:
      break;
  }
  return s;
}

std::string statusText(Command command, Settings after) {
  switch (command) {
    case Command::OctaveDown:
    // Octave 36 reads "Octave 1", 0 reads "Octave -2", 120 reads "Octave 8".
    case Command::OctaveUp: return "Octave " + std::to_string(after.octave / 12 - 2);
    case Command::VelocityDown:
    case Command::VelocityUp: return "Note Velocity: " + std::to_string(after.velocity);
    case Command::None:
    case Command::Silence: return {};
  }
  // Reached only for a Command value outside the named enumerators.
  return {};
}

}  // namespace ComputerKeys
