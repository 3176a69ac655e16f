/*
 * Checks how the bank queue is filled from the program table. SetUp gives each slot of three banks
 * its own 256-byte program, and the tests fill Q_BANK_Q through Format_Program_Bank and
 * Format_Program_Set. Each queued dump is compared with Format_Doruz_Program for the same bank and
 * slot. A Format_Program_Bank call passed true leaves none of the queue it found, while calls
 * passed false add after it, so the order of calls gives the bank-major order. Shared statics are
 * reset in SetUp and TearDown.
 */
#include <gtest/gtest.h>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"
#include "core/sysex/ziz_midi_module.h"

namespace {

namespace D = Declaration_Module;

class BankQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState::resetAll();
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(0x27);
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s) {
        auto p = newProgram();
        Bytes data(256);
        // Each byte depends on bank and slot, so a dump built for the wrong slot shows: bank 1,
        // slot 2, byte 4 gives 4 + 3 + 10 = 17. The uint8_t cast wraps values past 255.
        for (size_t i = 0; i < 256; ++i) data[i] = static_cast<uint8_t>(i + 3 * b + 5 * s);
        p->SetData(data);
        D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = p;
      }
  }
  void TearDown() override { ProgramState::resetAll(); }
};

TEST_F(BankQueueTest, AllBanksHold384DumpsBankMajorEachForItsOwnSlot) {
  ZIZ_Format::Q_BANK_Q.assign(7, {0x01});  // an earlier queue is dropped
  ZIZ_Format::Format_Program_Bank(0, true);
  ZIZ_Format::Format_Program_Bank(1, false);
  ZIZ_Format::Format_Program_Bank(2, false);
  ASSERT_EQ(ZIZ_Format::Q_BANK_Q.size(), 384u);
  for (size_t k = 0; k < 384; ++k) {
    // Bank-major: k = 300 is bank 2, slot 44.
    const int bank = static_cast<int>(k / 128), slot = static_cast<int>(k % 128);
    const auto& item = ZIZ_Format::Q_BANK_Q[k];
    ASSERT_EQ(item, ZIZ_MIDI_Module::Format_Doruz_Program(*D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)], bank, slot))
        << k;
    EXPECT_EQ(item.size(), 300u);
  }
  // built at the fill: a later change of the table does not reach them
  const auto before = ZIZ_Format::Q_BANK_Q[5];
  D::EVL_PROG[0][5]->setByte(0, 99);
  EXPECT_EQ(ZIZ_Format::Q_BANK_Q[5], before);
}

TEST_F(BankQueueTest, NothingButWholeDumpsIsQueued) {
  ZIZ_Format::Q_BANK_Q.clear();
  D::EVL_PROG[1][3] = nullptr;
  D::EVL_PROG[1][4] = newProgram();  // no data block
  ZIZ_Format::Format_Program_Bank(1, true);
  // 128 slots less the null one and the one without data.
  EXPECT_EQ(ZIZ_Format::Q_BANK_Q.size(), 126u);
  ZIZ_Format::Format_Program_Bank(3, true);
  EXPECT_TRUE(ZIZ_Format::Q_BANK_Q.empty()) << "a bank outside the table queues nothing";
  ZIZ_Format::Format_Program_Set(*D::EVL_PROG[0][0], 0, 128);
  EXPECT_TRUE(ZIZ_Format::Q_BANK_Q.empty()) << "a slot that fits no data byte";
  ZIZ_Format::Format_Program_Set(*D::EVL_PROG[0][0], 2, 9);
  ASSERT_EQ(ZIZ_Format::Q_BANK_Q.size(), 1u);
  // Bytes 4 and 5 of the dump carry the bank and slot given to Format_Program_Set.
  EXPECT_EQ(ZIZ_Format::Q_BANK_Q[0][4], 2);
  EXPECT_EQ(ZIZ_Format::Q_BANK_Q[0][5], 9);
}

}  // namespace
