#!/usr/bin/env bash
# Records a route at a frame time and plays the replay it wrote: the route, which reacts to
# the game, must still do every step (and win, when it wins) at that frame time, and the
# replay must give the same game again from its own frame time.
#   route_at.sh RUNNER ROUTE ROOT TIME
set -u
runner="$1"
route="$2"
root="$3"
time="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$runner" record "$route" "$work/replay" --res "$root" --frame-time "$time" --pictures off --shots "$work" > "$work/record"
rc=$?
[ "$rc" -eq 77 ] && { cat "$work/record"; exit 77; }
[ "$rc" -eq 0 ] || { cat "$work/record"; echo "recording $route at $time failed (exit $rc)"; exit 1; }
if [ "$time" != "1/60" ] && ! grep -qx "frame-time $time" "$work/replay"; then
  echo "the replay does not say its frame time $time"
  exit 1
fi
"$runner" run "$work/replay" --res "$root" --pictures off > "$work/run"
rc=$?
[ "$rc" -eq 0 ] || { tail -n 20 "$work/record"; cat "$work/run"; echo "its replay failed (exit $rc)"; exit 1; }
tail -n 1 "$work/record"
tail -n 2 "$work/run"
