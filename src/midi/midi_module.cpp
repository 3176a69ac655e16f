/*
 * Keeps the current MIDI backend and one shared output queue, turns each send request into whole
 * MIDI messages and puts them on that queue. setBackend connects a backend in both directions.
 * Received packets go to PortReaders::route, and a gap in the input resets that role's reader. The
 * backend's output callback pumps the queue. Every enqueue is dropped while no backend is set. The
 * status text, the hooks and the receive-side globals live here too, and the ProgramState
 * registration at the end puts all of it back to its start values.
 */
#include "midi/midi_module.h"

#include "core/midi/midi_stream_parser.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/program_state.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/output_queue.h"
#include "midi/port_readers.h"

namespace {

MidiBackend* currentBackend = nullptr;
std::string statText = "-";

OutputQueue& queue() {
  static OutputQueue* q = new OutputQueue;  // lives as long as the event loop
  return *q;
}

// Keeps the low 7 bits, so a value above 127 wraps rather than clamps: 200 becomes 72.
uint8_t dataByte(int value) { return static_cast<uint8_t>(value & 0x7F); }

// High and low part of an NRPN number or value; false outside 0..511.
bool splitNrpn(int n, uint8_t& high, uint8_t& low) {
  // 0..511 always gives a high part of 0..3; for example 300 splits into 2 and 44.
  if (n < 0 || n > 511) return false;
  high = static_cast<uint8_t>(n / 128);
  low = static_cast<uint8_t>(n % 128);
  return true;
}

// joinsNext marks the message as belonging with the one enqueued next.
void enqueue(std::vector<uint8_t> bytes, bool echo, bool joinsNext = false) {
  if (!currentBackend) return;
  queue().enqueue(std::move(bytes), echo, joinsNext);
}

}  // namespace

MidiHooks& midiHooks() {
  static MidiHooks hooks;
  return hooks;
}

namespace MIDI_Module {

MidiBackend* backend() { return currentBackend; }

bool outputOpen() { return currentBackend && currentBackend->isOpen(MidiRole::Out); }

void setBackend(MidiBackend* b) {
  // The old backend loses its handlers, so it can no longer route packets or pump the queue after
  // the switch.
  if (currentBackend && currentBackend != b) {
    currentBackend->setPacketHandler({});
    currentBackend->setGapHandler({});
    currentBackend->setOutputHandler({});
  }
  queue().clear();  // nothing waiting may reach another backend's ports
  currentBackend = b;
  queue().setBackend(b);
  // Partial messages from the earlier backend are dropped so they cannot be joined to the new
  // one's input.
  PortReaders::resetAll();
  if (!b) return;
  b->setPacketHandler([](MidiRole role, std::vector<uint8_t> packet) { PortReaders::route(role, packet); });
  // Nothing may be joined across input that was lost.
  b->setGapHandler([](MidiRole role) { PortReaders::reset(role); });
  b->setOutputHandler([] { queue().pump(); });
}

std::string outputTrouble() { return currentBackend ? currentBackend->outputTrouble() : std::string(); }

OutputQueue& outputQueue() { return queue(); }

// With no backend, the queue's own clock stands in, so no-answer times still advance.
int64_t runningMs() { return currentBackend ? currentBackend->runningMs() : queue().now(); }

ColClass& PRMC() {
  static ColClass q;
  return q;
}

void Send_NRPN(int number, int value) {
  uint8_t numHigh, numLow, valHigh, valLow;
  if (!splitNrpn(number, numHigh, numLow) || !splitNrpn(value, valHigh, valLow)) return;
  // Only the low 4 bits of the channel count: a MIDI_CH of 2 gives status B2.
  const uint8_t status = static_cast<uint8_t>(0xB0 + (Key_Piano_Module::MIDI_CH & 0x0F));
  callHook(midiHooks().editorStatus, "Trn NRPN Index: " + std::to_string(number) + " Val: " + std::to_string(value));
  // The four go to the wire together: a parameter number without its value
  // would leave the instrument waiting for one.
  enqueue({status, 99, numHigh}, true, true);
  enqueue({status, 98, numLow}, true, true);
  enqueue({status, 6, valHigh}, true, true);
  // The last message has no join, which closes the group. Send_NRPN(300, 5) sends controllers
  // 99=2, 98=44, 6=0 and 38=5.
  enqueue({status, 38, valLow}, true);
}

void Send_CC(bool echo, int status, int data1, int data2) {
  const auto s = static_cast<uint8_t>(status & 0xFF);
  // The length per status byte comes from the stream parser. A 2-byte status such as C3 drops
  // data2, and a 1-byte one such as F8 drops both data bytes.
  if (s < 0x80 || s == 0xF0 || s == 0xF7) return;  // not a short message
  const size_t length = MidiStreamParser::messageLength(s);
  std::vector<uint8_t> bytes{s};
  if (length >= 2) bytes.push_back(dataByte(data1));
  if (length >= 3) bytes.push_back(dataByte(data2));
  enqueue(std::move(bytes), echo);
}

void Send_PR(bool echo, int status, int program, int) {
  const auto s = static_cast<uint8_t>(status & 0xFF);
  // Only program-change status bytes C0..CF pass.
  if (s < 0xC0 || s > 0xCF) return;
  enqueue({s, dataByte(program)}, echo);
}

void Send_sysex(bool echo, std::span<const uint8_t> data) {
  const bool toVirtual = echo && VsysexOn;
  size_t start = 0;
  // The data is cut after each F7. F0 7E F7 F0 01 goes out as F0 7E F7, then F0 01 as the trailing
  // rest.
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != 0xF7) continue;
    enqueue(std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start),
                                 data.begin() + static_cast<std::ptrdiff_t>(i + 1)),
            toVirtual);
    start = i + 1;
  }
  if (start < data.size())
    enqueue(std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start), data.end()), toVirtual);
}

void Send_Message(bool echo, std::span<const uint8_t> message) {
  if (message.empty()) return;
  // A message opening with F0 goes through the sysex split. Any other message is queued whole, as
  // given.
  if (message.front() == 0xF0) {
    Send_sysex(echo, message);
    return;
  }
  enqueue(std::vector<uint8_t>(message.begin(), message.end()), echo);
}

void Poll() {
  setStat("Not Connected");
  static const uint8_t request[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  Send_sysex(true, request);
}

void Seq_Start_Stop(int) {}

void Show_MIDI_Setup() { callHook(midiHooks().showMidiSetup); }

const std::string& Stat() { return statText; }

void setStat(const std::string& text) {
  statText = text;
  callHook(midiHooks().setupStatusChanged, statText);
}

}  // namespace MIDI_Module

namespace {
// setBackend(nullptr) runs first, so the old backend's handlers are detached and the queue is
// emptied before its clock is cleared.
ProgramState::Registration midiModuleReset{[] {
  namespace M = MIDI_Module;
  M::setBackend(nullptr);
  queue().setClock({});
  midiHooks() = MidiHooks{};
  statText = "-";
  M::ClockOn = M::RealTmCnt = M::VsysexOn = M::CCMapActive = false;
  M::Win_MIDI_IO = 0;
  M::Receive_TYPE = 0;
  M::SYSEXSTR.clear();
  M::PAR_MSB = M::PAR_LSB = M::VAL_MSB = M::VAL_LSB = 0;
  M::PAR_ON = 0;
  M::PRMC().clear();
}};
}  // namespace
