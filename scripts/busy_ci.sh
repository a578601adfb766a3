#!/usr/bin/env bash
# Runs CI (.ci/run) on a fresh clone, pinned to N cores with busy loops beside it on the
# same cores, as on a shared builder; then prints the whole run's time, the longest tests
# and the slowest groups of each build, and removes the clone.
#
#   scripts/busy_ci.sh [-l LOOPS] [-c CPUS] [-r REV] [-n] [-k] N
#
# LOOPS busy loops (default 2N; 0 for a quiet run), CPUS the cores to pin to (a taskset
# list; default the first N this shell may use), REV the commit to clone (default HEAD of
# this checkout), -k keeps the clone. The run must end within 60 minutes. It uses DISPLAY
# when set, as CI does; without one the test script starts its own Xvfb. When ccache is
# there the builds go through it, as on a builder that keeps one, with paths taken relative
# to the clone so that one clone's objects serve the next; -n builds without it.
set -euo pipefail
loops=""
cpus=""
rev=""
keep=0
cache=1
while getopts "l:c:r:nk" option; do
  case "$option" in
    l) loops="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    r) rev="$OPTARG" ;;
    n) cache=0 ;;
    k) keep=1 ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] && [[ "$1" =~ ^[1-9][0-9]*$ ]] || { sed -n '2,13p' "$0" >&2; exit 2; }
cores="$1"
loops="${loops:-$((2 * cores))}"
limit=3600
root="$(cd "$(dirname "$0")/.." && pwd)"
rev="$(git -C "$root" rev-parse "${rev:-HEAD}")"
if [ -z "$cpus" ]; then
  cpus="$(python3 -c "import os,sys; c=sorted(os.sched_getaffinity(0)); n=int(sys.argv[1]);
print(','.join(map(str, c[:n])) if len(c) >= n else '')" "$cores")"
  [ -n "$cpus" ] || { echo "busy_ci: this shell may use fewer than $cores cores" >&2; exit 2; }
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/busy-ci.XXXXXX")"
busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$keep" = 0 ]; then rm -rf "$work"; else echo "busy_ci: the clone is kept in $work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

git clone --quiet --no-local "$root" "$work/repo"
git -C "$work/repo" checkout --quiet --detach "$rev"
echo "busy_ci: $(git -C "$work/repo" log -1 --format='%h %s' | cut -c1-100)"
echo "busy_ci: cores $cpus, $loops busy loops, load before: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$cache" = 1 ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$work/repo" CCACHE_NOHASHDIR=1
  echo "busy_ci: builds through ccache"
else
  unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
  echo "busy_ci: builds without a compiler cache"
fi

for _ in $(seq 1 "$loops"); do
  taskset -c "$cpus" bash -c 'while :; do :; done' &
  busy+=($!)
done

start=$(date +%s)
status=0
taskset -c "$cpus" bash "$work/repo/.ci/run" >"$work/ci.log" 2>&1 || status=$?
elapsed=$(( $(date +%s) - start ))
echo "busy_ci: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$status" != 0 ]; then
  echo "busy_ci: .ci/run failed with status $status; its last lines:"
  tail -n 60 "$work/ci.log"
fi

# Each test's time from ctest's log; a group is a test's name up to its first '.' or '/'
# (a GoogleTest suite, Replay, Mutation), its time the sum of its tests'. Also the tests
# past the length a test may have (LONG seconds) and those that used more than a tenth of
# their time-out (ctest's --timeout, DEFAULT, for tests without one of their own).
report() {
  local build="$1" long="$2" default="$3"
  local log="$build/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || { echo "  (no ctest log in $build)"; return; }
  # Listing the tests writes a new, empty log.
  cp "$log" "$saved_logs/$(basename "$build")-LastTest.log"
  log="$saved_logs/$(basename "$build")-LastTest.log"
  (cd "$build" && ctest --show-only=json-v1 >"$work/tests.json" 2>/dev/null) || true
  python3 - "$log" "$work/tests.json" "$long" "$default" <<'EOF_PY'
import json, re, sys
log, listing, long_limit, default = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
times, name = {}, None
for line in open(log, errors="replace"):
    m = re.match(r"\d+/\d+ Test: (.*)$", line)
    if m:
        name = m.group(1).strip()
        continue
    m = re.match(r"Test time =\s*([0-9.]+) sec", line)
    if m and name:
        times[name] = float(m.group(1))
        name = None
limits = {}
try:
    for test in json.load(open(listing))["tests"]:
        for prop in test.get("properties", []):
            if prop["name"] == "TIMEOUT":
                limits[test["name"]] = float(prop["value"])
except (OSError, ValueError, KeyError):
    pass
groups = {}
for test, t in times.items():
    groups.setdefault(re.split(r"[./]", test, maxsplit=1)[0], []).append(t)
print("  %d tests, %.0f s of test time" % (len(times), sum(times.values())))
print("  longest tests:")
for test, t in sorted(times.items(), key=lambda kv: -kv[1])[:8]:
    print("    %7.1f s  %s (time-out %.0f s)" % (t, test, limits.get(test, default)))
print("  slowest groups (sum of their tests, count, longest):")
for key, ts in sorted(groups.items(), key=lambda kv: -sum(kv[1]))[:5]:
    print("    %7.1f s  %-28s %4d tests, longest %.1f s" % (sum(ts), key, len(ts), max(ts)))
over = [(t, n) for n, t in times.items() if t > long_limit]
print("  past %.0f s: %s" % (long_limit, ", ".join("%s (%.0f s)" % (n, t) for t, n in sorted(over, reverse=True)) or "none"))
close = [(t / limits.get(n, default), n, t) for n, t in times.items() if t * 10 > limits.get(n, default)]
print("  more than a tenth of their time-out: %s" % (", ".join(
    "%s (%.0f s of %.0f s)" % (n, t, limits.get(n, default)) for _, n, t in sorted(close, reverse=True)) or "none"))
EOF_PY
}
saved_logs="${TMPDIR:-/tmp}/busy-ci-${rev:0:10}-$$"
mkdir -p "$saved_logs"
cp "$work/ci.log" "$saved_logs/ci.log"
echo "== build"
grep "Total Test time" "$work/ci.log" | sed -n 1p | sed 's/^/  ctest /'
report "$work/repo/build" 60 300
echo "== build-asan"
grep "Total Test time" "$work/ci.log" | sed -n 2p | sed 's/^/  ctest /'
report "$work/repo/build-asan" 120 600
echo "busy_ci: the logs are in $saved_logs"
echo "busy_ci: .ci/run took ${elapsed} s ($((elapsed / 60)) min), status $status"
if [ "$status" = 0 ] && [ "$elapsed" -gt "$limit" ]; then
  echo "busy_ci: passed, but past its $((limit / 60)) minutes"
  status=1
fi
exit "$status"
