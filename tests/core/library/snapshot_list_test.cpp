/*
 * Checks the QSnapShots list. AddSnapShot appends a private copy of a program, raises
 * SnapPrgCount, then calls the appended() listener with the new index. Partial records are kept
 * but reported invalid. clear() empties both the count and SnapPrg, so indexing starts again at
 * zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/library/snapshot_list.h"
#include "library_programs.h"

namespace {

namespace S = QSnapShots;

TEST(SnapshotList, AnAppendStoresACopyThatNeitherSideChangesAfterwards) {
  const ProgramRef source = namedProgram("Lead", 3);
  S::AddSnapShot(*source);
  ASSERT_EQ(S::SnapPrgCount, 1);
  const ProgramRef stored = S::snapshot(0);
  ASSERT_TRUE(stored);
  EXPECT_NE(stored, source);
  source->SetName("Changed");
  EXPECT_EQ(stored->Name(), "Lead            ");
  stored->SetName("Other");
  // The copy is independent both ways: renaming the stored entry leaves the source alone.
  EXPECT_EQ(source->Name(), "Changed         ");
}

TEST(SnapshotList, AppendsKeepTheirOrderAndTellTheListenerOnceEachWithTheCountRaised) {
  std::vector<std::pair<int, int>> told;  // (index, count at that moment)
  // The listener reads SnapPrgCount when it is called, so each pair shows the count already
  // includes the new entry.
  S::appended() = [&](int i) { told.emplace_back(i, S::SnapPrgCount); };
  for (const char* name : {"A", "B", "C"}) S::AddSnapShot(*namedProgram(name));
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(S::snapshot(2)->Name(), "C               ");
}

TEST(SnapshotList, APartialRecordIsKeptButCountsAsInvalid) {
  Doruz_program partial;
  partial.SetData(Bytes(200, 1));
  S::AddSnapShot(*namedProgram("Whole"));
  // A 200-byte record and an empty one are still counted; only isValid tells them apart from whole
  // records.
  S::AddSnapShot(partial);
  S::AddSnapShot(Doruz_program{});
  EXPECT_EQ(S::SnapPrgCount, 3);
  EXPECT_TRUE(S::isValid(0));
  EXPECT_FALSE(S::isValid(1));
  EXPECT_FALSE(S::isValid(2));
}

TEST(SnapshotList, ClearingEndsTheListAndLaterAppendsStartAgainAtZero) {
  S::AddSnapShot(*namedProgram("Old1"));
  S::AddSnapShot(*namedProgram("Old2"));
  S::clear();
  EXPECT_EQ(S::SnapPrgCount, 0);
  // Negative and out-of-range indexes give nullptr rather than failing.
  for (int i : {-1, 0, 1}) EXPECT_EQ(S::snapshot(i), nullptr) << i;
  EXPECT_FALSE(S::isValid(0));
  S::AddSnapShot(*namedProgram("New"));
  EXPECT_EQ(S::SnapPrgCount, 1);
  EXPECT_EQ(S::SnapPrg.size(), 1U);
  EXPECT_EQ(S::snapshot(0)->Name(), "New             ");
}

}  // namespace
