/*
 * Reads and writes all three program banks as one block of bytes, optionally framed by start and
 * end markers. Saving joins every bank slot in bank and slot order and uses the model's initial
 * program for any empty or incomplete slot. Loading finds the framed content, cuts it into
 * program-sized records, replaces every EVL_PROG slot and then calls the refresh hook once per
 * slot. PreLoad_App fills the banks at start-up from a data file or the model's built-in bank
 * text. Only after it has set the loaded flag does PreSave_App write anything, and a program-state
 * reset clears that flag again.
 */
#include "core/files/data_framing.h"

#include <algorithm>

#include "core/program/initial_program.h"
#include "core/resources/text_resources.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace ZIZ_FileL_Module {
namespace {

// Set only by PreLoad_App after its banks are in place; while false, PreSave_App writes nothing.
bool loadedAtStartUp = false;

ProgramState::Registration reg{[] { loadedAtStartUp = false; }};

std::span<const uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Position of the first occurrence of `needle` at or after `from`, or npos.
size_t findFirst(std::span<const uint8_t> data, std::string_view needle, size_t from) {
  const auto n = asBytes(needle);
  // A start past the end returns npos rather than building an iterator outside the data.
  if (n.empty() || from > data.size()) return std::string_view::npos;
  const auto it = std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), n.begin(), n.end());
  return it == data.end() ? std::string_view::npos : static_cast<size_t>(it - data.begin());
}

// Position of the last occurrence of `needle` that begins at or after `from`.
size_t findLast(std::span<const uint8_t> data, std::string_view needle, size_t from) {
  const auto n = asBytes(needle);
  // Checking the size first keeps data.size() - n.size() from wrapping below zero.
  if (n.empty() || data.size() < n.size() || from > data.size() - n.size()) return std::string_view::npos;
  const auto it = std::find_end(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), n.begin(), n.end());
  return it == data.end() ? std::string_view::npos : static_cast<size_t>(it - data.begin());
}

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::optional<std::span<const uint8_t>> framedContent(std::string_view start, std::string_view end,
                                                     std::span<const uint8_t> data) {
  const size_t s = findFirst(data, start, 0);
  if (s == std::string_view::npos) return std::nullopt;
  const size_t contentStart = s + start.size();
  // The search for the end starts after the start marker, and the last end marker wins, so an end
  // marker's text inside the content does not cut it short.
  const size_t e = findLast(data, end, contentStart);
  if (e == std::string_view::npos) return std::nullopt;
  return data.subspan(contentStart, e - contentStart);
}

Bytes GET_DATA_FROM_FILE(std::string_view start, std::string_view end, std::span<const uint8_t> data) {
  const auto content = framedContent(start, end, data);
  return content ? Bytes(content->begin(), content->end()) : Bytes{};
}

Bytes allBanksContent(std::span<const uint8_t> data) {
  const size_t s = findFirst(data, DataStart, 0);
  if (s != std::string_view::npos) {
    // If DataEnd sits exactly AllBanksBytes after the content start, exactly that block is taken,
    // even when a later DataEnd follows. Otherwise the general search below runs.
    const size_t contentStart = s + MarkerLength;
    const size_t endAt = contentStart + AllBanksBytes;
    if (data.size() >= endAt + MarkerLength &&
        std::equal(DataEnd.begin(), DataEnd.end(), data.begin() + static_cast<std::ptrdiff_t>(endAt)))
      return Bytes(data.begin() + static_cast<std::ptrdiff_t>(contentStart),
                   data.begin() + static_cast<std::ptrdiff_t>(endAt));
  }
  return GET_DATA_FROM_FILE(DataStart, DataEnd, data);
}

namespace {

void appendBanks(Bytes& out) {
  Bytes standIn = InitialProgram::unpacked(ModuleNew::DORUZ_MODEL);
  standIn.resize(Doruz_program::ProgramDataSize, 0);
  for (int b = 0; b < 3; ++b) {
    for (int p = 0; p < Declaration_Module::BankSlots; ++p) {
      const ProgramRef& slot = Declaration_Module::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(p)];
      const Bytes* data = slot && slot->isComplete() ? slot->Data() : &standIn;
      out.insert(out.end(), data->begin(), data->end());
    }
  }
}

}  // namespace

