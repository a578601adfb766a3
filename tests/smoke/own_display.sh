# Sourced by the smoke scripts that start the program on an X display of their own, so
# that the picture they read is that program's alone. They set work (a temporary folder),
# and game_pid once the program runs; the trap set here ends both and the display.

# Without Xvfb and ImageMagick the script is skipped by hand and fails in CI.
if ! command -v Xvfb >/dev/null || ! command -v import >/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "CI runs need Xvfb and ImageMagick (scripts/deps.sh installs them)"
    exit 1
  fi
  echo "skipped: needs Xvfb and ImageMagick"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
own_display_cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap own_display_cleanup EXIT

# start_own_display: starts Xvfb on a free display and sets display to it.
start_own_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  display=":$(head -n 1 "$work/display")"
}

# menu_drawn FILE: whether the window in the corner of the display shows the menu: bright
# text on a dark background, in several colours. A window without its data, or one that
# hangs before its first picture, shows one flat colour. Sets menu_bright and menu_colours
# for the caller's message.
menu_drawn() {
  menu_bright="?"
  menu_colours="?"
  import -display "$display" -window root -crop 768x672+0+0 "$1" 2>/dev/null || return 1
  menu_bright="$(convert "$1" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)"
  menu_colours="$(identify -format '%k' "$1")"
  awk -v b="$menu_bright" -v c="$menu_colours" 'BEGIN { exit !(b > 0.003 && b < 0.5 && c >= 4) }'
}
