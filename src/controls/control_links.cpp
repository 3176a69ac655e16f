/*
 * Holds the installed sinks in two file-scope pointers that every send checks, so reports made
 * while none is installed are dropped. The callback given to ProgramState::Registration sets both
 * pointers back to null.
 */
#include "controls/control_links.h"

#include "base/pref_module.h"
#include "core/captions/caption_module.h"
#include "core/state/program_state.h"

namespace ControlLinks {
namespace {

ParamChangeSink* gParamSink = nullptr;
CommandSink* gCommandSink = nullptr;

ProgramState::Registration reg{[] {
  gParamSink = nullptr;
  gCommandSink = nullptr;
}};

}  // namespace

void setParamChangeSink(ParamChangeSink* sink) { gParamSink = sink; }
ParamChangeSink* paramChangeSink() { return gParamSink; }
void setCommandSink(CommandSink* sink) { gCommandSink = sink; }
CommandSink* commandSink() { return gCommandSink; }

void sendParamChange(int source, int dataIndex, int Param, int nrpn, int value) {
  // The final flag is always passed as true.
  if (gParamSink) gParamSink->SendParamChange(source, dataIndex, Param, nrpn, value, true);
}

void sendCommandMessage(int controlIndex, int command, int x, int y) {
  if (gCommandSink) gCommandSink->SendCommandMessage(controlIndex, command, x, y);
}

void sendChangeMessage(int controlIndex, int code, int x, int y) {
  if (gCommandSink) gCommandSink->SendChangeMessage(controlIndex, code, x, y);
}

QString valueCaption(int kind, int value) { return QString::fromStdString(CaptionModule::SndValDes(kind, value)); }

int wheelStep() { return Pref_Module::Pref_Control[Pref_Module::PrefWheelDir]; }
int knobMotionMode() { return Pref_Module::Pref_Control[Pref_Module::PrefKnobMode]; }

}  // namespace ControlLinks

// Qt's upward scroll of 120 becomes -120.
int wheelDownDelta(QPoint angleDelta) { return -angleDelta.y(); }
