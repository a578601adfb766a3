#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with its benchmarks,
# then the address and undefined-behaviour sanitizer build of the unit tests, then a
# short pass of every fuzz harness when clang is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/deps.sh"

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Tests that open a window need an X display; start a private Xvfb when there is none.
xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      break
    fi
  done
fi

echo "== build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"

echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 300)

echo "== benchmarks (one short pass each)"
for b in "$root"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  (cd "$root" && "$b" --benchmark_min_time=0.01)
done

echo "== sanitizer build"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBRELLOMAR_SANITIZE=ON \
  -DBRELLOMAR_BENCHMARKS=OFF -DBRELLOMAR_TOOLS=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# SDL and Mesa keep some of what they allocate while a video mode is set; the full
# unwinder lets the suppressions see the SDL frames under Mesa's (Mesa is unloaded before
# the report, and its own frames have no names then).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0}"
# That unwinder deadlocks on the unwind frames llvmpipe's JIT registers, so everything
# here draws with softpipe, which compiles nothing (the tests set it too).
export GALLIUM_DRIVER=softpipe
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs" --timeout 600)

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz harnesses (a short pass each)"
  FUZZ_JOBS="${FUZZ_JOBS:-6}" bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
else
  echo "== fuzz harnesses skipped: clang++ is not installed"
fi
