#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in a real X server with a tray host, on a small
# fixture home, and checks what a user would see: the main window at its
# minimum size or larger, the tray item embedded in the tray, a second start
# handing over to the first, and a clean end on SIGTERM.
# Usage: desktop_smoke.sh PATH/TO/tidemark      (exit 77: skipped, no xvfb-run)
set -euo pipefail

program=$(realpath "$1")
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped" >&2
  exit 77
fi
for tool in wmsystemtray xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/Library/Caches/com.example.app" "$home/Library/Logs" "$home/.Trash" "$work/user" "$work/runtime"
chmod 700 "$work/runtime"
head -c 65536 /dev/zero > "$home/Library/Caches/com.example.app/blob"
head -c 8192 /dev/zero > "$home/Library/Logs/old.log"

# Everything the program keeps goes into the work folder; without a session
# bus Qt puts the tray item into the X tray (XEmbed), where it can be seen.
export HOME=$work/user XDG_CONFIG_HOME=$work/user/.config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

cat > "$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Runs inside the X server. Arguments: program, home, log folder.
set -uo pipefail
program=$1 home=$2 logs=$3

# Polls the window tree until check_$1 passes, for at most $2 seconds.
wait_for() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    xwininfo -root -tree > "$logs/tree.txt" 2>/dev/null && "check_$1" && return 0
    sleep 0.5
  done
  echo "timed out waiting for: $1" >&2
  cat "$logs/tree.txt" >&2
  return 1
}

tray_host_up() { grep -q '("wmsystemtray' "$logs/tree.txt"; }
check_tray_host() { tray_host_up; }

# Top-level windows titled Tidemark of the program's class, at least 680 x 600.
main_windows() {
  grep -E '"Tidemark": \("tidemark" "[^"]*"\)  [0-9]+x[0-9]+' "$logs/tree.txt" |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, s, /[x+]/); if (s[1] >= 680 && s[2] >= 600) n++ } } END { print n + 0 }'
}
check_main_window() { [[ $(main_windows) -ge 1 ]]; }

# A window of the program below the tray host's own window: the embedded icon.
check_tray_item() {
  awk '
    { match($0, /^ */); indent = RLENGTH }
    inside && indent <= hostIndent { inside = 0 }
    /\("wmsystemtray[0-9]*" "wmsystemtray"\)/ { inside = 1; hostIndent = indent; next }
    inside && /\("tidemark" / { found = 1 }
    END { exit found ? 0 : 1 }' "$logs/tree.txt"
}

# The tray host now and then fails to come up on a busy machine: try again.
for attempt in 1 2 3; do
  wmsystemtray --non-wmaker --bgcolor '#808080' >> "$logs/tray.log" 2>&1 &
  tray=$!
  wait_for tray_host 20 && break
  kill "$tray" 2>/dev/null
  ((attempt < 3)) || { cat "$logs/tray.log" >&2; exit 1; }
done

"$program" --home "$home" --layout macos --full-disk-access yes > "$logs/first.log" 2>&1 &
first=$!
wait_for main_window 60 || { cat "$logs/first.log" >&2; exit 1; }
echo "main window shown"
wait_for tray_item 60 || { cat "$logs/first.log" >&2; exit 1; }
echo "tray item shown"

# A second start reaches the first and ends; no second window appears.
timeout 30 "$program" --home "$home" --layout macos > "$logs/second.log" 2>&1
status=$?
if ((status != 0)); then
  echo "second start ended with $status" >&2
  cat "$logs/second.log" >&2
  exit 1
fi
kill -0 "$first" 2>/dev/null || { echo "the first program ended" >&2; exit 1; }
xwininfo -root -tree > "$logs/tree.txt"
[[ $(main_windows) -eq 1 ]] || { echo "a second main window appeared" >&2; exit 1; }
echo "second start handed over"

# The session ending (SIGTERM) ends the program like its Quit command.
kill -TERM "$first"
for _ in $(seq 1 60); do kill -0 "$first" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$first" 2>/dev/null; then
  echo "the program did not end on SIGTERM" >&2
  kill -KILL "$first"
  exit 1
fi
wait "$first"
status=$?
kill "$tray" 2>/dev/null
((status == 0)) || { echo "the program ended with $status" >&2; cat "$logs/first.log" >&2; exit 1; }
echo "ended on SIGTERM"
INSIDE
chmod +x "$work/inside.sh"

xvfb-run -a -s "-screen 0 1280x800x24" "$work/inside.sh" "$program" "$home" "$work"
