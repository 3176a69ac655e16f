/*
 * Tests ColClass as a bounded first-in first-out queue of int pairs. Order must survive the ring
 * wrapping, and Add must refuse a pair once Capacity are stored. Removing, reading or replacing on
 * an empty queue or out of range is expected to do nothing or give 0.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/midi/col_class.h"

namespace {

// Empties q, recording A(0) and B(0) before each Remove, so one expectation can compare the whole
// contents.
std::vector<std::pair<int, int>> drain(ColClass& q) {
  std::vector<std::pair<int, int>> out;
  while (q.Count() > 0) {
    out.emplace_back(q.A(0), q.B(0));
    q.Remove();
  }
  return out;
}

TEST(ColClass, PairsLeaveInArrivalOrderAcrossTheRingsWrap) {
  ColClass q;
  // Fill and half-drain repeatedly so the front walks past the end of the ring.
  std::vector<std::pair<int, int>> expected;
  int next = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 1500; ++i, ++next) ASSERT_TRUE(q.Add(next, -next));
    for (int i = 0; i < 1500; ++i) {
      // In the second round next runs from 1500 to 2999, so the i-th removal expects A to be
      // 1500+i and B its negation.
      ASSERT_EQ(q.A(0), next - 1500 + i);
      ASSERT_EQ(q.B(0), -(next - 1500 + i));
      q.Remove();
    }
  }
  EXPECT_EQ(q.Count(), 0);
  q.Add(5, 7);
  q.Add(9, 1);
  EXPECT_EQ(drain(q), (std::vector<std::pair<int, int>>{{5, 7}, {9, 1}}));
}

TEST(ColClass, AFullQueueDropsTheNewPairAndTakesOneAgainAfterARemove) {
  ColClass q;
  for (int i = 0; i < ColClass::Capacity; ++i) ASSERT_TRUE(q.Add(i, i));
  EXPECT_TRUE(q.full());
  EXPECT_FALSE(q.Add(99999, 1));
  EXPECT_EQ(q.Count(), ColClass::Capacity);
  EXPECT_EQ(q.A(q.Count() - 1), ColClass::Capacity - 1);  // the last stored pair is unchanged
  q.Remove();
  EXPECT_TRUE(q.Add(77, 78));
  EXPECT_EQ(q.A(q.Count() - 1), 77);
  // The Remove took pair 0 off, so 1 is now first and 77 is last.
  EXPECT_EQ(q.A(0), 1);
}

TEST(ColClass, EmptyQueueAndOutOfRangeReadsAreHarmless) {
  ColClass q;
  q.Remove();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_EQ(q.A(0), 0);
  EXPECT_FALSE(q.replaceLast(1, 1));
  q.Add(3, 4);
  EXPECT_EQ(q.A(1), 0);
  EXPECT_EQ(q.B(-1), 0);
  EXPECT_TRUE(q.replaceLast(8, 9));
  EXPECT_EQ(drain(q), (std::vector<std::pair<int, int>>{{8, 9}}));
}

}  // namespace
