#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/app.h"

namespace CommandLine {
namespace {

constexpr int UsageError = 2;

// Qt's own options, which QApplication and its platform plugin take out of
// the arguments themselves: accepted here, never shown. "-geometry",
// "-title" and "-icon" are the X11 spellings of the "-qwindow..." ones.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},    {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"style", true},       {"stylesheet", true},         {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true}, {"title", true},             {"qwindowicon", true},   {"icon", true},
    {"session", true},     {"display", true},            {"name", true},          {"visual", true},
    {"qmljsdebugger", true}, {"reverse", false},         {"widgetcount", false},  {"testability", false},
    {"nograb", false},     {"dograb", false},            {"qdevel", false},
};

std::optional<MidiApiChoice> midiSystemNamed(const QString& text) {
  const QString name = text.trimmed().toLower();
  if (name == "alsa") return MidiApiChoice::Alsa;
  if (name == "jack") return MidiApiChoice::Jack;
  return std::nullopt;
}

// The options, one line each, under a usage line that names the program as
// it is called (read before QApplication exists, Qt cannot know it).
QString usage(const QCommandLineParser& parser) {
  const QString text = parser.helpText();
  return "Usage: corvanta [options]" + text.mid(text.indexOf('\n'));
}

Outcome usageError(const QCommandLineParser& parser, const QString& what) {
  return {std::nullopt, UsageError, {}, "corvanta: " + what + "\n\n" + usage(parser)};
}

}  // namespace

QStringList argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

Outcome parse(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription("Corvanta: editor and librarian for the Doruz synthesizer.");
  const QCommandLineOption help({"h", "help"}, "Show these options and quit.");
  const QCommandLineOption version({"v", "version"}, "Show the version and quit.");
  // One line each: the help is read on an 80-column terminal.
  const QCommandLineOption dataDir("data-dir", "Keep the settings and the banks in <folder>.", "folder");
  const QCommandLineOption midiApi("midi-api", "Talk MIDI through <system>: alsa or jack.", "system");
  const QCommandLineOption midiLog("midi-log", "Open the MIDI log window.");
  for (const auto& option : {help, version, dataDir, midiApi, midiLog}) parser.addOption(option);
  for (const QtOption& q : QtOptions) {
    QCommandLineOption option(q.name, {}, q.takesValue ? "value" : "");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  if (!parser.parse(arguments)) return usageError(parser, parser.errorText());
  if (parser.isSet(help)) return {std::nullopt, 0, usage(parser), {}};
  if (parser.isSet(version)) return {std::nullopt, 0, "corvanta " + App::LongVersion() + "\n", {}};
  if (!parser.positionalArguments().isEmpty())
    return usageError(parser, "Unexpected argument '" + parser.positionalArguments().first() + "'.");

  Options options;
  options.dataDir = parser.value(dataDir);
  if (parser.isSet(dataDir)) {
    // An empty name would start in the per-user folder, a file in a folder
    // that cannot be made: neither is what was asked for.
    if (options.dataDir.isEmpty()) return usageError(parser, "Empty folder name after '--data-dir'.");
    if (const QFileInfo place(options.dataDir); place.exists() && !place.isDir())
      return usageError(parser, "--data-dir names a file, not a folder: '" + options.dataDir + "'.");
  }
  if (parser.isSet(midiApi)) {
    options.midiApi = midiSystemNamed(parser.value(midiApi));
    if (!options.midiApi)
      return usageError(parser, "Unknown MIDI system '" + parser.value(midiApi) + "': use alsa or jack.");
  }
  options.midiLog = parser.isSet(midiLog);
  return {options, 0, {}, {}};
}

}  // namespace CommandLine
