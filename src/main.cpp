#include <QTimer>
#include <cstdio>

#include "app/app.h"
#include "app/command_line.h"
#include "app/data_folder_claim.h"
#include "app/quit_signals.h"
#include "core/state/declarations.h"
#include "shell/intr.h"

// Corvanta: editor and librarian for the Doruz synthesizer.
int main(int argc, char** argv) {
  const CommandLine::Outcome command = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
  if (!command.options) {
    std::fputs(command.out.toLocal8Bit().constData(), stdout);
    std::fputs(command.err.toLocal8Bit().constData(), stderr);
    return command.exitCode;
  }
  App app(argc, argv);
  App::setDataDir(command.options->dataDir);
  // Before anything is written to the folder or a MIDI port opens.
  DataFolderClaim folder;
  if (!folder.claim(App::dataFolder())) return 1;
  setCommandLineMidiApi(command.options->midiApi);
  // A diagnostic switch: the MIDI log window then shows every block from the
  // instrument and every edit-buffer dump sent to it.
  Declarations::Debugon = command.options->midiLog;
  QuitSignals::install();
  App::wireWindows();
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { App::Event_Close(); });
  // Windows come and go during start-up (the model question, the start
  // window); only once the editor is up does closing the last one end the run.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  Intr::instance();  // the start window is up before anything else happens
  QTimer::singleShot(0, &app, [] {
    if (App::Event_Open())
      Intr::instance()->Event_Open();
    else
      QCoreApplication::exit(0);
  });
  const int result = QApplication::exec();
  App::Event_Close();
  return result;
}
