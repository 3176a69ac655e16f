/*
 * Keeps one entry per Action: a handler and an optional readiness test. install replaces an entry
 * and notifies the single change listener, available requires a handler whose test passes or is
 * absent, and run calls a copy of the handler. installDefaults fills five actions at static
 * initialisation and again on every program-state reset, and drops the listener each time.
 */
#include "editor/editor_actions.h"

#include <QDesktopServices>
#include <QUrl>
#include <array>

#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/panel/panel_views.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/program_send.h"
#include "midi/ziz_midi_module.h"

namespace EditorActions {
namespace {

// An empty ready leaves availability to the handler alone.
struct Entry {
  Handler handler;
  Ready ready;
};

std::array<Entry, static_cast<size_t>(Action::Count)>& entries() {
  // Value-initialised static, so every entry starts with an empty handler and is unavailable.
  static std::array<Entry, static_cast<size_t>(Action::Count)> table;
  return table;
}

Entry& entry(Action action) { return entries()[static_cast<size_t>(action)]; }

std::function<void()>& listener() {
  static std::function<void()> l;
  return l;
}

// What this program can do before any later window exists.
void installDefaults() {
  // Cleared first, so installing the defaults notifies nobody, and a reset also detaches the old
  // window's listener.
  listener() = nullptr;
  // Drops every entry installed elsewhere, leaving only the five below.
  entries() = {};
  install(Action::Receive, [](int) { ZIZ_MIDI_Module::Dump_Reqest(6, 0, 0); });
  install(Action::Send, [](int) {
    if (const ProgramRef program = Declaration_Module::EVL_EDIT) ProgramSend::Send_Edit_Program(*program, true);
  });
  // Available only while the showMidiSetup hook is set.
  install(Action::MidiSetup, [](int) { MIDI_Module::Show_MIDI_Setup(); },
          [] { return static_cast<bool>(midiHooks().showMidiSetup); });
  install(Action::HelpOnLine, [](int) {
    // If the browser cannot be opened, the address is shown in a problem report instead.
    if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(HelpAddress))))
      ProblemReport::show(std::string("The help page could not be opened in a web browser. You find it at ") +
                          HelpAddress);
  });
  install(
      Action::RenameProgram,
      [](int) {
        if (auto& rename = PanelDialogs::rename(); rename && Declaration_Module::EVL_EDIT)
          rename(Declaration_Module::EVL_EDIT, 0, 0, "ED");
      },
      [] { return static_cast<bool>(PanelDialogs::rename()) && Declaration_Module::EVL_EDIT != nullptr; });
}

// Runs again on each program-state reset; the line below runs once at static initialisation.
ProgramState::Registration reg{installDefaults};
const bool defaultsInstalled = (installDefaults(), true);

}  // namespace

void install(Action action, Handler handler, Ready ready) {
  // Count is not an action and is ignored.
  if (action == Action::Count) return;
  entry(action) = {std::move(handler), std::move(ready)};
  // The listener runs after the store, so it sees the new entry.
  if (listener()) listener()();
}

void setChangeListener(std::function<void()> l) { listener() = std::move(l); }

bool available(Action action) {
  if (action == Action::Count) return false;
  const Entry& e = entry(action);
  // A handler with an empty ready is available; a handler whose ready returns false is not.
  return e.handler && (!e.ready || e.ready());
}

bool run(Action action, int argument) {
  (void)defaultsInstalled;
  // An unavailable action returns false without calling anything.
  if (!available(action)) return false;
  // a copy: the handler may install another one for its action
  const Handler handler = entry(action).handler;
  handler(argument);
  return true;
}

}  // namespace EditorActions
