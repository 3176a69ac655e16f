/*
 * Emulates the instrument for tests: receive() parses a raw MIDI byte stream into messages, logs
 * each one and acts on it, and any answer goes out through send() to sender_ when one is set. Its
 * state is three banks of 128 programs, an edit buffer, a globals array and per-channel NRPN
 * registers. Program change copies a bank slot into the edit buffer, and NRPNs and incoming dumps
 * write into this state. Program data travels in a 7-bit packed form, made by pack() and read back
 * by unpack(). dropCountdown_ can make it ignore a chosen request.
 */
#include "doruz_emulator.h"

#include <cstdio>

#include "core/params/program_layout.h"

namespace {

using Bytes = DoruzEmulator::Bytes;

// The sound parameter an NRPN number sets on the instrument of a model, as
// its documented parameter table lists it; nullptr for none.
const ProgramLayout::LayoutRow* soundParameter(int model, int number) {
  // Returns the first row that has a parameter with this NRPN number.
  for (const ProgramLayout::LayoutRow& row : ProgramLayout::layoutFor(model))
    if (row.hasParameter() && row.nrpn == number) return &row;
  return nullptr;
}

// Length of a complete non-sysex message from its status byte: program change and channel pressure
// carry one data byte, other channel messages two; 0xF1 and 0xF3 carry one, 0xF2 two, and the
// remaining system messages none.
size_t shortLength(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 2;
    case 0xF0:
      switch (status) {
        case 0xF1:
        case 0xF3:
          return 2;
        case 0xF2:
          return 3;
        default:
          return 1;
      }
    default:
      return 3;
  }
}

// The instrument's 7-bit packing, written out here on its own.
Bytes pack(const Bytes& data) {
  // Each group of up to seven bytes becomes a header holding their top bits, bit k for the k-th
  // byte, followed by the bytes with the top bit cleared; for example 0x81, 0x05 packs as 0x01,
  // 0x01, 0x05.
  Bytes out;
  for (int g = 0; g < 37; ++g) {
    uint8_t header = 0;
    Bytes low;
    for (int k = 0; k < 7; ++k) {
      const int i = 7 * g + k;
      if (i >= DoruzEmulator::ProgramSize) break;
      const uint8_t b = data[static_cast<size_t>(i)];
      if (b & 0x80) header |= static_cast<uint8_t>(1 << k);
      low.push_back(b & 0x7F);
    }
    out.push_back(header);
    out.insert(out.end(), low.begin(), low.end());
  }
  return out;
}

// Reads groups at a stride of eight and restores bit 7 of each byte from its header; a data byte
// with its own top bit set fails the unpack and leaves data untouched.
bool unpack(const uint8_t* packed, Bytes& data) {
  Bytes out;
  for (int g = 0; g < 37; ++g) {
    const uint8_t header = packed[8 * g];
    for (int k = 0; k < 7 && 7 * g + k < DoruzEmulator::ProgramSize; ++k) {
      const uint8_t b = packed[8 * g + 1 + k];
      if (b & 0x80) return false;
      out.push_back(static_cast<uint8_t>(b | ((header >> k) & 1 ? 0x80 : 0)));
    }
  }
  data = std::move(out);
  return true;
}

}  // namespace

// The edit buffer starts as the pattern for bank index 3, and each global starts equal to its
// index.
DoruzEmulator::DoruzEmulator(int deviceId) : deviceId_(deviceId) {
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < 128; ++s) banks[static_cast<size_t>(b)][static_cast<size_t>(s)] = patternProgram(b, s);
  editBuffer = patternProgram(3, 0);
  for (int i = 0; i < GlobalCount; ++i) globals[static_cast<size_t>(i)] = i;
}

Bytes DoruzEmulator::patternProgram(int bank, int slot) {
  Bytes p(ProgramSize);
  // Each program is a distinct byte pattern: for bank 0, slot 0, byte 0 is 1 and byte 1 is 8, and
  // each slot shifts it by 13 and each bank by 31.
  for (int i = 0; i < ProgramSize; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + bank * 31 + slot * 13 + 1) & 0xFF);
  char name[17];
  // Name text such as "Emu B005" for bank 1, slot 5, padded with spaces and copied into bytes 184
  // to 199.
  std::snprintf(name, sizeof name, "Emu %c%03d       ", "ABCE"[bank & 3], slot);
  for (int i = 0; i < 16; ++i) p[static_cast<size_t>(184 + i)] = static_cast<uint8_t>(name[i]);
  return p;
}

