#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <memory>
#include <random>
#include <set>

#include "core/params/labels.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "core/tools/breeding.h"

namespace {

using namespace Breeding;
namespace D = Declaration_Module;
using Limits = std::array<int, 401>;

// The Desktop's real limits: 0..110 from its layout, the steps, the name's
// 32..127, and 0..0 on the reserved bytes 111..117.
struct Tables {
  Limits min{}, max{};
};
Tables desktopLimits() {
  ProgramState::resetAll();
  Declarations::LoadLabels();
  ProgramLayout::publishLabels(ModuleNew::DesktopModel);
  Tables t{D::sp_min, D::sp_max};
  ProgramState::resetAll();
  return t;
}

// Parents that differ on every byte, with values in and out of the limits:
// a name character of code 200 in the mother, 255 in the father's byte 3.
ProgramBytes mother() {
  ProgramBytes b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((i * 7 + 3) % 120);
  b[184] = 200;
  b[117] = 250;  // the category, outside any table range
  return b;
}
ProgramBytes father() {
  ProgramBytes b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((i * 5 + 60) % 128);
  b[3] = 255;
  return b;
}

class BreedingTest : public testing::Test {
 protected:
  Kids run(Mode mode, uint32_t seed = 7) {
    std::mt19937 random(seed);
    auto kids = std::make_unique<Kids>();
    EXPECT_TRUE(breed(mode, m, f, excluded, limits.min, limits.max, random, *kids));
    return *kids;
  }
  bool keptFromMother(int i) const {
    return i >= BredBytes || excluded[static_cast<size_t>(i)] || i == 100 || i == 101 || (i >= 117 && i <= 119);
  }
  int clamped(int v, int i) const {
    return SoundDesign::clampToLimits(v, limits.min[static_cast<size_t>(i)], limits.max[static_cast<size_t>(i)]);
  }

