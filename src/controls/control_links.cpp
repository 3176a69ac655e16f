#include "controls/control_links.h"

#include "core/state/program_state.h"

namespace ControlLinks {
namespace {

ParamChangeSink* gParamSink = nullptr;
CommandSink* gCommandSink = nullptr;
CaptionSource gCaptions;
PreferenceSource gPreferences;

ProgramState::Registration reg{[] {
  gParamSink = nullptr;
  gCommandSink = nullptr;
  gCaptions = nullptr;
  gPreferences = nullptr;
}};

}  // namespace

void setParamChangeSink(ParamChangeSink* sink) { gParamSink = sink; }
ParamChangeSink* paramChangeSink() { return gParamSink; }
void setCommandSink(CommandSink* sink) { gCommandSink = sink; }
CommandSink* commandSink() { return gCommandSink; }

void sendParamChange(int source, int dataIndex, int Param, int nrpn, int value) {
  if (gParamSink) gParamSink->SendParamChange(source, dataIndex, Param, nrpn, value, true);
}

void sendCommandMessage(int controlIndex, int command, int x, int y) {
  if (gCommandSink) gCommandSink->SendCommandMessage(controlIndex, command, x, y);
}

void sendChangeMessage(int controlIndex, int code, int x, int y) {
  if (gCommandSink) gCommandSink->SendChangeMessage(controlIndex, code, x, y);
}

void setCaptionSource(CaptionSource source) { gCaptions = std::move(source); }

QString valueCaption(int kind, int value) {
  if (gCaptions) return QString::fromStdString(gCaptions(kind, value));
  return QString::number(value);
}

void setPreferenceSource(PreferenceSource source) { gPreferences = std::move(source); }

int wheelStep() { return gPreferences ? gPreferences(0) : 1; }
int knobMotionMode() { return gPreferences ? gPreferences(1) : 0; }

}  // namespace ControlLinks

int wheelDownDelta(QPoint angleDelta) { return -angleDelta.y(); }
