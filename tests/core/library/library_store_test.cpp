/*
 * Checks the program library in PROG_Lib_Module through its free functions and shared tables. It
 * covers adding copies of programs to category rows, filing out-of-range categories, the
 * per-category capacity, removal and clearing, and the text helpers for counts, messages and row
 * numbers. Each test expects every category to start empty, since counts such as LIB_SIZE(5) == 1
 * follow a single add. Stored names come back padded with blanks to sixteen characters, so the
 * expected strings carry trailing spaces.
 */
#include <gtest/gtest.h>

#include "core/library/library_store.h"
#include "core/state/declaration_module.h"
#include "library_programs.h"
#include "core/state/module_new.h"

namespace {

namespace L = PROG_Lib_Module;

// Collects one category's stored names in row order, untrimmed, so comparisons include the padding
// blanks.
std::vector<std::string> namesIn(int category) {
  std::vector<std::string> names;
  for (int i = 0; i < L::LIB_SIZE(category); ++i) names.push_back(L::entry(category, i)->Name());
  return names;
}

TEST(LibraryStore, AnAddStoresACopyInItsCategoryWithThatCategoryByte) {
  const ProgramRef source = namedProgram("Lead", 9);
  EXPECT_EQ(L::AddPresetToLibLg(*source, 5), L::Added::Yes);
  ASSERT_EQ(L::LIB_SIZE(5), 1);
  const ProgramRef stored = L::entry(5, 0);
  // Different handles show the library holds its own copy rather than the caller's program.
  EXPECT_NE(stored, source);
  EXPECT_EQ(stored->Cat(), 5);
  EXPECT_EQ(source->Cat(), 9) << "the source keeps its category";
  source->SetName("Changed");
  EXPECT_EQ(stored->Name(), "Lead            ") << "a later change of the source leaves the library alone";
}

TEST(LibraryStore, ProgramsThatAreNotWholeRecordsAreSkipped) {
  Doruz_program empty;
  Doruz_program shortOne;
  shortOne.SetData(Bytes(200, 1));
  EXPECT_EQ(L::AddPresetToLibLg(empty, 0), L::Added::NotWhole);
  EXPECT_EQ(L::AddPresetToLibLg(shortOne, 0), L::Added::NotWhole);
  EXPECT_EQ(L::LIB_SIZE(0), 0);
}

TEST(LibraryStore, CategoriesOutsideTheTwentyFourAreFiledAsNotAssigned) {
  const struct {
    int category, filed;
  } cases[] = {{0, 0}, {7, 7}, {23, 23}, {24, 0}, {31, 0}, {117, 0}, {255, 0}, {-1, 0}};
  // Only 0 to 23 are filed as given; every other value, negatives included, lands in category 0.
  for (const auto& c : cases) EXPECT_EQ(L::filedCategory(c.category), c.filed) << c.category;
  // The stored copy's category byte follows the filed row, so 200 becomes 0 in both places.
  L::AddPresetToLibLg(*namedProgram("Odd", 200), 200);
  ASSERT_EQ(L::LIB_SIZE(0), 1);
  EXPECT_EQ(L::entry(0, 0)->Cat(), 0);
  // Rows 24 up to CategoryRows exist but stay empty; queries past them, such as 32, -1 or 40, give
  // 0 or nullptr.
  for (int c = 24; c < L::CategoryRows; ++c) EXPECT_EQ(L::LIB_SIZE(c), 0);
  EXPECT_EQ(L::LIB_SIZE(32), 0);
  EXPECT_EQ(L::LIB_SIZE(-1), 0);
  EXPECT_EQ(L::entry(40, 0), nullptr);
}

TEST(LibraryStore, AFullCategoryRefusesFurtherAddsAndTheOthersStillTakeThem) {
  const ProgramRef p = namedProgram("Many");
  for (int i = 0; i < L::CategoryCapacity; ++i) ASSERT_EQ(L::AddPresetToLibLg(*p, 3), L::Added::Yes) << i;
  EXPECT_EQ(L::LIB_SIZE(3), 10001);
  // The nullptr is skipped without being counted, so the three refusals are the three real
  // programs.
  const L::AddTally tally = L::addAll({p, nullptr, p, namedProgram("Half")}, 3);
  EXPECT_EQ(tally.added, 0);
  EXPECT_EQ(tally.refused, 3);
  EXPECT_EQ(L::LIB_SIZE(3), 10001);
  EXPECT_EQ(L::AddPresetToLibLg(*p, 4), L::Added::Yes);
  // The label's trailing blanks are trimmed in the message; the first argument of notAddedMessage
  // picks "program was" or "programs were".
  L::CatLabel[3] = "Bass   ";
  EXPECT_EQ(L::notAddedMessage(3, 3),
            "The category \"Bass\" is full: it holds 10001 programs. 3 programs were not added.");
  EXPECT_EQ(L::notAddedMessage(1, 3), "The category \"Bass\" is full: it holds 10001 programs. 1 program was not added.");
}

TEST(LibraryStore, RemovingClosesTheGapAndKeepsTheOrder) {
  for (const char* n : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}) L::AddPresetToLibLg(*namedProgram(n), 2);
  // Removing row 0 shifts P1..P7 up into seven rows, so index 7 is now past the end.
  EXPECT_TRUE(L::Libra_DeleteItemS(0, 2));
  EXPECT_FALSE(L::Libra_DeleteItemS(7, 2)) << "past the end";
  EXPECT_FALSE(L::Libra_DeleteItemS(-1, 2));
  EXPECT_FALSE(L::Libra_DeleteItemS(0, 40));
  // rows 1, 4 and 4 again of what is now P1..P7
  EXPECT_EQ(L::deleteItems({4, 1, 4, 99}, 2), 2);
  const std::vector<std::string> left = {"P1              ", "P3              ", "P4              ",
                                         "P6              ", "P7              "};
  EXPECT_EQ(namesIn(2), left);
}

TEST(LibraryStore, ClearingEmptiesOneOrAllCategoriesAndCountsFollow) {
  EXPECT_FALSE(L::holdsAnything());
  L::AddPresetToLibLg(*namedProgram("A"), 1);
  L::AddPresetToLibLg(*namedProgram("B"), 2);
  L::AddPresetToLibLg(*namedProgram("C"), 2);
  EXPECT_TRUE(L::holdsAnything());
  // A filled category shows its size in brackets, an empty one a dash.
  EXPECT_EQ(L::countLabel(1), "(1)");
  EXPECT_EQ(L::countLabel(2), "(2)");
  EXPECT_EQ(L::countLabel(3), "-");
  L::clearCategory(2);
  EXPECT_EQ(L::countLabel(2), "-");
  EXPECT_EQ(L::LIB_SIZE(1), 1);
  L::Cur_Cat = 1;
  L::clearAll();
  EXPECT_FALSE(L::holdsAnything());
  EXPECT_EQ(L::Cur_Cat, 1) << "the current category stays";
}

TEST(LibraryStore, RowNumbersHaveAtLeastThreeDigits) {
  const struct {
    int index;
    const char* text;
  } cases[] = {{0, "001"}, {9, "010"}, {998, "999"}, {999, "1000"}, {10000, "10001"}};
  // rowNumber shows the index plus one, zero-padded to three digits and widened when needed, so
  // index 999 gives 1000.
  for (const auto& c : cases) EXPECT_EQ(L::rowNumber(c.index), c.text);
}

}  // namespace
