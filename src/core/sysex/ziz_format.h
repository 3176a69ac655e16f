#pragma once

#include <cstdint>
#include <vector>

class Doruz_program;

// The bank transmit queue: whole 300-byte program dumps, built in advance
// and kept in sending order. Whatever transmits banks fills it and then
// opens the transmit window; the bank-file writer builds its file from it.
// Readers take items by position and never remove them, so the same queue
// can be sent again until the next fill replaces it.
namespace ZIZ_Format {

using Message = std::vector<uint8_t>;

// Item k (from 0) is the k-th dump appended. Empty at start.
inline std::vector<Message> Q_BANK_Q;

// Appends the program's dump addressed to (bank, slot). A record without a
// whole 256-byte block, or a bank or slot that does not fit a data byte,
// appends nothing: an item is always a complete dump.
void Format_Program_Set(const Doruz_program& program, int bank, int slot);
// With newQueue the queue is emptied first; then the dumps of the bank
// table's 128 programs of that bank (0..2) follow in slot order. An empty
// slot, or a bank outside 0..2, appends nothing for it.
void Format_Program_Bank(int bank, bool newQueue);

}  // namespace ZIZ_Format
