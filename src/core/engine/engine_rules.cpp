/*
 * Holds the data rules for the two supported models, Desktop and Keyboard: which indices are panel
 * controls or sequencer steps, and the range each index may hold. It also defines the sets of
 * controls that move together. Linked oscillator pairs and envelope triples are found by any
 * member index, and linkedOscValues or linkedEnvValues then shift every member by the change made
 * to one, each member clamped to its own range. Other helpers give each model's sequencer and
 * switch indices, the picker a control opens, and where the note picker is placed. Any other model
 * number gets {0, 0} ranges, no envelope triples and -1 indices.
 */
#include "core/engine/engine_rules.h"

#include <algorithm>
#include <cmath>

#include "core/params/program_layout.h"
#include "core/program/doruz_program.h"
#include "core/state/module_new.h"

namespace EngineRules {
namespace {

// Sequencer steps sit at the same data indices on both models: 64 bytes, four tracks of 16.
constexpr int FirstStep = 120;
constexpr int LastStep = 183;
constexpr int FirstTrackTwoStep = 136;  // tracks 2..4 stop at 126 (RST)

bool isDesktop(int model) { return model == ModuleNew::DesktopModel; }
bool isKeyboard(int model) { return model == ModuleNew::KeyboardModel; }

// Envelope 3 lies one index higher on the Keyboard.
constexpr std::array<EnvTriple, 7> triples(int env3Base) {
  // Each row holds the three linked data indices, their NRPN numbers in the same order, and the
  // envelope stage. A stage of -1 means the row has no graph stage, so envelopeRoute returns
  // nothing for it.
  return {{
      {{25, 33, env3Base + 0}, {20, 30, 58}, -1},  // amount
      {{26, 34, env3Base + 1}, {21, 31, 59}, -1},  // velocity
      {{27, 35, env3Base + 2}, {22, 32, 60}, -1},  // delay
      {{28, 36, env3Base + 3}, {23, 33, 61}, 0},   // attack
      {{29, 37, env3Base + 4}, {24, 34, 62}, 1},   // decay
      {{30, 38, env3Base + 5}, {25, 35, 63}, 2},   // sustain
      {{31, 39, env3Base + 6}, {26, 36, 64}, 3},   // release
  }};
}
constexpr std::array<EnvTriple, 7> DesktopTriples = triples(62);
constexpr std::array<EnvTriple, 7> KeyboardTriples = triples(63);
// All zeros. findEnvTriple returns before walking this table, since data index 0 would otherwise
// match it.
constexpr std::array<EnvTriple, 7> NoTriples{};

constexpr SeqSettings DesktopSeq{95, 96, 98, 99, 100};
constexpr SeqSettings KeyboardSeq{101, 102, 104, 105, 106};
// All -1. seqPanelElement refuses negative indices first, so -1 never matches these fields.
constexpr SeqSettings NoSeq{-1, -1, -1, -1, -1};

// Both switches carry the same display kinds and NRPN numbers on both models.
constexpr int ArpSwitchParam = 101, ArpSwitchNrpn = 100;
constexpr int SeqSwitchParam = 102, SeqSwitchNrpn = 101;

// The max guards std::clamp, whose result is undefined when the upper bound is below the lower
// one. A range whose max is under its min clamps every value to min.
int clampValue(int value, Range range) { return std::clamp(value, range.min, std::max(range.min, range.max)); }

}  // namespace

IndexClass indexClass(int model, int dataIndex) {
  // Desktop panel controls are 0..108 and Keyboard controls are 0..110. Other models have no panel
  // indices but still classify 120..183 as steps.
  const int lastPanel = isDesktop(model) ? 108 : isKeyboard(model) ? 110 : -1;
  if (dataIndex >= 0 && dataIndex <= lastPanel) return IndexClass::Panel;
  if (dataIndex >= FirstStep && dataIndex <= LastStep) return IndexClass::Step;
  return IndexClass::DataOnly;
}

Range rangeOf(int model, int dataIndex) {
  if (!isDesktop(model) && !isKeyboard(model)) return {0, 0};
  // Track 1 (120..135) runs to 127, while tracks 2..4 run to 126.
  if (dataIndex >= FirstStep && dataIndex <= LastStep) return {0, dataIndex < FirstTrackTwoStep ? 127 : 126};
  const ProgramLayout::LayoutRow* row = ProgramLayout::rowOf(model, dataIndex);
  // An index with no layout row or no parameter gets {0, 0}, which clamps every value to 0.
  if (!row || !row->hasParameter()) return {0, 0};
  return {row->min, row->max};
}

int clampToRange(int model, int dataIndex, int value) { return clampValue(value, rangeOf(model, dataIndex)); }

const OscPair* findOscPair(int dataIndex) {
  for (const OscPair& pair : LinkedOscPairs)
    if (pair.a == dataIndex || pair.b == dataIndex) return &pair;
  return nullptr;
}

const std::array<EnvTriple, 7>& LinkedEnvTriples(int model) {
  if (isDesktop(model)) return DesktopTriples;
  if (isKeyboard(model)) return KeyboardTriples;
  return NoTriples;
}

const EnvTriple* findEnvTriple(int model, int dataIndex) {
  if (!isDesktop(model) && !isKeyboard(model)) return nullptr;
  for (const EnvTriple& triple : LinkedEnvTriples(model))
    for (int member : triple.data)
      if (member == dataIndex) return &triple;
  return nullptr;
}

std::optional<EnvRoute> envelopeRoute(int model, int dataIndex) {
  const EnvTriple* triple = findEnvTriple(model, dataIndex);
  if (!triple || triple->stage < 0) return std::nullopt;
  // graph is the member's position in the triple. For example, Desktop index 36 is the second
  // member of the attack row, giving EnvRoute{1, 0}.
  for (int graph = 0; graph < 3; ++graph)
    if (triple->data[static_cast<size_t>(graph)] == dataIndex) return EnvRoute{graph, triple->stage};
  return std::nullopt;
}

const SeqSettings& seqSettings(int model) {
  if (isDesktop(model)) return DesktopSeq;
  if (isKeyboard(model)) return KeyboardSeq;
  return NoSeq;
}

int seqPanelElement(int model, int dataIndex) {
  const SeqSettings& s = seqSettings(model);
  if (dataIndex < 0) return -1;
  if (dataIndex == s.tempo) return 4;
  if (dataIndex == s.clockDivide) return 5;
  if (dataIndex == s.trigger) return 6;
  if (dataIndex == s.seqSwitch) return 7;
  return -1;
}

SwitchControl arpeggiatorSwitch(int model) { return {seqSettings(model).arpSwitch, ArpSwitchParam, ArpSwitchNrpn}; }
SwitchControl sequencerSwitch(int model) { return {seqSettings(model).seqSwitch, SeqSwitchParam, SeqSwitchNrpn}; }

int destinationTrack(int model, int dataIndex) {
  // Each model has four consecutive destination indices, Desktop 101..104 and Keyboard 107..110,
  // mapped to tracks 0..3. For example, Keyboard 109 gives 2.
  const int first = isDesktop(model) ? 101 : isKeyboard(model) ? 107 : -1;
  if (first < 0 || dataIndex < first || dataIndex > first + 3) return -1;
  return dataIndex - first;
}

PickerChoice pickerFor(int model, int source, int Param) {
  // Only source 99 opens a picker, and the same Param can pick differently per model. For example,
  // 40 opens the destination picker on the Desktop but the plain value list on the Keyboard, and
  // 105 opens the assign picker only on the Desktop.
  if (source != 99 || (!isDesktop(model) && !isKeyboard(model))) return {PickerKind::None, 0};
  if (isDesktop(model)) {
    if (Param == 40) return {PickerKind::Destination, 0};
    if (Param == 441 || Param == 442) return {PickerKind::Destination, Param};
    if (Param == 105) return {PickerKind::Assign, 0};
  } else {
    if (Param == 400 || Param == 401 || Param == 403) return {PickerKind::Destination, Param};
  }
  if (Param == 111) return {PickerKind::Note, 0};
  return {PickerKind::ValueList, 0};
}

ScreenPoint notePickerPlacement(const ScreenRect& noteBox, double scale) {
  const auto scaled = [scale](int design) { return static_cast<int>(std::lround(design * scale)); };
  // The picker's right edge sits 66 design pixels right of the box's left edge, and its top sits 2
  // below the box's bottom. At scale 1.5 those offsets become 99 and 3.
  return {noteBox.left + scaled(66) - NotePickerWidth, noteBox.top + noteBox.height + scaled(2)};
}

std::array<LinkedValue, 2> linkedOscValues(int model, const OscPair& pair, int dataIndex, int value,
                                           const Doruz_program& program) {
  // change is the step made on the edited member, and the other member moves by the same step. For
  // example, with stored bytes 10 and 14, editing the first to 13 gives a change of 3 and results
  // of 13 and 17.
  const int change = value - program.byte(static_cast<size_t>(dataIndex));
  const auto moved = [&](int member) {
    return member == dataIndex ? value : program.byte(static_cast<size_t>(member)) + change;
  };
  // Clamps between 0 and the member's range max, not its range min. A member with no range row
  // clamps to 0.
  const auto clamped = [&](int member, int v) { return std::clamp(v, 0, std::max(0, rangeOf(model, member).max)); };
  return {{{pair.a, pair.na, clamped(pair.a, moved(pair.a))}, {pair.b, pair.nb, clamped(pair.b, moved(pair.b))}}};
}

std::array<LinkedValue, 3> linkedEnvValues(int model, const EnvTriple& triple, int dataIndex, int value,
                                           const Doruz_program& program) {
  const int change = value - program.byte(static_cast<size_t>(dataIndex));
  std::array<LinkedValue, 3> out{};
  for (size_t m = 0; m < 3; ++m) {
    const int member = triple.data[m];
    // As in linkedOscValues, the edited member takes value exactly and the others move by the same
    // step, each clamped between 0 and its own max.
    const int moved = member == dataIndex ? value : program.byte(static_cast<size_t>(member)) + change;
    out[m] = {member, triple.nrpn[m], std::clamp(moved, 0, std::max(0, rangeOf(model, member).max))};
  }
  return out;
}

}  // namespace EngineRules
