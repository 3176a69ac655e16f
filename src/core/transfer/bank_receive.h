#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/transfer/bank_transfer_kind.h"

// One bank receive: asks the instrument for one program at a time, moves on
// with each answer filed into the bank table, paces each request after the
// first, and asks the user whether to request again when no answer comes.
//
// It knows no window and no wire: what it does goes out through Output, the
// time comes from the clock, and the owner calls advance() when wakeAt says
// a deadline is due. Tests drive it by setting the clock.
class BankReceive {
 public:
  enum class State {
    Ready,       // open, nothing asked yet
    Requesting,  // the first request went out; it is not watched
    Pacing,      // a dump came; the next request waits for the pacing delay
    Waiting,     // a paced request went out; the no-answer time runs
    Asking,      // silent too long: the retry question is open
    Stalled,     // the user declined to ask again; a late dump still moves on
    Ended,       // nothing sent reaches the instrument any more; Start asks again
    Done,        // the last program came
    Closed,      // the window closed
  };

  struct Output {
    std::function<void(int bank, int program)> request;  // program dump request
    std::function<void(const std::string& text)> status;
    std::function<void(int value)> progress;             // programs of the bank, of 128
    std::function<void()> askRetry;                      // then answerRetry()
    std::function<void()> withdrawRetry;                 // the awaited dump came: the question is untrue
    std::function<void()> finished;                      // the window closes
    // What was handed over and has not gone out never goes: the MIDI system
    // ended the receive.
    std::function<void()> withdraw;
    // Whether the MIDI system stands still, or stood still within the
    // no-answer time: an answer missing then is no sign of a silent
    // instrument, so nobody is asked yet.
    std::function<bool()> outputQuiet;
    // How long the MIDI system itself may hold a request and its answer
    // (see noAnswerMs); none when not given.
    std::function<int64_t()> carryMs;
    // From Start until the receive ends: it waits for the instrument.
    std::function<void(bool)> awaitAnswers;
    Transfer::WakeAt wakeAt;
  };

  // The instrument's own time to answer. The no-answer time adds what the
  // MIDI system holds the request and the answer for, which on a server
  // of long periods is longer than the instrument takes.
  static constexpr int64_t NoAnswerMs = 1200;
  int64_t noAnswerMs() const;
  static constexpr int ProgramsPerBank = 128;

  BankReceive(Output output, Transfer::Clock clock);

  // The wait before each request after the first.
  void setPacing(int ms);
  int pacing() const { return pacingMs_; }

  // Start: asks at once for program 0 of the first bank of the kind. A kind
  // that names no bank asks for nothing. Started again while a request is
  // out, it starts over: the owner takes that request's answer, which may
  // still come, as a late one (outstanding() before Start names it).
  void start(int kind);
  // Programs filed since Start.
  int received() const { return received_; }
  // Whether a program dump of the instrument's model is the answer the
  // receive waits for: the slot of the request that is out. Anything else
  // (another device's dump, a repeated answer) the owner drops.
  bool awaits(int bank, int program) const;
  // The awaited dump came and was filed into its slot: the receive goes on
  // with the next slot, and a retry question still open is withdrawn. Any
  // other slot changes nothing.
  void dumpStored(int bank, int program);
  // Runs what is due by the clock.
  void advance();
  // The answer to the retry question (1 OK, 0 Cancel, 2 NO). An answer that
  // comes after a dump moved the receive on is stale and changes nothing.
  void answerRetry(int answer);
  // The number of the last request sent, counting from 1; the owner tells
  // with it when that request has gone out to the instrument.
  uint64_t requestNumber() const { return requests_; }
  void requestGoneOut(uint64_t number);
  // Nothing sent reaches the instrument any more (the MIDI system went away
  // or stopped running): the request on its way is withdrawn, the receive
  // ends with what came and the reason on its status line, and an open
  // retry question is withdrawn. Start may begin again. Only a request that
  // had gone out can still be answered (outstanding()).
  void outputStopped(const std::string& reason);
  // The window closed: nothing more is asked.
  void close();

  State state() const { return state_; }
  int kind() const { return kind_; }
  // From Start until the last program or Close.
  bool running() const;
  // The request that went out and has not been answered yet, if any; after
  // Close, or once the MIDI system ended the receive, the one that was left
  // unanswered then.
  std::optional<std::pair<int, int>> outstanding() const;

 private:
  void send(int bank, int program);
  void finish(const std::string& text);
  std::optional<int64_t> deadline() const;
  void reschedule();

  Output out_;
  Transfer::Clock clock_;
  State state_ = State::Ready;
  int kind_ = BankTransferKind::None;
  int pacingMs_ = Transfer::pacingMs(1);
  void stopAwaiting();

  std::pair<int, int> next_{0, 0};  // the request to send, or last sent
  int received_ = 0;
  int64_t pacingFrom_ = 0;
  int64_t askedAt_ = 0;
  uint64_t requests_ = 0;
  bool requestGoneOut_ = false;  // the last request has reached the wire
  std::optional<std::pair<int, int>> leftOpen_;
};
