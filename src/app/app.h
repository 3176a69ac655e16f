#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// The application object: the one-time start-up that builds the program-wide
// state in a fixed order, and the shut-down that stores what the user keeps.
//
// Start-up (Event_Open): edit-buffer sending mode, MIDI state, wheel default,
// screen size, platform values, then StartMeUp (velocity and octave, data
// folder, settings file, preferences file, the model question when no model
// is stored, the banks from "doruz4.dat" or the factory banks), then the edit
// buffer, the model's tables, default categories, the sysex header and last
// the MIDI ports. Shut-down (Event_Close): the MIDI settings, the banks
// ("doruz4.dat") and the settings file saved, and only then the MIDI ports
// closed.
class App : public QApplication {
  Q_OBJECT

 public:
  App(int& argc, char** argv);

  // Exceptions that escape an event handler end that handler only.
  bool notify(QObject* receiver, QEvent* event) override;
  static bool Event_UnhandledException(const char* what);

  // False when start-up could not finish (the program was told to quit while
  // the model was being asked for); nothing model-specific is built then.
  static bool Event_Open();
  static bool StartMeUp();
  static void GetSystemFolders();
  // The default category names: all of them when the first is blank, otherwise
  // those left blank.
  static void InitCat();
  // Runs once per run; later calls do nothing.
  static void Event_Close();

  static QString LongVersion();

  // The data folder: "" means the per-user application data folder.
  static void setDataDir(const QString& dir);
  // The absolute path of the data folder set (it may not exist yet).
  static QString dataFolder();

  // Ends the run the ordinary way, without the exit question (signals). A
  // request before start-up waits for it; one during the model question ends
  // start-up there.
  static void quitWithoutQuestion();
  // The start window's timer shows the main window through this.
  static void wireWindows();

  // What start-up asks of code outside this folder. Tests replace them.
  struct Hooks {
    std::function<void()> chooseModel;      // the modal model question
    std::function<int()> screenWidth;       // available width of the main screen
  };
  static Hooks& hooks();

 private:
  static bool openSteps();
};
