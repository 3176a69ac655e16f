#include <gtest/gtest.h>

#include <vector>

#include "core/engine/edits_after_request.h"

namespace {

namespace E = EditsAfterRequest;
using Over = std::vector<std::pair<int, uint8_t>>;
using Kind = E::Asked::Kind;

const E::Asked EditBuffer{};
const E::Asked ProgramB9{Kind::Program, 1, 9};

TEST(EditsAfterRequest, EachAnswerTakesTheBytesSentSinceItsOwnRequestInTheOrderAsked) {
  E::sent(40, 1);  // before any request: in every answer already
  const E::Id first = E::asked(EditBuffer);
  E::sent(40, 2);
  E::sent(40, 3);  // the last value counts
  const E::Id program = E::asked(ProgramB9);
  E::sent(20, 9);
  E::asked(EditBuffer);
  E::sent(21, 7);
  E::goneOut(first, 100);
  E::goneOut(program, 100);

  EXPECT_EQ(E::answered(ProgramB9, 150), (Over{{20, 9}, {21, 7}}));
  EXPECT_EQ(E::answered(EditBuffer, 160), (Over{{20, 9}, {21, 7}, {40, 3}}));
  EXPECT_EQ(E::answered(EditBuffer, 170), (Over{{21, 7}}));
  EXPECT_EQ(E::answered(EditBuffer, 180), std::nullopt) << "the instrument sent this one on its own";
  EXPECT_EQ(E::answered({Kind::Program, 1, 8}, 180), std::nullopt) << "another slot";
}

TEST(EditsAfterRequest, ARequestThatNeverWentOrWasNotAnsweredInTimeIsForgotten) {
  const E::Id withdrawn = E::asked(EditBuffer);
  E::dropped(withdrawn);
  EXPECT_EQ(E::answered(EditBuffer, 0), std::nullopt);

  // The times are the MIDI system's running clock: the answer may come until
  // AnswerMs of it have passed since the request went out.
  const E::Id late = E::asked(EditBuffer);
  E::goneOut(late, 1000);
  E::sent(40, 5);
  EXPECT_EQ(E::answered(EditBuffer, 1000 + E::AnswerMs), (Over{{40, 5}}));

  const E::Id silent = E::asked(EditBuffer);
  E::goneOut(silent, 3000);
  E::sent(40, 6);
  // A MIDI system that holds messages for its cycles gives the answer longer.
  EXPECT_EQ(E::answered(EditBuffer, 3000 + E::AnswerMs + 1, 2), (Over{{40, 6}}));
  const E::Id silentToo = E::asked(EditBuffer);
  E::goneOut(silentToo, 3000);
  EXPECT_EQ(E::answered(EditBuffer, 3000 + E::AnswerMs + 3, 2), std::nullopt);
  EXPECT_EQ(E::waiting(), 0u);

  // Not yet known to have gone out: a fast instrument answers before the
  // output says so, whenever that is.
  E::asked(EditBuffer);
  E::sent(41, 1);
  EXPECT_EQ(E::answered(EditBuffer, 1'000'000), (Over{{41, 1}}));
}

// A program's answer is matched by its bank and slot too: a dump of another
// program (the instrument's own, or another device's request) is shown whole
// and leaves the request waiting for its own answer.
TEST(EditsAfterRequest, AProgramsAnswerIsTheDumpOfThatBankAndSlot) {
  E::goneOut(E::asked(ProgramB9), 100);
  E::sent(20, 4);
  for (const E::Asked other : {E::Asked{Kind::Program, 1, 8}, E::Asked{Kind::Program, 0, 9}, EditBuffer})
    EXPECT_EQ(E::answered(other, 200), std::nullopt) << other.bank << "/" << other.slot;
  EXPECT_EQ(E::answered(ProgramB9, 200), (Over{{20, 4}}));
}

TEST(EditsAfterRequest, AWholeProgramSentCoversEveryByteAndTheListIsBounded) {
  E::asked(EditBuffer);
  E::sent(256, 1);  // outside the program: nothing
  E::sent(-1, 1);
  EXPECT_EQ(E::answered(EditBuffer, 0), Over{});

  for (size_t i = 0; i < E::MostRequests + 5; ++i) E::asked(EditBuffer);
  EXPECT_EQ(E::waiting(), E::MostRequests);
  std::vector<uint8_t> program(256);
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(255 - i);
  E::sentProgram(program);
  const auto over = E::answered(EditBuffer, 0);
  ASSERT_TRUE(over);
  ASSERT_EQ(over->size(), 256u);
  for (const auto& [index, value] : *over) EXPECT_EQ(value, 255 - index);
}

}  // namespace
