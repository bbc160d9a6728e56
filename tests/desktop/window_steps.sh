# SPDX-License-Identifier: GPL-3.0-or-later
# Steps shared by the real-window runs, sourced inside the X server once
# $work, $log and $step are set. fail names the step, keeps a screenshot and
# shows the program's log.
fail() {
  echo "FAILED at '$step': $*" >&2
  import -window root "$work/failure.png" 2>/dev/null && echo "screen: $work/failure.png" >&2
  echo "--- program log" >&2; tail -n 40 "$log" >&2
  exit 1
}

# Polls a shell condition for at most $2 seconds.
wait_until() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    ((SECONDS < deadline)) || fail "timed out waiting for: $1"
    sleep 0.2
  done
}
logged() { grep -q -- "$1" "$log"; }
# The log lines seen so far, so a wait only counts what came after.
mark() { lines=$(wc -l < "$log"); }
logged_since() { tail -n +"$((lines + 1))" "$log" | grep -q -- "$1"; }

window=
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
main_window() { window=$(named '^Tidemark$'); [[ -n $window ]]; }
key() { xdotool windowactivate --sync "$window" >/dev/null 2>&1; xdotool key --clearmodifiers "$@"; sleep 0.4; }

# A window manager and a tray host, as on a desktop.
start_desktop() {
  openbox > "$work/openbox.log" 2>&1 &
  wmsystemtray --non-wmaker > "$work/tray.log" 2>&1 &
  sleep 1
}
