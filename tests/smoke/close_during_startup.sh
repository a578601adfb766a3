#!/usr/bin/env bash
# Starts the real program many times and closes its window as a window manager's close
# button does (WM_DELETE_WINDOW, sent by brellomar_wm_close) at a random moment of its
# first second: as soon as the window shows, during the rest of the start-up, in the first
# frames or later. Each must end on its own with status 0 within the time a stop may take
# (what StopDuringStartUp gives SIGTERM); a close the program loses leaves it running.
# Arguments: program, the close helper, repository root, number of starts, starts at a
# time, and the seconds a close may take.
set -u
game="$1"
closer="$2"
root="$3"
starts="${4:-40}"
parallel="${5:-8}"
close_limit="${6:-20}"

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

now_ms() { date +%s%3N; }

# One start: a fresh data folder with a windowed options file, a close once the random
# delay has passed and the window shows, and the status and the close's time written to
# the run's own file.
run_one() {
  local n="$1"
  local data="$work/data-$n"
  mkdir -p "$data/Brellomar"
  printf '<options><width>0</width><height>0</height><fullscreen>False</fullscreen><mute>True</mute></options>\n' \
    >"$data/Brellomar/morv.opt"
  local ms=$((RANDOM % 1001))
  XDG_DATA_HOME="$data" "$game" >"$work/out-$n" 2>&1 &
  local pid=$!
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  local sent=""
  local tries=0
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt $((close_limit * 50)) ]; do
    if "$closer" "$pid" >/dev/null 2>&1; then
      sent="$(now_ms)"
      break
    fi
    sleep 0.02
    tries=$((tries + 1))
  done
  if [ -z "$sent" ]; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "$ms - nowindow" >"$work/status-$n"
    return
  fi
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((close_limit * 50)) ]; then
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "$ms - hang" >"$work/status-$n"
      return
    fi
    sleep 0.02
    waited=$((waited + 1))
  done
  wait "$pid"
  local status=$?
  echo "$ms $(($(now_ms) - sent)) $status" >"$work/status-$n"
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
slowest=0
for n in $(seq 1 "$starts"); do
  read -r delay took status <"$work/status-$n" || { delay="?"; took="-"; status="missing"; }
  if [ "$status" = "0" ]; then
    [ "$took" -gt "$slowest" ] && slowest="$took"
    continue
  fi
  failures=$((failures + 1))
  case "$status" in
    hang) echo "start $n, closed after ${delay} ms: still running ${close_limit} s after its close" ;;
    nowindow) echo "start $n: no window of its own to close within ${close_limit} s" ;;
    *) echo "start $n, closed after ${delay} ms: status $status" ;;
  esac
  sed 's/^/    /' "$work/out-$n" | tail -n 20
done

echo "$starts starts, $failures failed; the slowest close took $slowest ms to end the program"
[ "$failures" -eq 0 ]
