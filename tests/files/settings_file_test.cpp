/*
 * Tests SettingsFile::ReadWriteIni, which with "R" reads the 50-line settings file in the data
 * folder into program state and with "W" writes that state back. storedLines gives a full file
 * whose entries read into the MIDI channel, volume, port indexes, category labels, two patch file
 * names, a reserved number and the model. The tests check that every line comes back in its place,
 * that bad values fall back, that short, missing and overlong files are handled, that line breaks
 * in names are flattened and that a failed write keeps the old file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/settings_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "file_helpers.h"

using namespace files_test;

namespace {

// The file lives in the data folder, so its path changes with each new DataFolder.
std::string settingsPath() { return Declarations::App_App_Path + SettingsFile::FileName; }

// Every line gets the line end, including the last.
std::string joinLines(const std::vector<std::string>& lines, const std::string& nl = "\n") {
  std::string text;
  for (const auto& line : lines) text += line + nl;
  return text;
}

// A settings file as the user's last run left it, every line holding something.
std::vector<std::string> storedLines() {
  // Entries 2 to 4 are port indexes, 5 to 28 the 24 category labels, 29 the MIDI channel, 30 and
  // 31 patch file names, 32 the volume, 33 the reserved number and 49 the model; 34 to 47 stay
  // empty.
  std::vector<std::string> lines(50);
  lines[0] = "first kept line";
  lines[1] = "second: kept, too";
  lines[2] = "3";
  lines[3] = "-1";
  lines[4] = "5";
  for (int c = 0; c < 24; ++c) lines[5 + c] = "Cat " + std::to_string(c) + (c == 7 ? " (pads & more)" : "");
  lines[29] = "9";
  lines[30] = "/home/doruz/patches.txt";
  lines[31] = "/home/doruz/doruz.ins";
  lines[32] = "88";
  lines[33] = "-42";
  lines[48] = "kept 48";
  lines[49] = "39";
  return lines;
}

TEST(SettingsFile, EveryLineComesBackInItsPlace) {
  DataFolder folder;
  const auto stored = storedLines();
  writeFile(settingsPath(), joinLines(stored, "\r\n"));  // another platform's line ends read the same

  ASSERT_TRUE(SettingsFile::ReadWriteIni("R").ok);
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 39);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 9);
  EXPECT_EQ(Key_Piano_Module::MIDIVolume, 88);
  EXPECT_EQ(PROG_Lib_Module::CatLabel[7], "Cat 7 (pads & more)");
  EXPECT_EQ(Declaration_Module::CakePatchFileName, "/home/doruz/doruz.ins");
  EXPECT_EQ(SettingsFile::reservedNumber(), -42);

  std::filesystem::remove(settingsPath());
  // The file is removed first, so the comparison sees only what the write produced.
  ASSERT_TRUE(SettingsFile::ReadWriteIni("W").ok);
  EXPECT_EQ(fileLines(settingsPath()), stored);  // lines 34..47 come back empty
}

TEST(SettingsFile, ValuesFromTheFileAreCheckedBeforeUse) {
  int ports[3] = {};
  // Port indexes go through these get and set hooks into the local array, so the read can be
  // checked without MIDI ports.
  SettingsFile::portIndexes() = {[&](SettingsFile::Port p) { return ports[static_cast<int>(p)]; },
                                 [&](SettingsFile::Port p, int v) { ports[static_cast<int>(p)] = v; }};
  struct Case {
    int line;
    std::string text;
    int* value;
    int expected;
  };
  // Bad values fall back: a channel of 16, -1 or text gives 0; a volume of 0, 128 or empty gives
  // 100, while " 64 loud" reads its leading number; a port index above 64, negative or text gives
  // -1; a model too large for an int gives 0.
  const Case cases[] = {
      {29, "15", &Key_Piano_Module::MIDI_CH, 15},     {29, "16", &Key_Piano_Module::MIDI_CH, 0},
      {29, "-1", &Key_Piano_Module::MIDI_CH, 0},      {29, "seven", &Key_Piano_Module::MIDI_CH, 0},
      {32, "127", &Key_Piano_Module::MIDIVolume, 127}, {32, "0", &Key_Piano_Module::MIDIVolume, 100},
      {32, "128", &Key_Piano_Module::MIDIVolume, 100}, {32, "", &Key_Piano_Module::MIDIVolume, 100},
      {32, " 64 loud", &Key_Piano_Module::MIDIVolume, 64},
      {2, "64", &ports[0], 64},                         {2, "65", &ports[0], -1},
      {4, "-7", &ports[2], -1},                         {3, "x", &ports[1], -1},
      {49, "37", &ModuleNew::DORUZ_MODEL, 37},         {49, "99999999999", &ModuleNew::DORUZ_MODEL, 0},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    auto lines = storedLines();
    lines[static_cast<size_t>(c.line)] = c.text;
    writeFile(settingsPath(), joinLines(lines));
    *c.value = -99;
    ASSERT_TRUE(SettingsFile::ReadWriteIni("R").ok);
    EXPECT_EQ(*c.value, c.expected) << "line " << c.line << " \"" << c.text << "\"";
  }
}

TEST(SettingsFile, AShortFileKeepsTheStartValuesOfWhatItLacks) {
  DataFolder folder;
  auto lines = storedLines();
  // The file ends after the MIDI channel entry, so the volume, the patch names and the model keep
  // what they held.
  lines.resize(30);  // up to the MIDI channel
  writeFile(settingsPath(), joinLines(lines));
  Key_Piano_Module::MIDIVolume = 100;
  ModuleNew::DORUZ_MODEL = 0;

  ASSERT_TRUE(SettingsFile::ReadWriteIni("R").ok);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 9);
  EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
  EXPECT_EQ(Declaration_Module::CubasePatchFileName, "");
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 0);  // so the model is asked for
}

TEST(SettingsFile, AMissingFileChangesNothingAndAnOverlongOneIsCutAtTheBuffer) {
  DataFolder folder;
  Key_Piano_Module::MIDIVolume = 100;
  // With no file the read still succeeds and changes nothing.
  ASSERT_TRUE(SettingsFile::ReadWriteIni("R").ok);
  EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 0);

  auto lines = storedLines();
  // Padded to 5000 lines, the file still yields the model from entry 49, and the following write
  // produces only 50 lines.
  lines.resize(5000, "extra line");
  writeFile(settingsPath(), joinLines(lines));
  ASSERT_TRUE(SettingsFile::ReadWriteIni("R").ok);
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 39);
  ASSERT_TRUE(SettingsFile::ReadWriteIni("W").ok);
  EXPECT_EQ(fileLines(settingsPath()).size(), 50u);
}

TEST(SettingsFile, NamesWithLineBreaksOrTabsStayOnTheirLine) {
  DataFolder folder;
  // Line feeds, tabs and carriage returns are each written as a space, so "\r\n" becomes two
  // spaces and every value stays on its own line.
  PROG_Lib_Module::CatLabel[3] = "Pads\nand\tmore";
  Declaration_Module::CubasePatchFileName = "/tmp/odd\r\nname";
  ModuleNew::DORUZ_MODEL = 37;
  ASSERT_TRUE(SettingsFile::ReadWriteIni("W").ok);

  const auto lines = fileLines(settingsPath());
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[8], "Pads and more");
  EXPECT_EQ(lines[30], "/tmp/odd  name");
  EXPECT_EQ(lines[49], "37");
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
  DataFolder folder;
  writeFile(settingsPath(), joinLines(storedLines()));
  ModuleNew::DORUZ_MODEL = 37;

  // A data path inside a missing folder makes the write fail; the message names the settings file,
  // and the file in the real folder is unchanged.
  Declarations::App_App_Path = folder.path("no-such-folder/");
  const auto result = SettingsFile::ReadWriteIni("W");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("corvanta.ini"), std::string::npos) << result.message;

  Declarations::App_App_Path = folder.path("");
  EXPECT_EQ(fileLines(settingsPath()), storedLines());
}

}  // namespace
