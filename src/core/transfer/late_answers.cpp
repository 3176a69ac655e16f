/*
 * Remembers unanswered requests oldest first, up to MostKept; take matches a dump to the oldest
 * request for its slot and forgets it and all before.
 */
#include "core/transfer/late_answers.h"

#include <algorithm>

LateAnswers::Id LateAnswers::expect(Slot slot, std::optional<int64_t> goneAt) {
  // At the limit the oldest request is forgotten.
  if (list_.size() >= MostKept) list_.pop_front();
  list_.push_back({++last_, slot, goneAt});
  return last_;
}

void LateAnswers::goneOut(Id id, int64_t at) {
  for (Request& r : list_)
    if (r.id == id && !r.goneAt) r.goneAt = at;
}

void LateAnswers::dropped(Id id) {
  std::erase_if(list_, [id](const Request& r) { return r.id == id; });
}

bool LateAnswers::take(Slot slot, int64_t now, int64_t noAnswerMs) {
  // One still held by the output has not had its time yet.
  std::erase_if(list_, [=](const Request& r) { return r.goneAt && now - *r.goneAt > noAnswerMs; });
  const auto it = std::find_if(list_.begin(), list_.end(), [&slot](const Request& r) { return r.slot == slot; });
  if (it == list_.end()) return false;
  // Older requests go too: the instrument answers in order.
  list_.erase(list_.begin(), it + 1);
  return true;
}
