#pragma once

#include <cstdint>
#include <vector>

class Doruz_program;

// The two ways a whole program reaches the instrument; every window that
// sends or writes a program goes through them. Neither waits for an answer:
// the instrument sends none.
namespace ProgramSend {

// The edit-buffer dump of the program (empty for a record without its whole
// 256 bytes, or before the header exists). Every dump built for the
// instrument or for a file is built here, so the MIDI log, when it is on,
// shows each one once.
std::vector<uint8_t> Edit_Dump(const Doruz_program& program);

// Into the instrument's edit buffer, so that it sounds at once: one
// edit-buffer dump, or, while Program_Module::E_FIX is set, one NRPN per
// sound parameter of the active model. With display, the editor first shows
// the edit buffer Declaration_Module::EVL_EDIT (not the program passed; a
// caller that wants it on screen makes it the edit buffer first). A record
// without its whole 256 bytes sends nothing. The dump is built by Edit_Dump
// in either form, so the log shows it either way.
void Send_Edit_Program(const Doruz_program& program, bool display);

// Into a slot of the instrument's memory: a copy goes into the bank table,
// the slot's rows in the open bank lists are rewritten, and the 300-byte
// program dump for (bank, slot) is sent. Bank 0..2 and slot 0..127 only;
// anything else, or a record without its whole 256 bytes, changes and sends
// nothing.
void Send_Write_Program(const Doruz_program& program, int bank, int slot);

// A copy of the program becomes the bank table's record at (bank, slot); the
// table never shares a record with the caller. Same limits as above.
void PUSHpr(const Doruz_program& program, int bank, int slot);

}  // namespace ProgramSend

namespace Program_Module {

// The program's sound parameters first..last, in ascending order, each as
// one NRPN and shown on the editor's panels. Positions without a parameter
// of the active model are skipped, and linked oscillator and envelope
// editing is bypassed, so the instrument gets exactly the stored bytes.
// Sent whatever the screen-update flag says: this is a send, not an echo.
void Send_Param_Bulk(const Doruz_program& program, int first, int last);

}  // namespace Program_Module
