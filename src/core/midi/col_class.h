#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The received-parameter queue: a first-in-first-out list of (number, value)
// pairs with room for 2,001 pairs. Kept as a ring so that taking the oldest
// pair costs the same however many wait behind it; a burst of thousands of
// received changes drains in linear time.
class ColClass {
 public:
  static constexpr int Capacity = 2001;

  // Stores the pair at the back; a full queue stores nothing and answers false
  // (the pair is lost, the queue unchanged).
  bool Add(int number, int value);
  // Drops the oldest pair; an empty queue is left as it is.
  void Remove();

  int Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == Capacity; }
  // The pair at position i from the front (0 = oldest); 0 outside 0..Count-1.
  int A(int i) const;
  int B(int i) const;
  // Rewrites the newest pair; false on an empty queue.
  bool replaceLast(int number, int value);
  void clear();

 private:
  int slot(int i) const { return (head_ + i) % Capacity; }

  std::array<int32_t, Capacity> a_{};
  std::array<int32_t, Capacity> b_{};
  int head_ = 0;
  int count_ = 0;
};
