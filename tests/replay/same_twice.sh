#!/usr/bin/env bash
# Plays one replay twice, at two window scales, and compares the state of every frame:
# recorded play must give the same game every time, whatever the picture's size, or
# replays could not be trusted.
set -u
runner="$1"
replay="$2"
root="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 3; do
  "$runner" run "$replay" --res "$root" --scale "$run" --trace "$work/trace$run" > "$work/out$run"
  rc=$?
  [ "$rc" -eq 77 ] && { cat "$work/out$run"; exit 77; }
  [ "$rc" -eq 0 ] || { cat "$work/out$run"; echo "the run at scale $run failed (exit $rc)"; exit 1; }
done
if ! cmp -s "$work/trace1" "$work/trace3"; then
  echo "the two runs differ; first differing frames:"
  diff "$work/trace1" "$work/trace3" | head -n 10
  exit 1
fi
echo "both runs gave the same $(wc -l < "$work/trace1") frames"
