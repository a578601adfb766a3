#!/usr/bin/env bash
# Takes one picture of every level of the level list, at the player's size, by playing the
# level's replay to a third of its length. Needs an X display (Xvfb will do).
#   tools/level_shots/level_shots.sh OUTDIR [BUILD]     (from the repository root)
set -euo pipefail
out="${1:?usage: level_shots.sh OUTDIR [BUILD]}"
build="${2:-build}"
runner="$build/brellomar_replay"
[ -x "$runner" ] || { echo "level_shots: no $runner; build the tests first" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
mkdir -p "$out"
status=0
for map in $(sed -n 's:.*<Level>\(.*\)</Level>.*:\1:p' res/scripts/levels/level-list.lvls); do
  name="${map%.map}"
  replay="tests/replay/replays/$name.replay"
  if [ ! -f "$replay" ]; then
    echo "level_shots: $map has no replay" >&2
    status=1
    continue
  fi
  last="$(awk '$1 == "end" { print $2 }' "$replay")"
  frame=$(( ${last:-600} / 3 ))
  if "$runner" run "$replay" --scale 3 --pictures off --shot "$frame:$out/$name.png" >/dev/null; then
    echo "$out/$name.png (frame $frame)"
  else
    echo "level_shots: the replay of $map failed" >&2
    status=1
  fi
done
exit $status
