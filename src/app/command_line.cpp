#include "app/command_line.h"

#include <QCommandLineParser>

#include "app/app.h"

namespace CommandLine {
namespace {

constexpr int UsageError = 2;

// Qt's own options, which QApplication takes out of the arguments itself:
// accepted here, never shown.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"style", true},
    {"stylesheet", true},   {"qwindowgeometry", true},     {"qwindowtitle", true},  {"qwindowicon", true},
    {"session", true},      {"display", true},             {"reverse", false},      {"widgetcount", false},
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
  if (parser.isSet(midiApi)) {
    options.midiApi = midiSystemNamed(parser.value(midiApi));
    if (!options.midiApi)
      return usageError(parser, "Unknown MIDI system '" + parser.value(midiApi) + "': use alsa or jack.");
  }
  options.midiLog = parser.isSet(midiLog);
  return {options, 0, {}, {}};
}

}  // namespace CommandLine
