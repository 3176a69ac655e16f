#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

// A test program that crashes says where: gtest's progress lines reach the
// log as they are written (not lost in a full pipe buffer), and a fatal
// signal prints the stack before the program dies as it would have.
// Sanitizer builds keep their own, better report.
namespace crash_report {

inline void onFatalSignal(int signal) {
  static const char heading[] = "\n*** fatal signal; stack:\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, heading, sizeof heading - 1);
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

inline void install() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, &onFatalSignal);
#endif
}

}  // namespace crash_report
