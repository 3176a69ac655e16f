/*
 * Checks how Pref_Module::ReadWritePref handles the preferences file: "R" loads the file into
 * Pref_Control, and "W" writes Pref_Control back to the same file. PrefFolder points
 * Declarations::App_App_Path at a fresh temporary directory, so each read and write uses a private
 * file that is removed with the folder. The cases cover a first run with no file, numbers that are
 * missing or unusable and fall back to defaults, and text lines that must survive a read and two
 * writes byte for byte.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "base/pref_module.h"
#include "core/state/declarations.h"

namespace {

// Owns the temporary directory, so the file lives only as long as the object. The path gets a
// trailing "/" because FileName is appended to it directly.
struct PrefFolder {
  QTemporaryDir dir;
  PrefFolder() {
    Declarations::App_App_Path = dir.path().toStdString() + "/";
    // The cases that expect the default wheel value of 1 depend on this start-up value.
    Pref_Module::Pref_Control[Pref_Module::PrefWheelDir] = 1;  // as start-up sets it
  }
  std::string path() const { return Declarations::App_App_Path + Pref_Module::FileName; }
  void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(PreferencesFile, FirstRunWritesTheDefaults) {
  PrefFolder folder;
  ASSERT_TRUE(Pref_Module::ReadWritePref("R").ok);  // no file: nothing changes
  ASSERT_TRUE(Pref_Module::ReadWritePref("W").ok);
  // A first-run file has six empty text lines, then wheel 1, knob 0 and sequencer 0, then 18 more
  // zero lines: 27 lines in all.
  EXPECT_EQ(folder.read(), std::string(6, '\n') + "1\n0\n0\n" + [] {
    std::string zeros;
    for (int i = 0; i < 18; ++i) zeros += "0\n";
    return zeros;
  }());
}

TEST(PreferencesFile, MissingOrUnusableValuesGiveWorkingDefaults) {
  struct Case {
    const char* what;
    std::string file;
    int wheel;
    int knob;
    int seq;
    int extra3;
  };
  const std::string colours = "a\nb\nc\nd\ne\nf\n";
  // Each row gives the file and the wheel, knob, sequencer and slot-3 values it should produce.
  // For example, "0\n2\n0\n" keeps knob mode 2, but the wheel goes back to 1 because a step of 0
  // is refused.
  const Case cases[] = {
      {"empty file", "", 1, 0, 0, 0},
      {"scroll up to increase", colours + "-1\n1\n1\n", -1, 1, 1, 0},
      {"a wheel step of 0 would stop the wheel", colours + "0\n2\n0\n", 1, 2, 0, 0},
      {"letters on the wheel line", colours + "up\n", 1, 0, 0, 0},
      {"unknown knob mode", colours + "1\n5\n7\n", 1, 0, 0, 0},
      {"seven lines", colours + "-1\n", -1, 0, 0, 0},
      {"spare numbers are kept", colours + "1\n0\n0\n12\n", 1, 0, 0, 12},
  };
  for (const auto& c : cases) {
    PrefFolder folder;
    // Clears the values left by the previous case, then puts 1 back into slot 0 so every case
    // starts from the same state.
    Pref_Module::Pref_Control.fill(0);
    Pref_Module::Pref_Control[0] = 1;
    folder.write(c.file);
    ASSERT_TRUE(Pref_Module::ReadWritePref("R").ok) << c.what;
    EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::PrefWheelDir], c.wheel) << c.what;
    EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::PrefKnobMode], c.knob) << c.what;
    EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::PrefSeqControl], c.seq) << c.what;
    EXPECT_EQ(Pref_Module::Pref_Control[3], c.extra3) << c.what;
  }
}

TEST(PreferencesFile, TextLinesComeBackUnchangedAndWritingTwiceGivesTheSameFile) {
  PrefFolder folder;
  std::string file = "red\n  blue, green \n\n#40\nx\ny\n-1\n2\n1\n";
  for (int i = 3; i <= 20; ++i) file += (i == 10 ? "letters" : std::to_string(i * 3)) + "\n";
  folder.write(file);
  ASSERT_TRUE(Pref_Module::ReadWritePref("R").ok);
  ASSERT_TRUE(Pref_Module::ReadWritePref("W").ok);
  const std::string first = folder.read();
  // A second write with no read in between must reproduce the first write exactly.
  ASSERT_TRUE(Pref_Module::ReadWritePref("W").ok);
  EXPECT_EQ(folder.read(), first);

  std::string expected = "red\n  blue, green \n\n#40\nx\ny\n-1\n2\n1\n";
  for (int i = 3; i <= 20; ++i) expected += (i == 10 ? "0" : std::to_string(i * 3)) + "\n";
  EXPECT_EQ(first, expected);
}

}  // namespace
