#pragma once

#include <functional>

class Doruz_program;

// What the bank windows and program dialogs use of the bank transfers and
// program sends, which are built apart from them. Each hook is empty until
// its owner fills it; a command that needs an empty hook is shown disabled
// and does nothing.
struct BankTransferLinks {
  // Shows the bank receive window for a transfer kind: 1, 2, 3 = bank A, B,
  // C; 7 = all three banks. The user starts the transfer there.
  std::function<void(int kind)> startBankReceive;
  // Queues the program dumps of the kind's banks and shows the bank transmit
  // window (same kinds).
  std::function<void(int kind)> startBankTransmit;
  // Writes a program into an instrument slot: a copy goes into the bank
  // table, the slot's rows are redrawn (Program_Module::BankList) and the
  // program dump for that slot is sent.
  std::function<void(const Doruz_program& program, int bank, int slot)> writeProgram;
  // Sends a program to the instrument's edit buffer and redraws the editor
  // from the edit buffer.
  std::function<void(const Doruz_program& program)> sendEditProgram;

  static BankTransferLinks& hooks();
  // Convenience: whether a hook can be called now.
  static bool canWrite() { return static_cast<bool>(hooks().writeProgram); }
  static bool canSendEdit() { return static_cast<bool>(hooks().sendEditProgram); }
};
