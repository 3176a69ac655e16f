#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "app/command_line.h"
#include "real_program.h"

namespace {

// What a command line starts the program with.
TEST(CommandLine, TheOptionsGivenAreTheOptionsTaken) {
  struct Case {
    QStringList arguments;
    QString dataDir;
    std::optional<MidiApiChoice> midiApi;
    bool midiLog;
  };
  const Case cases[] = {
      {{}, "", std::nullopt, false},
      {{"--data-dir", "/srv/doruz"}, "/srv/doruz", std::nullopt, false},
      {{"--data-dir=/srv/doruz"}, "/srv/doruz", std::nullopt, false},
      {{"--midi-api", "jack", "--data-dir", "rel/dir"}, "rel/dir", MidiApiChoice::Jack, false},
      {{"--midi-api=ALSA", "--midi-log"}, "", MidiApiChoice::Alsa, true},
      {{"-platform", "offscreen", "--midi-log"}, "", std::nullopt, true},  // Qt's own, taken by Qt
      {{"-geometry", "1200x800", "--data-dir", "d"}, "d", std::nullopt, false},  // a value of Qt's, not ours
      {{"-title", "Doruz", "-icon", "d.png", "-name", "doruz", "-visual", "33", "-nograb", "-dograb"}, "",
       std::nullopt, false},
      {{"-plugin", "evdevtouch", "-testability", "--qmljsdebugger=port:3768", "-qdevel"}, "", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const auto outcome = CommandLine::parse(QStringList{"corvanta"} + c.arguments);
    ASSERT_TRUE(outcome.options) << outcome.err.toStdString();
    EXPECT_EQ(outcome.options->dataDir, c.dataDir);
    EXPECT_EQ(outcome.options->midiApi, c.midiApi);
    EXPECT_EQ(outcome.options->midiLog, c.midiLog);
  }
}

// Every file and folder under a folder, as paths relative to it.
QStringList everythingIn(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next().mid(folder.size());
  return found;
}

// The built program, run as a musician would type it: help and version
// answer and quit, a mistake is named with the usage and exit code 2, and
// none of them opens a window (there is no display to open one on) or
// touches a file.
TEST(CommandLine, TheProgramSaysWhatItTakesAndStartsOnNothingElse) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* out;  // found in standard output ("" nothing printed there)
    const char* err;  // found in standard error ("" nothing printed there)
  };
  const Case cases[] = {
      {{"--help"}, 0, "--data-dir <folder>", ""},
      {{"-h"}, 0, "--midi-api <system>", ""},
      {{"--version"}, 0, "corvanta 0.1\n", ""},
      {{"--verbose"}, 2, "", "corvanta: Unknown option 'verbose'."},
      {{"--data-dir"}, 2, "", "corvanta: Missing value after '--data-dir'."},
      {{"--midi-api"}, 2, "", "corvanta: Missing value after '--midi-api'."},
      {{"--midi-api", "coremidi"}, 2, "", "corvanta: Unknown MIDI system 'coremidi': use alsa or jack."},
      {{"banks.syx"}, 2, "", "corvanta: Unexpected argument 'banks.syx'."},
      {{"--data-dir", ""}, 2, "", "corvanta: Empty folder name after '--data-dir'."},
      {{"--data-dir="}, 2, "", "corvanta: Empty folder name after '--data-dir'."},
      {{"--data-dir", real_program::path()}, 2, "", "corvanta: --data-dir names a file, not a folder: '"},
      // Qt's own options are Qt's to take, not ours to refuse
      {{"-geometry", "1200x800", "--version"}, 0, "corvanta 0.1\n", ""},
      {{"-title", "Doruz", "-nograb", "-plugin", "evdevtouch", "-testability", "-h"}, 0, "--midi-log", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      env.remove(name);
    env.insert("HOME", home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(real_program::path(), c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode) << err.toStdString();
    if (*c.out) {
      EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
    } else {
      EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
    if (*c.err) {
      EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
      EXPECT_TRUE(err.contains("Usage: corvanta [options]")) << err.toStdString();
    } else {
      EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
    EXPECT_EQ(everythingIn(home.path()), QStringList{}) << "nothing is created anywhere";
  }
}

// The help names every option the program takes, one line each.
TEST(CommandLine, TheHelpHasALineForEachOption) {
  const auto outcome = CommandLine::parse({"corvanta", "--help"});
  ASSERT_FALSE(outcome.options);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.out.startsWith("Usage: corvanta [options]\n")) << outcome.out.toStdString();
  for (const char* option : {"-h, --help", "-v, --version", "--data-dir <folder>", "--midi-api <system>", "--midi-log"})
    EXPECT_EQ(outcome.out.count(QString("  ") + option), 1) << option << "\n" << outcome.out.toStdString();
  const QString options = outcome.out.mid(outcome.out.indexOf("Options:\n") + 9).trimmed();
  for (const QString& line : options.split('\n'))
    EXPECT_TRUE(line.trimmed().startsWith('-')) << "a description runs over a line: " << line.toStdString();
  EXPECT_FALSE(outcome.out.contains("platform")) << "Qt's own options are Qt's to document";
}

}  // namespace
