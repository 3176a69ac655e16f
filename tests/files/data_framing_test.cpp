/*
 * Tests how ZIZ_FileL_Module frames, saves and loads the Doruz all-banks data: content is taken
 * between start and end markers, the three banks of 128 programs are stored at 256 bytes each, and
 * loading refreshes each slot. The tests share global state in Declaration_Module::EVL_PROG and
 * ModuleNew::DORUZ_MODEL, so most set the model and call fillBanks before they save or load.
 * Start-up either loads stored banks or falls back to the factory banks, and quit writes the banks
 * back only when start-up loaded them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/data_framing.h"
#include "core/program/initial_program.h"
#include "core/resources/text_resources.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "file_helpers.h"

using namespace files_test;
namespace Z = ZIZ_FileL_Module;

namespace {

// Each marker is 13 bytes long, which the all-banks test checks against the first and last 13
// bytes of a saved file.
const std::string Start(Z::DataStart);
const std::string End(Z::DataEnd);

// A record that tells its slot by its bytes.
Bytes recordFor(int bank, int program) {
  Bytes data(256);
  // The slot's bank and program are mixed into every byte so that a record landing in the wrong
  // slot shows. The mask keeps each byte within 7 bits; for example, bank 2, program 5, byte 0
  // gives (262 + 35) & 0x7F = 41.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((bank * 131 + program * 7 + i) & 0x7F);
  return data;
}

// Replaces all 384 slots with fresh programs, overwriting whatever an earlier test left in the
// shared banks.
void fillBanks() {
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 128; ++p) {
      auto record = newProgram();
      record->SetData(recordFor(b, p));
      Declaration_Module::EVL_PROG[b][p] = record;
    }
}

Bytes slot(int b, int p) { return Declaration_Module::EVL_PROG[b][p]->GetData(); }

std::string content(size_t n, char fill = 'c') { return std::string(n, fill); }

TEST(DataFraming, FramedContentIsBetweenTheFirstStartAndTheLastEndMarker) {
  struct Case {
    const char* what;
    std::string data;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", Start + "abc" + End, "abc"},
      {"bytes before and after are skipped", "junk" + Start + "abc" + End + "tail", "abc"},
      {"no start marker", "abc" + End, ""},
      {"no end marker", Start + "abc", ""},
      {"end marker only before the start", End + Start + "abc", ""},
      {"an end marker inside the records does not cut them", Start + "ab" + End + "cd" + End, "ab" + End + "cd"},
      {"empty content", Start + End, ""},
  };
  // The first start marker and the last end marker bound the content, so an end marker inside the
  // content is kept as data.
  for (const auto& c : cases)
    EXPECT_EQ(Z::GET_DATA_FROM_FILE(Z::DataStart, Z::DataEnd, bytesOf(c.data)), bytesOf(c.expected)) << c.what;
  // The single-program readers frame with F0 and F7.
  EXPECT_EQ(Z::GET_DATA_FROM_FILE("\xF0", "\xF7", bytesOf("\x01\xF0\x10\x20\xF7\x00")), bytesOf("\x10\x20"));
}

TEST(DataFraming, AllBanksFileRoundTripsEverySlot) {
  ModuleNew::DORUZ_MODEL = 37;
  fillBanks();
  const Bytes file = Z::Save_Doruz_All_Banks();
  // 98330 is 13 + 3 × 128 × 256 + 13, the two markers around 98304 bytes of records.
  ASSERT_EQ(file.size(), 98330u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 13), Start);
  EXPECT_EQ(std::string(file.end() - 13, file.end()), End);
  // Record (b, p) sits at 13 + 32768 b + 256 p.
  EXPECT_EQ(Bytes(file.begin() + 13 + 32768 * 2 + 256 * 5, file.begin() + 13 + 32768 * 2 + 256 * 6), recordFor(2, 5));

  // Emptying the slots means the loader must create every record itself rather than write into
  // existing ones.
  for (auto& row : Declaration_Module::EVL_PROG) row.fill(nullptr);
  ASSERT_TRUE(Z::Load_Doruz_All(file));
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(b, p), recordFor(b, p)) << b << "/" << p;
}

TEST(DataFraming, AProgramNamedLikeTheEndMarkerDoesNotCutTheBanks) {
  ModuleNew::DORUZ_MODEL = 37;
  fillBanks();
  // Names that look like an end marker, together with the appended trailer, check that the loader
  // does not cut the content at any inner end marker. The name reads back padded to 16 characters.
  Declaration_Module::EVL_PROG[0][3]->SetName("< Doruz  Data");
  Declaration_Module::EVL_PROG[2][127]->SetName("< Doruz  Data");
  Bytes file = Z::Save_Doruz_All_Banks();
  const std::string trailer = "\n" + End + " copy";  // another tool appended something
  file.insert(file.end(), trailer.begin(), trailer.end());

  for (auto& row : Declaration_Module::EVL_PROG) row.fill(nullptr);
  ASSERT_TRUE(Z::Load_Doruz_All(file));
  EXPECT_EQ(Declaration_Module::EVL_PROG[0][3]->Name(), "< Doruz  Data   ");
  EXPECT_EQ(slot(1, 64), recordFor(1, 64));
  EXPECT_EQ(Declaration_Module::EVL_PROG[2][127]->Name(), "< Doruz  Data   ");
}

TEST(DataFraming, AChosenAllBanksFileOfAnyOtherLengthChangesNothing) {
  fillBanks();
  // 98303 and 98305 are one byte short of and one byte over 98304; the last file has the right
  // length but no markers.
  const std::string files[] = {Start + End, Start + content(98303) + End, Start + content(98305) + End, content(98330)};
  for (const auto& file : files) {
    EXPECT_FALSE(Z::Load_Doruz_All(bytesOf(file))) << file.size();
    EXPECT_EQ(slot(0, 0), recordFor(0, 0));
  }
}

TEST(DataFraming, EverySlotIsSavedAsExactly256Bytes) {
  ModuleNew::DORUZ_MODEL = 39;
  fillBanks();
  // These are three ways a slot can lack a full record: short data, no data and no record. Each is
  // saved as the initial program padded with zeros to 256 bytes.
  Declaration_Module::EVL_PROG[0][1]->SetData(Bytes(10, 0x33));  // a short record
  Declaration_Module::EVL_PROG[1][0] = newProgram();             // a record without data
  Declaration_Module::EVL_PROG[2][2] = nullptr;                  // no record at all
  Bytes standIn = InitialProgram::unpacked(39);
  standIn.resize(256, 0);

  const Bytes banks = Z::FormatDoruz();
  ASSERT_EQ(banks.size(), 98304u);
  auto at = [&](int b, int p) { return Bytes(banks.begin() + 32768 * b + 256 * p, banks.begin() + 32768 * b + 256 * (p + 1)); };
  EXPECT_EQ(at(0, 1), standIn);
  EXPECT_EQ(at(1, 0), standIn);
  EXPECT_EQ(at(2, 2), standIn);
  EXPECT_EQ(at(0, 2), recordFor(0, 2));  // the records after a short one stay in their places
  EXPECT_EQ(at(2, 127), recordFor(2, 127));
}

TEST(DataFraming, StartUpLoadsTheStoredBanksOrFallsBackToTheFactoryBanks) {
  ModuleNew::DORUZ_MODEL = 37;
  const Bytes factory = Z::allBanksContent(bytesOf(TextResources::razivudoriRA()));
  // The offsets are clamped to the factory content, so a short factory resource yields a short or
  // empty slot instead of reading past its end.
  auto factorySlot = [&](size_t b, size_t p) {
    const size_t from = std::min(factory.size(), b * 32768 + p * 256);
    return Bytes(factory.begin() + static_cast<long>(from), factory.begin() + static_cast<long>(std::min(factory.size(), from + 256)));
  };
  struct Case {
    const char* what;
    std::string data;
    bool factoryExpected;
  };
  // 99 is 13 + 73 + 13. These cases show that content of 1,000 bytes still falls back to the
  // factory banks while 1,001 bytes are loaded.
  const Case cases[] = {
      {"missing file", "", true},
      {"99 bytes, both markers", Start + content(73) + End, true},
      {"content of 1,000 bytes", Start + content(1000) + End, true},
      {"markers in the wrong order", End + content(2000) + Start, true},
      {"content of 1,001 bytes", Start + content(1001) + End, false},
  };
  for (const auto& c : cases) {
    Z::PreLoad_App(bytesOf(c.data));
    EXPECT_TRUE(Z::banksLoaded());
    if (c.factoryExpected) {
      EXPECT_EQ(slot(0, 0), factorySlot(0, 0)) << c.what;
      EXPECT_EQ(slot(2, 127), factorySlot(2, 127)) << c.what;
    }
  }
  // The 1,001-byte content fills programs 0..2 of bank A and 233 bytes of program 3.
  EXPECT_EQ(slot(0, 2), Bytes(256, 'c'));
  // 1,001 − 3 × 256 = 233, so the fourth program is partial and the later slots stay empty.
  EXPECT_EQ(slot(0, 3).size(), 233u);
  EXPECT_TRUE(slot(0, 4).empty());
  EXPECT_TRUE(slot(1, 0).empty());
}

TEST(DataFraming, QuitWritesTheBanksOnlyWhenStartUpLoadedThem) {
  DataFolder folder;
  const std::string path = folder.path("doruz4.dat");
  writeFile(path, "keep me");

  // With model 0, start-up loads nothing, so quit must leave the existing file untouched.
  ModuleNew::DORUZ_MODEL = 0;  // no model: nothing is loaded
  Z::PreLoad_App({});
  EXPECT_FALSE(Z::banksLoaded());
  EXPECT_FALSE(Z::PreSave_App().has_value());
  EXPECT_EQ(readFile(path), "keep me");

  ModuleNew::DORUZ_MODEL = 37;
  fillBanks();
  const Bytes stored = Z::Save_Doruz_All_Banks();
  Z::PreLoad_App(stored);
  const auto saved = Z::PreSave_App();
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->ok) << saved->message;
  EXPECT_EQ(bytesOf(readFile(path)), stored);
}

TEST(DataFraming, EveryReplacedSlotIsRefreshedInOrder) {
  std::vector<std::pair<int, int>> refreshed;
  Z::bankListRefresh() = [&](int b, int p) { refreshed.emplace_back(b, p); };
  fillBanks();
  ASSERT_TRUE(Z::Load_Doruz_All(Z::Save_Doruz_All_Banks()));
  Z::bankListRefresh() = nullptr;
  // 384 is 3 × 128 slots; index 128 is the first slot of the second bank.
  ASSERT_EQ(refreshed.size(), 384u);
  EXPECT_EQ(refreshed.front(), std::make_pair(0, 0));
  EXPECT_EQ(refreshed[128], std::make_pair(1, 0));
  EXPECT_EQ(refreshed.back(), std::make_pair(2, 127));
}

}  // namespace
