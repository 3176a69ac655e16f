/*
 * Tests Morphing::stepValue, morph and preserveFlags on synthetic programs. The fixture sets
 * limits of 0..127, with a minimum of 32 on bytes 184..299, a base of 10 everywhere and a target
 * of 90 everywhere, so an unheld byte reads 50 at step 50 and 90 at step 100. run() calls morph
 * with the current held flags and expects it to succeed. The tests cover the clamped end steps,
 * bytes 100, 101 and 117..119 staying at the base without clamping, the byte ranges each preserve
 * option holds, and morph refusing short tables without writing anything.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/tools/morphing.h"

namespace {

using namespace Morphing;
using Limits = std::array<int, 401>;

class MorphingTest : public testing::Test {
 protected:
  void SetUp() override {
    min.fill(0);
    max.fill(127);
    for (size_t i = 184; i < 300; ++i) min[i] = 32;  // name characters, and 200..255 after them
    base.fill(10);
    target.fill(90);
  }
  // EXPECT_TRUE only records a failure, so a refused morph still returns whatever the Steps held.
  Steps run() {
    auto steps = std::make_unique<Steps>();
    EXPECT_TRUE(morph(base, target, held, min, max, *steps));
    return *steps;
  }

  Limits min{}, max{};
  HeldFlags held{};
  ProgramBytes base{}, target{};
};

TEST(MorphStepValue, RisingAndFallingExamples) {
  for (int s = 0; s <= 100; ++s) {
    // Expected values for 0 to 100 over steps 0..100: rising gives s and falling gives 100 - s,
    // except at the listed steps, where the exact results are pinned.
    const int up = s == 29 ? 28 : s == 57 ? 56 : s == 58 ? 57 : s;
    const int down = s == 55 ? 44 : s == 56 ? 43 : 100 - s;
    EXPECT_EQ(stepValue(0, 100, s), up) << "step " << s;
    EXPECT_EQ(stepValue(100, 0, s), down) << "step " << s;
  }
}

TEST_F(MorphingTest, EndsAreBaseAndTargetAfterTheClamp) {
  base[3] = 200, target[3] = 0;  // base out of range: step 0 comes out clamped
  // A 0..0 limit holds byte 111 at 0 in every step, even though the base is 5 and the target is 9.
  min[111] = max[111] = 0;
  base[111] = 5, target[111] = 9;
  const Steps steps = run();
  EXPECT_EQ(steps[0][3], 127);
  EXPECT_EQ(steps[100][3], 0);
  EXPECT_EQ(steps[0][20], 10);
  EXPECT_EQ(steps[100][20], 90);
  // Halfway from 10 to 90 is 10 + 80 * 50 / 100 = 50.
  EXPECT_EQ(steps[50][20], 50);
  for (const ProgramBytes& step : steps) EXPECT_EQ(step[111], 0);
}

TEST_F(MorphingTest, ProtectedBytesStayAtTheBaseUnclamped) {
  // 250 is above the maximum of 127, so reading 250 back shows these bytes skip the clamp as well
  // as the blend.
  for (int p : {100, 101, 117, 118, 119}) base[static_cast<size_t>(p)] = 250;
  const Steps steps = run();
  for (const ProgramBytes& step : steps)
    for (int p : {100, 101, 117, 118, 119}) ASSERT_EQ(step[static_cast<size_t>(p)], 250) << p;
}

TEST_F(MorphingTest, IdenticalProgramsGiveTheBaseEverywhere) {
  target = base;
  for (const ProgramBytes& step : run())
    for (size_t p = 0; p < step.size(); ++p) ASSERT_EQ(step[p], SoundDesign::clampToLimits(base[p], min[p], max[p]));
}

// 'A' to 'C' differs by 2, so halfway adds 1 and gives 'B'.
TEST_F(MorphingTest, NameCharactersBlendCodeByCode) {
  base[184] = 'A', target[184] = 'C';
  EXPECT_EQ(run()[50][184], 'B');
}

struct OptionCase {
  const char* what;
  int option;
  std::vector<std::pair<int, int>> held;  // inclusive ranges of bytes 0..255 held at the base
};

TEST_F(MorphingTest, PreserveOptionsHoldTheirBytesInEveryStep) {
  // Oscillators and Freq/Tune hold their bytes a second time 200 higher; options 2, 5 and 7 hold
  // nothing beyond the protected bytes.
  const std::vector<OptionCase> cases = {
      {"Sequencer", 0, {{99, 104}, {120, 183}}},
      {"Mod Sources/Dest", 1, {{70, 81}}},
      {"Oscillators", 3, {{0, 14}, {17, 17}, {200, 214}, {217, 217}}},
      {"Controls Setting", 4, {{82, 94}}},
      {"Freq/Tune", 6, {{0, 1}, {6, 7}, {200, 201}, {206, 207}}},
      {"hidden box 2", 2, {}},
      {"hidden box 5", 5, {}},
      {"Use Controller", 7, {}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int, OptionCount> flags{};
    flags[static_cast<size_t>(c.option)] = 1;
    held = preserveFlags(flags);
    const Steps steps = run();
    for (int p = 0; p < SoundDesign::ProgramSize; ++p) {
      // Held bytes read the base 10 at steps 50 and 100, while the others read 50 and 90.
      bool kept = p == 100 || p == 101 || (p >= 117 && p <= 119);
      for (auto [first, last] : c.held) kept = kept || (p >= first && p <= last);
      ASSERT_EQ(steps[50][static_cast<size_t>(p)], kept ? 10 : 50) << "byte " << p;
      ASSERT_EQ(steps[100][static_cast<size_t>(p)], kept ? 10 : 90) << "byte " << p;
    }
  }
}

TEST_F(MorphingTest, BytesPastTheNameFollowTheFirstBytesAndClamp) {
  std::array<int, OptionCount> flags{};
  flags[3] = 1;  // Oscillators
  held = preserveFlags(flags);
  // With a target of 0, unheld bytes from 215 on fall below their minimum of 32 and are raised
  // back to it.
  target.fill(0);
  const Steps steps = run();
  EXPECT_EQ(steps[100][214], 10);  // held like byte 14
  EXPECT_EQ(steps[100][215], 32);  // blended to 0, raised to the name's minimum
  EXPECT_EQ(steps[100][255], 32);
}

TEST(MorphPreserveFlags, OnlyFlagsOfOneCountAndEntry400StaysClear) {
  std::array<int, OptionCount> flags{};
  // Only a flag equal to 1 turns an option on, so 2 holds nothing.
  flags[0] = 2;
  EXPECT_EQ(preserveFlags(flags), HeldFlags{});
  flags.fill(1);
  const HeldFlags all = preserveFlags(flags);
  EXPECT_EQ(all[400], 0);
  // Entry 399 mirrors 199 from 200 bytes lower; 15 and 215 are held by no option.
  EXPECT_EQ(all[399], all[199]);
  EXPECT_EQ(all[15], 0);
  EXPECT_EQ(all[215], 0);
  EXPECT_EQ(preserveFlags(std::span<const int>()), HeldFlags{});
}

TEST_F(MorphingTest, RefusesShortTables) {
  auto steps = std::make_unique<Steps>();
  (*steps)[0][0] = 7;
  // A held table of 255 entries or a maximum table of 200 is refused before any step is written,
  // so the sentinel 7 survives.
  EXPECT_FALSE(morph(base, target, std::span<const int>(held).first(255), min, max, *steps));
  EXPECT_FALSE(morph(base, target, held, min, std::span<const int>(max).first(200), *steps));
  EXPECT_EQ((*steps)[0][0], 7);
}

}  // namespace
