#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz with clang in build-fuzz and runs
# fuzz targets, each from its corpus in tests/corpus/<name>/.
#
#   scripts/fuzz.sh [--runs N] [--parallel P] [--split S] [--no-merge] [target ...]
#
# Each target runs N executions (default 10,000,000), shared out over S
# processes (default 1) that fuzz one working corpus together, so a slow
# target can use several cores; at most P targets run at once (default 2, so
# other work keeps the machine). With no target named, all run. Afterwards the inputs found are merged, minimised,
# into tests/corpus/<name>/ (commit them; the corpus tests run them in every
# build; the merge keeps only inputs that reach new code, so each corpus stays
# a few dozen files). Findings land in build-fuzz/findings/<name>/; logs in build-fuzz/logs/.
# A target file may ask for libFuzzer options with a line
#   // libFuzzer options: -max_len=100000
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10000000
parallel=2
split=1
merge=1
targets=()
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --split) split=$2; shift 2 ;;
    --no-merge) merge=0; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ((${#targets[@]} == 0)); then
  for source in tests/fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (scripts/setup.sh installs it)"; exit 1; }
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"${FUZZ_BUILD_JOBS:-3}" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

export QT_QPA_PLATFORM=offscreen
# Without allocation stacks the allocation-heavy targets run twice as fast; a
# finding is replayed with full reports (run the program on the finding's file).
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}

fuzz_one() {
  local name=$1
  local options
  options=$(sed -n 's|^// libFuzzer options: ||p' "tests/fuzz/targets/$name.cpp")
  mkdir -p "$BUILD/work/$name" "$BUILD/findings/$name" "$BUILD/logs"
  rm -f "$BUILD/logs/$name".*.log
  local status=0 worker pids=()
  for ((worker = 1; worker <= split; worker++)); do
    "$BUILD/tests/fuzz/fuzz_$name" -runs="$(((runs + split - 1) / split))" -max_len=4096 $options -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$BUILD/findings/$name/" \
      "$BUILD/work/$name" "tests/corpus/$name" >"$BUILD/logs/$name.$worker.log" 2>&1 &
    pids+=($!)
  done
  for worker in "${pids[@]}"; do wait "$worker" || status=$?; done
  cat "$BUILD/logs/$name".*.log >"$BUILD/logs/$name.log"
  if ((merge)) && ((status == 0)); then
    rm -rf "tests/corpus/$name.merged" && mkdir "tests/corpus/$name.merged"
    # Edges only, not how often each is hit: a few dozen inputs keep all the
    # code reached, where the hit counts would keep hundreds.
    "$BUILD/tests/fuzz/fuzz_$name" -merge=1 -use_counters=0 -max_len=4096 $options "tests/corpus/$name.merged" \
      "tests/corpus/$name" "$BUILD/work/$name" >>"$BUILD/logs/$name.log" 2>&1
    # Hand-made examples (named, not by content hash) stay, whatever the merge keeps.
    find "tests/corpus/$name" -maxdepth 1 -type f ! -regex '.*/[0-9a-f]\{40\}' -exec cp {} "tests/corpus/$name.merged/" \;
    rm -rf "tests/corpus/$name" && mv "tests/corpus/$name.merged" "tests/corpus/$name"
  fi
  local executed findings
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$name".*.log | awk '{ sum += $1 } END { print sum }')
  findings=$(find "$BUILD/findings/$name" -type f | wc -l)
  printf '%-20s executions %12s   findings %s   exit %s\n' "$name" "${executed:-?}" "$findings" "$status"
}

running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
