#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/mesq.h"
#include "support/doruz_emulator.h"

// When each program request reached the instrument, and the retry questions
// the user was asked (each answered OK), while the event loop runs.
class RequestWatch {
 public:
  explicit RequestWatch(const DoruzEmulator& emulator) : emulator_(emulator) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(1);
  }
  void look() {
    const auto& heard = emulator_.received();
    for (; seen_ < heard.size(); ++seen_)
      if (heard[seen_].size() > 4 && heard[seen_][0] == 0xF0 && heard[seen_][3] == ProgramRequest)
        requestsAtMs.push_back(clock_.nsecsElapsed() / 1000000.0);
    if (MesQ* box = MesQ::current(); box && box->isVisible()) {
      ++questions;
      asked.push_back(box->Label->text().toStdString());
      box->cmdOK[1]->click();
    }
  }
  // The median time between two requests among `count` from `from`.
  double medianGap(size_t from, size_t count) const {
    std::vector<double> gaps;
    for (size_t i = from + 1; i < std::min(from + count + 1, requestsAtMs.size()); ++i)
      gaps.push_back(requestsAtMs[i] - requestsAtMs[i - 1]);
    if (gaps.empty()) return 0;
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
  }
  double firstGaps() const { return medianGap(0, 20); }
  double lastGaps() const { return medianGap(requestsAtMs.size() > 21 ? requestsAtMs.size() - 21 : 0, 20); }

  std::vector<double> requestsAtMs;
  int questions = 0;
  std::vector<std::string> asked;  // the questions' texts

 private:
  static constexpr uint8_t ProgramRequest = 0x05;
  const DoruzEmulator& emulator_;
  QElapsedTimer clock_;
  QTimer timer_;
  size_t seen_ = 0;
};
