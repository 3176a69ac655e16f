#pragma once

#include <QPoint>
#include <QString>

// What the controls report to and read from the rest of the program. The
// parameter engine and the command dispatcher are owned by other parts and
// install themselves here; until they do, a report goes nowhere. Captions come
// from CaptionModule::SndValDes, preferences from Pref_Module::Pref_Control.

// The engine's one entry for a changed sound parameter
// (ModuleNew::SendParamChange).
class ParamChangeSink {
 public:
  virtual ~ParamChangeSink() = default;
  virtual void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) = 0;
};

// The editor's command dispatcher (ModuleNew::SendCommandMessage and
// ModuleNew::SendChangeMessage).
class CommandSink {
 public:
  virtual ~CommandSink() = default;
  virtual void SendCommandMessage(int controlIndex, int command, int x, int y) = 0;
  virtual void SendChangeMessage(int controlIndex, int code, int x, int y) = 0;
};

// Where a reported change comes from: a plain value change, or a value box
// asking for its pop-up.
namespace ParamSource {
inline constexpr int ValueChange = 1;
inline constexpr int PopUp = 99;
}  // namespace ParamSource

namespace ControlLinks {

void setParamChangeSink(ParamChangeSink* sink);
ParamChangeSink* paramChangeSink();
void setCommandSink(CommandSink* sink);
CommandSink* commandSink();

// Calls through the installed sinks; nothing happens while none is installed.
void sendParamChange(int source, int dataIndex, int Param, int nrpn, int value);
void sendCommandMessage(int controlIndex, int command, int x, int y);
void sendChangeMessage(int controlIndex, int code, int x, int y);

// The display text of a value (CaptionModule::SndValDes).
QString valueCaption(int kind, int value);

// The editor-control preferences, read at every event so a change in the
// preferences window acts at once.
int wheelStep();        // +1: scrolling down raises values; -1: scrolling up does
int knobMotionMode();   // 0 circular, 1 linear vertical, 2 linear vertical/horizontal

}  // namespace ControlLinks

// Qt's vertical wheel delta is positive for scrolling up; the controls count
// a scroll downwards as positive. Every wheel handler converts through this.
int wheelDownDelta(QPoint angleDelta);
