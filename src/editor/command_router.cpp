/*
 * Routes numbered commands from controls and the toolbar to editor actions. install registers a
 * single static sink with ControlLinks and the availability check as EditX's hook; the sink tags
 * each command with whether a toolbar release preceded it, and SendCommandMessage maps the number
 * to an action, a page switch, a link switch or the draw-mode menu. Change messages are accepted
 * and ignored.
 */
#include "editor/command_router.h"

#include "controls/control_links.h"
#include "core/engine/engine_state.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/panel/edit_a_con.h"
#include "editor/sequencer_page.h"
#include "editor/toolbar_button.h"

namespace {

using EditorActions::Action;

class RouterSink : public CommandSink {
 public:
  void SendCommandMessage(int controlIndex, int command, int x, int y) override {
    // Whether a toolbar button's release preceded this command decides what code 503 runs.
    const bool fromToolbar = ToolbarButton::takeRelease();
    ModuleNew::SendCommandMessage(controlIndex, command, x, y,
                                  fromToolbar ? ModuleNew::CommandSender::Toolbar : ModuleNew::CommandSender::Control);
  }
  void SendChangeMessage(int controlIndex, int code, int x, int y) override {
    ModuleNew::SendChangeMessage(controlIndex, code, x, y);
  }
};

RouterSink& sink() {
  // Built on first use and kept for the program's lifetime, so the pointer ControlLinks holds
  // stays valid.
  static RouterSink s;
  return s;
}

// Forces a page: the toggle flips from the opposite page.
void forcePage(int modeBefore) {
  EditX* w = EditX::existing();
  if (!w) return;
  // Setting the mode to modeBefore first makes SwitchPanels' toggle end on the other page,
  // whatever was showing.
  w->Panel_Mode = modeBefore;
  w->SwitchPanels();
}

void linkSwitch(bool& flag, QelLed* EditACon::*led, int y) {
  // The flag follows y even without a window; the LED, picked by member pointer, is set and
  // repainted only when the editor and its EditACon panel exist.
  flag = (y != 0);
  if (EditX* w = EditX::existing(); w && w->EA) {
    QelLed* l = w->EA->*led;
    l->xValue = y;
    l->PaintMe();
  }
}

}  // namespace

namespace ModuleNew {

void SendCommandMessage(int controlIndex, int command, int x, int y, CommandSender from) {
  // the draw-mode menu opens under its button, wherever the click was
  (void)controlIndex;
  (void)x;
  switch (command) {
    case 98: forcePage(0); return;
    case 97: forcePage(1); return;
    case 71: EditorActions::run(Action::Receive); return;
    case 70: EditorActions::run(Action::Send); return;
    case 800: EditorActions::run(Action::AddSnapshot); return;
    case 104: EditorActions::run(Action::Write); return;
    // From a control, 503 continues the 500-502 step-editor run as index 3.
    case 503:
      // the sequencer's fourth Edit button carries the Genetics code too
      if (from == CommandSender::Toolbar) EditorActions::run(Action::Genetics);
      else EditorActions::run(Action::SeqStepEditor, 3);
      return;
    case 106: EditorActions::run(Action::Global); return;
    case 505: EditorActions::run(Action::Morpher); return;
    case 76: return;
    case 74:
      // Same test as available(74); the menu opens at the bottom-left corner of toolbar button 10,
      // in screen coordinates.
      if (EditX* w = EditX::existing(); w && w->SQ && w->SQ->hasDrawModes()) {
        const ToolbarButton* b = w->TBar[10];
        const QPoint corner = b->mapToGlobal(QPoint(0, b->height()));
        w->SQ->SelectPenMode(corner.x(), corner.y());
      }
      return;
    case 200: EditorActions::run(Action::Piano); return;
    case 508: EditorActions::run(Action::PhantomBanks); return;
    case 99: EditorActions::run(Action::Banks); return;
    // Ranges pass the offset as the argument: 302 runs SeqFunctions with 2.
    case 300: case 301: case 302: case 303: EditorActions::run(Action::SeqFunctions, command - 300); return;
    case 500: case 501: case 502: EditorActions::run(Action::SeqStepEditor, command - 500); return;
    case 400: case 401: case 402: case 403: EditorActions::run(Action::SeqReset, command - 400); return;
    case 600: linkSwitch(SYNCosc, &EditACon::ParSyncO, y); return;
    case 601: linkSwitch(SYNCenv, &EditACon::ParSyncE, y); return;
    case 700: EditorActions::run(Action::SeqTemplates); return;
    default: return;
  }
}

void SendChangeMessage(int controlIndex, int code, int x, int y) {
  (void)controlIndex;
  (void)code;
  (void)x;
  (void)y;
}

}  // namespace ModuleNew

namespace CommandRouter {

void install() {
  ControlLinks::setCommandSink(&sink());
  EditX::hooks().commandAvailable = &available;
}

// Unlisted codes, including 97, 98, the sequencer ranges and 600-601, count as available; 503
// reports Genetics' availability only.
bool available(int command) {
  switch (command) {
    case 71: return EditorActions::available(Action::Receive);
    case 70: return EditorActions::available(Action::Send);
    case 800: return EditorActions::available(Action::AddSnapshot);
    case 104: return EditorActions::available(Action::Write);
    case 503: return EditorActions::available(Action::Genetics);
    case 106: return EditorActions::available(Action::Global);
    case 505: return EditorActions::available(Action::Morpher);
    case 200: return EditorActions::available(Action::Piano);
    case 508: return EditorActions::available(Action::PhantomBanks);
    case 99: return EditorActions::available(Action::Banks);
    case 700: return EditorActions::available(Action::SeqTemplates);
    case 74: {
      const EditX* w = EditX::existing();
      return w && w->SQ && w->SQ->hasDrawModes();
    }
    default: return true;
  }
}

}  // namespace CommandRouter
