#!/usr/bin/env bash
# Plays the real program for a few seconds from the repository's res tree: it must open
# its window, take scripted key and mouse input, keep running, and end cleanly (exit 0,
# which under the sanitizer build also means no leak or error report) when asked to stop.
set -u
game="$1"
root="$2"

if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${CI:-}" ]; then
    echo "CI runs need an X display (scripts/test.sh starts Xvfb)"
    exit 1
  fi
  echo "skipped: needs an X display"
  exit 77
fi

# The game writes its options and save file into the XDG data folder: a fresh one here.
data_home="$(mktemp -d)"
export XDG_DATA_HOME="$data_home"
trap 'rm -rf "$data_home"' EXIT

cd "$root"
"$game" &
pid=$!

fail() {
  echo "$1"
  kill -9 "$pid" 2>/dev/null
  exit 1
}

alive() { kill -0 "$pid" 2>/dev/null; }

# A sanitizer build on the software rasterizer needs a while to load the tree.
window=""
for _ in $(seq 1 600); do
  window="$(xdotool search --name '^Brellomar$' 2>/dev/null | head -n 1)"
  [ -n "$window" ] && break
  alive || { wait "$pid"; echo "the game ended before its window opened (exit $?)"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || fail "no window named Brellomar appeared"

# Keys reach the window under the pointer when no window manager runs.
xdotool mousemove --window "$window" 128 112
for key in F9 Right Right Left space Up Down F11 F9 F11 Escape Return; do
  xdotool key --window "$window" "$key"
  sleep 0.15
done
xdotool mousemove --window "$window" 400 300 click 1
sleep 1
alive || { wait "$pid"; echo "the game ended while playing (exit $?)"; exit 1; }

kill -TERM "$pid"
for _ in $(seq 1 300); do
  alive || break
  sleep 0.1
done
alive && fail "the game did not stop within 30 s of being asked"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || { echo "the game ended with exit code $rc"; exit 1; }
echo "the game started, took input and shut down cleanly"
