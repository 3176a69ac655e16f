/*
 * Test doubles for the controls. The two recording sinks append each engine parameter change, and
 * each command or change message, as a plain struct, so a test can compare the whole sequence with
 * a vector literal. InstalledSinks registers both sinks through ControlLinks when it is built and
 * unregisters them when it is destroyed, so its lifetime must cover every call a test wants
 * captured. usePreferences writes the two shared preference slots that the wheel and knob input
 * code reads.
 */
#pragma once

#include <ostream>
#include <vector>

#include "base/pref_module.h"
#include "controls/control_links.h"

// Records what the controls report to the engine and the command dispatcher.
struct ParamCall {
  int source, dataIndex, Param, nrpn, value;
  bool flag;
  bool operator==(const ParamCall&) const = default;
  // The printer leaves out flag, so two calls that differ only in flag print the same text in a
  // failure message, even though operator== still tells them apart.
  friend std::ostream& operator<<(std::ostream& o, const ParamCall& c) {
    return o << "(" << c.source << ", " << c.dataIndex << ", " << c.Param << ", " << c.nrpn << ", " << c.value << ")";
  }
};

struct RecordingParamSink : ParamChangeSink {
  std::vector<ParamCall> calls;
  void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) override {
    calls.push_back({source, dataIndex, Param, nrpn, value, flag});
  }
};

struct CommandCall {
  int controlIndex, command, x, y;
  bool operator==(const CommandCall&) const = default;
  friend std::ostream& operator<<(std::ostream& o, const CommandCall& c) {
    return o << "(" << c.controlIndex << ", " << c.command << ", " << c.x << ", " << c.y << ")";
  }
};

struct RecordingCommandSink : CommandSink {
  std::vector<CommandCall> commands;
  std::vector<CommandCall> changes;
  void SendCommandMessage(int i, int c, int x, int y) override { commands.push_back({i, c, x, y}); }
  void SendChangeMessage(int i, int c, int x, int y) override { changes.push_back({i, c, x, y}); }
};

// Installs the sinks for one test; the state reset removes them again.
struct InstalledSinks {
  RecordingParamSink params;
  RecordingCommandSink commands;
  InstalledSinks() {
    ControlLinks::setParamChangeSink(&params);
    ControlLinks::setCommandSink(&commands);
  }
  ~InstalledSinks() {
    ControlLinks::setParamChangeSink(nullptr);
    ControlLinks::setCommandSink(nullptr);
  }
};

// Preferences for one test: wheel step and knob motion mode.
inline void usePreferences(int wheelStep, int knobMode) {
  Pref_Module::Pref_Control[Pref_Module::PrefWheelDir] = wheelStep;
  Pref_Module::Pref_Control[Pref_Module::PrefKnobMode] = knobMode;
}
