#!/usr/bin/env bash
# Plays levels' winning routes as people would, once for each of a number of seeds: random
# frame times, every wait acted on 200 to 330 ms late, every hold up to 4 frames off
# (`brellomar_replay human`, tests/replay/README.md). A level is fair when nine seeds in
# ten get through it (18 of 20). Needs a built tree and an X display (Xvfb will do).
#
#   scripts/human_timing.sh [-n SEEDS] [-f FIRST] [-j JOBS] [-b BUILD] [-t TIME] [LEVEL...]
#
# LEVEL is a route's name (level-3) or path; without any, every level of the level list.
# SEEDS defaults to 20 from seed FIRST (1), JOBS to 4 at a time, BUILD to build; -t plays
# every seed at that frame time (1/60, say) instead of its random ones.
set -euo pipefail
seeds=20
first=1
jobs=4
build=build
frame_time=""
while getopts "n:f:j:b:t:" option; do
  case "$option" in
    n) seeds="$OPTARG" ;;
    f) first="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    b) build="$OPTARG" ;;
    t) frame_time="$OPTARG" ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
runner="$build/brellomar_replay"
[ -x "$runner" ] || { echo "human_timing: no $runner; build the tests first" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "human_timing: needs an X display (Xvfb will do)" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

routes=()
if [ $# -eq 0 ]; then
  for map in $(sed -n 's:.*<Level>\(.*\)</Level>.*:\1:p' res/scripts/levels/level-list.lvls); do
    routes+=("tests/replay/routes/${map%.map}.route")
  done
else
  for level in "$@"; do
    case "$level" in
      *.route) routes+=("$level") ;;
      *) routes+=("tests/replay/routes/${level%.map}.route") ;;
    esac
  done
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for route in "${routes[@]}"; do
  [ -f "$route" ] || { echo "human_timing: no route $route" >&2; exit 2; }
  for ((seed = first; seed < first + seeds; ++seed)); do
    echo "$route $seed"
  done
done | HT_WORK="$work" HT_RUNNER="$runner" HT_TIME="$frame_time" xargs -P "$jobs" -n 2 bash -c \
  '"$HT_RUNNER" human "$0" --seeds "$1" --pictures off ${HT_TIME:+--frame-time "$HT_TIME"} \
     > "$HT_WORK/$(basename "$0" .route).$1" 2>&1 || true'

status=0
need=$(( (seeds * 9 + 9) / 10 ))
for route in "${routes[@]}"; do
  name="$(basename "$route" .route)"
  won=0
  lost=""
  for ((seed = first; seed < first + seeds; ++seed)); do
    if grep -q "^seed $seed: through" "$work/$name.$seed" 2>/dev/null; then
      won=$((won + 1))
    else
      lost="$lost $seed"
      grep -m 2 -E "cannot do|does not pass|did not start" "$work/$name.$seed" 2>/dev/null | sed "s/^/    seed $seed:/" || true
    fi
  done
  verdict="fair"
  if [ "$won" -lt "$need" ]; then
    verdict="NOT FAIR"
    status=1
  fi
  echo "$name: $won of $seeds seeds got through ($need needed): $verdict${lost:+; lost:$lost}"
done
exit $status
