#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "midi/midi_hooks.h"
#include "midi/midi_ports.h"
#include "midi/midi_settings_file.h"

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A MIDI settings file that is there but cannot be read is said at start-up,
// moved aside as a rescued copy (never over an earlier one), and only then
// does shut-down write a new file; a file that cannot be moved is left alone.
TEST(MidiSettingsRescue, AFileThatCannotBeReadIsToldKeptAsideAndOnlyThenReplaced) {
  enum class Lay { Missing, File, Folder, Unreadable };
  const std::string userFile = "3\n4\n-1\nStudio In\n\nStudio Out\non\non\noff\noff\n";
  const std::string tooLarge = userFile + std::string(MidiSettingsFile::LargestFile, ' ');
  struct Case {
    const char* what;
    Lay lay;
    std::string text;
    std::vector<std::string> earlierCopies;  // suffixes taken before the start
    bool told;
    std::string keptAs;  // suffix of the rescued copy; empty: not moved
    bool written;        // shut-down wrote a new file
  };
  const Case cases[] = {
      {"missing", Lay::Missing, "", {}, false, "", true},
      {"readable", Lay::File, userFile, {}, false, "", true},
      {"larger than any settings file", Lay::File, tooLarge, {}, true, ".old", true},
      {"earlier rescued copies", Lay::File, tooLarge, {".old", ".old.1"}, true, ".old.2", true},
      {"no permission to read", Lay::Unreadable, userFile, {}, true, ".old", true},
      {"a folder in the way", Lay::Folder, "", {}, true, "", false},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path().toStdString() + "/";
    const std::string path = Declarations::App_App_Path + MidiSettingsFile::FileName;
    for (const auto& suffix : c.earlierCopies) std::ofstream(path + suffix) << "earlier " << suffix;
    if (c.lay == Lay::File || c.lay == Lay::Unreadable) std::ofstream(path, std::ios::binary) << c.text;
    if (c.lay == Lay::Folder) fs::create_directory(path);
    if (c.lay == Lay::Unreadable) {
      fs::permissions(path, fs::perms::none);
      if (::access(path.c_str(), R_OK) == 0) continue;  // root reads it anyway
    }
    std::vector<std::string> told;
    midiHooks().warn = [&](const std::string& text) { told.push_back(text); };

    MidiPorts::readSettings();
    ASSERT_EQ(told.size(), c.told ? 1u : 0u) << c.what;
    if (c.told) {
      EXPECT_NE(told[0].find(MidiSettingsFile::FileName), std::string::npos) << told[0];
    }
    if (!c.keptAs.empty()) {
      EXPECT_NE(told[0].find(path + c.keptAs + "\""), std::string::npos) << told[0];
      fs::permissions(path + c.keptAs, fs::perms::owner_read, fs::perm_options::add);
      EXPECT_EQ(contentsOf(path + c.keptAs), c.text) << c.what;
    }
    for (const auto& suffix : c.earlierCopies) EXPECT_EQ(contentsOf(path + suffix), "earlier " + suffix) << c.what;

    MIDI_Module::MIDI_IN_STRING = "Chosen In";
    EXPECT_EQ(MidiPorts::writeSettings(), c.written) << c.what;
    EXPECT_EQ(told.size(), c.told ? 1u : 0u) << c.what << ": shut-down says nothing more";
    if (c.written) {
      MidiSettings read;
      ASSERT_TRUE(MidiSettingsFile::read(path, read)) << c.what;
      EXPECT_EQ(read.ports.inName, "Chosen In") << c.what;
    } else {
      EXPECT_TRUE(fs::is_directory(path)) << c.what;
    }
  }
}

}  // namespace
