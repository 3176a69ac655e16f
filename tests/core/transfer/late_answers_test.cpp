#include <gtest/gtest.h>

#include <optional>

#include "core/transfer/late_answers.h"

namespace {

using Slot = LateAnswers::Slot;
constexpr int64_t NoAnswerMs = 1200;

// Each late answer is dropped once, whichever way the receive ended; its time
// counts from when the request went out, on the running clock the caller
// passes, and the oldest late request for a slot is the one answered.
TEST(LateAnswers, EachLateAnswerIsDroppedOnceWhileItsTimeRuns) {
  LateAnswers late;
  late.expect({0, 17}, 1000);
  EXPECT_FALSE(late.take({0, 18}, 1100, NoAnswerMs)) << "another slot";
  EXPECT_FALSE(late.take({1, 17}, 1100, NoAnswerMs)) << "another bank";
  EXPECT_TRUE(late.take({0, 17}, 1000 + NoAnswerMs, NoAnswerMs));
  EXPECT_FALSE(late.take({0, 17}, 1000 + NoAnswerMs, NoAnswerMs)) << "dropped once: this one is the next receive's";

  late.expect({0, 17}, 1000);
  EXPECT_FALSE(late.take({0, 17}, 1001 + NoAnswerMs, NoAnswerMs)) << "past its time: an ordinary dump";
  EXPECT_EQ(late.size(), 0u);
}

TEST(LateAnswers, ARequestHeldByTheOutputWaitsUntilItGoesAndOneThatNeverGoesIsForgotten) {
  LateAnswers late;
  const LateAnswers::Id held = late.expect({2, 5}, std::nullopt);
  EXPECT_FALSE(late.take({2, 6}, 1'000'000, NoAnswerMs));
  EXPECT_EQ(late.size(), 1u) << "no time runs while the output holds it";
  late.goneOut(held, 2'000'000);
  late.goneOut(held, 9'000'000);  // a second report changes nothing
  EXPECT_TRUE(late.take({2, 5}, 2'000'000 + NoAnswerMs, NoAnswerMs));

  const LateAnswers::Id withdrawn = late.expect({2, 5}, std::nullopt);
  late.dropped(withdrawn);
  EXPECT_FALSE(late.take({2, 5}, 0, NoAnswerMs));
}

// The instrument answers in order: an answer to a later request means the
// earlier ones will not be answered any more.
TEST(LateAnswers, AnAnswerToALaterRequestEndsTheWaitForEarlierOnes) {
  LateAnswers late;
  late.expect({0, 3}, 100);
  late.expect({0, 9}, 200);
  late.expect({0, 3}, 300);
  EXPECT_TRUE(late.take({0, 9}, 400, NoAnswerMs));
  EXPECT_EQ(late.size(), 1u);
  EXPECT_TRUE(late.take({0, 3}, 400, NoAnswerMs)) << "the one asked after";
  late.expect({0, 1}, 500);
  late.clear();
  EXPECT_FALSE(late.take({0, 1}, 600, NoAnswerMs));

  for (int i = 0; i < 20; ++i) late.expect({1, i}, 1000);
  EXPECT_EQ(late.size(), LateAnswers::MostKept);
  EXPECT_FALSE(late.take({1, 0}, 1000, NoAnswerMs)) << "the oldest went first";
  EXPECT_TRUE(late.take({1, 19}, 1000, NoAnswerMs));
}

}  // namespace
