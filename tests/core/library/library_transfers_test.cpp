/*
 * Checks LibraryTransfers and the bounded ProgramClipboard. LibraryTransfers copies bank programs
 * into a library category, moves programs between categories and builds the questions asked before
 * writing to a bank. The fixture fills three banks of 128 slots in Declaration_Module::EVL_PROG
 * with programs named by bank letter and slot, such as B3. Each of these programs is filed in
 * category slot % 24. Names are trimmed before comparison, and every test expects empty categories
 * at its start.
 */
#include <gtest/gtest.h>

#include "core/banks/bank_texts.h"
#include "core/library/library_transfers.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "library_programs.h"

namespace {

namespace L = PROG_Lib_Module;
namespace D = Declaration_Module;

// Like a plain name list, but trimmed of padding so short names compare directly.
std::vector<std::string> namesIn(int category) {
  std::vector<std::string> names;
  for (int i = 0; i < L::LIB_SIZE(category); ++i) names.push_back(BankTexts::trimmed(L::entry(category, i)->Name()));
  return names;
}

class LibraryTransfersTest : public ::testing::Test {
 protected:
  // Rebuilds every slot before each test, so slot s of bank b always holds a fresh program in
  // category s % 24.
  void SetUp() override {
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s)
        D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] =
            namedProgram(std::string(1, static_cast<char>('A' + b)) + std::to_string(s), s % 24);
  }
};

TEST_F(LibraryTransfersTest, BankProgramsGoToTheCategoryAsCopiesInTheOrderGiven) {
  // Slots 128 and -1 lie outside a bank and are dropped, so only slots 3 and 7 arrive, in the
  // order listed.
  const L::AddTally t = LibraryTransfers::bankToLibrary(1, {3, 7, 128, -1}, 5);
  EXPECT_EQ(t.added, 2);
  EXPECT_EQ(namesIn(5), (std::vector<std::string>{"B3", "B7"}));
  EXPECT_EQ(L::entry(5, 0)->Cat(), 5);
  EXPECT_EQ(D::EVL_PROG[1][3]->Cat(), 3) << "the bank is untouched";
  EXPECT_NE(L::entry(5, 0), D::EVL_PROG[1][3]);
  EXPECT_EQ(LibraryTransfers::bankToLibrary(3, {0}, 5).added, 0) << "no fourth bank";
}

TEST_F(LibraryTransfersTest, MovingTakesTheChosenProgramsToTheEndOfTheOtherCategoryInOrder) {
  for (int i = 0; i < 8; ++i) L::AddPresetToLibLg(*namedProgram("P" + std::to_string(i)), 2);
  L::AddPresetToLibLg(*namedProgram("Old"), 9);
  // Rows 5 and 2 leave category 2 but arrive in row order, P2 then P5, after the existing Old.
  const L::AddTally t = LibraryTransfers::moveToCategory(2, {5, 2}, 9);
  EXPECT_EQ(t.added, 2);
  EXPECT_EQ(namesIn(2), (std::vector<std::string>{"P0", "P1", "P3", "P4", "P6", "P7"}));
  EXPECT_EQ(namesIn(9), (std::vector<std::string>{"Old", "P2", "P5"}));
  EXPECT_EQ(L::entry(9, 2)->Cat(), 9);
  // Moving into the source category itself adds nothing and leaves it as it was.
  EXPECT_EQ(LibraryTransfers::moveToCategory(9, {0}, 9).added, 0) << "into its own category: nothing";
  EXPECT_EQ(L::LIB_SIZE(9), 3);
}

TEST_F(LibraryTransfersTest, AProgramAFullCategoryRefusesStaysWhereItWas) {
  const ProgramRef filler = namedProgram("Filler");
  // This leaves one free place in category 4, so of the three programs moved only X fits.
  for (int i = 0; i < L::CategoryCapacity - 1; ++i) L::AddPresetToLibLg(*filler, 4);
  for (const char* n : {"X", "Y", "Z"}) L::AddPresetToLibLg(*namedProgram(n), 1);
  const L::AddTally t = LibraryTransfers::moveToCategory(1, {0, 1, 2}, 4);
  EXPECT_EQ(t.added, 1);
  EXPECT_EQ(t.refused, 2);
  // Refused programs stay in the source; only X, which was added, left it.
  EXPECT_EQ(namesIn(1), (std::vector<std::string>{"Y", "Z"})) << "nothing is lost";
  EXPECT_EQ(L::LIB_SIZE(4), L::CategoryCapacity);
}

