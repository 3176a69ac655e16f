#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

#include "support/jack_server.h"

// One private jackd per test program, started by the first test that needs
// it and stopped when the program ends; a test asking for another period
// or timing gets a new one. Register it once per program:
//   [[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new SharedJackServer);
class SharedJackServer : public ::testing::Environment {
 public:
  static JackServer* server(std::string* error, int framesPerPeriod = 1024, bool waitForClients = true,
                            int clientTimeoutMs = 10000) {
    static int period = 0;
    static bool waiting = true;
    static int timeout = 0;
    if (instance() && (period != framesPerPeriod || waiting != waitForClients || timeout != clientTimeoutMs))
      instance().reset();
    if (!instance()) {
      period = framesPerPeriod;
      waiting = waitForClients;
      timeout = clientTimeoutMs;
      instance() = JackServer::start(&startError(), framesPerPeriod, waitForClients, clientTimeoutMs);
    }
    if (error) *error = startError();
    return instance().get();
  }
  // Stops the server now, as a user quitting JACK would; the next test asking
  // gets a new one.
  static void stop() { instance().reset(); }
  // The server of the last call to server(), or nullptr.
  static JackServer* current() { return instance().get(); }
  void TearDown() override { instance().reset(); }

 private:
  static std::unique_ptr<JackServer>& instance() {
    static std::unique_ptr<JackServer> server;
    return server;
  }
  static std::string& startError() {
    static std::string error;
    return error;
  }
};

// Lets the event loop run (posted packets, the output queue, the port
// timers) until the condition holds; false if it never does within `ms`
// (30 s unless said). The bound only ends a test that would never pass: a CI
// machine running every test program at once delays JACK's cycles by seconds.
inline bool eventually(const std::function<bool()>& condition, int ms = 30000) {
  const QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}
