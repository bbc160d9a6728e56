#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the whole program as a new user would, in a real X server with a
# window manager and a tray host, on a small fixture home: the welcome guide,
# a scan, the results with a detail sheet, a cleanup through its dialog, the
# summary, Undo, then an app dropped onto the window and moved to the Trash
# from its review. Input goes in as real key presses, clicks and a drag; after
# each step the files on disk are checked.
# Usage: end_to_end.sh PATH/TO/tidemark PATH/TO/tidemark_drag_source
# (exit 77: skipped, no xvfb-run)
set -euo pipefail

program=$(realpath "$1")
export TIDEMARK_WINDOW_STEPS="$(dirname "$(realpath "$0")")/window_steps.sh"
drag_source=$(realpath "$2")
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped" >&2
  exit 77
fi
for tool in openbox wmsystemtray xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
# Kept after a failure, for its screenshot and logs.
trap 'status=$?; if ((status == 0)); then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
home=$work/home
mkdir -p "$work/user" "$work/runtime"
chmod 700 "$work/runtime"

put() { mkdir -p "$(dirname "$home/$1")"; head -c "$2" /dev/urandom > "$home/$1"; }
put "Library/Caches/com.example.browser/data" 200000
put "Library/Logs/Example/old.log" 50000
put "Documents/thesis.tex" 3000
put "Applications/Example.app/Contents/MacOS/Example" 120000
put "Library/Application Support/com.example.dropped/state.db" 40000
put "Library/Preferences/com.example.dropped.plist" 500
cat > "$home/Applications/Example.app/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.dropped</string>
  <key>CFBundleName</key><string>Example</string>
</dict></plist>
PLIST

export HOME=$work/user XDG_CONFIG_HOME=$work/user/.config XDG_DATA_HOME=$work/user/.local/share
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="tidemark.model.info=true;tidemark.focus.info=true"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

cat > "$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Runs inside the X server. Arguments: program, drag source, home, work folder.
set -uo pipefail
program=$1 drag_source=$2 home=$3 work=$4
log=$work/program.log
history=$home/.local/share/app.tidemark.Tidemark/history.json
step=start
# shellcheck source=window_steps.sh
source "$TIDEMARK_WINDOW_STEPS"

# Every file below the home but the Trash and the program's own data, with its
# checksum: what must come out unchanged.
manifest() {
  (cd "$home" && find . -path ./.Trash -prune -o -path ./.local -prune -o -type f -print0 |
    sort -z | xargs -0 sha256sum)
}
expect_manifest() { diff <(manifest) "$1" > "$work/diff.txt" || fail "the home changed: $(cat "$work/diff.txt")"; }
# The history keeps each cleanup's count; its items are in a file of their own.
trashed_count() { python3 -c "import json,sys; print(sum(c['trashedCount'] for c in json.load(open(sys.argv[1]))))" "$history"; }

windows() { xdotool search --onlyvisible --class tidemark 2>/dev/null | wc -l; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }

start_desktop

manifest > "$work/before.txt"
"$program" --home "$home" --layout macos --full-disk-access yes > "$log" 2>&1 &
pid=$!

step="the welcome guide"
wait_until main_window 60
key Return
key Return
wait_until "grep -q 'hasCompletedOnboarding=true' '$XDG_CONFIG_HOME/app.tidemark.Tidemark/app.tidemark.Tidemark.conf' 2>/dev/null" 10

step="a scan"
mark
key Return
wait_until "logged_since results" 60
expect_manifest "$work/before.txt"

step="the results: untick Logs, open and close the caches' details"
click 39 229
shown=$(windows)
mark
click 622 189
wait_until "[[ \$(windows) -gt $shown ]]" 10
wait_until "logged_since 'focus: doneButton'" 10

step="Tab in the details: the items first, then the bar, round to Done"
window=$(xdotool getactivewindow)
for next in itemList rowRevealButton selectAllButton selectNoneButton doneButton; do
  mark
  key Tab
  wait_until "logged_since 'focus: $next$'" 5
done
main_window
key Return
wait_until "[[ \$(windows) -eq $shown ]]" 10

step="the cleanup through its dialog"
mark
key Return
key Return
wait_until "logged_since summary" 60
[[ -d $home/.Trash/com.example.browser && ! -e $home/Library/Caches/com.example.browser ]] || fail "the cache is not in the Trash"
cmp -s <(grep -v 'Library/Caches/com.example.browser' "$work/before.txt") <(manifest) || fail "more than the cache changed"
[[ $(sha256sum < "$home/.Trash/com.example.browser/data" | cut -d' ' -f1) == \
   $(grep 'Caches/com.example.browser/data$' "$work/before.txt" | cut -d' ' -f1) ]] || fail "the trashed copy differs"
[[ $(trashed_count) == 1 ]] || fail "the history does not hold the cleanup"

step="Undo"
click 200 427
wait_until "[[ -f '$home/Library/Caches/com.example.browser/data' ]]" 30
wait_until "! [[ -e '$home/.Trash/com.example.browser' ]]" 10
expect_manifest "$work/before.txt"
mark
key Return
wait_until "logged_since idle" 10

step="an app dropped onto the window"
"$drag_source" "$home/Applications/Example.app" > "$work/drag.log" 2>&1 &
source_pid=$!
wait_until "xdotool search --onlyvisible --name '^Drag source$' >/dev/null 2>&1" 30
source_window=$(xdotool search --onlyvisible --name '^Drag source$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
target_x=$((X + WIDTH / 2)) target_y=$((Y + HEIGHT / 2))
xdotool mousemove --window "$source_window" 60 60 mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((target_x - 100 + i * 10)) $((target_y - 50 + i * 5)); sleep 0.1
done
sleep 0.3
xdotool mouseup 1
wait_until "logged 'drop review'" 30
sleep 1

step="its review, Move to Trash"
key Return
wait_until "! [[ -e '$home/Applications/Example.app' ]]" 30
wait_until "! [[ -e '$home/Library/Application Support/com.example.dropped' ]]" 30
for gone in "Applications/Example.app" "Library/Application Support/com.example.dropped" "Library/Preferences/com.example.dropped.plist"; do
  [[ -e $home/.Trash/$(basename "$gone") ]] || fail "$gone is not in the Trash"
done
cmp -s <(grep -v -e 'Example.app' -e 'com.example.dropped' "$work/before.txt") <(manifest) || fail "more than the app and its files changed"
[[ $(trashed_count) -ge 4 ]] || fail "the history does not hold the app's removal"

kill "$source_pid" 2>/dev/null

step="Quit"
key ctrl+q
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
wait "$pid" || fail "the program ended with $?"
echo "the whole road passed"
INSIDE
chmod +x "$work/inside.sh"

xvfb-run -a -s "-screen 0 1280x800x24" "$work/inside.sh" "$program" "$drag_source" "$home" "$work"
