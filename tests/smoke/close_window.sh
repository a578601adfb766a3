#!/usr/bin/env bash
# Destroys the real program's window from outside, as a window manager's "force close"
# does (xdotool windowclose), once the game runs: the program must end as a close does,
# with status 0 and no X error. Its window is found by the program's process id, so
# other windows on the same display do not matter.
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

data_home="$(mktemp -d)"
out="$data_home/out.txt"
mkdir -p "$data_home/Brellomar"
printf '<options><width>0</width><height>0</height><fullscreen>False</fullscreen><mute>True</mute></options>\n' \
  >"$data_home/Brellomar/morv.opt"
trap 'rm -rf "$data_home"' EXIT

cd "$root"
XDG_DATA_HOME="$data_home" "$game" >"$out" 2>&1 &
pid=$!

fail() {
  echo "$1"
  sed 's/^/    /' "$out" | tail -n 20
  kill -9 "$pid" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null; }

# The window is final once the same one has been shown for a second (the video mode is
# set while the window system starts; a sanitizer build takes a while to get there).
window=""
steady=0
for _ in $(seq 1 600); do
  alive || { wait "$pid"; fail "the game ended before its window was closed (exit $?)"; }
  current="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1)"
  if [ -n "$current" ] && [ "$current" = "$window" ]; then
    steady=$((steady + 1))
    [ "$steady" -ge 10 ] && break
  else
    window="$current"
    steady=0
  fi
  sleep 0.1
done
[ "$steady" -ge 10 ] || fail "no window of the game appeared"

xdotool windowclose "$window" || fail "xdotool could not destroy window $window"
for _ in $(seq 1 300); do
  alive || break
  sleep 0.1
done
alive && fail "the game did not end within 30 s of losing its window"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the game ended with exit code $rc after its window was destroyed"
if grep -q "X Error" "$out"; then
  fail "the game reported X errors"
fi
echo "the game ended cleanly after its window was destroyed"
