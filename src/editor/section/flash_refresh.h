#pragma once

// Complete fills of the two pop-out panels from the edit program, shown only
// (nothing reaches the engine and nothing is sent), before each showing.
namespace Program_Module {

// The section window's program panel (FlashEA.EA), for both models: the
// labels, all 111 controls and the three envelope graphs.
void Display_FlashEAKB();
// The sequencer pop-out's panel, through the sequencer's detached view when
// the sequencer provides one: items, track destinations with their note-name
// modes, and the 64 steps.
void Display_FlashSQDK();
void Display_FlashSQKB();

}  // namespace Program_Module
