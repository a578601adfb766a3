#!/usr/bin/env bash
# Builds the libFuzzer harnesses (build-fuzz, clang) and runs each for SECONDS, at most
# FUZZ_JOBS (default 6) at once, each with its corpus and seeds. Fails when any harness
# reports a fault (crash, sanitizer report, leak, time-out or memory limit); the input is
# left in build-fuzz/fuzz/<name>/ as crash-*, leak-*, timeout-* or oom-*.
# FUZZ_FORK=N runs every harness as N processes sharing one corpus (libFuzzer's fork mode);
# count N per harness in FUZZ_JOBS then.
# Usage: scripts/fuzz.sh SECONDS [harness...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-6}"
fork="${FUZZ_FORK:-1}"
build="$root/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed" >&2
  exit 1
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELLOMAR_FUZZ=ON \
  -DBRELLOMAR_TESTS=OFF -DBRELLOMAR_BENCHMARKS=OFF -DBRELLOMAR_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$f" ] && harnesses+=("$(basename "$f")")
  done
fi

# The harnesses open no window, so the unit tests' leak suppressions and slow unwinder
# are not wanted here.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
unset LSAN_OPTIONS
export SDL_AUDIODRIVER=dummy

run_one() {
  local name="$1" dir="$build/fuzz/$1"
  mkdir -p "$dir/corpus"
  # Earlier faults must not be taken for this run's.
  rm -f "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*
  local mode=(-print_final_stats=1)
  if [ "$fork" -gt 1 ]; then
    mode=(-fork="$fork")
  fi
  if (cd "$dir" && "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      "${mode[@]}" -artifact_prefix="$dir/" "$dir/corpus" "$dir/seeds" >"$dir/log" 2>&1); then
    local runs
    if [ "$fork" -gt 1 ]; then
      # The fork mode's progress lines begin with the runs of every process together.
      runs="$(sed -n 's/^#\([0-9][0-9]*\):.*/\1/p' "$dir/log" | tail -1)"
    else
      runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")"
    fi
    echo "ok   $name: ${runs:-?} runs"
  else
    echo "FAIL $name (log: $dir/log)"
    grep -E "^==[0-9]+==ERROR|runtime error|SUMMARY|Test unit written" "$dir/log" | head -5
    return 1
  fi
}

echo "== fuzzing ${#harnesses[@]} harnesses for ${seconds} s each, ${jobs} at a time"
failed=0
running=0
for name in "${harnesses[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a harness reported a fault" >&2
  exit 1
fi
echo "fuzz: every harness ran clean"
