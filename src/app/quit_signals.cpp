/*
 * Turns SIGTERM and SIGINT into App::quitWithoutQuestion on the event loop: the handler writes one
 * byte into a socket pair, and a QSocketNotifier on the other end reads it and quits.
 */
#include "app/quit_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "app/app.h"

namespace {

int pipeEnds[2] = {-1, -1};

// Only write() is called, because a signal handler may use only async-signal-safe calls.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto n = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

namespace QuitSignals {

void install() {
  if (pipeEnds[0] >= 0) return;
  // On failure no handler is set, so both signals keep their default action.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0) return;
  ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char byte = 0;
    [[maybe_unused]] const auto n = ::read(pipeEnds[0], &byte, 1);
    App::quitWithoutQuestion();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace QuitSignals
