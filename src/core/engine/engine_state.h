#pragma once

#include <array>

// The parameter engine's own globals. The link switches and the mirror flags
// are written from outside (command dispatcher, window activation); the
// engine itself writes only MenuFlag.
namespace ModuleNew {

inline bool SYNCosc = false;   // "Adj Osc 1+2": oscillator edits move both oscillators
inline bool SYNCenv = false;   // "Adj  All Env": envelope edits move all three envelopes
inline int MenuFlag = 0;       // which tail the destination pop-up adds (0, 441, 442, 400, 401, 403)
inline int Win_FlashEA = 0;    // 1: the section window's panel follows every update
inline int Win_FlashSQ = 0;    // 1: the detached sequencer panel follows every update

}  // namespace ModuleNew

// What the engine drives. It holds no widgets: the editor and the sequencer
// install views of their panels, the MIDI layer the output, the captions the
// pop-ups. Nothing installed means nothing shown, sent or picked.
namespace Engine {

// The editor window's own panel, or its copy on a detached window.
enum class Panel { Main, Detached };

// A program panel (EditACon) with its three envelope graphs.
class ProgramPanelView {
 public:
  virtual ~ProgramPanelView() = default;
  // Shows a value on control `index` of ParV; never reports back to the engine.
  virtual void Par_SetValue(int index, int value) = 0;
  // Env0 (filter), Env1 (amplifier), Env2 (envelope 3): EnvClass::SetValue.
  virtual void EnvSetValue(int graph, int stage, int value) = 0;
};

// A sequencer panel (SeqAE) with its four tracks.
class SequencerPanelView {
 public:
  virtual ~SequencerPanelView() = default;
  // Element 0..3 track destinations, 4 tempo, 5 clock divide, 6 trigger, 7 sequencer switch.
  virtual void Par_SetValue(int element, int value) = 0;
  // Step k (0..63) = step k % 16 of track k / 16.
  virtual void Seq_SetValue(int k, int value) = 0;
  virtual bool KeyMode(int track) const = 0;
  virtual void SetKeyMode(int track, bool on) = 0;
  virtual std::array<int, 16> StepValues(int track) const = 0;
  virtual void SetValueS(int track, const std::array<int, 16>& values) = 0;  // shows only
  virtual void RefreshSeq(int track) = 0;
};

class EngineViews {
 public:
  virtual ~EngineViews() = default;
  // nullptr when that panel does not exist; the engine then skips it.
  virtual ProgramPanelView* programPanel(Panel which) = 0;
  virtual SequencerPanelView* sequencerPanel(Panel which) = 0;
};

// The wire: MIDI_Module::Send_NRPN on the global channel.
class ParamOutput {
 public:
  virtual ~ParamOutput() = default;
  virtual void Send_NRPN(int number, int value) = 0;
};

// The value pop-ups. A menu returns the chosen tag, or -1 when it was closed
// without a choice; DestinationMenu reads ModuleNew::MenuFlag for its tail.
class ValuePickers {
 public:
  virtual ~ValuePickers() = default;
  virtual int DestinationMenu() = 0;
  virtual int AssignMenu() = 0;
  virtual int ParameterMenus(int kind, int max) = 0;
  // Opens the note picker for a position; a key picked later is a send of its own.
  virtual void ShowNotePicker(int dataIndex) = 0;
};

void setViews(EngineViews* views);
EngineViews* views();
void setOutput(ParamOutput* output);
ParamOutput* output();
void setPickers(ValuePickers* pickers);
ValuePickers* pickers();

// What a reset of the program state puts back (the application's own wiring);
// tests replace the hooks with recording fakes after each reset.
void setDefaultHooks(EngineViews* views, ParamOutput* output, ValuePickers* pickers);

}  // namespace Engine
