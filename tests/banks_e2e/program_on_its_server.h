#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "base/problem_report.h"
#include "core/state/module_new.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_server.h"
#include "support/program_on_jack.h"

// The whole program on a JACK server of the test's own, at a given period,
// against the emulated instrument; a listener joined to the program's output
// as another program would be.
class ProgramOnItsServer {
 public:
  explicit ProgramOnItsServer(int framesPerPeriod, int sampleRate = 48000) {
    // The server waits for every client (-S): a client slow in its cycle
    // makes every cycle late, as a busy computer does.
    server = JackServer::start(&failure, framesPerPeriod, true, 10000, sampleRate);
    if (!server) return;
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    if (!client.start(&failure) || !ProgramOnJack::start(dir.path(), ModuleNew::DesktopModel, &failure)) return;
    if (!listener.start("Corvanta:out", &failure)) return;
    failure.clear();
  }
  ~ProgramOnItsServer() {
    if (M_REC* w = M_REC::current()) w->close();
    if (M_TRN* w = M_TRN::current()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  std::string failure = "not started";
  std::unique_ptr<JackServer> server;
  QTemporaryDir dir;
  DoruzEmulator emulator{ModuleNew::DesktopModel};
  DoruzEmulatorJackClient client{emulator};
  JackListener listener;
  std::vector<std::string> problems;
};

