#include "core/engine/edits_after_request.h"

#include <algorithm>
#include <array>
#include <deque>

#include "core/state/program_state.h"

namespace EditsAfterRequest {
namespace {

constexpr size_t ProgramBytes = 256;

struct Request {
  Id id;
  Asked what;
  std::optional<int64_t> goneAt;
  // The last value sent of each byte since the request; -1: not sent.
  std::array<int16_t, ProgramBytes> sentSince;
};

struct Requests {
  Id last = 0;
  std::deque<Request> list;
};

Requests& requests() {
  static Requests r;
  return r;
}

ProgramState::Registration reg{[] { requests() = {}; }};

std::deque<Request>::iterator find(Id id) {
  auto& list = requests().list;
  return std::find_if(list.begin(), list.end(), [id](const Request& r) { return r.id == id; });
}

}  // namespace

Id asked(Asked what) {
  Requests& r = requests();
  if (r.list.size() >= MostRequests) r.list.pop_front();
  Request request{++r.last, what, std::nullopt, {}};
  request.sentSince.fill(-1);
  r.list.push_back(request);
  return r.last;
}

void goneOut(Id id, int64_t runningMs) {
  if (const auto it = find(id); it != requests().list.end() && !it->goneAt) it->goneAt = runningMs;
}

void dropped(Id id) {
  if (const auto it = find(id); it != requests().list.end()) requests().list.erase(it);
}

void sent(int index, uint8_t value) {
  if (index < 0 || static_cast<size_t>(index) >= ProgramBytes) return;
  for (Request& r : requests().list) r.sentSince[static_cast<size_t>(index)] = value;
}

void sentProgram(std::span<const uint8_t> program) {
  const size_t n = std::min(program.size(), ProgramBytes);
  for (size_t i = 0; i < n; ++i) sent(static_cast<int>(i), program[i]);
}

std::optional<std::vector<std::pair<int, uint8_t>>> answered(Asked what, int64_t runningMs, int64_t carryMs) {
  auto& list = requests().list;
  // A request unanswered long after it went out will not be answered.
  std::erase_if(list, [=](const Request& r) { return r.goneAt && runningMs - *r.goneAt > AnswerMs + carryMs; });
  // The answer may come before the request is known to have gone out: a
  // fast instrument answers before the output says so.
  const auto it = std::find_if(list.begin(), list.end(), [&what](const Request& r) { return r.what == what; });
  if (it == list.end()) return std::nullopt;
  std::vector<std::pair<int, uint8_t>> over;
  for (size_t i = 0; i < ProgramBytes; ++i)
    if (it->sentSince[i] >= 0) over.emplace_back(static_cast<int>(i), static_cast<uint8_t>(it->sentSince[i]));
  list.erase(it);
  return over;
}

size_t waiting() { return requests().list.size(); }

}  // namespace EditsAfterRequest
