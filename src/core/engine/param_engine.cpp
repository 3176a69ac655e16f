#include "core/engine/param_engine.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/engine/edits_after_request.h"
#include "core/engine/engine_rules.h"
#include "core/engine/engine_state.h"
#include "core/params/program_layout.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace Engine {
namespace {

struct Hooks {
  EngineViews* views = nullptr;
  ParamOutput* output = nullptr;
  ValuePickers* pickers = nullptr;
};
Hooks& hooks() {
  static Hooks h;
  return h;
}
Hooks& defaults() {
  static Hooks h;
  return h;
}

}  // namespace

void setViews(EngineViews* v) { hooks().views = v; }
EngineViews* views() { return hooks().views; }
void setOutput(ParamOutput* o) { hooks().output = o; }
ParamOutput* output() { return hooks().output; }
void setPickers(ValuePickers* p) { hooks().pickers = p; }
ValuePickers* pickers() { return hooks().pickers; }

void setDefaultHooks(EngineViews* v, ParamOutput* o, ValuePickers* p) {
  defaults() = {v, o, p};
  hooks() = defaults();
}

}  // namespace Engine

namespace {

using namespace EngineRules;
using Engine::Panel;

ProgramState::Registration engineState{[] {
  ModuleNew::SYNCosc = false;
  ModuleNew::SYNCenv = false;
  ModuleNew::MenuFlag = 0;
  ModuleNew::Win_FlashEA = 0;
  ModuleNew::Win_FlashSQ = 0;
  Engine::hooks() = Engine::defaults();
}};

// ---- one engine call as a unit ----

// What a call has shown, so that a failed call can show the bytes again.
struct ScreenOp {
  enum Kind : uint8_t { Control, Graph, SeqControl, Step, KeyMode } kind;
  Panel panel;
  int a;          // control index, graph, sequencer element, step or track
  int b;          // graph stage
  int dataIndex;  // the byte the item shows
  bool oldKeyMode;
};

struct Transaction {
  int depth = 0;
  ProgramRef program;  // the edit buffer at the start of the call
  std::vector<ScreenOp> shown;
  std::vector<std::pair<int, uint8_t>> oldBytes;
  std::vector<std::pair<int, int>> messages;
  std::vector<std::pair<int, int>> sending;

