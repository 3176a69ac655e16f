/*
 * Implements ColClass's fixed ring: slot() turns a front-relative position into an array index, so
 * Add writes at the back and Remove only advances head_.
 */
#include "core/midi/col_class.h"

bool ColClass::Add(int number, int value) {
  if (count_ == Capacity) return false;
  // Positions wrap: with head 2000 and one pair stored, the next pair goes to (2000+1)%2001 = 0.
  const int at = slot(count_);
  a_[static_cast<std::size_t>(at)] = number;
  b_[static_cast<std::size_t>(at)] = value;
  ++count_;
  return true;
}

void ColClass::Remove() {
  if (count_ == 0) return;
  head_ = (head_ + 1) % Capacity;
  --count_;
  // Once the queue is empty, the ring restarts at slot 0.
  if (count_ == 0) head_ = 0;
}

int ColClass::A(int i) const {
  if (i < 0 || i >= count_) return 0;
  return a_[static_cast<std::size_t>(slot(i))];
}

int ColClass::B(int i) const {
  if (i < 0 || i >= count_) return 0;
  return b_[static_cast<std::size_t>(slot(i))];
}

bool ColClass::replaceLast(int number, int value) {
  if (count_ == 0) return false;
  const auto at = static_cast<std::size_t>(slot(count_ - 1));
  a_[at] = number;
  b_[at] = value;
  return true;
}

void ColClass::clear() {
  head_ = 0;
  count_ = 0;
}
