#pragma once

// Current bank and program of the bank windows and the edit-buffer sending mode.
namespace Program_Module {

inline int Cur_SBn = 0;      // 0..2 for banks A..C
inline int Cur_SPr = 0;      // 0..127
inline bool E_FIX = false;   // true: send a program as single parameter messages
inline bool Receive_ON = false;  // a bank transfer window has been started and is open
inline bool SeqEdit_Win = false;
inline int drag_prg_count = 0;

}  // namespace Program_Module
