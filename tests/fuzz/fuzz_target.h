#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

// Fuzz targets: one function per reader of untrusted bytes. The same
// function runs under libFuzzer (a program of its own per target, built with
// clang) and over its saved corpus in tests/corpus/<name>/ as an ordinary
// test of every build.
//
// A target file holds one target:
//
//   CORVANTA_FUZZ_TARGET(my_reader, prepare) {   // prepare may be nullptr
//     const auto result = MyReader::read(input);
//     FUZZ_CHECK(result.ok || !result.message.empty());
//   }
//
// `prepare` sets up, once per program run (after the program's state was
// reset), whatever the target needs around it; each input then runs the body.
namespace FuzzTargets {

using Prepare = void (*)();
using Run = void (*)(std::span<const uint8_t> input);

struct Target {
  std::string name;
  Prepare prepare;
  Run run;
};

std::vector<Target>& all();
const Target* find(const std::string& name);

struct Registration {
  Registration(const char* name, Prepare prepare, Run run);
};

// A broken promise of the code under test: said, then the run ends, which
// libFuzzer records as a finding and a test run as a failure.
[[noreturn]] void fail(const char* condition, const char* file, int line);

// A reader for the target's input, so one input can make several choices.
class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return bytes_.empty(); }
  size_t left() const { return bytes_.size(); }
  uint8_t byte() {
    if (bytes_.empty()) return 0;
    const uint8_t b = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return b;
  }
  // The next n bytes (fewer when the input ends).
  std::span<const uint8_t> take(size_t n) {
    n = std::min(n, bytes_.size());
    const auto part = bytes_.first(n);
    bytes_ = bytes_.subspan(n);
    return part;
  }
  std::span<const uint8_t> rest() { return take(bytes_.size()); }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace FuzzTargets

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::FuzzTargets::fail(#condition, __FILE__, __LINE__))

#define CORVANTA_FUZZ_TARGET(name, prepare)                                                       \
  static void fuzzTarget_##name(std::span<const uint8_t> input);                                  \
  static const ::FuzzTargets::Registration fuzzRegistration_##name{#name, prepare, fuzzTarget_##name}; \
  static void fuzzTarget_##name(std::span<const uint8_t> input)
