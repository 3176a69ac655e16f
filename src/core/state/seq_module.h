#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The sequencer windows' program-wide state: the pattern functions' track and
// range (kept for the whole run, never saved), their undo stack, and the
// template list. Nothing here is written to a file at quit.
namespace Seq_Module {

// One sequence template: name (16), the 64 steps, program bytes 91 and 92.
inline constexpr size_t TemplateRecordSize = 82;
using SequenceTemplateRecord = std::array<uint8_t, TemplateRecordSize>;

// The track number followed by the track's 16 step values before a change.
inline constexpr size_t UndoEntrySize = 17;
using SequencerUndoEntry = std::array<uint8_t, UndoEntrySize>;

inline int SeqFunSeq = 0;   // 0..3
inline int SeqFunFrom = 0;  // 0..14
inline int SeqFunTo = 0;    // 1..15 once the functions window has been activated
// Absent until the first push or Undo; the top entry is the last one.
inline std::optional<std::vector<SequencerUndoEntry>> SeqFunUndo;
// Absent until the templates window first opens; row r shows item r.
inline std::optional<std::vector<SequenceTemplateRecord>> SEQ_COL;

}  // namespace Seq_Module
