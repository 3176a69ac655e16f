// The received-parameter queue against a plain list: every operation, a
// full queue and positions outside it.
#include <deque>

#include "core/midi/col_class.h"
#include "fuzz_target.h"

// Checks ColClass against a deque that mirrors it, one input byte choosing each operation.
CORVANTA_FUZZ_TARGET(param_queue, nullptr) {
  FuzzTargets::Input in(input);
  ColClass queue;
  std::deque<std::pair<int, int>> model;
  // Two bytes make a value from -1000 to 64535; once the input is exhausted, byte() returns 0 and
  // the value is -1000.
  const auto value = [&] { return (in.byte() << 8 | in.byte()) - 1000; };
  while (!in.empty()) {
    switch (in.byte() % 6) {
      case 0: {
        const int a = value(), b = value();
        const bool added = queue.Add(a, b);
        // Add must fail exactly when the model already holds Capacity entries, and the model grows
        // only with a successful add.
        FUZZ_CHECK(added == (model.size() < ColClass::Capacity));
        if (added) model.emplace_back(a, b);
        break;
      }
      case 1: {  // a burst, to reach a full queue
        // Up to 255 × 8 = 2040 adds in a row, enough to reach a full queue from a short input.
        const int count = in.byte() * 8;
        for (int i = 0; i < count; ++i) {
          const bool added = queue.Add(i, -i);
          FUZZ_CHECK(added == (model.size() < ColClass::Capacity));
          if (added) model.emplace_back(i, -i);
        }
        break;
      }
      case 2: {
        const int count = 1 + in.byte() % 16;
        for (int i = 0; i < count; ++i) {
          // Remove also runs on an empty queue, while the model pops only when it holds something.
          queue.Remove();
          if (!model.empty()) model.pop_front();
        }
        break;
      }
      case 3: {
        const int a = value(), b = value();
        // replaceLast reports failure on an empty queue and otherwise overwrites the newest entry.
        FUZZ_CHECK(queue.replaceLast(a, b) == !model.empty());
        if (!model.empty()) model.back() = {a, b};
        break;
      }
      case 4:
        queue.clear();
        model.clear();
        break;
      default: {
        const int i = value();
        // Positions outside the queue, including negative ones, must read as 0.
        const bool inside = i >= 0 && i < static_cast<int>(model.size());
        FUZZ_CHECK(queue.A(i) == (inside ? model[static_cast<size_t>(i)].first : 0));
        FUZZ_CHECK(queue.B(i) == (inside ? model[static_cast<size_t>(i)].second : 0));
        break;
      }
    }
    // The size, empty and full states are checked after every operation, not only at the end.
    FUZZ_CHECK(queue.Count() == static_cast<int>(model.size()));
    FUZZ_CHECK(queue.empty() == model.empty());
    FUZZ_CHECK(queue.full() == (model.size() == ColClass::Capacity));
  }
  // A last walk checks that every entry is still in order from oldest to newest.
  for (size_t i = 0; i < model.size(); ++i) {
    FUZZ_CHECK(queue.A(static_cast<int>(i)) == model[i].first);
    FUZZ_CHECK(queue.B(static_cast<int>(i)) == model[i].second);
  }
}
