/*
 * Computes the writes that each sequencer pattern operation would make, as lists of step and value
 * pairs, without touching a program. Values come in as a 16-entry track (trackValues reads one
 * from a program), each function returns its writes in order, and limitStep clamps each value to
 * the step's range. Undo entries pack a track number and its 16 values into the shared
 * Seq_Module::SeqFunUndo stack.
 */
#include "core/sequencer/pattern_functions.h"

#include <algorithm>

#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"

namespace PatternFunctions {

Writes chord(int pattern, int from, int to) {
  Writes w;
  const bool known = pattern >= 0 && pattern < static_cast<int>(Chords.size());
  // Example: pattern 1 (Major, length 3) from 2 to 6 cycles offsets 0, 4, 7, 0, 4, writing 0, 8,
  // 14, 0, 8 to steps 2..6. When to < from the loop writes nothing.
  for (int j = 0; j <= to - from; ++j) {
    int value = 0;
    if (known) {
      const ChordRow& c = Chords[static_cast<size_t>(pattern)];
      value = 2 * c.offsets[static_cast<size_t>(j % c.length)];
    }
    w.push_back({from + j, value});
  }
  return w;
}

namespace {
// Example: start 98, rise 2, from 0 writes 98 and 100, then stops because 102 is above 101,
// leaving the later steps unwritten.
Writes ramp(int start, int rise, int from, int to) {
  Writes w;
  int v = start;
  for (int i = from; i <= to; ++i) {
    if (v > PatternTop) break;
    w.push_back({i, v});
    v += rise;
  }
  return w;
}
}  // namespace

Writes stepFunction(int code, const TrackValues& old, int from, int to, TrackValues& copyBuffer,
                    std::mt19937& random) {
  Writes w;
  // One write per step from..to, in step order.
  auto each = [&](auto valueOf) {
    for (int i = from; i <= to; ++i) w.push_back({i, valueOf(i)});
  };
  auto at = [&old](int i) { return old[static_cast<size_t>(i)]; };
  switch (code) {
    // The whole track is copied, whatever the range.
    case Copy: copyBuffer = old; break;
    case Paste: each([&](int i) { return copyBuffer[static_cast<size_t>(i)]; }); break;
    // Step 3 takes old[12] even when step 12 lies outside the range.
    case Reverse: each([&](int i) { return at(15 - i); }); break;
    // Invert maps 30 to 71 and 101 to 0.
    case Invert: each([&](int i) { return PatternTop - at(i); }); break;
    case Randomize: {
      std::uniform_int_distribution<int> draw(0, PatternTop);
      each([&](int) { return draw(random); });
      break;
    }
    case RandomizeQ: {
      // Draws 0..50 and doubles it, so the values are even, from 0 to 100.
      std::uniform_int_distribution<int> draw(0, PatternTop / 2);
      each([&](int) { return 2 * draw(random); });
      break;
    }
    // Both ramps start from step 0's value even when the range begins later.
    case StepUp: w = ramp(old[0], 1, from, to); break;
    case StepQ: w = ramp(old[0], 2, from, to); break;
    // These clamp to 0..101: a step holding 150 is written as 101.
    case ControlUp: each([&](int i) { return std::min(at(i) + 1, PatternTop); }); break;
    case ControlDown: each([&](int i) { return std::max(at(i) - 1, 0); }); break;
    default: break;
  }
  return w;
}

Writes move(const TrackValues& snapshot, int from, int to, int n) {
  const int length = to - from + 1;
  // Example: from 0 to 7 with n 3 writes steps 0..4 from snapshot 3..7, then steps 5..7 from
  // snapshot 0..2. An n of 8 or more, or below 0, becomes 0, which rewrites the range unchanged.
  if (n >= length || n < 0) n = 0;
  Writes w;
  for (int i = from; i <= to - n; ++i) w.push_back({i, snapshot[static_cast<size_t>(i + n)]});
  for (int j = 0; j < n; ++j) w.push_back({to - n + 1 + j, snapshot[static_cast<size_t>(from + j)]});
  return w;
}

int limitStep(int panelIndex, int value) {
  // The panel index is clamped to 0..63 before it is offset, so the limit is looked up only at
  // positions FirstParameter through FirstParameter + 63.
  const size_t p = static_cast<size_t>(SequencerStep::FirstParameter + std::clamp(panelIndex, 0, 63));
  if (value > Declaration_Module::sp_max[p]) value = Declaration_Module::sp_max[p];
  return std::max(value, 0);
}

TrackValues trackValues(const Doruz_program& program, int track) {
  TrackValues v{};
  for (int i = 0; i < SequencerStep::StepsPerTrack; ++i)
    v[static_cast<size_t>(i)] = program.byte(static_cast<size_t>(SequencerStep::parameter(track, i)));
  return v;
}

Seq_Module::SequencerUndoEntry undoEntry(int track, const TrackValues& values) {
  Seq_Module::SequencerUndoEntry e{};
  e[0] = static_cast<uint8_t>(track);
  // Byte 0 holds the track and bytes 1..16 hold the values, each clamped to 0..255: a value of 300
  // is stored as 255.
  for (size_t i = 0; i < values.size(); ++i) e[1 + i] = static_cast<uint8_t>(std::clamp(values[i], 0, 255));
  return e;
}

void pushUndo(const Seq_Module::SequencerUndoEntry& entry) {
  // The stack is created on first use.
  if (!Seq_Module::SeqFunUndo) Seq_Module::SeqFunUndo.emplace();
  Seq_Module::SeqFunUndo->push_back(entry);
}

std::optional<Seq_Module::SequencerUndoEntry> popUndo() {
  if (!Seq_Module::SeqFunUndo) Seq_Module::SeqFunUndo.emplace();
  if (Seq_Module::SeqFunUndo->empty()) return std::nullopt;
  // Last in, first out: the most recent push comes back first.
  Seq_Module::SequencerUndoEntry top = Seq_Module::SeqFunUndo->back();
  Seq_Module::SeqFunUndo->pop_back();
  return top;
}

// Unlike the others, this leaves an absent stack absent.
bool undoEmpty() { return !Seq_Module::SeqFunUndo || Seq_Module::SeqFunUndo->empty(); }

}  // namespace PatternFunctions
