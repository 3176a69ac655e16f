#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/midi/col_class.h"

class MidiBackend;
class OutputQueue;

// The send functions every part of the program uses, and the state of the
// receive side. Everything here runs on the event loop.
namespace MIDI_Module {

// The backend in use: set by the port layer at start-up, by tests to a
// loopback. With none, or with no output open, sending does nothing.
MidiBackend* backend();
// Whether the instrument's output port is open, so that sending reaches it.
bool outputOpen();
// Installs the backend and routes its received packets to the port readers.
void setBackend(MidiBackend* backend);
// Why nothing sent reaches the instrument now (the MIDI system stopped or
// stalled), with what to do; empty when nothing stands in the way.
std::string outputTrouble();
// The one ordered output queue (keeps the rest after system exclusive).
OutputQueue& outputQueue();
// The backend's running clock (MidiBackend::runningMs), on which an answer's
// no-answer time counts; the output queue's clock with no backend.
int64_t runningMs();

// One parameter change as four controller messages on the global channel;
// a number or value outside 0..511 sends nothing.
void Send_NRPN(int number, int value);
// One channel or system message, at its real length by its status byte (a
// program change is 2 bytes, clock 1). A status below 80 sends nothing.
void Send_CC(bool echo, int status, int data1, int data2);
// A program change: the two bytes status, program (data2 is not sent).
void Send_PR(bool echo, int status, int program, int data2);
// System-exclusive data: each complete message goes out whole and is
// followed by the rest on the wire; bytes after the last F7 go out as they
// are. Echo publishes on the virtual source only while VsysexOn is set.
void Send_sysex(bool echo, std::span<const uint8_t> data);
// One complete message received elsewhere and passed on as it is.
void Send_Message(bool echo, std::span<const uint8_t> message);
// Sets the status text to "Not Connected" and asks the instrument who it is.
void Poll();
// Received Start (11) and Stop (10); the program does nothing with them.
void Seq_Start_Stop(int code);
void Show_MIDI_Setup();

// The MIDI setup window's status text; kept here so that it is there
// whether or not the window exists.
const std::string& Stat();
void setStat(const std::string& text);

// Options of the MIDI setup window, kept in the MIDI settings file.
inline bool ClockOn = false;     // "Enable MIDI Clock Thru to Midi Out"
inline bool RealTmCnt = false;   // "Enable editor's controls real time update."
inline bool VsysexOn = false;    // "Use Sysex parameter messages"
inline bool CCMapActive = false; // "Activate CC Mapping"; not saved
inline int Win_MIDI_IO = 0;      // 1 while the MIDI setup window is open
inline int Receive_TYPE = 0;     // kind of bank transfer
inline std::string SYSEXSTR;     // the loaded operating-system update

// Receive side: the NRPN collector, the pending-work marker and the
// received-parameter queue.
inline int PAR_MSB = 0;
inline int PAR_LSB = 0;
inline int VAL_MSB = 0;
inline int VAL_LSB = 0;
inline int PAR_ON = 0;  // 0 nothing pending; 1 parameter changes last; 2 a program selection last
ColClass& PRMC();

}  // namespace MIDI_Module
