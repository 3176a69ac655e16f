#include "jack_server.h"

#include <sys/prctl.h>

#include <csignal>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

#include "midi/midi_system.h"

std::unique_ptr<JackServer> JackServer::start(std::string* error, int framesPerPeriod, bool waitForClients,
                                              int clientTimeoutMs, int sampleRate) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<JackServer>{};
  };
  const QString jackd = QStandardPaths::findExecutable("jackd");
  if (jackd.isEmpty()) return fail("jackd is not installed (Debian package jackd2)");

  std::unique_ptr<JackServer> server(new JackServer);
  server->name_ = "corvanta-test-" + std::to_string(QCoreApplication::applicationPid());
  server->hadServerVariable_ = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
  server->previousServerVariable_ = qEnvironmentVariable("JACK_DEFAULT_SERVER").toStdString();
  server->turn_ = std::make_unique<QLockFile>(QDir::tempPath() + "/corvanta-jack-tests.lock");
  server->turn_->setStaleLockTime(0);  // a crashed holder's lock is taken over by its pid
  if (!server->turn_->tryLock(900000)) return fail("another test program held the JACK test lock for 15 minutes");
  qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name_));
  qputenv("JACK_NO_START_SERVER", "1");
  qputenv("JACK_NO_AUDIO_RESERVATION", "1");

  server->process_ = std::make_unique<QProcess>();
  server->process_->setProcessChannelMode(QProcess::MergedChannels);
  // Into a file, never a pipe: nothing reads a pipe while a test waits on
  // JACK, and a server whose messages (one per refused connection) fill it
  // stops in the middle of a request.
  server->log_ = QDir::tempPath() + "/" + QString::fromStdString(server->name_) + ".log";
  server->process_->setStandardOutputFile(server->log_);
  // A test program that crashes takes its server along: a machine holds only
  // a few JACK servers at once, and leftovers would keep the next from starting.
  server->process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // -r: no realtime scheduling, which containers and root sessions refuse.
  // -S -t: the server waits for slow clients instead of dropping the cycle, so a
  // loaded test machine delays MIDI but never loses or repeats it.
  QStringList arguments{"-r"};
  if (waitForClients) arguments << "-S" << "-t" << QString::number(clientTimeoutMs);
  arguments << "-n" << QString::fromStdString(server->name_) << "-d" << "dummy" << "-r" << QString::number(sampleRate) << "-p"
            << QString::number(framesPerPeriod);
  server->process_->start(jackd, arguments);
  if (!server->process_->waitForStarted(5000)) return fail("jackd did not start: " + server->process_->errorString().toStdString());

  const QDeadlineTimer deadline(15000);
  while (!midiSystemPresent(MidiApiChoice::Jack)) {
    if (server->process_->state() != QProcess::Running) {
      QFile log(server->log_);
      log.open(QIODevice::ReadOnly);
      return fail("jackd -n " + server->name_ + " -d dummy stopped at once:\n" + log.readAll().toStdString());
    }
    if (deadline.hasExpired()) return fail("jackd -n " + server->name_ + " took no client within 15 s");
    QThread::msleep(50);
  }
  return server;
}

JackServer::~JackServer() { stop(); }

bool JackServer::running() const {
  // waitForFinished(0) reaps an ended jackd without the event loop.
  return process_ && process_->state() != QProcess::NotRunning && !process_->waitForFinished(0);
}

std::string JackServer::lastWords() const {
  QFile log(log_);
  log.open(QIODevice::ReadOnly);
  const QByteArray text = log.readAll().right(4000);
  if (!process_) return text.toStdString();
  const std::string how = process_->exitStatus() == QProcess::CrashExit
                              ? "killed by a signal"
                              : "exit code " + std::to_string(process_->exitCode());
  return "jackd -n " + name_ + " (" + how + "); the end of what it printed:\n" + text.toStdString();
}

void JackServer::stop() {
  if (process_ && !running()) {
    // It stopped by itself: whatever failed after that started here.
    std::fprintf(stderr, "The JACK server stopped by itself: %s\n", lastWords().c_str());
  }
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(2000);
    }
  }
  process_.reset();
  if (!log_.isEmpty()) QFile::remove(log_);
  if (turn_) turn_->unlock();
  if (hadServerVariable_) {
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(previousServerVariable_));
  } else {
    qunsetenv("JACK_DEFAULT_SERVER");
  }
}
