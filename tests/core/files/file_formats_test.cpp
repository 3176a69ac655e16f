/*
 * Checks the file formats by round trips and by refusals, each with its exact message. Formats
 * covered: SysEx splitting, program banks of 128 dumps of 300 bytes (38400 bytes), single-program
 * files, and framed library files of 256-byte records plus 26 bytes of markers. Also covered: the
 * sort question when a bank goes into the library, cut-short and damaged banks, full categories,
 * and display file names. The fixture sets QHEAD and hooks bankListRefresh to record each
 * refreshed (bank, program) slot, clearing the hook in TearDown. The helpers fill banks with
 * programs that differ slot by slot, so a misplaced program changes the compared bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/data_framing.h"
#include "core/files/library_file.h"
#include "core/files/program_bank_file.h"
#include "core/files/single_program_file.h"
#include "core/files/snapshot_file.h"
#include "core/files/sysex_file.h"
#include "core/library/library_store.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/sysex/ziz_midi_module.h"

namespace {

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;
namespace Z = ZIZ_MIDI_Module;

// A whole program whose bytes differ from slot to slot (all below 0x80 is not
// needed: the packing carries the top bits) with this category byte.
Bytes programBytes(int seed, int category = 0) {
  // Byte i is (seed*31 + i*7) & 0xFF: seed 1 gives 31, 38, 45 and so on. The category position is
  // then overwritten.
  Bytes data(Doruz_program::ProgramDataSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((seed * 31 + i * 7) & 0xFF);
  data[Doruz_program::CategoryPos] = static_cast<uint8_t>(category);
  return data;
}

// Wraps the bytes in a fresh record from newProgram.
ProgramRef programOf(const Bytes& data) {
  auto p = newProgram();
  p->SetData(data);
  return p;
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

class FileFormats : public testing::Test {
 protected:
  // Filled by the bankListRefresh hook, one pair per slot a load refreshed.
  std::vector<std::pair<int, int>> refreshed;
  void SetUp() override {
    Declarations::QHEAD = Z::headerFor(37);
    // The lambda captures this, so TearDown resets the hook before the fixture is destroyed.
    F::bankListRefresh() = [this](int b, int p) { refreshed.emplace_back(b, p); };
  }
  void TearDown() override { F::bankListRefresh() = nullptr; }
  // Slot p gets seed seed+p and category p % 24, so no two slots in a bank hold the same bytes.
  static void fillBank(int bank, int seed) {
    for (int p = 0; p < 128; ++p)
      Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(p)] =
          programOf(programBytes(seed + p, p % 24));
  }
  // All 128 programs of a bank concatenated, so whole banks compare as one byte string.
  static Bytes bankData(int bank) {
    Bytes all;
    for (const ProgramRef& p : Declaration_Module::EVL_PROG[static_cast<size_t>(bank)]) append(all, p->GetData());
    return all;
  }
};

TEST_F(FileFormats, SysexSplitSkipsBytesBetweenMessagesAndKeepsInnerStarts) {
  const struct {
    Bytes data;
    std::vector<Bytes> messages;
  } cases[] = {
      {{1, 0xF0, 2, 0xF7, 3, 0xF0, 4, 5, 0xF7, 6}, {{0xF0, 2, 0xF7}, {0xF0, 4, 5, 0xF7}}},
      {{0xF0, 0xF0, 1, 0xF7}, {{0xF0, 0xF0, 1, 0xF7}}},  // never cut at an inner F0
      {{0xF0, 1, 0xF7, 0xF0, 2}, {{0xF0, 1, 0xF7}}},     // a last F0 without an F7
      {{0xF7, 1, 2}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Bytes> found;
    for (const auto m : F::SortSysexFile(c.data)) found.emplace_back(m.begin(), m.end());
    EXPECT_EQ(found, c.messages);
  }
}

TEST_F(FileFormats, BankRoundTripIsByteIdenticalIntoAnyBank) {
  fillBank(0, 1);
  const auto built = F::Save_Program_Bank(0);
  // 128 dumps × 300 bytes = 38400.
  ASSERT_EQ(built.content.size(), 38400u);
  for (int p = 0; p < 128; ++p) {
    // Byte 4 of each dump holds the bank (0 here) and byte 5 the program number.
    EXPECT_EQ(built.content[static_cast<size_t>(p) * 300 + 4], 0) << "bank byte";
    EXPECT_EQ(built.content[static_cast<size_t>(p) * 300 + 5], p) << "program byte";
  }
  // saved from A, loaded into C; and a bank sent twice over loads its first copy
  Bytes twice = built.content;
  // A second bank labelled bank 1 is appended; the load must take the first 128 dumps only.
  append(twice, F::buildProgramBankFile(Declaration_Module::EVL_PROG[0], 1).content);
  for (const Bytes& file : {built.content, twice}) {
    // Bank 2 is refilled with different programs before each load, so a match proves the load
    // overwrote every slot.
    fillBank(2, 500);
    refreshed.clear();
    ASSERT_TRUE(F::Load_Program_Bank(file, 2).ok);
    EXPECT_EQ(bankData(2), bankData(0));
    EXPECT_EQ(refreshed.size(), 128u);
    EXPECT_EQ(F::Save_Program_Bank(2).content.size(), 38400u);
  }
  // Loading copies into new records; the banks do not point to the same objects.
  EXPECT_NE(Declaration_Module::EVL_PROG[2][0], Declaration_Module::EVL_PROG[0][0]) << "no record is shared";
}

TEST_F(FileFormats, DamagedBankFilesAreRefusedWithTheReasonAndTheBankStays) {
  fillBank(0, 1);
  const Bytes good = F::Save_Program_Bank(0).content;
  Bytes prefixed = {0x00, 0x7F};  // bytes before the first message are skipped
  append(prefixed, good);
  Bytes damaged = good;
  // Offset 300*5+100 lies in the sixth dump, and messages are counted from 1.
  damaged[300 * 5 + 100] = 0x80;  // a status byte inside message 6
  Bytes wrongDevice = good;
  // Byte 2 of the third dump; the message reports it as an unknown device.
  wrongDevice[300 * 2 + 2] = 0x11;
  Bytes editDumps;
  // Edit-buffer dumps are not 300 bytes, so the first message already fails.
  for (int p = 0; p < 128; ++p) append(editDumps, Z::EditBufferDumpMessage(programBytes(p)));
  const struct {
    Bytes file;
    const char* message;  // "" accepted
  } cases[] = {
      {prefixed, ""},
      {Bytes(good.begin(), good.end() - 300),
       "This file is not a Doruz program bank: it holds 127 system-exclusive messages, and a bank file holds 128 "
       "program dumps."},
      {Bytes(good.begin(), good.end() - 1),
       "This file is not a Doruz program bank: it holds 127 system-exclusive messages, and a bank file holds 128 "
       "program dumps."},
      {damaged,
       "This file is not a Doruz program bank: message 6 is not a program dump (status byte inside the message). "
       "The bank was not changed."},
      {wrongDevice,
       "This file is not a Doruz program bank: message 3 is not a program dump (message from an unknown device). "
       "The bank was not changed."},
      {editDumps,
       "This file is not a Doruz program bank: message 1 is not a program dump (a program dump is 300 bytes long). "
       "The bank was not changed."},
  };
  for (const auto& c : cases) {
    fillBank(1, 900);
    const Bytes before = bankData(1);
    refreshed.clear();
    const auto result = F::Load_Program_Bank(c.file, 1);
    EXPECT_EQ(result.message, c.message);
    // An empty expected message marks an accepted file.
    EXPECT_EQ(result.ok, *c.message == 0);
    // Only refusals must leave bank 1 and the refresh list unchanged.
    if (result.ok) continue;
    EXPECT_EQ(bankData(1), before) << c.message;
    EXPECT_TRUE(refreshed.empty());
  }
}

TEST_F(FileFormats, AnIncompleteBankIsNotSaved) {
  fillBank(0, 1);
  // One empty slot makes the whole bank unsaveable.
  Declaration_Module::EVL_PROG[0][77] = newProgram();
  const auto built = F::Save_Program_Bank(0);
  EXPECT_TRUE(built.content.empty());
  EXPECT_EQ(built.message, "Program Bank not complete!");
}

TEST_F(FileFormats, SingleProgramFormsAndRefusals) {
  const Bytes program = programBytes(42, 3);
  const Bytes edit = Z::EditBufferDumpMessage(program);
  const Bytes dump = Z::ProgramDumpMessage(program, 2, 99);
  Bytes raw = program;
  // A bare program with F0 and F7 at its ends is accepted and returned as it is.
  raw.front() = 0xF0;
  raw.back() = 0xF7;
  auto plus = [](Bytes b, std::initializer_list<uint8_t> more) {
    b.insert(b.end(), more);
    return b;
  };
  Bytes keyboardEdit = edit;
  // Byte 2 is the model byte; a dump from the other model loads too.
  keyboardEdit[2] = 0x27;  // a dump of the other model loads too
  Bytes wrongCommand = dump;
  wrongCommand[3] = 0x01;
  const struct {
    Bytes file;
    Bytes program;        // expected when accepted
    const char* message;  // "" accepted
  } cases[] = {
      {edit, program, ""},
      {plus(edit, {0x00}), program, ""},
      {dump, program, ""},
      {plus(dump, {0x55}), program, ""},
      {keyboardEdit, program, ""},
      {raw, raw, ""},
      {Bytes(edit.begin(), edit.end() - 1), {},
       "This file is not a Doruz program: it is 297 bytes long, and a program file holds one program dump of 298 or "
       "300 bytes."},
      {plus(dump, {1, 2}), {},
       "This file is not a Doruz program: it is 302 bytes long, and a program file holds one program dump of 298 or "
       "300 bytes."},
      {wrongCommand, {}, "This file is not a Doruz program: unexpected command."},
      {Bytes(300, 0x11), {}, "This file is not a Doruz program: it holds no system-exclusive message."},
  };
  for (const auto& c : cases) {
    const auto read = F::readSingleProgramFile(c.file);
    EXPECT_EQ(read.message, c.message) << c.file.size();
    EXPECT_EQ(read.ok, *c.message == 0);
    EXPECT_EQ(read.program, c.program);
  }
  // two F0 in front: the message is one byte too long for every form
  Bytes doubled{0xF0};
  append(doubled, edit);
  const auto read = F::readSingleProgramFile(doubled);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.message, "This file is not a Doruz program: its message is 299 bytes long, not 298 or 300.");
}

TEST_F(FileFormats, LibraryRoundTripKeepsCategoriesOrderAndBytes) {
  for (int i = 0; i < 30; ++i) L::addRecord(programBytes(i, (i * 5) % 24));
  const auto saved = F::Save_Library();
  // 26 bytes of markers plus 30 records of 256 bytes.
  ASSERT_EQ(saved.content.size(), 26u + 256u * 30u);
  L::clearAll();
  const auto load = F::Load_ProgramLibrary(saved.content, {});
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(load.added, 30);
  EXPECT_EQ(F::Save_Library().content, saved.content) << "the same programs in the same categories and order";
  F::Load_ProgramLibrary(saved.content, {});
  // Every category count doubles, so each is even after the second load.
  for (int c = 0; c < 24; ++c) EXPECT_EQ(L::LIB_SIZE(c) % 2, 0) << "loading twice doubles every category";
  L::clearAll();
  const auto empty = F::Save_Library();
  // An empty library yields no content at all, not a bare pair of markers.
  EXPECT_TRUE(empty.content.empty());
  EXPECT_EQ(empty.message, "Nothing to save.");
}

TEST_F(FileFormats, LibraryRefusalsChangeNothing) {
  L::addRecord(programBytes(1, 4));
  Bytes odd;
  appendText(odd, F::LibrStart);
  // 356 bytes between the markers is one record plus 100 stray bytes.
  append(odd, Bytes(256 + 100, 1));
  appendText(odd, F::LibrEnd);
  Bytes onlyMarkers(200, ' ');
  appendText(onlyMarkers, F::LibrStart);
  appendText(onlyMarkers, F::LibrEnd);
  const struct {
    Bytes file;
    const char* message;
  } cases[] = {
      {Bytes(199, 1), "This file is too short (199 bytes) to hold a Doruz program. Nothing was loaded."},
      {odd,
       "This library file is damaged: its 356 bytes of programs are not a whole number of 256-byte programs. "
       "Nothing was loaded."},
      {onlyMarkers, "This library file holds no programs."},
      {Bytes(5000, 'x'), "This file is not a Doruz library, bank or program file. Nothing was loaded."},
  };
  int asked = 0;
  for (const auto& c : cases) {
    // The callback counts calls; no refusal may reach the sort question.
    const auto load = F::Load_ProgramLibrary(c.file, [&](const std::string&) { return ++asked, 1; });
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.message, c.message);
    // The one record added first is still the only one in category 4.
    EXPECT_EQ(L::LIB_SIZE(4), 1);
    EXPECT_EQ(load.added, 0);
  }
  EXPECT_EQ(asked, 0);
}

TEST_F(FileFormats, FramedReadersTakeTheLastEndMarker) {
  // a record whose name spells the end marker does not cut the file short
  Bytes record = programBytes(3, 2);
  // The record's name bytes are overwritten with the end marker, so only the final marker may end
  // the file.
  std::copy(F::LibrEnd.begin(), F::LibrEnd.end(), record.begin() + Doruz_program::NamePos);
  Bytes file;
  appendText(file, F::LibrStart);
  append(file, record);
  append(file, programBytes(4, 2));
  appendText(file, F::LibrEnd);
  const auto read = F::readLibraryFile(file);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(Bytes(read.records[0].begin(), read.records[0].end()), record);
}

TEST_F(FileFormats, BankFilesInTheLibraryFollowTheSortAnswer) {
  fillBank(0, 7);
  const Bytes bank = F::Save_Program_Bank(0).content;
  L::Cur_Cat = 9;
  const struct {
    int answer;
    int added;
    int inCurrent;  // programs then in category 9
  } cases[] = {{0, 0, 0}, {1, 128, 5}, {2, 128, 128}};
  for (const auto& c : cases) {
    L::clearAll();
    std::vector<std::string> questions;
    const auto load = F::Load_ProgramLibrary(bank, [&](const std::string& q) {
      questions.push_back(q);
      return c.answer;
    });
    EXPECT_EQ(questions, std::vector<std::string>{F::SortQuestion});
    EXPECT_EQ(load.added, c.added);
    EXPECT_EQ(L::LIB_SIZE(9), c.inCurrent) << c.answer;
    if (c.answer == 2) {
      // With answer 2, every record's own category byte reads 9 as well.
      for (int i = 0; i < 128; ++i) EXPECT_EQ(L::entry(9, i)->Cat(), 9);
    }
  }
}

// A bank file cut short, loaded into the library or chosen from the Snapshots
// window, adds what it holds and says how many programs are missing; a file
// that ends inside a message is said to be cut short; whole files say nothing.
TEST_F(FileFormats, ABankFileCutShortAddsWhatItHoldsAndSaysWhatIsMissing) {
  fillBank(0, 7);
  const Bytes bank = F::Save_Program_Bank(0).content;
  auto first = [&](size_t n) { return Bytes(bank.begin(), bank.begin() + static_cast<std::ptrdiff_t>(n)); };
  const std::string cutBank = "This bank file is cut short: it holds ";
  // Dumps 6 to 8 whole plus 120 bytes of dump 9, so three load and the cut message differs from a
  // bank cut short.
  Bytes outOfOrder(bank.begin() + 300 * 5, bank.begin() + 300 * 8 + 120);  // programs 6..8 and part of 9
  const struct {
    const char* what;
    Bytes file;
    int added;
    std::string message;
  } cases[] = {
      {"whole bank", bank, 128, ""},
      {"cut inside program 101", first(300 * 100 + 150), 100,
       cutBank + "100 system-exclusive messages, and a bank file holds 128 program dumps. The 28 missing programs "
                 "were not loaded."},
      {"cut by one byte", first(bank.size() - 1), 127,
       cutBank + "127 system-exclusive messages, and a bank file holds 128 program dumps. The missing program was "
                 "not loaded."},
      {"dumps of other slots, cut", outOfOrder, 3,
       "This file is cut short: its last message has no end (F7) and was not loaded."},
      {"one whole dump of program 1", first(300), 1, ""},
  };
  // Every case runs through both the library and the Snapshots loader, which must agree.
  for (const bool snapshots : {false, true}) {
    for (const auto& c : cases) {
      L::clearAll();
      auto ask = [](const std::string&) { return 1; };
      const F::LibraryLoad load = snapshots ? F::Load_ProgramSnaps(c.file, ask).load : F::Load_ProgramLibrary(c.file, ask);
      EXPECT_TRUE(load.ok) << c.what;
      EXPECT_EQ(load.added, c.added) << c.what;
      EXPECT_EQ(load.message, c.message) << c.what << (snapshots ? ", from the Snapshots window" : "");
      int inLibrary = 0;
      for (int cat = 0; cat < L::CategoryCount; ++cat) inLibrary += L::LIB_SIZE(cat);
      EXPECT_EQ(inLibrary, c.added) << c.what;
    }
  }
}

TEST_F(FileFormats, SingleProgramFilesGoToTheirOwnCategoryWithoutAQuestion) {
  const Bytes edit = Z::EditBufferDumpMessage(programBytes(5, 17));
  int asked = 0;
  // An edit dump is no program dump, so the sort callback must not be called.
  const auto load = F::Load_ProgramLibrary(edit, [&](const std::string&) { return ++asked, 0; });
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(asked, 0) << "no program dump to sort";
  ASSERT_EQ(L::LIB_SIZE(17), 1);
  EXPECT_EQ(L::entry(17, 0)->GetData(), programBytes(5, 17));
}

TEST_F(FileFormats, ADamagedDumpRefusesTheWholeSysexFile) {
  fillBank(0, 7);
  Bytes bank = F::Save_Program_Bank(0).content;
  // 0x90 at 300*50+20 lies in dump 51; one damaged dump refuses the whole file.
  bank[300 * 50 + 20] = 0x90;
  int asked = 0;
  const auto load = F::Load_ProgramLibrary(bank, [&](const std::string&) { return ++asked, 1; });
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.message, "Program dump 51 of this file is damaged (status byte inside the message). Nothing was loaded.");
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(L::holdsAnything());
}

TEST_F(FileFormats, AFullCategoryRefusesTheRestAndSaysHowMany) {
  L::CatLabel[3] = "Bass";
  // Category 3 is filled to one below capacity, so one of the file's three records fits.
  for (int i = 0; i < L::CategoryCapacity - 1; ++i) L::addRecord(programBytes(1, 3));
  Bytes file;
  appendText(file, F::LibrStart);
  for (int i = 0; i < 3; ++i) append(file, programBytes(i, 3));
  appendText(file, F::LibrEnd);
  const auto load = F::Load_ProgramLibrary(file, {});
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(load.added, 1);
  EXPECT_EQ(L::LIB_SIZE(3), L::CategoryCapacity);
  // The other two are reported through notAddedMessage.
  EXPECT_EQ(load.message, L::notAddedMessage(2, 3));
}

TEST_F(FileFormats, FileNamesForDisplay) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/a/b/Strings.m_b", "Strings         "},
      {"/x/ABCDEFGHIJKLMNOPQRS.syx", "ABCDEFGHIJKLMNOP"},
      {"/x/ab.cd", "ab.cd           "},
      {"/x/a.bcd", "a               "},
      {"/x/", "                "},
      {"noslash.m_b", "                "},
  };
  for (const auto& c : cases) EXPECT_EQ(F::GetFileName(c.path), c.name) << c.path;
}

}  // namespace