TEST_F(LibraryTransfersTest, ConsecutiveSlotsStopAtTheBanksLastSlot) {
  // n slots are counted from first and cut at slot 127, so 125 with 5 gives three slots and an n
  // of 0 gives none.
  EXPECT_EQ(LibraryTransfers::consecutiveSlots(4, 3), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(LibraryTransfers::consecutiveSlots(125, 5), (std::vector<int>{125, 126, 127}));
  EXPECT_EQ(LibraryTransfers::consecutiveSlots(127, 2), (std::vector<int>{127}));
  EXPECT_EQ(LibraryTransfers::consecutiveSlots(0, 200).size(), 128u);
  EXPECT_TRUE(LibraryTransfers::consecutiveSlots(0, 0).empty());
}

TEST_F(LibraryTransfersTest, QuestionsNameTheSlotsThatWillBeWritten) {
  const struct {
    int bank, first, n;
    const char* text;
  } labels[] = {{0, 9, 1, "Write/Replace Program: |A010| in the Bank?"},
                {0, 9, 3, "Write/Replace Programs: |A010...A012| in the Bank?"},
                {1, 125, 5, "Write/Replace Programs: |B126...B128| in the Bank?"},
                {0, 0, 200, "Write/Replace Programs: |A001...A128| in the Bank?"}};
  // Slots are written as bank letter plus 1-based number padded to three digits, wrapped in the
  // given mark. One slot uses the singular, and a run is shown as first...last, clipped at 128.
  for (const auto& c : labels) EXPECT_EQ(LibraryTransfers::writeQuestion(c.bank, c.first, c.n, "|"), c.text);
  const struct {
    int first, n;
    const char* text;
  } numbers[] = {{4, 3, "Write/Replace Programs: |05 to 07| in the Bank?"},
                 {0, 2, "Write/Replace Programs: |01 to 02| in the Bank?"},
                 {120, 10, "Write/Replace Programs: |121 to 128| in the Bank?"},
                 {127, 2, "Write/Replace Programs: |128 to 128| in the Bank?"}};
  // Here plain 1-based numbers padded to two digits are always shown as "x to y", clipped at 128
  // even when only one slot remains.
  for (const auto& c : numbers) EXPECT_EQ(LibraryTransfers::dropQuestion(c.first, c.n, "|"), c.text);
}

TEST(ProgramClipboard, CopiesAreIndependentAndTheClipboardIsBounded) {
  const ProgramRef p = namedProgram("Clip");
  // Nothing is appended for nullptr, so with the clipboard still empty first() has nothing to
  // return.
  EXPECT_FALSE(ProgramClipboard::append(nullptr));
  EXPECT_EQ(ProgramClipboard::first(), nullptr);
  // The clipboard holds at most 10001 copies, the same bound as a library category.
  for (int i = 0; i < 10001; ++i) ASSERT_TRUE(ProgramClipboard::append(p));
  EXPECT_FALSE(ProgramClipboard::append(p)) << "full at 10,001";
  EXPECT_EQ(ProgramClipboard::count(), 10001);
  EXPECT_NE(ProgramClipboard::first(), p);
  p->SetName("Changed");
  EXPECT_EQ(ProgramClipboard::first()->Name(), "Clip            ");
  // clear() resets the count and the entries list only; first() still answers afterwards.
  ProgramClipboard::clear();
  EXPECT_EQ(ProgramClipboard::count(), 0);
  EXPECT_TRUE(ProgramClipboard::entries().empty());
  EXPECT_NE(ProgramClipboard::first(), nullptr) << "entry 0 stays for the single paste";
}

}  // namespace
