#pragma once

#include <array>
#include <optional>

class Doruz_program;

// The engine's decisions as plain functions of the model, the data index and
// the value: which stage an index runs, which graph and stage it moves, which
// pop-up a value box opens, what a linked edit writes and where the note
// picker goes. The engine (param_engine.h) only carries them out.
namespace EngineRules {

// ---- index sets, per model (37 Desktop, 39 Keyboard) ----

// The byte a model shows on its program panel (Desktop 0..108, Keyboard 0..110),
// on its sequencer panel (120..183), or in neither.
enum class IndexClass { Panel, Step, DataOnly };
IndexClass indexClass(int model, int dataIndex);

// Lowest and highest value of a known program byte; {0, 0} for any other.
struct Range {
  int min;
  int max;
};
Range rangeOf(int model, int dataIndex);
int clampToRange(int model, int dataIndex, int value);

// Oscillator pairs, the same on both models: oscillator 1, then oscillator 2.
struct OscPair {
  int a, b;    // data indexes
  int na, nb;  // NRPN numbers
};
inline constexpr std::array<OscPair, 5> LinkedOscPairs{{
    {0, 6, 0, 5},      // frequency
    {1, 7, 1, 6},      // fine tune
    {2, 8, 2, 7},      // shape / pulse width
    {3, 9, 3, 8},      // glide
    {5, 11, 114, 115}, // sub-oscillator level
}};
const OscPair* findOscPair(int dataIndex);

// Envelope triples: filter, amplifier, envelope 3. stage is the graph stage
// (0 attack .. 3 release), -1 for amount, velocity and delay.
struct EnvTriple {
  std::array<int, 3> data;
  std::array<int, 3> nrpn;
  int stage;
};
const std::array<EnvTriple, 7>& LinkedEnvTriples(int model);  // empty rows for another model
const EnvTriple* findEnvTriple(int model, int dataIndex);

// The graph (0 Env0 filter, 1 Env1 amplifier, 2 Env2 envelope 3) and stage an
// attack, decay, sustain or release index moves.
struct EnvRoute {
  int graph;
  int stage;
};
std::optional<EnvRoute> envelopeRoute(int model, int dataIndex);

// The sequencer settings of a model.
struct SeqSettings {
  int tempo, clockDivide, arpSwitch, trigger, seqSwitch;
};
const SeqSettings& seqSettings(int model);
// Element of the sequencer panel's ParV showing a setting (4 tempo, 5 clock
// divide, 6 trigger, 7 sequencer switch), -1 for anything else.
int seqPanelElement(int model, int dataIndex);

// The switch a nested change sets to 0: its data index, display kind and NRPN.
struct SwitchControl {
  int dataIndex, Param, nrpn;
};
SwitchControl arpeggiatorSwitch(int model);
SwitchControl sequencerSwitch(int model);

// Track 0..3 whose destination the index holds, -1 for anything else.
int destinationTrack(int model, int dataIndex);
// Destinations 1..3 (the oscillator pitches) show a track's steps as notes.
inline bool isPitchDestination(int value) { return value >= 1 && value <= 3; }

// ---- value pickers ----

enum class PickerKind { None, Destination, Assign, Note, ValueList };
struct PickerChoice {
  PickerKind kind;
  int menuFlag;  // for Destination: the value MenuFlag gets before the list opens
};
PickerChoice pickerFor(int model, int source, int Param);

// Where the note picker opens, in screen pixels, from the note value box's
// rectangle on screen and the editor's display scale: just below the box,
// right edge a fixed distance right of the box's left edge, so it follows the
// box at every scale (at scale 1: 2 pixels below it, left edge 610 left of it).
struct ScreenRect {
  int left, top, width, height;
};
struct ScreenPoint {
  int x, y;
};
inline constexpr int NotePickerWidth = 676;
ScreenPoint notePickerPlacement(const ScreenRect& noteBox, double scale);

// ---- linked edits ----

struct LinkedValue {
  int dataIndex;
  int nrpn;
  int value;
};
// New values of both oscillators for an edit of one of them: the partner moves
// by the change against the stored bytes; each is clamped to its own range.
std::array<LinkedValue, 2> linkedOscValues(int model, const OscPair& pair, int dataIndex, int value,
                                           const Doruz_program& program);
// The same for the three envelopes, in the order filter, amplifier, envelope 3.
std::array<LinkedValue, 3> linkedEnvValues(int model, const EnvTriple& triple, int dataIndex, int value,
                                           const Doruz_program& program);

}  // namespace EngineRules
