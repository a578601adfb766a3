#!/usr/bin/env bash
# Starts the real program where it can get no OpenGL window: no display at all, a display
# that is not there, and a video driver without OpenGL. Each start must end by itself,
# within the time limit, with status 1 and exactly one line on stderr saying why, and
# write nothing to the terminal (SDL's text drivers would draw escape codes there).
# Arguments: program, repository root, and the seconds a start may take.
set -u
game="$1"
root="$2"
limit="${3:-20}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1

# A display number no X server listens on.
missing=""
for n in $(seq 900 999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    missing=":$n"
    break
  fi
done

failures=0
start() {
  local name="$1"
  shift
  mkdir -p "$work/data/Brellomar"
  env "$@" XDG_DATA_HOME="$work/data" timeout -s KILL "$limit" "$game" </dev/null >"$work/out" 2>"$work/err"
  local status=$?
  local lines
  lines="$(wc -l <"$work/err")"
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] ||
    ! grep -q "^brellomar: cannot open the game's window: ." "$work/err"; then
    failures=$((failures + 1))
    echo "$name: status $status (137: did not end), $lines lines on stderr, $(wc -c <"$work/out") bytes on stdout"
    sed 's/^/    /' "$work/err" | head -n 20
  else
    echo "$name: $(cat "$work/err")"
  fi
}

start "no display" -u DISPLAY -u SDL_VIDEODRIVER
start "a display that is not there" DISPLAY="$missing" SDL_VIDEODRIVER=x11
start "a driver without OpenGL" SDL_VIDEODRIVER=dummy

[ "$failures" -eq 0 ]
