/*
 * Tests the bank page's text helpers: slot labels built from bank and slot indices, names shown
 * with control bytes blanked, the slot context menu and the action code of each item, the category
 * menu built from PROG_Lib_Module::CatLabel, and the colour sets of the two grids. Each helper is
 * a free function called directly. The only shared state is the static CatLabel table, which the
 * category test writes before it builds the menu.
 */
#include <gtest/gtest.h>

#include "core/banks/bank_texts.h"
#include "core/banks/grid_look.h"
#include "core/state/prog_lib_module.h"

namespace {

using namespace BankTexts;

// A label is the bank letter followed by slot+1 padded to three digits, so bank 1 slot 24 gives
// "B025". A bank outside 0..2 or a slot outside 0..127 gives the empty string.
TEST(BankTexts, SlotLabelsRunFromA001ToC128AndNameNothingOutside) {
  const struct {
    int bank, slot;
    const char* label;
  } cases[] = {{0, 0, "A001"}, {0, 9, "A010"}, {1, 24, "B025"}, {1, 99, "B100"}, {2, 127, "C128"},
               {-1, 0, ""},    {3, 0, ""},     {0, -1, ""},     {0, 128, ""}};
  for (const auto& c : cases) EXPECT_EQ(ProgramSlotLabel(c.bank, c.slot), c.label) << c.bank << "/" << c.slot;
}

TEST(BankTexts, ControlBytesOfANameShowAsBlanksAndNothingElseChanges) {
  EXPECT_EQ(shownName(std::string("Amp\tBass\r\nX\x7F\x01", 13)), "Amp Bass  X  ");
  EXPECT_EQ(shownName("Caf\xe9 & Co        "), "Caf\xe9 & Co        ");
  EXPECT_EQ(shownName(std::string(16, ' ')), std::string(16, ' '));
}

TEST(BankTexts, SlotMenuNamesTheTrimmedProgramAndTheClipboardsFirst) {
  // With no clipboard the paste entry reads "Paste Program". The name is trimmed of leading and
  // trailing blanks, "-" marks a separator, and "Initialize " keeps its trailing blank.
  const std::vector<std::string> empty = {"Copy Lead", "Paste Program", "Rename Lead", "-",
                                          "Save Lead", "Load Program",  "-",           "Initialize "};
  EXPECT_EQ(slotMenuItems("  Lead          ", std::nullopt), empty);
  const auto withClip = slotMenuItems("Lead            ", std::string("Pad  2          "));
  EXPECT_EQ(withClip[1], "Paste Pad  2");
}

TEST(BankTexts, SlotMenuItemsActByTheirFirstCharacter) {
  const auto items = slotMenuItems("Sub Bass", std::string("Pad"));
  // These are the expected codes in item order, with 0 for each "-" separator. The code is taken
  // from the item's text, so the paste entry still maps to 4 when it carries the clipboard's name.
  const int codes[] = {1, 4, 9, 0, 5, 6, 0, 7};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(slotMenuAction(items[i]), codes[i]) << items[i];
  EXPECT_EQ(slotMenuAction(""), 0);
}

TEST(BankTexts, CategoryItemsCarryTheirNumberEvenBeforeANameThatStartsWithADigit) {
  // This writes into the static label table, and the labels stay set for any later test in the
  // same process.
  PROG_Lib_Module::CatLabel[3] = "7th Chords";
  PROG_Lib_Module::CatLabel[17] = "Pads";
  const auto items = categoryMenuItems();
  ASSERT_EQ(items.size(), 24u);
  EXPECT_EQ(items[3], "3 7th Chords");
  EXPECT_EQ(items[17], "17 Pads");
  // categoryOfItem reads the leading number back, so "3 7th Chords" gives 3 rather than 37. Text
  // with no leading number gives -1.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(categoryOfItem(items[static_cast<size_t>(i)]), i);
  EXPECT_EQ(categoryOfItem("Bass"), -1);
}

TEST(GridLook, SelectedRowsAreBlackOtherRowsTakeTheirColumnsColour) {
  const struct {
    int column;
    bool selected;
    uint32_t colour;
  } cases[] = {{0, false, 0xD8CA18}, {1, false, 0x00FFFF}, {2, false, 0x34A8ED},
               {0, true, 0x000000},  {1, true, 0x000000},  {2, true, 0x000000}};
  // An unselected row takes its column's colour, and a selected row is 0x000000 in every column.
  for (const auto& c : cases) EXPECT_EQ(BankGridLook.textColour(c.column, c.selected), c.colour) << c.column;
  EXPECT_EQ(BankGridLook.background, 0x0D1317u);
  EXPECT_EQ(WriteListLook.textColour(2, false), 0x00FFFFu);
  EXPECT_EQ(WriteListLook.background, 0x401D0Du);
}

}  // namespace
