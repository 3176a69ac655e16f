#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/files/phantom_list_file.h"
#include "core/program/doruz_program.h"

// Phantom banks: up to 100 extra banks of 128 programs, each kept in a bank
// file of its own, with the list of those files in the data folder. The
// store holds the banks in memory, switches the window between them (asking
// before a modified bank is left), reads and writes their files, fills one
// from an instrument bank and queues one for sending.
//
// A bank is saved only on request; its modified mark goes only when its file
// was really written, and the file a bank's row names is the one its next
// save writes.
namespace Phantom_Module {

inline constexpr int BankCount = PhantomListFile::Rows;
inline constexpr int SlotCount = 128;
using Bank = std::array<ProgramRef, SlotCount>;

// Slots hold records of their own (never shared); a slot without a whole
// 256-byte program is empty.
inline std::array<Bank, BankCount> PHANP{};
inline int PhantomBank = 0;    // the selected row of the path list
inline int mPhantomBank = -1;  // the bank shown; -1 until the first one is
inline int PhantomProg = 0;    // the current slot of the shown bank
inline std::array<bool, BankCount + 1> PhantomBankChg{};
inline std::string PhantomPath;  // where a save of the shown bank goes
// Each bank's file as its path-list row shows it (empty: no file).
inline PhantomListFile::Paths BankPaths{};

// What the window does for the store; each hook may be empty.
struct View {
  std::function<void(int bank, int slot)> slotRow;  // redraw a slot's row when that bank is shown
  std::function<void(int row)> pathRow;             // redraw a path-list row
  std::function<void(int row)> selectRow;           // put the path list's selection back on a row
  // "Save changes ..." with Cancel (0), Yes (1) and No (2); no hook answers Cancel.
  std::function<int(const std::string& question)> askSave;
  std::function<void(const std::string& text)> tell;
};
View& view();

bool validBank(int bank);
bool validSlot(int slot);
// The slot's record, nullptr outside the store.
ProgramRef slot(int bank, int slot);
bool isEmpty(int bank, int slot);
void markModified(int bank);

// Switching banks: the selection of path-list row `bank`.
void ChangePhanBank(int bank);
// Shows a bank from its file: every slot gets what the file holds, empty
// where it holds nothing.
void Display_Phantom(int bank);
// Empties every slot and the bank's row; the file on disk is left alone.
void ClearPhantomBank(int bank);
// The model's initial program into every empty slot of the current bank.
void InstertInitialPrograms();
bool fillEmptySlots(int bank);
// Copies of the instrument bank's (0..2) programs into the phantom bank.
void copyInstrumentBank(int instrumentBank, int bank);
// A bank's programs and modified mark, kept before a change that may be given
// up; putBack restores them (rows redrawn). Nothing for a bank outside the store.
struct KeptBank {
  int bank = -1;
  Bank programs{};
  bool modified = false;
};
KeptBank keep(int bank);
void putBack(const KeptBank& kept);
// Fills the bank transmit queue with a dump to the instrument bank (0..2)
// for every slot that holds a program; answers how many were queued.
int queueDump(int instrumentBank, int bank);
// A copy of the program into the slot (a new record), row redrawn; the
// modified mark is the caller's.
void putCopy(int bank, int slot, const Doruz_program& source);
// Row `row` of the path list names this file (its name and path).
void LogPhantomPath(const std::string& path, int row);

// "R" fills the rows from the path list file, "W" writes them there. A list
// file that is there but cannot be read is reported and moved aside as a
// rescued copy; when it cannot be moved, "W" leaves it alone.
void ReadWritePHAN(const std::string& mode);
std::string listFilePath();

// The bank file's contents; empty, with the message for the user, when no
// slot holds a program. Empty slots first get the initial program.
struct BankContents {
  Bytes content;
  std::string message;
};
BankContents Save_Phantom_Bank(int bank);
// Told once the bank's contents were written to `path`.
void bankSaved(int bank, const std::string& path);
// A bank file's contents into the bank; a file that is not one is refused
// with a message and changes nothing.
bool Load_Phantom_Bank(const Bytes& data, int bank, const std::string& path);

}  // namespace Phantom_Module
