#pragma once

#include <array>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/seq_module.h"

// The pattern functions of the "Sequencer Functions" window as plain
// functions: each takes a track's values and a range of steps (from < to,
// both 0..15) and answers the writes to make, in the order they are made.
// The window hands every write to ChangeStep, which limits it to the step's
// range and sends it.
namespace PatternFunctions {

using TrackValues = std::array<int, 16>;
struct StepWrite {
  int step;   // 0..15 within the track
  int value;  // before the step's limit is applied
  bool operator==(const StepWrite&) const = default;
};
using Writes = std::vector<StepWrite>;

// ---- chords ----

struct ChordRow {
  std::string_view text;
  std::array<int, 6> offsets;  // semitones, the first `length` used
  int length;
};
inline constexpr std::array<ChordRow, 9> Chords{{
    {"Basic", {0, 4}, 2},
    {"Major", {0, 4, 7}, 3},
    {"Minor", {0, 3, 7}, 3},
    {"Major(2)", {0, 7, 12, 16, 19}, 5},
    {"Minor(2)", {0, 7, 12, 15, 19}, 5},
    {"Major 7", {0, 4, 7, 10}, 4},
    {"Minor 7", {0, 3, 7, 10}, 4},
    {"Major 7 (2)", {0, 7, 10, 12, 16, 19}, 6},
    {"Minor 7 (2)", {0, 7, 10, 12, 15, 19}, 6},
}};

// The chord's cycle from the range's first step, two values per semitone;
// a pattern outside 0..8 writes zeros.
Writes chord(int pattern, int from, int to);

// ---- step functions ----

enum Code {
  Copy = 0,
  Paste = 1,
  Reverse = 2,
  Invert = 3,
  Randomize = 4,
  RandomizeQ = 5,
  StepUp = 6,
  StepQ = 7,
  ControlUp = 101,
  ControlDown = 102,
};
// The "Functions" list, row by row; the last row is blank (changes nothing).
inline constexpr std::array<std::string_view, 9> FunctionRows{
    {"Copy", "Paste", "Reverse", "Invert", "Randomize", "Randomize Q", "Step Up", "Step Q", " "}};
// The highest value the functions that shape a pattern write.
inline constexpr int PatternTop = 101;

// The writes of a step function. "Copy" writes nothing and fills copyBuffer
// with the whole track; an unknown code writes nothing. "Reverse" mirrors
// over the whole track (step i takes step 15 - i); the ramps start from the
// track's first step and stop above 101.
Writes stepFunction(int code, const TrackValues& old, int from, int to, TrackValues& copyBuffer,
                    std::mt19937& random);

// "Move <>": the range takes the snapshot's values moved n steps towards its
// first step, the values pushed off the front coming in at the end. n at or
// beyond the range's length means no move.
Writes move(const TrackValues& snapshot, int from, int to, int n);

// ---- values and undo ----

// ChangeStep's limit for panel index k (0..63): at most the step's highest
// value (Declaration_Module::sp_max of 120 + k), at least 0.
int limitStep(int panelIndex, int value);

// The 16 values of a track of a program.
TrackValues trackValues(const Doruz_program& program, int track);

Seq_Module::SequencerUndoEntry undoEntry(int track, const TrackValues& values);
// Pushes onto Seq_Module::SeqFunUndo, creating it when absent.
void pushUndo(const Seq_Module::SequencerUndoEntry& entry);
// Takes the top entry; none when the stack is absent (it is then created) or empty.
std::optional<Seq_Module::SequencerUndoEntry> popUndo();
bool undoEmpty();

}  // namespace PatternFunctions
