#!/usr/bin/env bash
# Starts the real program many times and asks each one to stop (SIGTERM) at a random
# moment in its first second: during start-up, in its first frames or later. Each must
# end on its own with status 0, neither crashing nor hanging. Only a signal that lands
# before the program's entry has installed its handler may end it by the default action
# (143): the test reads, just before it sends the signal, whether the program catches
# SIGTERM yet.
# Arguments: program, repository root, number of starts, starts at a time, and the
# seconds a stop may take.
set -u
game="$1"
root="$2"
starts="${3:-50}"
parallel="${4:-8}"
stop_limit="${5:-20}"
name="$(basename "$game")"

if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${CI:-}" ]; then
    echo "CI runs need an X display (scripts/test.sh starts Xvfb)"
    exit 1
  fi
  echo "skipped: needs an X display"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One start: a fresh data folder with a windowed options file, a stop after a random
# delay, and the status written to the run's own file.
run_one() {
  local n="$1"
  local data="$work/data-$n"
  mkdir -p "$data/Brellomar"
  printf '<options><width>0</width><height>0</height><fullscreen>False</fullscreen><mute>True</mute></options>\n' \
    >"$data/Brellomar/morv.opt"
  local ms=$((RANDOM % 1001))
  local delay
  delay="$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  XDG_DATA_HOME="$data" "$game" >"$work/out-$n" 2>&1 &
  local pid=$!
  sleep "$delay"
  # Caught signals are a hex mask, SIGTERM (15) its bit 14.
  local entered=0
  local caught
  caught="$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)"
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "${name:0:15}" ] && [ -n "$caught" ] &&
    [ $(((16#$caught >> 14) & 1)) -eq 1 ]; then
    entered=1
  fi
  kill -TERM "$pid" 2>/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((stop_limit * 10)) ]; then
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "$delay $entered hang" >"$work/status-$n"
      return
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  echo "$delay $entered $?" >"$work/status-$n"
}

cd "$root" || exit 1

for n in $(seq 1 "$starts"); do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n
  done
  run_one "$n" &
done
wait

failures=0
early=0
for n in $(seq 1 "$starts"); do
  read -r delay entered status <"$work/status-$n" || { delay="?"; status="missing"; }
  if [ "$status" = "0" ]; then
    continue
  fi
  if [ "$status" = "143" ] && [ "$entered" = "0" ]; then
    early=$((early + 1))
    continue
  fi
  failures=$((failures + 1))
  echo "start $n, stopped after ${delay}s: status $status"
  sed 's/^/    /' "$work/out-$n" | tail -n 20
done

echo "$starts starts, $failures failed, $early stopped before the program's entry"
[ "$failures" -eq 0 ]
