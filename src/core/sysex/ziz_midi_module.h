#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Doruz_program;

// The instrument's system-exclusive vocabulary: builders return the exact bytes
// of a message and send nothing; parsers take the received bytes, check the
// real length before reading any byte and say why they refuse a message.
namespace ZIZ_MIDI_Module {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t SysexStart = 0xF0;
inline constexpr uint8_t SysexEnd = 0xF7;
inline constexpr uint8_t ManufacturerId = 0x01;

// Command bytes (offset 3 of every instrument message).
inline constexpr uint8_t CmdProgramDump = 0x02;
inline constexpr uint8_t CmdEditBufferDump = 0x03;
inline constexpr uint8_t CmdProgramRequest = 0x05;
inline constexpr uint8_t CmdEditBufferRequest = 0x06;
inline constexpr uint8_t CmdGlobalRequest = 0x0E;
inline constexpr uint8_t CmdGlobalDump = 0x0F;

inline constexpr size_t ProgramDumpSize = 300;
inline constexpr size_t EditBufferDumpSize = 298;
inline constexpr size_t GlobalValueCount = 17;
inline constexpr size_t GlobalDumpSize = 4 + 2 * GlobalValueCount + 1;  // 39
inline constexpr size_t IdentityReplySize = 15;
inline constexpr size_t NameLength = 16;

// F0 01 <device id>: what the start-up stores in Declarations::QHEAD.
Bytes headerFor(int deviceId);

// The builders put Declarations::QHEAD in front. They give an empty message
// (nothing to send) when the header has not been built, when the program data
// is not a full 256-byte block, or when a bank or slot does not fit a data byte.
Bytes ProgramDumpMessage(std::span<const uint8_t> data, int bank, int slot);
Bytes EditBufferDumpMessage(std::span<const uint8_t> data);
// cmd 5 (program: bank and program used), 6 (edit buffer) or 14 (globals);
// any other cmd builds nothing.
Bytes DumpRequestMessage(int cmd, int bank, int program);
// The universal device-identity request: F0 7E 7F 06 01 F7.
Bytes IdentityRequestMessage();

// A program name as exactly 16 bytes: padded with blanks, cut to its first 16.
// One byte is one (Latin-1) character.
std::string Format_Name(std::string_view text);
// "F0 1 25 2 F7": upper-case hex without leading zeros, one blank between.
std::string Display_Excl(std::span<const uint8_t> bytes);
std::string Display_Excl(std::string_view bytes);

// ---- received messages -------------------------------------------------

template <class T>
struct ParseResult {
  std::optional<T> value;
  std::string error;  // why the message was refused; empty on success
  explicit operator bool() const { return value.has_value(); }
};

struct ProgramDump {
  int deviceId = 0;
  int bank = 0;  // 0..2 for A..C as sent; the caller decides what it accepts
  int slot = 0;
  Bytes data;    // 256 unpacked bytes
};

struct EditBufferDump {
  int deviceId = 0;
  Bytes data;  // 256 unpacked bytes
};

struct GlobalDump {
  int deviceId = 0;
  std::vector<int> values;  // the 17 global values, low half first on the wire
};

struct IdentityReply {
  int family = 0;         // 0x25 Doruz Desktop, 0x27 Doruz Keyboard
  int mainVersion = 0;    // two 4-bit numbers as sent
  int voiceMinor = 0;     // the number after the point
  int voiceMajor = 0;     // the number before the point
};

// Device ids the program answers to: the two models.
bool isKnownDevice(int deviceId);

// The one reader of each received message, for the receive path and the file
// loaders alike. Each refuses a message of another length, a byte of 0x80 or
// more between F0 and F7, and a device id of neither model; the global dump
// also refuses a value half above 15.
ParseResult<ProgramDump> parseProgramDump(std::span<const uint8_t> msg);
ParseResult<EditBufferDump> parseEditBufferDump(std::span<const uint8_t> msg);
ParseResult<GlobalDump> parseGlobalDump(std::span<const uint8_t> msg);
ParseResult<IdentityReply> parseIdentityReply(std::span<const uint8_t> msg);

}  // namespace ZIZ_MIDI_Module

// Dumps of a program record, for sending and for the single-program and
// phantom-bank files.
namespace ZIZ_MIDI_Module {

// The 300-byte program dump for a bank slot; empty for a record without a
// full data block.
ZIZ_MIDI_Module::Bytes Format_Doruz_Program(const Doruz_program& program, int bank, int slot);
// The 298-byte edit-buffer dump; empty for a record without a full data block.
ZIZ_MIDI_Module::Bytes Format_Doruz_Program_Edit(const Doruz_program& program);

}  // namespace ZIZ_MIDI_Module
