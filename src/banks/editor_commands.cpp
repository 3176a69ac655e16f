/*
 * Turns the editor's command words and feature window numbers into actions. EditorsListMenu looks
 * the word up in Commands and AccessPRO looks the number up in WindowCodes; each runs the first
 * entry that matches and does nothing when none does. Several words lead back to AccessPRO, so
 * "Snap", "Morpher" and "Genetics" end in the same editor actions as codes 800, 505 and 503.
 */
#include <array>
#include <string_view>

#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "core/state/module_new.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"

using EditorActions::Action;

namespace {

// One feature window number and the editor action that AccessPRO runs for it.
struct WindowCode {
  int code;
  Action action;
};

constexpr std::array<WindowCode, 6> WindowCodes{{
    {501, Action::BankManager},
    {503, Action::Genetics},
    {505, Action::Morpher},
    {506, Action::Snapshots},
    {508, Action::PhantomBanks},
    {800, Action::AddSnapshot},
}};

// Reaches the editor through EditX::shared and brings it to the front, whereas switchPages only
// acts when an editor already exists.
void showEditor() {
  EditX* w = EditX::shared();
  w->show();
  w->raise();
}

void switchPages() {
  if (EditX* w = EditX::existing()) w->SwitchPanels();
}

// The other models ignore the command.
void globalSettings() {
  if (ModuleNew::isDesktop() || ModuleNew::isKeyboard()) EditorActions::run(Action::Global);
}

// Kind 6 is the all-banks file; no name, bank or data goes with it because the banks' writer
// builds the content, and without an installed dialog nothing happens.
void saveAll() {
  if (auto& save = FileLinks::hooks().F_SAVE) save(6, "", 0, {});
}

void loadAll() {
  if (auto& load = FileLinks::hooks().F_LOAD) load(6, "", 0);
}

struct Command {
  std::string_view word;
  void (*run)();
};

// Compared whole, in this order; the first equal word is performed.
constexpr std::array<Command, 15> Commands{{
    {"Receive", [] { EditorActions::run(Action::Receive); }},
    {"Send", [] { EditorActions::run(Action::Send); }},
    {"Snap", [] { ModPop::AccessPRO(800); }},
    {"Write", [] { EditorActions::run(Action::Write); }},
    {"Layer A", showEditor},
    {"Controls", [] {}},
    {"Sequencer", switchPages},
    {"Global", globalSettings},
    {"Piano", [] { EditorActions::run(Action::Piano); }},
    {"MIDI", [] { EditorActions::run(Action::MidiSetup); }},
    {"Save All", saveAll},
    {"Load All", loadAll},
    {"Morpher", [] { ModPop::AccessPRO(505); }},
    {"Genetics", [] { ModPop::AccessPRO(503); }},
    {"Banks", Window_Menus::MenuShowBank},
}};

}  // namespace

namespace ModPop {

// The word must equal an entry in full and in the same case: "Save" matches nothing, only "Save
// All" does.
void EditorsListMenu(const std::string& command) {
  for (const Command& c : Commands)
    if (c.word == command) {
      c.run();
      return;
    }
}

// Code 505, for example, runs Action::Morpher; an unknown code does nothing.
void AccessPRO(int code, int, int) {
  for (const WindowCode& w : WindowCodes)
    if (w.code == code) {
      EditorActions::run(w.action);
      return;
    }
}

}  // namespace ModPop