void DoruzEmulator::receive(std::span<const uint8_t> bytes) {
  for (const uint8_t b : bytes) {
    // Real-time bytes are logged as one-byte messages without ending a sysex or touching running
    // status.
    if (b >= 0xF8) {  // real time: anywhere, touches nothing else
      received_.push_back({b});
      continue;
    }
    if (b == 0xF0) {
      pending_ = {b};
      inSysex_ = true;
      // Starting a sysex clears running status, so data bytes after it are not read as channel
      // messages.
      runningStatus_ = 0;
      continue;
    }
    if (inSysex_) {
      if (b < 0x80) {
        pending_.push_back(b);
        continue;
      }
      if (b == 0xF7) {
        pending_.push_back(b);
        inSysex_ = false;
        Bytes message = std::move(pending_);
        pending_.clear();
        handleMessage(message);
        continue;
      }
      // The cut-off sysex is discarded without being logged, and the status byte that cut it then
      // goes through the normal path below.
      inSysex_ = false;  // a status byte cuts the message off: it is lost
      pending_.clear();
    }
    // A stray end-of-sysex byte outside a message is ignored.
    if (b == 0xF7) continue;
    if (b >= 0x80) {
      // Channel status bytes become the running status; system common ones clear it.
      runningStatus_ = b < 0xF0 ? b : 0;
      pending_ = {b};
    } else {
      // A data byte with nothing pending reuses the running status, so B0 63 01 62 05 yields B0 63
      // 01 and B0 62 05; with no running status the byte is dropped.
      if (pending_.empty()) {
        if (runningStatus_ == 0) continue;
        pending_ = {runningStatus_};
      }
      pending_.push_back(b);
    }
    // One-byte system messages complete here as soon as their status byte is pending.
    if (pending_.size() == shortLength(pending_[0])) {
      Bytes message = std::move(pending_);
      pending_.clear();
      handleMessage(message);
    }
  }
}

std::vector<Bytes> DoruzEmulator::receivedSysex() const {
  std::vector<Bytes> out;
  for (const Bytes& m : received_)
    if (!m.empty() && m[0] == 0xF0) out.push_back(m);
  return out;
}

void DoruzEmulator::handleMessage(const Bytes& message) {
  // Each complete message is logged before handling, including sysex that is then ignored; system
  // messages other than sysex are logged only.
  received_.push_back(message);
  if (message[0] == 0xF0) {
    handleSysex(message);
  } else if (message[0] < 0xF0) {
    handleChannel(message);
  }
}

void DoruzEmulator::handleSysex(const Bytes& m) {
  // The identity request is answered whatever its third byte holds.
  if (m.size() == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01) {
    send(identityReply());
    return;
  }
  // Other sysex counts only with 0x01 as its second byte and this emulator's deviceId_ as its
  // third.
  if (m.size() < 5 || m[1] != 0x01 || m[2] != deviceId_) return;
  switch (m[3]) {
    case 0x05:
      // 0x05, 0x06 and 0x0E ask for a program, the edit buffer and the globals, each answered only
      // when answerRequest() allows; 0x02 and 0x03 store a packed program when its length and
      // unpacking check out.
      if (m.size() == 7 && m[4] <= 2 && answerRequest()) sendProgramDump(m[4], m[5]);
      break;
    case 0x06:
      if (m.size() == 5 && answerRequest()) sendEditBufferDump();
      break;
    case 0x0E:
      if (m.size() == 5 && answerRequest()) send(globalDump());
      break;
    case 0x02: {
      Bytes data;
      // The 300 bytes are six header bytes, the packed program and the closing 0xF7; the edit
      // buffer form at 298 has no bank and slot bytes.
      if (m.size() == 300 && m[4] <= 2 && m[5] <= 127 && unpack(&m[6], data))
        banks[m[4]][m[5]] = std::move(data);
      break;
    }
    case 0x03: {
      Bytes data;
      if (m.size() == 298 && unpack(&m[4], data)) editBuffer = std::move(data);
      break;
    }
    default:
      break;
  }
}

bool DoruzEmulator::answerRequest() {
  // With a countdown of 2, the first request is answered and leaves 1, the second brings it to 0
  // and is dropped, and later ones are answered again.
  if (dropCountdown_ <= 0) return true;
  return --dropCountdown_ != 0;
}

