#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

// What the MIDI layer calls in windows and modules that are built elsewhere
// (parameter engine, global settings, virtual piano, step editor, editor
// status line, bank windows, MIDI setup window). Each hook is filled by its
// owner when it starts; an empty hook does nothing, so the MIDI layer works
// before, and without, any of those windows.
struct MidiHooks {
  // Parameter engine: a received sound parameter or step, as a program data
  // index with its value already inside the parameter's range; applied to
  // the edit buffer and the screen without sending.
  std::function<void(int dataIndex, int value)> receiveParam;
  // Global settings: a received global parameter by its NRPN number.
  std::function<void(int nrpn, int value)> MAIN_ParameterMapDK;
  std::function<void(int nrpn, int value)> MAIN_ParameterMapKB;
  // Global settings: a received global-parameter dump, F0 through F7.
  std::function<void(std::span<const uint8_t> message)> Main_Dump;

  // Virtual piano: show a key pressed or released (no sound, no MIDI).
  std::function<void(int note)> NoteON;
  std::function<void(int note)> NoteOFF;
  // Step editor: a note received while it is open.
  std::function<void(int note)> ChangeByKey;

  // The editor's status line.
  std::function<void(const std::string& text)> editorStatus;
  // The MIDI setup window's status text changed (see MIDI_Module::Stat).
  std::function<void(const std::string& text)> setupStatusChanged;
  // Shows the MIDI setup window.
  std::function<void()> showMidiSetup;

  // Bank windows: true while a bank receive runs; a program dump received
  // then goes into its bank slot and is reported here so the receive moves on.
  std::function<bool()> bankReceiveRunning;
  std::function<void(int bank, int program)> bankDumpReceived;
  // True for a program dump that must change nothing: one heard while a bank
  // transmit runs (our own dumps coming back through a MIDI loop), the late
  // answer to a request of a bank receive that was closed or started over,
  // or, while a bank receive runs, any dump but the answer it waits for.
  std::function<bool(int deviceId, int bank, int program)> dropProgramDump;
  // Rewrites one program's row in the open bank lists.
  std::function<void(int bank, int program)> BankList;

  // A warning for the user (a modal message box once the shell fills it).
  std::function<void(const std::string& text)> warn;
  // Nothing sent reaches the instrument any more (the MIDI system went away
  // or stopped running), for the reason given: every transfer that runs
  // ends with it. True when one of them has told the user in a box of its
  // own; otherwise the warning follows.
  std::function<bool(const std::string& reason)> outputStopped;

  // The MIDI log: each block received from the instrument before it is
  // handled, and each edit-buffer dump built (ProgramSend::Edit_Dump), whether it
  // goes out whole, as one NRPN per parameter or into a file. Called only
  // while Declarations::Debugon is set.
  std::function<void(std::span<const uint8_t> bytes)> midiLog;
};

MidiHooks& midiHooks();

// Calls a hook when it is filled.
template <typename Hook, typename... Args>
inline void callHook(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}
