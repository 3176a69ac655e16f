#pragma once

#include <QString>

#include <memory>
#include <string>

class QLockFile;
class QProcess;

// A private JACK server for the integration tests: `jackd -r -n NAME -d
// dummy`, with JACK_DEFAULT_SERVER pointing at it so every JACK client of
// the test program (RtMidi's included) lands there and never on a user's
// server. Stopped, and the environment put back, when the object goes.
class JackServer {
 public:
  // Starts the server and waits until a client can connect; nullptr with
  // `error` telling why when it cannot. Each MIDI event waits up to one
  // period of frames at the sample rate (1024 at 48 kHz: 21 ms); the
  // benchmarks ask for less, and 8,192 frames at 16 kHz make half a second.
  // With `waitForClients` (-S) every cycle waits for every client, up to
  // `clientTimeoutMs` (-t), so a loaded machine delays MIDI but never loses
  // it; without, the server runs as a musician's usually does and keeps its
  // cycles whatever the clients do.
  static std::unique_ptr<JackServer> start(std::string* error, int framesPerPeriod = 1024, bool waitForClients = true,
                                           int clientTimeoutMs = 10000, int sampleRate = 48000);
  ~JackServer();
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  const std::string& name() const { return name_; }
  // False once jackd has ended, whoever ended it.
  bool running() const;
  // How it ended and the end of what it printed.
  std::string lastWords() const;

 private:
  JackServer() = default;
  void stop();

  std::unique_ptr<QLockFile> turn_;
  std::string name_;
  std::unique_ptr<QProcess> process_;
  QString log_;  // what the server prints
  bool hadServerVariable_ = false;
  std::string previousServerVariable_;
};
