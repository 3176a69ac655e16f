/*
 * Shared helpers for start-up tests that run the program's own start-up and quit in this process
 * on a temporary data folder. ProgramRun's constructor rewires global hooks: it points the app at
 * the folder, installs a RecordingMidi that writes into the run's log, collects reported problems,
 * and replaces the screen width and the model question. Those hooks capture the run, so only one
 * run is live at a time, and a later ProgramRun replaces the earlier run's hooks. The file helpers
 * write and read settings as plain lines, so storeModel gives a 50-line file whose last line holds
 * the model.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/midi_lifecycle.h"
#include "base/problem_report.h"
#include "core/files/settings_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace startup_test {

// Stands in for the MIDI layer and writes down when start-up and shut-down reach it.
struct RecordingMidi : MidiLifecycle {
  // Points into the owning ProgramRun's log, and install hands this object to the MIDI layer, so
  // the run has to live as long as that layer may call it.
  std::vector<std::string>* log;
  std::function<void()> onOpen, onClose;
  explicit RecordingMidi(std::vector<std::string>* l) : log(l) {}
  void prepare() override { log->push_back("midi prepare"); }
  void open() override {
    log->push_back("midi open");
    if (onOpen) onOpen();
  }
  void keepSettings() override { log->push_back("midi settings"); }
  void close() override {
    log->push_back("midi close");
    if (onClose) onClose();
  }
};

// One run of the program on a data folder that outlives the run.
class ProgramRun {
 public:
  explicit ProgramRun(const QString& folder) {
    App::setDataDir(folder);
    auto midi = std::make_unique<RecordingMidi>(&log);
    midi_ = midi.get();
    MidiLifecycle::install(std::move(midi));
    ProblemReport::handler() = [this](const std::string& message) { problems.push_back(message); };
    // 1280 is above the 1150 narrow-screen limit, so no run is narrow unless a test changes this.
    App::hooks().screenWidth = [] { return 1280; };
    App::hooks().chooseModel = [this] {
      log.push_back("model question");
      ++questions;
      if (onQuestion) onQuestion();
    };
  }
  // Answers the model question the way the dialog does: remember and store at once.
  void answerModel(int model) {
    onQuestion = [model] {
      ModuleNew::DORUZ_MODEL = model;
      SettingsFile::ReadWriteIni("W");
    };
  }
  RecordingMidi& midi() { return *midi_; }

  std::vector<std::string> log;
  std::vector<std::string> problems;
  std::function<void()> onQuestion;
  int questions = 0;

 private:
  RecordingMidi* midi_;
};

inline std::string fileIn(const QTemporaryDir& dir, const std::string& name) {
  return dir.path().toStdString() + "/" + name;
}

inline std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

inline void writeLines(const std::string& path, const std::vector<std::string>& text) {
  std::ofstream out(path);
  for (const auto& line : text) out << line << "\n";
}

// A settings file holding only a model.
inline void storeModel(const QTemporaryDir& dir, int model) {
  std::vector<std::string> text(50);
  text[32] = "100";
  text[49] = std::to_string(model);
  writeLines(fileIn(dir, SettingsFile::FileName), text);
}

}  // namespace startup_test
