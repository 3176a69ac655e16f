/*
 * Wraps a single-shot precise QTimer that calls the given action; wakeAt either sets its deadline
 * or stops it.
 */
#include "banks/transfer_timer.h"

#include <algorithm>

#include "banks/bank_transfers.h"

TransferTimer::TransferTimer(std::function<void()> action) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, std::move(action));
}

void TransferTimer::wakeAt(std::optional<int64_t> at) {
  if (!at) {
    timer_.stop();
    return;
  }
  // A deadline already past gives a 0 ms wait. The one-day cap keeps the wait within int.
  const int64_t wait = std::clamp<int64_t>(*at - BankTransfers::now(), 0, 24 * 3600 * 1000);
  timer_.start(static_cast<int>(wait));
}