  void clear() {
    shown.clear();
    oldBytes.clear();
    messages.clear();
    program.reset();
  }
};

Transaction& tx() {
  static Transaction t;
  return t;
}

Engine::ProgramPanelView* programPanel(Panel p) {
  Engine::EngineViews* v = Engine::views();
  return v ? v->programPanel(p) : nullptr;
}

Engine::SequencerPanelView* sequencerPanel(Panel p) {
  Engine::EngineViews* v = Engine::views();
  return v ? v->sequencerPanel(p) : nullptr;
}

bool mirrorProgramPanel() { return ModuleNew::Win_FlashEA == 1; }
bool mirrorSequencerPanel() { return ModuleNew::Win_FlashSQ == 1; }

int storedByte(int index) {
  const ProgramRef& prog = tx().program;
  return prog ? prog->byte(static_cast<size_t>(index)) : 0;
}

void writeByte(int index, int value) {
  Transaction& t = tx();
  const bool seen = std::any_of(t.oldBytes.begin(), t.oldBytes.end(), [index](auto& e) { return e.first == index; });
  if (!seen) t.oldBytes.emplace_back(index, static_cast<uint8_t>(storedByte(index)));
  t.program->setByte(static_cast<size_t>(index), static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

void showControl(Panel p, int index, int value) {
  if (Engine::ProgramPanelView* panel = programPanel(p)) {
    tx().shown.push_back({ScreenOp::Control, p, index, 0, index, false});
    panel->Par_SetValue(index, value);
  }
}

void showGraph(Panel p, int graph, int stage, int dataIndex, int value) {
  if (Engine::ProgramPanelView* panel = programPanel(p)) {
    tx().shown.push_back({ScreenOp::Graph, p, graph, stage, dataIndex, false});
    panel->EnvSetValue(graph, stage, value);
  }
}

void showSeqControl(Panel p, int element, int dataIndex, int value) {
  if (Engine::SequencerPanelView* seq = sequencerPanel(p)) {
    tx().shown.push_back({ScreenOp::SeqControl, p, element, 0, dataIndex, false});
    seq->Par_SetValue(element, value);
  }
}

void showStep(Panel p, int k, int value) {
  if (Engine::SequencerPanelView* seq = sequencerPanel(p)) {
    tx().shown.push_back({ScreenOp::Step, p, k, 0, 120 + k, false});
    seq->Seq_SetValue(k, value);
  }
}

// Switches a track between note names and numbers and renders its steps again.
void showKeyMode(Panel p, Engine::SequencerPanelView& seq, int track, bool on,
                 const std::array<int, 16>& steps) {
  tx().shown.push_back({ScreenOp::KeyMode, p, track, 0, -1, seq.KeyMode(track)});
  seq.SetKeyMode(track, on);
  seq.SetValueS(track, steps);
  seq.RefreshSeq(track);
}

void queueNrpn(int number, int value) {
  if (!Declarations::GONOT) tx().messages.emplace_back(number, value);
}

// Puts the bytes back and shows them again on everything the call touched.
// Runs while an exception is already on its way, so nothing here may throw.
void rollback() {
  Transaction& t = tx();
  if (t.program)
    for (auto [index, old] : t.oldBytes) t.program->setByte(static_cast<size_t>(index), old);
  for (auto op = t.shown.rbegin(); op != t.shown.rend(); ++op) {
    try {
      switch (op->kind) {
        case ScreenOp::Control:
          if (auto* panel = programPanel(op->panel)) panel->Par_SetValue(op->a, storedByte(op->dataIndex));
          break;
        case ScreenOp::Graph:
          if (auto* panel = programPanel(op->panel)) panel->EnvSetValue(op->a, op->b, storedByte(op->dataIndex));
          break;
        case ScreenOp::SeqControl:
          if (auto* seq = sequencerPanel(op->panel)) seq->Par_SetValue(op->a, storedByte(op->dataIndex));
          break;
        case ScreenOp::Step:
          if (auto* seq = sequencerPanel(op->panel)) seq->Seq_SetValue(op->a, storedByte(op->dataIndex));
          break;
        case ScreenOp::KeyMode:
          if (auto* seq = sequencerPanel(op->panel)) {
            seq->SetKeyMode(op->a, op->oldKeyMode);
            seq->SetValueS(op->a, seq->StepValues(op->a));
            seq->RefreshSeq(op->a);
          }
          break;
      }
    } catch (...) {
      // the rest of the screen is still worth restoring
    }
  }
  t.clear();
}

// The messages of a finished call go out together. Once one has reached the
// wire the call stands; a failure before that undoes it.
void flush() {
  Transaction& t = tx();
  t.sending.clear();
  t.sending.swap(t.messages);
  size_t sent = 0;
  try {
    Engine::ParamOutput* out = Engine::output();
    for (auto [number, value] : t.sending) {
      if (out) out->Send_NRPN(number, value);
      ++sent;
    }
  } catch (...) {
    t.sending.clear();
    if (sent == 0) rollback();
    else t.clear();
    throw;
  }
  // What reached the instrument now is laid over an answer it has yet to give.
  if (sent > 0 && t.program)
    for (const auto& entry : t.oldBytes)
      EditsAfterRequest::sent(entry.first, t.program->byte(static_cast<size_t>(entry.first)));
  t.sending.clear();
  t.clear();
}

// Runs an engine step as part of the current call, or as a call of its own.
// A nested call (the switch exclusion) joins the outer one: it commits or
// fails with it, and its message leaves before the outer call's.
template <class Body>
void transact(Body&& body) {
  Transaction& t = tx();
  if (t.depth > 0) {
    struct Depth {
      ~Depth() { --tx().depth; }
    } depth;
    ++t.depth;
    body();
    return;
  }
  const ProgramRef& edit = Declaration_Module::EVL_EDIT;
  if (!edit || !edit->isComplete()) return;  // no edit buffer: nothing to show, store or send
  t.clear();
  t.program = edit;
  t.depth = 1;
  try {
    body();
  } catch (...) {
    t.depth = 0;
    rollback();
    throw;
  }
  t.depth = 0;
  flush();
}

// ---- the stages ----

void writeThrough(int model, int dataIndex, int value) {
  switch (indexClass(model, dataIndex)) {
    case IndexClass::Panel:
      showControl(Panel::Main, dataIndex, value);
      if (mirrorProgramPanel()) showControl(Panel::Detached, dataIndex, value);
      break;
    case IndexClass::Step:
      showStep(Panel::Main, dataIndex - 120, value);
      if (mirrorSequencerPanel()) showStep(Panel::Detached, dataIndex - 120, value);
      break;
    case IndexClass::DataOnly:
      break;
  }
  writeByte(dataIndex, value);
}

void routeEnvelope(int model, int dataIndex, int value) {
  const std::optional<EnvRoute> route = envelopeRoute(model, dataIndex);
  if (!route) return;
  showGraph(Panel::Main, route->graph, route->stage, dataIndex, value);
  if (mirrorProgramPanel()) showGraph(Panel::Detached, route->graph, route->stage, dataIndex, value);
}

void routeDestination(int track, int dataIndex, int value, bool sending) {
  const bool mirror = sending && mirrorSequencerPanel();
  showSeqControl(Panel::Main, track, dataIndex, value);
  if (mirror) showSeqControl(Panel::Detached, track, dataIndex, value);
  Engine::SequencerPanelView* main = sequencerPanel(Panel::Main);
  const bool pitch = isPitchDestination(value);
  if (!main || main->KeyMode(track) == pitch) return;  // same display form: steps stay as drawn
  const std::array<int, 16> steps = main->StepValues(track);
  showKeyMode(Panel::Main, *main, track, pitch, steps);
  if (mirror)
    if (Engine::SequencerPanelView* copy = sequencerPanel(Panel::Detached))
      showKeyMode(Panel::Detached, *copy, track, pitch, steps);
}

void sendBody(int model, int dataIndex, int Param, int nrpn, int value);

// The other switch goes to 0 as a change of its own, as if its control had
// been set with sending on; it runs to its end, message included, first.
void switchOff(int model, const SwitchControl& other) {
  sendBody(model, other.dataIndex, other.Param, other.nrpn, 0);
}

void routeSeqSettingsSend(int model, int dataIndex, int value) {
  const SeqSettings& s = seqSettings(model);
  if (dataIndex == s.arpSwitch) {
    if (value != 1) return;
    switchOff(model, sequencerSwitch(model));
    writeByte(s.seqSwitch, 0);
    if (mirrorSequencerPanel()) showSeqControl(Panel::Detached, 7, s.seqSwitch, 0);
    return;
  }
  if (dataIndex == s.seqSwitch && value == 1) {
    switchOff(model, arpeggiatorSwitch(model));
    writeByte(s.arpSwitch, 0);
  }
  const int element = seqPanelElement(model, dataIndex);
  showSeqControl(Panel::Main, element, dataIndex, value);
  if (mirrorSequencerPanel()) showSeqControl(Panel::Detached, element, dataIndex, value);
}

// Received settings: the Desktop shows the one switch it got; the Keyboard
// also switches the other one off, and mirrors only the sequencer switch.
void routeSeqSettingsReceive(int model, int dataIndex, int value) {
  const SeqSettings& s = seqSettings(model);
  const bool keyboard = model == ModuleNew::KeyboardModel;
  if (dataIndex == s.arpSwitch) {
    if (!keyboard || value != 1) return;
    switchOff(model, sequencerSwitch(model));
    writeByte(s.seqSwitch, 0);
    if (mirrorSequencerPanel()) showSeqControl(Panel::Detached, 7, s.seqSwitch, 0);
    return;
  }
  const int element = seqPanelElement(model, dataIndex);
  showSeqControl(Panel::Main, element, dataIndex, value);
  if (keyboard && dataIndex == s.seqSwitch) {
    if (value == 1) {
      switchOff(model, arpeggiatorSwitch(model));
      writeByte(s.arpSwitch, 0);
    }
    if (mirrorSequencerPanel()) showSeqControl(Panel::Detached, element, dataIndex, value);
  }
}

void syncOscBody(int model, int dataIndex, int value) {
  const OscPair* pair = findOscPair(dataIndex);
  if (!pair) return;
  const auto members = linkedOscValues(model, *pair, dataIndex, value, *tx().program);
  for (const LinkedValue& m : members) showControl(Panel::Main, m.dataIndex, m.value);
  if (mirrorProgramPanel())
    for (const LinkedValue& m : members) showControl(Panel::Detached, m.dataIndex, m.value);
  for (const LinkedValue& m : members) writeByte(m.dataIndex, m.value);
  for (const LinkedValue& m : members) queueNrpn(m.nrpn, m.value);
}

void syncEnvBody(int model, int dataIndex, int value) {
  const EnvTriple* triple = findEnvTriple(model, dataIndex);
  if (!triple) return;
  const auto members = linkedEnvValues(model, *triple, dataIndex, value, *tx().program);
  const auto showOn = [&](Panel p) {
    if (triple->stage >= 0)
      for (int g = 0; g < 3; ++g) {
        const LinkedValue& m = members[static_cast<size_t>(g)];
        showGraph(p, g, triple->stage, m.dataIndex, m.value);
      }
    for (const LinkedValue& m : members) showControl(p, m.dataIndex, m.value);
  };
  showOn(Panel::Main);
  if (mirrorProgramPanel()) showOn(Panel::Detached);
  for (const LinkedValue& m : members) writeByte(m.dataIndex, m.value);
  for (const LinkedValue& m : members) queueNrpn(m.nrpn, m.value);
}

// The stages of a send after its pop-up, with the working value.
void sendBody(int model, int dataIndex, int Param, int nrpn, int value) {
  (void)Param;
  if (!ProgramLayout::isKnownProgramByte(model, dataIndex)) return;
  if (ModuleNew::SYNCosc && findOscPair(dataIndex)) return syncOscBody(model, dataIndex, value);
  if (ModuleNew::SYNCenv && findEnvTriple(model, dataIndex)) return syncEnvBody(model, dataIndex, value);
  value = clampToRange(model, dataIndex, value);
  routeEnvelope(model, dataIndex, value);
  if (seqPanelElement(model, dataIndex) >= 0 || dataIndex == seqSettings(model).arpSwitch) {
    routeSeqSettingsSend(model, dataIndex, value);
  } else if (const int track = destinationTrack(model, dataIndex); track >= 0) {
    routeDestination(track, dataIndex, value, true);
  }
  writeThrough(model, dataIndex, value);
  queueNrpn(nrpn, value);
}

// The pop-up of a value box; nullopt ends the send with nothing changed.
std::optional<int> pickValue(int model, int source, int dataIndex, int Param, int value) {
  const PickerChoice choice = pickerFor(model, source, Param);
  if (choice.kind == PickerKind::None) return value;
  Engine::ValuePickers* pickers = Engine::pickers();
  int chosen = -1;
  switch (choice.kind) {
    case PickerKind::Destination:
      ModuleNew::MenuFlag = choice.menuFlag;
      if (pickers) chosen = pickers->DestinationMenu();
      break;
    case PickerKind::Assign:
      if (pickers) chosen = pickers->AssignMenu();
      break;
    case PickerKind::ValueList:
      if (pickers) chosen = pickers->ParameterMenus(Param, value);
      break;
    case PickerKind::Note:
      if (pickers) pickers->ShowNotePicker(dataIndex);  // a key picked there is a send of its own
      return std::nullopt;
    case PickerKind::None:
      break;
  }
  if (chosen < 0) return std::nullopt;
  return chosen;
}

void sendVariant(int model, int source, int dataIndex, int Param, int nrpn, int value) {
  if (!ProgramLayout::isKnownProgramByte(model, dataIndex)) return;
  // The pop-up waits for the user before the call touches anything.
  const std::optional<int> working = pickValue(model, source, dataIndex, Param, value);
  if (!working) return;
  transact([&] { sendBody(model, dataIndex, Param, nrpn, *working); });
}

void receiveVariant(int model, int dataIndex, int value) {
  const Declarations::GonotGuard quiet;  // whatever a received change causes stays off the wire
  if (!ProgramLayout::isKnownProgramByte(model, dataIndex)) return;
  transact([&] {
    const int v = clampToRange(model, dataIndex, value);
    routeEnvelope(model, dataIndex, v);
    const SeqSettings& s = seqSettings(model);
    if (seqPanelElement(model, dataIndex) >= 0 || dataIndex == s.arpSwitch) {
      routeSeqSettingsReceive(model, dataIndex, v);
    } else if (const int track = destinationTrack(model, dataIndex); track >= 0) {
      routeDestination(track, dataIndex, v, false);
    }
    writeThrough(model, dataIndex, v);
  });
}

}  // namespace

namespace ModuleNew {

void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) {
  if (isDesktop()) SendParamChangeDK(source, dataIndex, Param, nrpn, value, flag);
  else if (isKeyboard()) SendParamChangeKB(source, dataIndex, Param, nrpn, value, flag);
}

void SendParamChangeDK(int source, int dataIndex, int Param, int nrpn, int value, bool) {
  sendVariant(DesktopModel, source, dataIndex, Param, nrpn, value);
}

void SendParamChangeKB(int source, int dataIndex, int Param, int nrpn, int value, bool) {
  sendVariant(KeyboardModel, source, dataIndex, Param, nrpn, value);
}

void GetParamChangeDK(int dataIndex, int value) { receiveVariant(DesktopModel, dataIndex, value); }
void GetParamChangeKB(int dataIndex, int value) { receiveVariant(KeyboardModel, dataIndex, value); }

void GetParamChange(int dataIndex, int value) {
  if (isDesktop()) GetParamChangeDK(dataIndex, value);
  else if (isKeyboard()) GetParamChangeKB(dataIndex, value);
}

void SYNC_OSC_DK(int dataIndex, int, int, int value, bool) {
  transact([&] { syncOscBody(DesktopModel, dataIndex, value); });
}
void SYNC_OSC_KB(int dataIndex, int, int, int value, bool) {
  transact([&] { syncOscBody(KeyboardModel, dataIndex, value); });
}
void SYNC_ENV_DK(int dataIndex, int, int, int value, bool) {
  transact([&] { syncEnvBody(DesktopModel, dataIndex, value); });
}
void SYNC_ENV_KB(int dataIndex, int, int, int value, bool) {
  transact([&] { syncEnvBody(KeyboardModel, dataIndex, value); });
}

}  // namespace ModuleNew
