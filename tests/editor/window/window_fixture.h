#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/problem_report.h"
#include "controls/qel_label.h"
#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "editor/command_router.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/panel/edit_a_con.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"

// The editor window as start-up builds it, over a recording loopback MIDI
// backend, with the exit question, the restart message and the quit answered
// by the test.
class EditorWindowTest : public ::testing::Test {
 protected:
  using Action = EditorActions::Action;

  void open(int model = ModuleNew::DesktopModel) {
    ModuleNew::DORUZ_MODEL = model;
    Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(model)};
    Declarations::App_App_Path = dataDir.path().toStdString() + "/";
    MapModule::MphPam(model);
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->INITIALIZE();
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    CommandRouter::install();
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    EditX::hooks().askYesNo = [this](const QString& text) {
      questions.push_back(text);
      return answerYes;
    };
    EditX::hooks().inform = [this](const QString& text) { messages.push_back(text); };
    EditX::hooks().quit = [this] { ++quits; };
    window = EditX::shared();
    backend.clearSent();
  }

  void TearDown() override {
    delete EditX::existing();
    MIDI_Module::setBackend(nullptr);
    ProblemReport::handler() = nullptr;
  }

  // Every action of a later window as if it existed, writing down each run.
  void installRecordingActions() {
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
      EditorActions::install(static_cast<Action>(a), [this, a](int arg) { ran.emplace_back(static_cast<Action>(a), arg); });
    window->updateToolbarEnabling();
    window->updateMenuEnabling();
  }

  // Lets the event loop run until the condition holds; false if it never does.
  static bool eventually(const std::function<bool()>& condition, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QTest::qWait(5);
    }
    return true;
  }

  // Resizes the window's content and lets the resize arrive.
  void resizeTo(int width, int height = 700) {
    window->setSize(width, height);
    EXPECT_TRUE(eventually([&] { return window->content()->width() == width; }))
        << "the content never became " << width << " wide";
  }

  std::vector<std::vector<uint8_t>> sentToInstrument() const { return backend.sentTo(MidiRole::Out); }

  QTemporaryDir dataDir;
  LoopbackBackend backend;
  EditX* window = nullptr;
  bool answerYes = true;
  int quits = 0;
  std::vector<QString> questions;
  std::vector<QString> messages;
  std::vector<std::string> problems;
  std::vector<std::pair<Action, int>> ran;
};
