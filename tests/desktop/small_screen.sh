#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a laptop's screen: 1366 x 768 at 125 % leaves about
# 1093 x 560 for windows. Through the welcome guide, a scan and the results
# by keyboard, the main window stays on the screen with the results' bottom
# bar in view, a confirmation is wide enough for its title, and the settings
# window's title names the program once.
# Usage: small_screen.sh PATH/TO/tidemark      (exit 77: skipped, no xvfb-run)
set -euo pipefail

program=$(realpath "$1")
export TIDEMARK_WINDOW_STEPS="$(dirname "$(realpath "$0")")/window_steps.sh"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped" >&2
  exit 77
fi
for tool in openbox wmsystemtray xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'status=$?; if ((status == 0)); then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
home=$work/home
mkdir -p "$work/user" "$work/runtime"
chmod 700 "$work/runtime"
for i in 1 2 3 4 5 6; do
  mkdir -p "$home/Library/Caches/com.example.app$i"
  head -c $((i * 40000)) /dev/urandom > "$home/Library/Caches/com.example.app$i/data"
done
mkdir -p "$home/Library/Logs/Example"
head -c 50000 /dev/urandom > "$home/Library/Logs/Example/old.log"

export HOME=$work/user XDG_CONFIG_HOME=$work/user/.config XDG_DATA_HOME=$work/user/.local/share
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="tidemark.model.info=true"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

cat > "$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Runs inside the X server. Arguments: program, home, work folder.
set -uo pipefail
program=$1 home=$2 work=$3
log=$work/program.log
screen_height=560
step=start
# shellcheck source=window_steps.sh
source "$TIDEMARK_WINDOW_STEPS"


# Top, left, width and height of a window's inside, on the screen.
inside() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
# The window's inside ends on the screen (its frame's top and sides are the window manager's).
on_screen() { read -r x y w h < <(inside "$1"); ((y + h <= screen_height)); }
# The share of the accent colour in a strip of the screen: x y width height.
accent_share() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage -fuzz 12% -fill white -opaque '#007AFF' \
    -fill black +opaque white -format '%[fx:mean]' info:
}

start_desktop
"$program" --home "$home" --layout macos --full-disk-access no > "$log" 2>&1 &
pid=$!

step="the welcome guide fits"
wait_until main_window 60
sleep 1
on_screen "$window" || fail "the window ends below the screen: $(inside "$window")"
key Return
key Return
sleep 0.5

step="the home screen with the limited-mode banner fits"
on_screen "$window" || fail "the window ends below the screen: $(inside "$window")"

step="the results keep their bottom bar in view"
mark
key Return
wait_until "logged_since results" 60
sleep 1
on_screen "$window" || fail "the window ends below the screen: $(inside "$window")"
read -r x y w h < <(inside "$window")
share=$(accent_share "$((x + w / 2))" "$((y + h - 60))" "$((w / 2))" 60)
awk -v s="$share" 'BEGIN { exit !(s > 0.05) }' || fail "no Clean Up button at the bottom of the window ($share)"

step="the cleanup's confirmation shows its whole title"
key Return
wait_until "[[ -n \$(named '^Clean up') ]]" 10
read -r _ _ box_width _ < <(inside "$(named '^Clean up')")
((box_width >= 420)) || fail "the confirmation is $box_width wide"
key Escape

step="the settings window names the program once"
key ctrl+comma
wait_until "[[ -n \$(named 'Settings') ]]" 10
title=$(xdotool getwindowname "$(named 'Settings')")
[[ $title == "Settings — Tidemark" ]] || fail "the settings window is titled '$title'"

kill "$pid"
wait "$pid" 2>/dev/null
echo "the small screen passed"
INSIDE
chmod +x "$work/inside.sh"

xvfb-run -a -s "-screen 0 1093x560x24" "$work/inside.sh" "$program" "$home" "$work"
