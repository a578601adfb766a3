#!/usr/bin/env bash
# Plays one replay twice and compares the state of every frame: recorded play must give
# the same game every time, or replays could not be trusted. The first run draws nothing
# to speak of; the second run's drawing options follow the replay (for instance a full
# picture at the player's scale), so drawing is shown to change nothing in play.
set -u
runner="$1"
replay="$2"
root="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  "$runner" run "$replay" --res "$root" --trace "$work/trace$1" "${@:2}" > "$work/out$1"
  rc=$?
  [ "$rc" -eq 77 ] && { cat "$work/out$1"; exit 77; }
  [ "$rc" -eq 0 ] || { cat "$work/out$1"; echo "run $1 failed (exit $rc)"; exit 1; }
}
run 1 --scale 1 --pictures off
run 2 "$@"
if ! cmp -s "$work/trace1" "$work/trace2"; then
  echo "the two runs differ; first differing frames:"
  diff "$work/trace1" "$work/trace2" | head -n 10
  exit 1
fi
echo "both runs gave the same $(wc -l < "$work/trace1") frames"
