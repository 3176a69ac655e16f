/*
 * Tests Doruz_program records made by newProgram. The name and category accessors read and write a
 * 256-byte data block, and any other block length makes writes do nothing and reads return empty.
 * The tests also cover layer copying, independent copies and the sequence accessors, plus
 * GonotGuard saving and restoring Declarations::GONOT. fullProgram supplies the zeroed 256-byte
 * record most tests start from.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/program/doruz_program.h"
#include "core/state/declarations.h"

namespace {

// Gives each test a record whose block is exactly 256 zero bytes, the only length on which writes
// take effect.
ProgramRef fullProgram() {
  auto p = newProgram();
  p->SetData(Bytes(256, 0));
  return p;
}

TEST(DoruzProgram, NameIsPaddedAndCutTo16) {
  auto p = fullProgram();
  p->SetName("Bass");
  EXPECT_EQ(p->Name(), "Bass            ");
  // A name longer than 16 characters is cut to 16, and a shorter one is padded with blanks.
  p->SetName("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p->Name(), "ABCDEFGHIJKLMNOP");
}

TEST(DoruzProgram, SetCatChangesOnlyByte117) {
  auto p = fullProgram();
  // 5+256 = 261, and only the low byte 5 is stored at byte 117. Every other byte stays zero.
  p->SetCat(5 + 256);
  EXPECT_EQ(p->Cat(), 5);
  EXPECT_EQ(p->GetData().size(), 256u);
  Bytes expected(256, 0);
  expected[117] = 5;
  EXPECT_EQ(p->GetData(), expected);
}

TEST(DoruzProgram, RecordWithoutFullBlockReadsEmptyAndRefusesWrites) {
  // Each block here is empty, too short or too long. Reads give "" and 0, and every write leaves
  // the block exactly as it was given.
  for (Bytes block : {Bytes{}, Bytes(100, 7), Bytes(300, 7)}) {
    auto p = newProgram();
    p->SetData(block);
    p->SetName("Lead");
    p->SetCat(3);
    EXPECT_EQ(p->Name(), "");
    EXPECT_EQ(p->Cat(), 0);
    EXPECT_EQ(p->GetData(), block) << "a refused write must leave the block as it was";
    EXPECT_FALSE(p->setByte(300, 1));
  }
  // A default-constructed record has no data pointer. OK returns false but attaches an empty
  // block, so Data() must be checked before OK is called.
  Doruz_program none;
  EXPECT_EQ(none.Data(), nullptr);
  EXPECT_EQ(none.Sequence1(), "");
  EXPECT_FALSE(none.OK());
  ASSERT_NE(none.Data(), nullptr) << "OK gives a record without data an empty block";
  EXPECT_TRUE(none.Data()->empty());
}

TEST(DoruzProgram, LayerCopiesOnlySoundBytes) {
  auto p = fullProgram();
  p->SetName("Keep");
  p->SetCat(9);
  std::string layer(200, '\x11');
  // A layer is taken only when it is exactly 200 bytes, so this 256-byte string changes nothing.
  p->SetLayerA(std::string(256, '\x22'));  // wrong length: nothing
  EXPECT_EQ(p->byte(0), 0);
  // The 200-byte layer fills bytes 0..116. The category at 117, byte 120 and the name are left as
  // they were.
  p->SetLayerA(layer);
  EXPECT_EQ(p->byte(0), 0x11);
  EXPECT_EQ(p->byte(116), 0x11);
  EXPECT_EQ(p->Cat(), 9);
  EXPECT_EQ(p->byte(120), 0);
  EXPECT_EQ(p->Name(), "Keep            ");
}

TEST(DoruzProgram, CopyIsIndependent) {
  auto a = fullProgram();
  auto b = newProgram();
  b->CopyFrom(*a);
  // The write to b leaves a unchanged, which shows that CopyFrom does not share the block.
  b->setByte(10, 99);
  EXPECT_EQ(a->byte(10), 0);
  EXPECT_EQ(b->byte(10), 99);
}

TEST(DoruzProgram, SecondSequenceLiesPastTheBlock) {
  auto p = fullProgram();
  // Bytes 91 and 92 read back as BPM1 and ClockDiv1. The second sequence lies past the 256 bytes,
  // so on this block it reads as empty and 0.
  p->setByte(91, 120);
  p->setByte(92, 3);
  EXPECT_EQ(p->Sequence1().size(), 64u);
  EXPECT_EQ(p->Sequence2(), "");
  EXPECT_EQ(p->BPM1(), 120);
  EXPECT_EQ(p->ClockDiv1(), 3);
  EXPECT_EQ(p->BPM2(), 0);
  EXPECT_EQ(p->ClockDiv2(), 0);
}

TEST(DoruzProgram, InitializeWithoutModelLeavesRecord) {
  Doruz_program p;
  p.INITIALIZE();
  EXPECT_EQ(p.Data(), nullptr);
}

TEST(GonotGuard, RestoresEarlierValueOnEveryExit) {
  // The guard sets GONOT while it lives and restores the earlier value when it is destroyed, so an
  // outer true survives the inner scope.
  Declarations::GONOT = true;
  {
    Declarations::GonotGuard inner;
    EXPECT_TRUE(Declarations::GONOT);
  }
  EXPECT_TRUE(Declarations::GONOT) << "a nested update must not clear the outer one";
  Declarations::GONOT = false;
  try {
    Declarations::GonotGuard guard;
    // Unwinding from the throw still runs the destructor, which puts GONOT back to false.
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(Declarations::GONOT);
}

// The guard can only hold the flag set: there is no way to force it off
// under an outer update.
static_assert(!std::is_constructible_v<Declarations::GonotGuard, bool>);
static_assert(std::is_default_constructible_v<Declarations::GonotGuard>);

}  // namespace