void DoruzEmulator::handleChannel(const Bytes& m) {
  const int ch = m[0] & 0x0F;
  // A negative channel accepts every channel; otherwise other channels are ignored.
  if (channel >= 0 && ch != channel) return;
  const auto c = static_cast<size_t>(ch);
  switch (m[0] & 0xF0) {
    case 0xB0:
      switch (m[1]) {
        case 99: nrpnMsb_[c] = m[2]; break;
        case 98: nrpnLsb_[c] = m[2]; break;
        case 6: valueMsb_[c] = m[2]; break;
        case 38: {
          // Number and value are assembled from 7-bit halves only when controller 38 arrives, so
          // 99 = 1, 98 = 5, 6 = 0, 38 = 48 set parameter 133 to 48.
          const int number = nrpnMsb_[c] * 128 + nrpnLsb_[c];
          const int value = valueMsb_[c] * 128 + m[2];
          nrpns_.emplace_back(number, value);
          applyNrpn(number, value);
          break;
        }
        case 0:
        case 32:
          // Controllers 0 and 32 both select the bank, and values above 2 are ignored.
          if (m[2] <= 2) currentBank = m[2];
          break;
        default:
          break;
      }
      break;
    case 0xC0:
      currentProgram = m[1];
      // Program change copies the slot of the current bank into the edit buffer.
      editBuffer = banks[static_cast<size_t>(currentBank)][m[1]];
      break;
    default:
      break;
  }
}

void DoruzEmulator::applyNrpn(int number, int value) {
  // Numbers 120 to 183 write the edit buffer at the same index; other numbers go through the
  // layout for deviceId_ and then the global range, and the edit buffer keeps only the low 8 bits
  // of the value.
  nrpnValues[number] = value;
  if (number >= 120 && number <= 183) {
    editBuffer[static_cast<size_t>(number)] = static_cast<uint8_t>(value & 0xFF);
  } else if (const ProgramLayout::LayoutRow* row = soundParameter(deviceId_, number)) {
    editBuffer[static_cast<size_t>(row->index)] = static_cast<uint8_t>(value & 0xFF);
  } else if (number >= FirstGlobalNrpn && number < FirstGlobalNrpn + GlobalCount) {
    globals[static_cast<size_t>(number - FirstGlobalNrpn)] = value;
  }
}

void DoruzEmulator::send(const Bytes& message) {
  if (sender_) sender_(message);
}

void DoruzEmulator::sendNrpn(int number, int value, int onChannel) {
  // Splits number and value into 7-bit halves in the order handleChannel reads them, so 133 goes
  // out as 1 and 5.
  const auto status = static_cast<uint8_t>(0xB0 | (onChannel & 0x0F));
  send({status, 99, static_cast<uint8_t>((number >> 7) & 0x7F)});
  send({status, 98, static_cast<uint8_t>(number & 0x7F)});
  send({status, 6, static_cast<uint8_t>((value >> 7) & 0x7F)});
  send({status, 38, static_cast<uint8_t>(value & 0x7F)});
}

void DoruzEmulator::sendProgramDump(int bank, int slot) { send(programDump(bank, slot)); }
void DoruzEmulator::sendEditBufferDump() { send(editBufferDump()); }

Bytes DoruzEmulator::programDump(int bank, int slot) const {
  // Laid out as the 0x02 message that handleSysex stores into a bank slot.
  Bytes m{0xF0, 0x01, static_cast<uint8_t>(deviceId_), 0x02, static_cast<uint8_t>(bank), static_cast<uint8_t>(slot)};
  const Bytes packed = pack(banks[static_cast<size_t>(bank)][static_cast<size_t>(slot)]);
  m.insert(m.end(), packed.begin(), packed.end());
  m.push_back(0xF7);
  return m;
}

Bytes DoruzEmulator::editBufferDump() const {
  Bytes m{0xF0, 0x01, static_cast<uint8_t>(deviceId_), 0x03};
  const Bytes packed = pack(editBuffer);
  m.insert(m.end(), packed.begin(), packed.end());
  m.push_back(0xF7);
  return m;
}

Bytes DoruzEmulator::globalDump() const {
  Bytes m{0xF0, 0x01, static_cast<uint8_t>(deviceId_), 0x0F};
  for (int v : globals) {
    // Each global goes out as two 4-bit halves, low first, so 37 is sent as 5 then 2; bits above
    // the eighth are lost.
    m.push_back(static_cast<uint8_t>(v & 0x0F));
    m.push_back(static_cast<uint8_t>((v >> 4) & 0x0F));
  }
  m.push_back(0xF7);
  return m;
}

Bytes DoruzEmulator::identityReply() const {
  return {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, static_cast<uint8_t>(deviceId_), 0x01, 0x00, 0x00,
          mainVersion, voiceMinor, voiceMajor, 0x00, 0xF7};
}
