#!/usr/bin/env bash
# Drives the Release app under Xvfb as a user would, with xdotool, in light and then dark: with Finder
# in front in the "Simulated Mac" window, ⌥N makes a text file that shows in Finder's window; "Fill
# window" fills Safari's window; an Option-right-click on the new file opens the file tasks' menu and
# "Copy path" puts the real file's path on the desktop clipboard. Keeps a screen of each step and
# checks what a script can: the file on disk, the pixels the filled window took, the clipboard.
#
#   scripts/tour-check.sh [folder for the screens]     (default: build-release/tour)
#   QUORVA_APP=build/quorvantelis scripts/tour-check.sh   uses an existing build instead
#
# The person at the simulated Mac has already allowed Accessibility and Finder automation (the
# simulated privacy database is laid out before the app starts) and has seen the welcome.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ "${1:-}" != "--inside" ]; then
  cd "$root"
  out=$(realpath -m "${1:-build-release/tour}")
  app=${QUORVA_APP:-}
  if [ -z "$app" ]; then
    bash scripts/setup.sh
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVA_BUILD_TESTS=OFF \
      -DQUORVA_BUILD_BENCH=OFF >/dev/null
    cmake --build build-release --parallel "${QUORVA_JOBS:-4}" --target quorvantelis
    app=build-release/quorvantelis
  fi
  app=$(realpath "$app")
  mkdir -p "$out"
  # The display the simulated Mac copies: 1920 × 1200, drawn at three quarters in its window.
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$0" --inside "$app" "$out"
fi

app=$2
out=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvantelis-tour.XXXXXX")
export XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
pid=
failures=0

finish() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL ($look): $*"
  failures=$((failures + 1))
}

# The view draws the display at 0.75 of its 1920 × 1200 points; the window sits at the screen's
# origin (no window manager), so a point of the display is at 0.75 × it on the screen.
at() { echo $(($1 * 3 / 4)) $(($2 * 3 / 4)); }
click() { xdotool mousemove $(at "$1" "$2") click "${3:-1}"; sleep 0.6; }
shot() { import -window root "$out/tour-$look-$1.png"; }
pixel() {
  convert "$out/tour-$look-$1.png" -crop "1x1+$(($2 * 3 / 4))+$(($3 * 3 / 4))" \
    -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:
}
perform() { QUORVANTELIS_HOME=$home "$app" --perform-tool "$1" >/dev/null; }

# Waits up to 20 s for a window with exactly this title.
window() {
  for _ in $(seq 1 80); do
    if id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.25
  done
  return 1
}

plist() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n%s\n</dict>\n</plist>\n' "$1"
}

for look in Light Dark; do
  home=$work/$look
  mkdir -p "$home/Preferences"
  plist '<key>accessibility</key><true/>
<key>automation</key><dict><key>com.apple.finder</key><integer>1</integer></dict>' >"$home/SimulatedPrivacy.plist"
  plist "<key>appearance</key><string>$look</string>
<key>permissions.guidedSetupSeen</key><true/>" >"$home/Preferences/local.quorva.Quorvantelis.plist"

  QUORVANTELIS_HOME=$home "$app" --simulated-mac >"$work/$look.log" 2>&1 &
  pid=$!
  mac=$(window "Simulated Mac") || { fail "no Simulated Mac window"; cat "$work/$look.log"; break; }
  sleep 2
  xdotool windowraise "$mac"
  # The Finder tools this tour shows are off until the user turns them on.
  perform finder.new
  perform finder.menu

  # 1. Finder in front (its Dock tile, the first of four), ⌥N, a name, Return.
  click 870 1164
  xdotool key alt+n
  sleep 1.5
  xdotool key ctrl+a
  xdotool type --delay 20 "Tour note.txt"
  xdotool key Return
  sleep 1.5
  shot 1-new-text-file
  file="$home/Mac/Users/user/Tour note.txt"
  [ -f "$file" ] || fail "“New text file” made no file at $file"

  # 2. Safari in front (the strip of its window left of Finder's), then "Fill window".
  click 118 400
  shot 2-safari-before
  perform window.fill
  sleep 1
  shot 2-fill-window
  # A point of the desktop right of both windows is inside Safari's window once it fills the display.
  [ "$(pixel 2-safari-before 1200 500)" != "$(pixel 2-fill-window 1200 500)" ] ||
    fail "“Fill window” left Safari's window as it was"
  [ "$(pixel 2-fill-window 1200 500)" = "$(pixel 2-fill-window 900 300)" ] ||
    fail "Safari's window does not cover the display"

  # 3. Finder again; the new file (the fourth row of the home folder), Option-right-click on it.
  click 870 1164
  click 380 245
  xdotool keydown alt click 3 keyup alt
  sleep 1.2
  shot 3-task-menu
  # The menu's first task, "Copy path".
  xdotool key Down Return
  sleep 1
  shot 4-copy-path
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$copied" = "$file" ] || fail "“Copy path” gave “$copied”, not the file's path"

  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$look: screens in $out"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "tour: 3 flows passed in light and dark"
