#!/usr/bin/env bash
# Plays fresh seeds of random keys at random frame times from levels' starts and from the
# main menu, with the invariants after every frame (`brellomar_replay random`,
# tests/replay/README.md), JOBS at a time. A failing seed's replay is kept in KEEP; once its
# fault is mended, put it under tests/replay/replays/ so CI plays it. Needs a built tree and
# an X display (Xvfb will do).
#
#   scripts/random_play.sh [-n SEEDS] [-m MINUTES] [-f FIRST] [-s SECONDS] [-j JOBS] [-b BUILD] [-k KEEP] [START...]
#
# START is a level of the list (level-3 or level-3.map) or menu; without any, every level
# of the list and the menu. Each START plays SEEDS seeds (10) from seed FIRST (drawn from
# the clock, so every call plays fresh ones) for SECONDS of game time each (60); with -m,
# seeds go on until MINUTES of the wall clock have passed instead. JOBS defaults to 4,
# BUILD to build, KEEP to BUILD/random-play.
set -euo pipefail
seeds=10
minutes=""
first=$(( $(date +%s%N) / 1000 % 900000000 + 1000 ))
seconds=60
jobs=4
build=build
keep=""
while getopts "n:m:f:s:j:b:k:" option; do
  case "$option" in
    n) seeds="$OPTARG" ;;
    m) minutes="$OPTARG" ;;
    f) first="$OPTARG" ;;
    s) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    b) build="$OPTARG" ;;
    k) keep="$OPTARG" ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
runner="$build/brellomar_replay"
[ -x "$runner" ] || { echo "random_play: no $runner; build the tests first" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "random_play: needs an X display (Xvfb will do)" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
keep="${keep:-$build/random-play}"
mkdir -p "$keep"

starts=()
if [ $# -eq 0 ]; then
  starts+=(menu)
  for map in $(sed -n 's:.*<Level>\(.*\)</Level>.*:\1:p' res/scripts/levels/level-list.lvls); do
    starts+=("$map")
  done
else
  for start in "$@"; do
    case "$start" in
      menu|*.map) starts+=("$start") ;;
      *) starts+=("$start.map") ;;
    esac
  done
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
deadline=0
if [ -n "$minutes" ]; then
  deadline=$(( $(date +%s) + minutes * 60 ))
  seeds=1000000
fi
# JOBS workers; worker k plays the seeds first + k, first + k + JOBS ... from every start in
# turn, until its seeds are done or, with a deadline, until it has passed.
play() {
  local k="$1" seed start
  for ((seed = first + k; seed < first + seeds; seed += jobs)); do
    for start in "${starts[@]}"; do
      if [ "$deadline" -ne 0 ] && [ "$(date +%s)" -ge "$deadline" ]; then
        return 0
      fi
      "$runner" random "$start" --seeds "$seed" --seconds "$seconds" --pictures off --keep "$keep" \
        --shots "$keep" > "$work/${start%.map}.$seed" 2>&1 || true
    done
  done
}
workers=()
for ((k = 0; k < jobs; ++k)); do
  play "$k" &
  workers+=($!)
done
wait "${workers[@]}"

status=0
played=0
failed=0
frames=0
game=0
for log in "$work"/*; do
  [ -f "$log" ] || continue
  played=$((played + 1))
  if grep -q ": passed, " "$log"; then
    frames=$((frames + $(sed -n 's/.*: passed, \([0-9]*\) frames.*/\1/p' "$log")))
    game=$(awk -v g="$game" '/: passed, /{ for (i = 1; i <= NF; ++i) if ($i == "s") print g + $(i - 1) }' "$log")
  else
    failed=$((failed + 1))
    status=1
    echo "== $(basename "$log"):"
    grep -v "seeds failed;" "$log" | sed 's/^/   /'
  fi
done
echo "random play: $played seeds from seed $first, $failed failed; $frames frames, ${game:-0} s of game time passed;" \
  "failing seeds' replays in $keep"
exit $status