Bytes FormatDoruz() {
  Bytes out;
  out.reserve(AllBanksBytes);
  appendBanks(out);
  return out;
}

Bytes Save_Doruz_All_Banks() {
  Bytes out;
  out.reserve(AllBanksFileBytes);
  appendText(out, DataStart);
  appendBanks(out);
  appendText(out, DataEnd);
  return out;
}

FileWriteResult Save_Doruz(const std::string& path, bool quiet) {
  const Bytes contents = Save_Doruz_All_Banks();
  // quiet chooses Save_Settings instead of Save_File.
  return quiet ? WholeFile::Save_Settings(path, contents) : WholeFile::Save_File(path, contents);
}

std::optional<FileWriteResult> PreSave_App() {
  if (!loadedAtStartUp) return std::nullopt;
  return Save_Doruz(Declarations::App_App_Path + AppDataFileName, true);
}

bool Load_Doruz_All(std::span<const uint8_t> data) {
  const Bytes content = allBanksContent(data);
  // Content of any other length is rejected, and the banks stay as they were.
  if (content.size() != AllBanksBytes) return false;
  Load_Doruz_Data(content);
  return true;
}

void Load_Doruz_Data(std::span<const uint8_t> content) {
  for (size_t b = 0; b < 3; ++b) {
    // Every bound is clamped to the content, so short content gives short or empty records instead
    // of reading past its end. For example, BankBytes + 10 bytes fill bank 0, give bank 1 a first
    // record of 10 bytes and leave bank 2 empty, yet every slot is still replaced.
    const size_t bankFrom = std::min(content.size(), b * BankBytes);
    const size_t bankTo = std::min(content.size(), bankFrom + BankBytes);
    const auto bank = content.subspan(bankFrom, bankTo - bankFrom);
    for (size_t p = 0; p < static_cast<size_t>(Declaration_Module::BankSlots); ++p) {
      const size_t from = std::min(bank.size(), p * Doruz_program::ProgramDataSize);
      const size_t to = std::min(bank.size(), from + Doruz_program::ProgramDataSize);
      auto record = newProgram();
      record->SetData(Bytes(bank.begin() + static_cast<std::ptrdiff_t>(from),
                            bank.begin() + static_cast<std::ptrdiff_t>(to)));
      Declaration_Module::EVL_PROG[b][p] = std::move(record);
    }
  }
  // The refresh runs only when a hook is installed, and only after all slots are set.
  if (auto& refresh = bankListRefresh()) {
    for (int b = 0; b < 3; ++b)
      for (int p = 0; p < Declaration_Module::BankSlots; ++p) refresh(b, p);
  }
}

void PreLoad_App(std::span<const uint8_t> data) {
  // Every slot is emptied first, so an unknown model ends with empty programs and the loaded flag
  // left false.
  for (size_t b = 0; b < 3; ++b)
    for (auto& slot : Declaration_Module::EVL_PROG[b]) slot = newProgram();

  const std::string* factory = nullptr;
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) factory = &TextResources::razivudoriRA();
  if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) factory = &TextResources::doruzbanksKB();
  if (!factory) return;

  constexpr size_t ShortestDataFile = 100;
  constexpr size_t ShortestContent = 1000;
  Bytes content;
  // Data under 100 bytes is not searched. Content of 1000 bytes or fewer, including none found,
  // falls back to the built-in bank text.
  if (data.size() >= ShortestDataFile) content = allBanksContent(data);
  if (content.size() <= ShortestContent) content = allBanksContent(asBytes(*factory));
  // Anything past the three banks has no meaning.
  if (content.size() > AllBanksBytes) content.resize(AllBanksBytes);
  Load_Doruz_Data(content);
  loadedAtStartUp = true;
}

bool banksLoaded() { return loadedAtStartUp; }

std::function<void(int, int)>& bankListRefresh() {
  static std::function<void(int, int)> hook;
  return hook;
}

}  // namespace ZIZ_FileL_Module
