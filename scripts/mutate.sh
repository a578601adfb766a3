#!/usr/bin/env bash
# Runs more seeds of the mutation test than CI does (tests/mutation/README.md): builds
# brellomar_mutation in build/ and runs the seeds FIRST to LAST in MUTATION_JOBS (default
# 6) processes at once. Needs an X display (Xvfb will do). Every run that
# fails is named with the command that runs it again, and its damaged tree is kept in
# build/mutation-kept/seed-N. Fails when any run fails.
# Usage: scripts/mutate.sh FIRST LAST [--file FILE] [--frames N] [--limit SECONDS]
# (with --file, every seed damages that file below res/, as the CI tests do)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "use: scripts/mutate.sh FIRST LAST [--file FILE] [--frames N] [--limit SECONDS]" >&2
  exit 2
fi
first="$1"
last="$2"
shift 2
jobs="${MUTATION_JOBS:-6}"
build="$root/build"
kept="$build/mutation-kept"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target brellomar_mutation

[ -n "${DISPLAY:-}" ] || { echo "mutate: needs an X display (Xvfb will do)" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

drives=(--drive "$root/tests/replay/replays/options-and-resume.replay"
  --drive "$root/tests/replay/replays/level-1.replay")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count=$((last - first + 1))
per=$(((count + jobs - 1) / jobs))
echo "== seeds $first to $last in $jobs processes"
for j in $(seq 0 $((jobs - 1))); do
  a=$((first + j * per))
  b=$((a + per - 1))
  [ "$b" -gt "$last" ] && b="$last"
  [ "$a" -gt "$last" ] && break
  "$build/brellomar_mutation" "$a-$b" --res "$root" "${drives[@]}" --keep "$kept" "$@" >"$work/part-$j" 2>&1 &
done
wait
# A run passes as "ok" or, refused with a line naming the file, as "ok, refused".
cat "$work"/part-* | grep -v ': ok\(, refused\)\? (' | grep -v ' runs, ' || true
runs="$(cat "$work"/part-* | grep -c ': ok\(, refused\)\? (' || true)"
seeds="$(cat "$work"/part-* | grep -c '^seed ' || true)"
failed=$((seeds - runs))
echo "$runs of $count runs passed, $failed failed (kept in $kept)"
[ "$failed" -eq 0 ]
