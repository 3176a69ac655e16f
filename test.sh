#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#
#   ./test.sh                        the normal build in build/ (BUILD_DIR to change)
#   ./test.sh --sanitize [FOLDER...] a second build in build-sanitize/ under
#                                    AddressSanitizer and UndefinedBehaviorSanitizer;
#                                    every test, or only the test programs of the
#                                    tests/ folders named (core midi files fuzz ...).
#                                    Any sanitizer report fails its test.
#   ./test.sh --thread               a third build in build-tsan/ under ThreadSanitizer
#                                    (GCC's), of what runs on more than one thread: the
#                                    ring between threads and the MIDI tests over a real
#                                    JACK server. Any report fails its test.
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen

if [[ "${1:-}" == --thread ]]; then
  build=build-tsan
  # GCC's: clang 14's TSan run-time stops at the vfork-style clone that Qt
  # starts a process (jackd) with.
  export CC=${CC:-gcc} CXX=${CXX:-g++}
  BUILD_DIR=$build CMAKE_ARGS="-DCORVANTA_TSAN=ON" BUILD_TARGETS="framed_ring_tests midi_tests" scripts/setup.sh
  # Qt and libjack are not instrumented: what they alone make TSan report is
  # listed in tests/sanitizer/thread.supp. A longer history, so that a race
  # with an access long past (a busy writer) is still reported.
  export TSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/thread.supp:history_size=7:second_deadlock_stack=1"
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" \
    -L '^(framed_ring_tests|midi_tests)$' -R 'FramedRing[.]|Jack'
  exit
fi

if [[ "${1:-}" != "--sanitize" ]]; then
  scripts/setup.sh
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
  exit
fi

shift
folders=("$@")
build=build-sanitize
targets=()
for folder in "${folders[@]}"; do
  [[ -f "tests/$folder/CMakeLists.txt" || "$folder" == core ]] || { echo "no test folder tests/$folder"; exit 2; }
  if [[ "$folder" == fuzz ]]; then targets+=(fuzz_corpus_tests); else targets+=("${folder//\//_}_tests"); fi
done
# clang when there is one, so that this build also keeps the project building with clang.
if [[ -z "${CXX:-}" ]] && command -v clang++ >/dev/null; then export CC=clang CXX=clang++; fi
BUILD_DIR=$build CMAKE_ARGS="-DCORVANTA_SANITIZE=ON" BUILD_TARGETS="${targets[*]}" scripts/setup.sh

# Leaks are checked too; what Qt and the system libraries keep for the whole
# run is listed in tests/sanitizer/leaks.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if ((${#folders[@]})); then
  # Each folder's tests are labelled by the program that holds them.
  filter=$(IFS='|'; echo "${targets[*]}")
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -L "^($filter)\$"
else
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
fi
