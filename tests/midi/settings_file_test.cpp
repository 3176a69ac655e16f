/*
 * Checks how the MIDI settings text is turned into settings and back, and how settings files are
 * read and saved on disk. The text is ten lines: three port numbers, three port names, then four
 * on/off words for clock thru, real-time update, virtual sysex and the last option. The parser
 * starts from a base value that it may keep. The file tests point Declarations::App_App_Path at a
 * temporary folder, so MIDI_Module::ReadWriteMIDI and MidiSettingsFile::read/write only touch
 * files made here.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "core/state/declarations.h"
#include "midi/midi_module.h"
#include "midi/midi_settings_file.h"

namespace {

// Reads a file from the test fixtures folder in binary mode, so CR LF line ends reach the parser
// as they are written.
std::string fixture(const char* name) {
  std::ifstream in(std::string(CORVANTA_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each case compares every field one by one, so a failure names the exact field the parser got
// wrong.
TEST(MidiSettingsFile, ReadsTheTenLinesAndValidatesThem) {
  struct Case {
    const char* what;
    std::string text;
    MidiSettings base;
    MidiSettings expected;
  };
  // Only the clock case uses this base: there the word "off" leaves the earlier true value in
  // place instead of clearing it.
  MidiSettings clockWasOn;
  clockWasOn.clockOn = true;
  const std::vector<Case> cases = {
      {"a valid file, CR LF accepted", fixture("qeldsimph_valid.ini"), {},
       {{2, 0, -1, "Loopback:Instrument", "Loopback:Keyboard", "Loopback:Instrument"}, true, false, true, false}},
      {"corrupt indexes read as no port, control characters dropped, option words exact",
       fixture("qeldsimph_corrupt.ini"), {}, {{7, -1, -1, "NameWithControl", "", ""}, false, true, false, false}},
      {"an empty file: real-time update on, the rest off", "", {}, {{-1, -1, -1, "", "", ""}, false, true, false, false}},
      {"clock thru other than on keeps the earlier value", "0\n0\n0\n\n\n\noff\n", clockWasOn,
       {{0, 0, 0, "", "", ""}, true, true, false, false}},
      {"lines after the tenth mean nothing", "1\n1\n1\na\nb\nc\non\non\non\non\nx\ny\n", {},
       {{1, 1, 1, "a", "b", "c"}, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MidiSettings s = MidiSettingsFile::parse(c.text, c.base);
    EXPECT_EQ(s.ports.inNumber, c.expected.ports.inNumber);
    EXPECT_EQ(s.ports.outNumber, c.expected.ports.outNumber);
    EXPECT_EQ(s.ports.kbdNumber, c.expected.ports.kbdNumber);
    EXPECT_EQ(s.ports.inName, c.expected.ports.inName);
    EXPECT_EQ(s.ports.kbdName, c.expected.ports.kbdName);
    EXPECT_EQ(s.ports.outName, c.expected.ports.outName);
    EXPECT_EQ(s.clockOn, c.expected.clockOn);
    EXPECT_EQ(s.realTmCnt, c.expected.realTmCnt);
    EXPECT_EQ(s.vsysexOn, c.expected.vsysexOn);
    EXPECT_EQ(s.xpOn, c.expected.xpOn);
  }
  // A name cannot grow without bound.
  const MidiSettings longName = MidiSettingsFile::parse("0\n0\n0\n" + std::string(5000, 'x') + "\n", {});
  // A 5000-character name is cut to LongestName characters rather than refused, and the port
  // numbers on the lines before it are still read.
  EXPECT_EQ(longName.ports.inName.size(), MidiSettingsFile::LongestName);
}

TEST(MidiSettingsFile, WritesWhatItReadsInTheFilesLineOrder) {
  MidiSettings s;
  s.ports = {-1, 3, 1, "In:Port", "Kbd:Port", "Out:Port"};
  s.realTmCnt = true;
  s.xpOn = true;
  const std::string text = MidiSettingsFile::format(s);
  // Traced from the fields set above: -1, 3 and 1 become the first three lines, and real-time
  // update and the last option both true give "off on off on".
  EXPECT_EQ(text, "-1\n3\n1\nIn:Port\nKbd:Port\nOut:Port\noff\non\noff\non\n");
  const MidiSettings back = MidiSettingsFile::parse(text, {});
  // Parsing the formatted text and formatting it again must give the same text, so no field is
  // lost on the way back.
  EXPECT_EQ(MidiSettingsFile::format(back), text);
}

TEST(MidiSettingsFile, ReadWriteMidiKeepsTheChoiceBetweenRunsAndAFailedSaveLosesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The trailing slash matters because the file name is appended straight onto this path.
  Declarations::App_App_Path = dir.path().toStdString() + "/";
  MidiPortChoice ports{0, 0, 0, "keep", "", ""};
  // A failed read leaves the caller's choice unchanged, so "keep" is still there afterwards.
  EXPECT_FALSE(MIDI_Module::ReadWriteMIDI("R", ports)) << "no file yet";
  EXPECT_EQ(ports.inName, "keep");

  ports = {1, 2, -1, "A:In", "", "B:Out"};
  // VsysexOn is stored in the file together with the ports: it is cleared before the read so that
  // only the file can set it back to true.
  MIDI_Module::VsysexOn = true;
  ASSERT_TRUE(MIDI_Module::ReadWriteMIDI("W", ports));
  MIDI_Module::VsysexOn = false;
  MidiPortChoice again;
  ASSERT_TRUE(MIDI_Module::ReadWriteMIDI("R", again));
  EXPECT_EQ(again.inName, "A:In");
  EXPECT_EQ(again.outName, "B:Out");
  EXPECT_EQ(again.kbdNumber, -1);
  EXPECT_TRUE(MIDI_Module::VsysexOn);
  // Any mode string other than "R" or "W" returns false.
  EXPECT_FALSE(MIDI_Module::ReadWriteMIDI("X", again));

  // A folder we may not write into: the save fails, says so, and the old file stays.
  const QString path = dir.path() + "/" + MidiSettingsFile::FileName;
  // Without write permission on the folder, neither a new file nor a temporary file can be made
  // there. Permission is restored right after the write so that the checks and the folder's
  // removal can go on.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  MidiSettings other;
  other.ports.inName = "C:In";
  std::string error;
  const bool saved = MidiSettingsFile::write(path.toStdString(), other, &error);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!saved) {  // root may write anyway; then there is nothing to check
    EXPECT_FALSE(error.empty());
    MidiSettings read;
    ASSERT_TRUE(MidiSettingsFile::read(path.toStdString(), read));
    EXPECT_EQ(read.ports.inName, "A:In");
  }
  // Whether the save worked or failed, the folder holds only the settings file, with no temporary
  // file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{MidiSettingsFile::FileName}) << "no temporary left";
  // A folder that is gone: the save is reported as failed.
  error.clear();
  EXPECT_FALSE(MidiSettingsFile::write(dir.path().toStdString() + "/gone/x.ini", other, &error));
  EXPECT_FALSE(error.empty());
}

// Three short lines followed by LargestFile more bytes are over the size limit. The read returns
// false before touching the settings, so inNumber stays at 5.
TEST(MidiSettingsFile, AFileLargerThanAnySettingsFileIsNotRead) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/big.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << "1\n1\n1\n" << std::string(MidiSettingsFile::LargestFile, 'x');
  }
  MidiSettings s;
  s.ports.inNumber = 5;
  EXPECT_FALSE(MidiSettingsFile::read(path, s));
  EXPECT_EQ(s.ports.inNumber, 5);
}

}  // namespace