  Tables limits = desktopLimits();
  ProgramBytes m = mother(), f = father();
  std::array<bool, 401> excluded{};
};

// Every mode on the same parents: the kept bytes are the mother's (even out
// of range), every bred byte lies in its limits and follows its mode's rule.
TEST_F(BreedingTest, EveryModeKeepsExclusionsAndLimits) {
  for (int i = 46; i <= 50; ++i) excluded[static_cast<size_t>(i)] = true;  // "LFO 2" on the Desktop
  excluded[17] = true;
  for (Mode mode : {Mode::Mix, Mode::Morph, Mode::Mutate, Mode::Random}) {
    SCOPED_TRACE(std::string(ModeCaptions[static_cast<size_t>(mode)]));
    const Kids kids = run(mode);
    for (int k = 0; k < KidCount; ++k)
      for (int i = 0; i < SoundDesign::ProgramSize; ++i) {
        const int v = kids[static_cast<size_t>(k)][static_cast<size_t>(i)];
        const int mo = m[static_cast<size_t>(i)], fa = f[static_cast<size_t>(i)];
        if (keptFromMother(i)) {
          ASSERT_EQ(v, mo) << "kid " << k << " byte " << i;
          continue;
        }
        ASSERT_GE(v, limits.min[static_cast<size_t>(i)]) << "kid " << k << " byte " << i;
        ASSERT_LE(v, limits.max[static_cast<size_t>(i)]) << "kid " << k << " byte " << i;
        switch (mode) {
          case Mode::Mix:
          case Mode::Mutate: ASSERT_TRUE(v == clamped(mo, i) || v == clamped(fa, i)) << k << "/" << i; break;
          case Mode::Morph: {
            const int exact = mo + static_cast<int>(std::floor((fa - mo) * k / 127.0));
            ASSERT_EQ(v, clamped(exact, i)) << "kid " << k << " byte " << i;
            break;
          }
          case Mode::Random: break;
        }
      }
  }
}

TEST_F(BreedingTest, MorphStepsFromMotherToFatherRoundingDown) {
  m[20] = 0, f[20] = 100;   // filter frequency, 0..164
  m[21] = 100, f[21] = 0;   // resonance, 0..127
  const Kids kids = run(Mode::Morph);
  EXPECT_EQ(kids[0][20], 0);
  EXPECT_EQ(kids[1][20], 0);   // a rising difference rounds toward the mother
  EXPECT_EQ(kids[1][21], 99);  // a falling one away from her
  EXPECT_EQ(kids[64][20], 50);
  EXPECT_EQ(kids[127][20], 100);
  EXPECT_EQ(kids[127][21], 0);
  for (int i = 0; i < BredBytes; ++i)
    if (!keptFromMother(i) && m[static_cast<size_t>(i)] <= limits.max[static_cast<size_t>(i)] &&
        f[static_cast<size_t>(i)] <= limits.max[static_cast<size_t>(i)] &&
        m[static_cast<size_t>(i)] >= limits.min[static_cast<size_t>(i)] &&
        f[static_cast<size_t>(i)] >= limits.min[static_cast<size_t>(i)]) {
      EXPECT_EQ(kids[0][static_cast<size_t>(i)], m[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(kids[127][static_cast<size_t>(i)], f[static_cast<size_t>(i)]) << i;
    }
}

// Lowered to the maximum first, then raised to the minimum.
TEST_F(BreedingTest, ClampsMaximumFirstSoTheMinimumWins) {
  limits.min[30] = 90, limits.max[30] = 40;  // a table at odds with itself
  m[30] = 10, f[30] = 10;
  for (Mode mode : {Mode::Mix, Mode::Morph, Mode::Mutate, Mode::Random}) {
    const Kids kids = run(mode);
    for (const ProgramBytes& kid : kids) {
      ASSERT_EQ(kid[30], 90);
      ASSERT_EQ(kid[111], 0);    // reserved: 0..0 whatever the parents hold
      ASSERT_LE(kid[184], 127);  // the mother's code 200 brought down, even by Mix
      ASSERT_GE(kid[184], 32);
      ASSERT_LE(kid[3], 127);    // the father's 255 too
    }
  }
  EXPECT_EQ(run(Mode::Morph)[0][184], 127);
}

// Mix and Mutate draw one coin per bred byte, kid by kid and byte by byte
// upward; an excluded byte draws nothing.
TEST_F(BreedingTest, DrawsInLoopOrderOnlyForBredBytes) {
  for (int i = 0; i < SoundDesign::ProgramSize; ++i) m[static_cast<size_t>(i)] = 0, f[static_cast<size_t>(i)] = 1;
  limits.min.fill(0);
  limits.max.fill(1);
  excluded[5] = excluded[6] = excluded[199] = true;
  for (Mode mode : {Mode::Mix, Mode::Mutate}) {
    const Kids kids = run(mode, 99);
    std::mt19937 expected(99);
    for (int k = 0; k < KidCount; ++k)
      for (int i = 0; i < BredBytes; ++i) {
        if (keptFromMother(i)) continue;
        const int r = std::uniform_int_distribution<int>(0, 1)(expected);
        ASSERT_EQ(kids[static_cast<size_t>(k)][static_cast<size_t>(i)], r) << "kid " << k << " byte " << i;
      }
  }
}

TEST_F(BreedingTest, RandomDrawsEvenlyOverTheWholeRange) {
  const Kids kids = run(Mode::Random);
  std::set<int> names, switches;
  for (const ProgramBytes& kid : kids) {
    for (int i = 184; i < 200; ++i) names.insert(kid[static_cast<size_t>(i)]);
    switches.insert(kid[4]);  // 0..1
  }
  EXPECT_EQ(*names.begin(), 32);
  EXPECT_EQ(*names.rbegin(), 127);
  EXPECT_GT(names.size(), 80u);
  EXPECT_EQ(switches, (std::set<int>{0, 1}));
}

TEST_F(BreedingTest, MixTakesEachParentAboutHalfTheTime) {
  int fromFather = 0, bred = 0;
  const Kids kids = run(Mode::Mix);
  for (const ProgramBytes& kid : kids)
    for (int i = 0; i < BredBytes; ++i)
      if (!keptFromMother(i) && clamped(m[static_cast<size_t>(i)], i) != clamped(f[static_cast<size_t>(i)], i)) {
        ++bred;
        fromFather += kid[static_cast<size_t>(i)] == clamped(f[static_cast<size_t>(i)], i);
      }
  EXPECT_NEAR(static_cast<double>(fromFather) / bred, 0.5, 0.03);
}

TEST_F(BreedingTest, SameParentBothWaysGivesCopies) {
  f = m;
  for (Mode mode : {Mode::Mix, Mode::Morph, Mode::Mutate}) {
    const Kids kids = run(mode);
    for (const ProgramBytes& kid : kids)
      for (int i = 0; i < SoundDesign::ProgramSize; ++i)
        ASSERT_EQ(kid[static_cast<size_t>(i)], keptFromMother(i) ? m[static_cast<size_t>(i)] : clamped(m[static_cast<size_t>(i)], i));
  }
}

TEST_F(BreedingTest, SeedDecidesTheKids) {
  EXPECT_EQ(run(Mode::Mix, 1), run(Mode::Mix, 1));
  EXPECT_NE(run(Mode::Mix, 1), run(Mode::Mix, 2));
  EXPECT_EQ(run(Mode::Morph, 1), run(Mode::Morph, 2));  // Morph draws nothing
}

TEST_F(BreedingTest, RefusesShortTablesAndUnknownModes) {
  std::mt19937 random(1);
  auto kids = std::make_unique<Kids>();
  (*kids)[0][0] = 77;
  EXPECT_FALSE(breed(Mode::Mix, m, f, std::span<const bool>(excluded).first(199), limits.min, limits.max, random, *kids));
  EXPECT_FALSE(breed(Mode::Mix, m, f, excluded, std::span<const int>(limits.min).first(10), limits.max, random, *kids));
  EXPECT_FALSE(breed(static_cast<Mode>(4), m, f, excluded, limits.min, limits.max, random, *kids));
  EXPECT_EQ((*kids)[0][0], 77);
}

}  // namespace
