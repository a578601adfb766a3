#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and starts the installed program from an
# unrelated working directory, on an X display of its own: it must find its installed
# data, draw the main menu (the picture holds the menu's bright text on its dark
# background) and stop with status 0. Also checks the installed desktop entry and icons.
set -u
cmake_command="$1"
build="$2"
source "$(dirname "$0")/own_display.sh"

fail() {
  echo "$1"
  [ -f "$work/out.txt" ] && sed 's/^/    /' "$work/out.txt" | tail -n 20
  exit 1
}

dest="$work/dest"
DESTDIR="$dest" "$cmake_command" --install "$build" >"$work/install.txt" 2>&1 ||
  { cat "$work/install.txt"; fail "cmake --install failed"; }

program="$(find "$dest" -path '*/bin/brellomar' -type f | head -n 1)"
[ -n "$program" ] && [ -x "$program" ] || fail "no bin/brellomar was installed"
prefix="$(dirname "$(dirname "$program")")"
[ -d "$prefix/share/brellomar/res/config" ] || fail "the res tree is not in share/brellomar/res"
entry="$prefix/share/applications/brellomar.desktop"
[ -f "$entry" ] || fail "no desktop entry in share/applications"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
elif [ -n "${CI:-}" ]; then
  fail "CI runs need desktop-file-validate (scripts/deps.sh installs it)"
fi
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/brellomar.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has the wrong size"
done

start_own_display || fail "Xvfb did not start"

data_home="$work/data"
mkdir -p "$data_home/Brellomar" "$work/elsewhere"
printf '<options><width>0</width><height>0</height><fullscreen>False</fullscreen><mute>True</mute></options>\n' \
  >"$data_home/Brellomar/morv.opt"
cd "$work/elsewhere"
DISPLAY="$display" XDG_DATA_HOME="$data_home" "$program" >"$work/out.txt" 2>&1 &
game_pid=$!

# A sanitizer build on the software rasterizer takes a while to draw its menu.
drawn=0
deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; game_pid=""; fail "the game ended on its own (exit $?)"; }
  if menu_drawn "$work/shot.png"; then
    drawn=1
    break
  fi
  sleep 0.5
done
[ "$drawn" -eq 1 ] || fail "the main menu did not draw (bright share $menu_bright, $menu_colours colours)"

kill -TERM "$game_pid"
for _ in $(seq 1 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the installed game did not stop within 30 s"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the installed game ended with exit code $rc"
[ ! -e "$work/elsewhere/res" ] || fail "the game made a res folder in the working directory"
echo "installed to $prefix; the installed game drew its menu (bright share $menu_bright, $menu_colours colours) from another folder and stopped cleanly"
