#!/usr/bin/env bash
# Starts the real program a number of times, one after another, each from a fresh data
# folder on an X display of its own: each must draw its main menu, then end with status 0
# when asked to stop (SIGTERM). Under the sanitizer build status 0 also means no leak or
# error report; a start that hangs before its first picture (a black window) fails here.
# Arguments: program, repository root, number of starts, and the seconds a start may take
# to draw its menu (and, again, to stop).
set -u
game="$1"
root="$2"
starts="${3:-3}"
limit="${4:-60}"
source "$(dirname "$0")/own_display.sh"

start_own_display || { echo "Xvfb did not start"; exit 1; }
cd "$root" || exit 1

failures=0
for n in $(seq 1 "$starts"); do
  data="$work/data-$n"
  out="$work/out-$n"
  mkdir -p "$data/Brellomar"
  printf '<options><width>0</width><height>0</height><fullscreen>False</fullscreen><mute>True</mute></options>\n' \
    >"$data/Brellomar/morv.opt"
  DISPLAY="$display" XDG_DATA_HOME="$data" "$game" >"$out" 2>&1 &
  game_pid=$!
  began=$SECONDS
  verdict=""
  until menu_drawn "$work/shot.png"; do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      verdict="ended before its menu was drawn (status $?)"
      break
    fi
    if [ $((SECONDS - began)) -ge "$limit" ]; then
      verdict="drew no menu within $limit s (bright share $menu_bright, $menu_colours colours)"
      break
    fi
    sleep 0.2
  done
  shown=$((SECONDS - began))
  if [ -z "$verdict" ]; then
    kill -TERM "$game_pid"
    for _ in $(seq 1 $((limit * 5))); do
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.2
    done
    if kill -0 "$game_pid" 2>/dev/null; then
      verdict="did not stop within $limit s of SIGTERM"
    else
      wait "$game_pid"
      status=$?
      [ "$status" -eq 0 ] || verdict="ended with status $status after SIGTERM"
    fi
  fi
  kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=""
  if [ -n "$verdict" ]; then
    failures=$((failures + 1))
    echo "start $n: $verdict"
    sed 's/^/    /' "$out" | tail -n 20
  else
    echo "start $n: menu drawn after $shown s, stopped with status 0"
  fi
done

echo "$starts starts, $failures failed"
[ "$failures" -eq 0 ]
