#!/usr/bin/env bash
# Plays a replay and compares the state of every frame with the trace an earlier run of
# it wrote (the replay's own test, run with pictures off): recorded play must give the
# same game every time, or replays could not be trusted. This run's drawing options are
# the arguments after the trace (for instance a stretch of frames drawn whole at the
# player's scale), so drawing is shown to change nothing in play.
# Arguments: runner, replay, repository root, the earlier run's trace, run options.
set -u
runner="$1"
replay="$2"
root="$3"
reference="$4"
shift 4
if [ ! -s "$reference" ]; then
  echo "no trace of the earlier run at $reference (its test, Replay.$(basename "$replay" .replay), writes it)"
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$runner" run "$replay" --res "$root" --trace "$work/trace" "$@" > "$work/out"
rc=$?
[ "$rc" -eq 77 ] && { cat "$work/out"; exit 77; }
[ "$rc" -eq 0 ] || { cat "$work/out"; echo "the run failed (exit $rc)"; exit 1; }
if ! cmp -s "$reference" "$work/trace"; then
  echo "the run differs from the earlier one; first differing frames:"
  diff "$reference" "$work/trace" | head -n 10
  exit 1
fi
echo "the run gave the same $(wc -l < "$work/trace") frames as the earlier one"
