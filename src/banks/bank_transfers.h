#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/transfer/bank_transfer_kind.h"

// Bank receive and bank transmit as the rest of the program starts them.
// The callers (program banks window, bank manager, phantom banks) use only
// these; the "Receive" and "Transmit" windows do the rest when the user
// presses Start.
namespace BankTransfers {

// Start-up: lets the MIDI receive path reach the transfers (dumps filed
// during a receive, echoes dropped during a transmit, late answers after a
// receive ended). Call once.
void install();

// Sets MIDI_Module::Receive_TYPE to the kind (BankTransferKind: 1, 2, 3 for
// bank A, B, C; 7 for all three) and shows the "Receive" window. Nothing is
// asked of the instrument until Start.
void showReceive(int kind);

// Fills the transmit queue (ZIZ_Format::Q_BANK_Q) from the bank table, a new
// queue, for one bank or for all three in turn, sets the kind and shows the
// "Transmit" window. Nothing is sent until Start.
void transmitBanks(int kind);

// Sets the kind and shows the "Transmit" window for the queue as the caller
// filled it (the phantom-bank transmit fills its own, with
// ZIZ_Format::Format_Program_Set).
void showTransmit(int kind);

// Nothing sent reaches the instrument any more (the MIDI system went away or
// stopped running): the receive or transmit that runs ends, its status line
// giving the reason.
void outputStopped(const std::string& reason);

// The transfers' clock in milliseconds. Tests install their own and call
// advance on the windows' transfers; empty restores the steady clock.
void setClock(Transfer::Clock clock);
int64_t now();
Transfer::Clock clock();

// Told by the "Receive" window when a receive ends (Close, Start again, or
// the MIDI system stopping it) with its request for `slot` unanswered: the
// answer may still come, and then lands nowhere (LateAnswers). `message`:
// the output queue's number of the request; `goneAt`: when it went out, on
// the running clock (MIDI_Module::runningMs), or nullopt while the output
// still holds it.
void answerMayStillCome(std::pair<int, int> slot, uint64_t message, std::optional<int64_t> goneAt);

}  // namespace BankTransfers
