#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"

// Files of raw system-exclusive messages (.syx, program-bank and single
// program files): the splitting into messages that every such reader shares.
namespace ZIZ_FileL_Module {

// The complete F0..F7 messages of the data, in order, as views into it (the
// caller keeps the data alive while it uses them). Bytes between messages are
// skipped; an F0 inside an open message stays in it; a last F0 without an F7
// after it gives no message.
std::vector<std::span<const uint8_t>> SortSysexFile(std::span<const uint8_t> data);

// Whether the data end inside a message: a last F0 with no F7 after it, which
// SortSysexFile leaves out. A file cut short almost always does.
bool endsInsideMessage(std::span<const uint8_t> data);

// The 256 program bytes of one message that is an instrument program dump
// (300 bytes) or edit-buffer dump (298 bytes) of either model; nothing, with
// the reason in `why` when given, for any other message.
std::optional<Bytes> programOfDump(std::span<const uint8_t> message, std::string* why = nullptr);

}  // namespace ZIZ_FileL_Module
