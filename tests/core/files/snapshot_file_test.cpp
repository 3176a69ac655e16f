/*
 * Tests the snapshot file. Saving writes the snapshot records in order between the LibrStart and
 * LibrEnd markers. Loading such a file appends it to the snapshot list without asking. A program
 * bank file instead goes into the library after the sort question, and data that is neither is
 * refused with nothing changed. The fixture sets the header for model 37 and records each question
 * its Ask callback gets, answering with `answer`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/data_framing.h"
#include "core/files/program_bank_file.h"
#include "core/files/snapshot_file.h"
#include "core/library/library_store.h"
#include "core/library/snapshot_list.h"
#include "core/state/declarations.h"
#include "core/state/prog_lib_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "library/library_programs.h"

namespace {

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;
namespace S = QSnapShots;

// Snapshot i: its own name, category i mod 24.
ProgramRef program(int i) { return namedProgram("Snap " + std::to_string(i), i % 24); }

// Wraps content in the start and end markers the way a saved snapshot file is laid out.
Bytes framed(const Bytes& content) {
  Bytes out(F::LibrStart.begin(), F::LibrStart.end());
  out.insert(out.end(), content.begin(), content.end());
  out.insert(out.end(), F::LibrEnd.begin(), F::LibrEnd.end());
  return out;
}

// The raw data of each snapshot in list order, used to show a failed load changed nothing.
std::vector<Bytes> snapshotData() {
  std::vector<Bytes> list;
  for (int i = 0; i < S::SnapPrgCount; ++i) list.push_back(S::snapshot(i)->GetData());
  return list;
}

// Sums the sizes of every category row, so any program added to the library shows up.
int libraryCount() {
  int n = 0;
  for (int c = 0; c < L::CategoryRows; ++c) n += L::LIB_SIZE(c);
  return n;
}

class SnapshotFiles : public testing::Test {
 protected:
  std::vector<std::string> asked;
  int answer = 1;
  // The callback captures the fixture, so `answer` may be changed before a load.
  F::Ask ask = [this](const std::string& q) {
    asked.push_back(q);
    return answer;
  };
  void SetUp() override { Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(37); }
  static void addSnapshots(int from, int n) {
    for (int i = from; i < from + n; ++i) S::AddSnapShot(*program(i));
  }
};

TEST_F(SnapshotFiles, SavedListIsTheRecordsInOrderAndLoadsBackAfterWhatIsThere) {
  addSnapshots(0, 3);
  const F::LibraryBuild saved = F::Save_SnapPrg();
  Bytes records;
  for (int i = 0; i < 3; ++i) {
    const Bytes p = program(i)->GetData();
    records.insert(records.end(), p.begin(), p.end());
  }
  EXPECT_EQ(saved.content, framed(records));
  // 26 bytes of markers plus 3 records of 256 bytes make 794.
  EXPECT_EQ(saved.content.size(), 26U + 3 * 256);
  const std::vector<Bytes> before = snapshotData();

  S::clear();
  addSnapshots(100, 2);
  // The list holds two snapshots before the load, so the three loaded ones land at indexes 2 to 4.
  const F::SnapshotsLoad loaded = F::Load_ProgramSnaps(saved.content, ask);
  EXPECT_TRUE(loaded.load.ok);
  EXPECT_FALSE(loaded.intoLibrary);
  EXPECT_EQ(loaded.load.added, 3);
  ASSERT_EQ(S::SnapPrgCount, 5) << "loading appends to the list";
  const std::vector<Bytes> after = snapshotData();
  EXPECT_EQ(after[0], program(100)->GetData());
  EXPECT_EQ(std::vector<Bytes>(after.begin() + 2, after.end()), before);
  // A snapshot file is loaded without asking the question.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(libraryCount(), 0) << "categories play no part";
}

TEST_F(SnapshotFiles, AnEmptyOrClearedListHasNothingToSave) {
  EXPECT_EQ(F::Save_SnapPrg().message, "Nothing to save.");
  EXPECT_TRUE(F::Save_SnapPrg().content.empty());
  addSnapshots(0, 2);
  S::clear();  // the records stay behind the count but are no longer the list
  // Only the count decides what is saved, so the leftover records are not written.
  const F::LibraryBuild built = F::Save_SnapPrg();
  EXPECT_TRUE(built.content.empty());
  EXPECT_EQ(built.message, "Nothing to save.");
}

TEST_F(SnapshotFiles, ProgramDumpsChosenFromTheSnapshotsGoToTheLibraryAfterTheQuestion) {
  std::vector<ProgramRef> bank;
  for (int i = 0; i < 128; ++i) bank.push_back(namedProgram("Bank " + std::to_string(i), 5));
  // 128 programs all in category 5, built as a bank file starting at 0.
  const F::ProgramBankBuild file = F::buildProgramBankFile(bank, 0);
  ASSERT_FALSE(file.content.empty());
  addSnapshots(0, 1);
  const F::SnapshotsLoad loaded = F::Load_ProgramSnaps(file.content, ask);
  EXPECT_TRUE(loaded.intoLibrary);
  EXPECT_EQ(loaded.load.added, 128);
  // All 128 go into category 5, the category they carry.
  EXPECT_EQ(L::LIB_SIZE(5), 128);
  EXPECT_EQ(asked, std::vector<std::string>{F::SortQuestion});
  EXPECT_EQ(S::SnapPrgCount, 1) << "the snapshot list is not touched";
}

TEST_F(SnapshotFiles, AFileThatIsNotASnapshotFileIsRefusedAndChangesNothing) {
  const Bytes record = program(7)->GetData();
  // 200 bytes of a 256-byte record, used alone and after a whole record.
  const Bytes halfRecord(record.begin(), record.begin() + 200);
  Bytes recordAndAHalf = record;
  recordAndAHalf.insert(recordAndAHalf.end(), halfRecord.begin(), halfRecord.end());
  Bytes noMarkers(600, 0x41);
  Bytes onlyStart(F::LibrStart.begin(), F::LibrStart.end());
  onlyStart.insert(onlyStart.end(), record.begin(), record.end());
  // 200 spaces before empty markers make 226 bytes, which passes the length check that 199 bytes
  // fails and is then refused for holding no programs.
  Bytes emptyAfterJunk(200, ' ');
  const Bytes nothingFramed = framed({});
  emptyAfterJunk.insert(emptyAfterJunk.end(), nothingFramed.begin(), nothingFramed.end());
  Bytes endBeforeStart(F::LibrEnd.begin(), F::LibrEnd.end());
  endBeforeStart.insert(endBeforeStart.end(), record.begin(), record.end());
  endBeforeStart.insert(endBeforeStart.end(), F::LibrStart.begin(), F::LibrStart.end());
  const struct {
    const char* what;
    Bytes data;
    const char* saying;
  } cases[] = {
      {"markers alone", framed({}), "too short"},
      {"199 bytes", Bytes(199, 0x20), "too short"},
      {"markers around nothing", emptyAfterJunk, "no programs"},
      {"a record and a half", framed(recordAndAHalf), "damaged"},
      {"part of a record", framed(halfRecord), "damaged"},
      {"no markers", noMarkers, "neither"},
      {"start marker only", onlyStart, "neither"},
      {"end marker before the start", endBeforeStart, "neither"},
  };
  // Each case starts from two snapshots and an empty question list, so any change or question is
  // caught.
  for (const auto& c : cases) {
    S::clear();
    addSnapshots(0, 2);
    const std::vector<Bytes> before = snapshotData();
    asked.clear();
    const F::SnapshotsLoad loaded = F::Load_ProgramSnaps(c.data, ask);
    EXPECT_FALSE(loaded.load.ok) << c.what;
    EXPECT_NE(loaded.load.message.find(c.saying), std::string::npos) << c.what << ": " << loaded.load.message;
    EXPECT_EQ(snapshotData(), before) << c.what;
    EXPECT_EQ(libraryCount(), 0) << c.what;
    EXPECT_TRUE(asked.empty()) << c.what;
  }
}

}  // namespace
