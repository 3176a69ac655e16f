#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

// The answers a bank receive may still get after it ended with a request
// unanswered (closed, started again, or stopped by the MIDI system). Such an
// answer lands nowhere: not in its bank slot, and not in the edit buffer as
// if the musician had picked the program.
//
// A request's no-answer time counts on a clock that stands while the MIDI
// system stands still (a stalled server holds the request and the answer,
// it does not lose them), from when the request went out. Once that time
// has passed the answer can no longer come, and a dump of that program is an
// ordinary one. Each late answer is dropped once.
class LateAnswers {
 public:
  using Id = uint64_t;
  using Slot = std::pair<int, int>;  // bank, program

  // Requests remembered at most; the oldest are forgotten first.
  static constexpr size_t MostKept = 16;

  // A receive ended with the request for `slot` unanswered. goneAt: when it
  // went out, on the running clock; nullopt while the output still holds it.
  Id expect(Slot slot, std::optional<int64_t> goneAt);
  // The request held went out at `at`, or never went (then nothing answers).
  void goneOut(Id id, int64_t at);
  void dropped(Id id);

  // A program dump of the instrument came at `now` (running clock): true,
  // once, when it is the answer to a late request. Requests older than the
  // one it answers are past too (the instrument answers in order), and so
  // is every request gone out more than `noAnswerMs` ago.
  bool take(Slot slot, int64_t now, int64_t noAnswerMs);
  // An answer to a request made after all of these came: none of them can
  // be answered any more.
  void clear() { list_.clear(); }
  size_t size() const { return list_.size(); }

 private:
  struct Request {
    Id id;
    Slot slot;
    std::optional<int64_t> goneAt;
  };
  Id last_ = 0;
  std::deque<Request> list_;
};
