#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what a great many found items cost, as whole tidemark-cli
# processes against du and trash-put in the same run: the scan of an
# item-heavy home, the cleanup into the FreeDesktop Trash and into ~/.Trash,
# restore, trash --remove, the history's bytes per item, and the system calls
# per item (strace -f -c, on a smaller home). See bench/README.md.
# Usage: bench/items.sh [ITEMS [WORK_DIR]]   (default 100000, /tmp/tidemark-items-bench)
# Environment: ROUNDS (rounds of du and scan, default 3), STRACE_ITEMS (the
# size of the strace homes, default 5000; 0 skips them), TIDEMARK_CLI (a
# tidemark-cli to measure instead of the bench preset's, which is built).
# Every command runs with HOME and the XDG folders inside WORK_DIR, which
# needs about 2 GB and 500,000 inodes at 100,000 items and is deleted at
# the end.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
items="${1:-100000}"
work="${2:-/tmp/tidemark-items-bench}"
rounds="${ROUNDS:-3}"
strace_items="${STRACE_ITEMS:-5000}"
((strace_items <= items)) || strace_items="$items"

if [ -n "${TIDEMARK_CLI:-}" ]; then
  cli="$TIDEMARK_CLI"
else
  cmake --preset bench -S "$repo" >/dev/null
  cmake --build "$repo/build/bench" --target tidemark-cli -j6 >/dev/null
  cli="$repo/build/bench/bin/tidemark-cli"
fi
for tool in trash-put strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "items.sh needs $tool (Debian: trash-cli, strace, time)" >&2; exit 1; }
done

calc() { awk "BEGIN { printf \"%.${2:-2}f\", ($1) }"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The home's own HOME and XDG folders, so that nothing reaches the real ones.
in_home() {
  local home="$1"
  shift
  env HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/.run" "$@"
}

make_home() { # make_home HOME ITEMS LAYOUT [PARTS]
  mkdir -p "$1"
  mkdir -m 700 "$1/.run"
  python3 "$repo/bench/make_item_home.py" "$1" "$2" --layout "$3" ${4:+--parts "$4"}
  if [ "$3" = linux ] && [ -d "$1/project/node_modules" ]; then
    in_home "$1" trash-put "$1/project/node_modules"
  fi
}

# timed NAME HOME COMMAND...: one run under GNU time, output in $work/NAME.out;
# sets wall, cpu (seconds) and peak (MB).
timed() {
  local name="$1" home="$2" start user system kb
  shift 2
  start="$EPOCHREALTIME"
  if ! in_home "$home" /usr/bin/time -f "%e %U %S %M" -o "$work/$name.time" "$@" \
    >"$work/$name.out" 2>"$work/$name.err"; then
    echo "failed: $*" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
  wall=$(calc "$EPOCHREALTIME - $start" 3)
  read -r _ user system kb <"$work/$name.time"
  cpu=$(calc "$user + $system")
  peak=$(calc "$kb * 1024 / 1e6" 1)
  printf '  %-36s %8.3f s wall %8.2f s cpu %8.1f MB peak   load %s\n' "$name" "$wall" "$cpu" "$peak" \
    "$(cut -d ' ' -f 1-3 /proc/loadavg)"
}

# count NAME WORDS EXPECTED: the number after WORDS in NAME's output, which must be EXPECTED.
count() {
  local n
  n=$(grep -oE "$2 [0-9,]+" "$work/$1.out" | head -n 1 | tr -dc 0-9)
  if [ "${n:-0}" != "$3" ]; then
    echo "$1: expected $3 items, the output says:" >&2
    head -n 5 "$work/$1.out" >&2
    exit 1
  fi
  echo "$n"
}

# What the cleanup moves, with trash-put in batches: bash -c "$trash_put" _ HOME
# shellcheck disable=SC2016 # both run as bash -c SCRIPT _ HOME
trash_put='find "$1/.npm/_logs" "$1/.cache/go-build" -mindepth 1 -maxdepth 1 -print0 | xargs -0 -s 1000000 trash-put'
# The floor of trash --remove: the trashed log files and their info files go with find -delete.
# shellcheck disable=SC2016
delete_logs='find "$1/.local/share/Trash/files" "$1/.local/share/Trash/info" -maxdepth 1 -name "*-debug-0.log*" -delete'

rm -rf "$work"
mkdir -p "$work"
linux="$work/linux"
macos="$work/macos"
reference="$work/trash-put"
cleaned=$((items + 256))
clean=("$cli" clean --layout linux --recommended --yes)

echo "Building the homes: $items log files, 256 folders of $((items / 250)) files, a trashed folder of $items files"
make_home "$linux" "$items" linux
make_home "$reference" "$items" linux logs,go-build
entries=$(find "$linux" | wc -l)
echo "  $entries entries in $linux"

echo "Scan against du -s ($rounds rounds after one to warm up):"
du_walls=() scan_walls=() ratios=() scan_peak=0
for ((round = 0; round <= rounds; round++)); do
  timed "du -s" "$linux" du -s "$linux"
  du_wall="$wall"
  timed "scan" "$linux" "$cli" scan --home "$linux" --layout linux
  ((round > 0)) || continue
  du_walls+=("$du_wall") scan_walls+=("$wall") ratios+=("$(calc "$wall / $du_wall" 3)")
  scan_peak=$(calc "$peak > $scan_peak ? $peak : $scan_peak" 1)
done
du_wall=$(calc "$(printf '%s\n' "${du_walls[@]}" | median)" 3)
scan_wall=$(calc "$(printf '%s\n' "${scan_walls[@]}" | median)" 3)
scan_ratio=$(calc "$(printf '%s\n' "${ratios[@]}" | median)")
scan_items=$(grep -oE '[0-9,]+ items?' "$work/scan.out" | tr -dc '0-9\n' | awk '{ s += $1 } END { print s }')

echo "Cleanup into the FreeDesktop Trash, trash-put of the same files, restore, trash --remove:"
path_length=$(find "$linux/.npm/_logs" "$linux/.cache/go-build" -mindepth 1 -maxdepth 1 |
  awk '{ n += length($0) } END { print int(n / NR) }')
timed "clean --recommended --yes" "$linux" "${clean[@]}" --home "$linux"
n=$(count "clean --recommended --yes" Moved "$cleaned")
clean_rate=$(calc "$n / $wall" 0)
clean_peak="$peak"
history_bytes=$(cat "$linux/.local/share/app.tidemark.Tidemark"/history*.json | wc -c)
history_per_item=$(calc "$history_bytes / $cleaned" 0)
timed "trash-put" "$reference" bash -c "$trash_put" _ "$reference"
reference_rate=$(calc "$cleaned / $wall" 0)
timed "find -delete of the trashed logs" "$reference" bash -c "$delete_logs" _ "$reference"
delete_rate=$(calc "$items / $wall" 0)
rm -rf "$reference"
timed "restore" "$linux" "$cli" restore --home "$linux" --layout linux
n=$(count restore "Put back" "$cleaned")
restore_rate=$(calc "$n / $wall" 0)
timed "clean, the log files alone" "$linux" "${clean[@]}" --home "$linux" --exclude "$linux/.cache/go-build"
n=$(count "clean, the log files alone" Moved "$items")
logs_rate=$(calc "$n / $wall" 0)
logs_peak="$peak"
timed "trash --remove --yes" "$linux" "$cli" trash --remove --yes --home "$linux" --layout linux
n=$(count "trash --remove --yes" Deleted "$items")
remove_rate=$(calc "$n / $wall" 0)
remove_peak="$peak"
rm -rf "$linux"

echo "Cleanup into ~/.Trash (macOS layout):"
make_home "$macos" "$items" macos
timed "clean --layout macos" "$macos" "$cli" clean --home "$macos" --layout macos --recommended --yes
n=$(count "clean --layout macos" Moved "$cleaned")
macos_rate=$(calc "$n / $wall" 0)
macos_peak="$peak"
rm -rf "$macos"

met() { awk "BEGIN { print ($1) ? \"yes\" : \"no\" }"; }
trash_put_ratio=$(calc "$clean_rate / $reference_rate")
echo
echo "$items items, $(date -u +%Y-%m-%d), $(git -C "$repo" rev-parse --short HEAD), $(nproc) cores," \
  "load $(cut -d ' ' -f 1-3 /proc/loadavg) at the end"
echo
echo "| measurement | value | reference | ratio | target | met |"
echo "|---|---|---|---|---|---|"
echo "| scan of the home ($scan_items items, $entries entries), wall | $scan_wall s | \`du -s\` $du_wall s |" \
  "$scan_ratio | ≤ 2 | $(met "$scan_ratio <= 2") |"
echo "| scan, peak memory | $scan_peak MB | | | ≤ 64 MB | $(met "$scan_peak <= 64") |"
echo "| cleanup into the FreeDesktop Trash ($cleaned items) | $clean_rate items/s | \`trash-put\` $reference_rate items/s |" \
  "$trash_put_ratio | ≥ 5,000/s, ≥ 2.5 × | $(met "$clean_rate >= 5000 && $trash_put_ratio >= 2.5") |"
echo "| cleanup into the FreeDesktop Trash, peak memory | $clean_peak MB | | | ≤ 128 MB | $(met "$clean_peak <= 128") |"
echo "| cleanup of the $items log files alone | $logs_rate items/s, $logs_peak MB | | | ≥ 5,000/s | $(met "$logs_rate >= 5000") |"
echo "| cleanup into \`~/.Trash\` (macOS layout, $cleaned items) | $macos_rate items/s, $macos_peak MB | | |" \
  "≥ 5,000/s | $(met "$macos_rate >= 5000") |"
echo "| \`restore\` ($cleaned items) | $restore_rate items/s | | | ≥ 10,000/s | $(met "$restore_rate >= 10000") |"
echo "| \`trash --remove\` ($items single files) | $remove_rate items/s, $remove_peak MB |" \
  "\`find -delete\` of them and their info files $delete_rate items/s | $(calc "$remove_rate / $delete_rate") |" \
  "≥ 20,000/s | $(met "$remove_rate >= 20000") |"
echo "| history per item (original paths of $path_length bytes) | $history_per_item bytes | | | ≤ 120 |" \
  "$(met "$history_per_item <= 120") |"

if ((strace_items > 0)); then
  echo
  echo "System calls per item at $strace_items items (strace -f -c, less the same command on an empty home):"
  s="$work/strace"
  st() { # st NAME HOME COMMAND...
    local name="$1" home="$2"
    shift 2
    in_home "$home" strace -f -c -o "$s.$name" "$@" >/dev/null 2>"$s.$name.err" ||
      { cat "$s.$name.err" >&2; exit 1; }
  }
  strace_cleaned=$((strace_items + 256))
  make_home "$s-linux" "$strace_items" linux
  make_home "$s-reference" "$strace_items" linux logs,go-build
  make_home "$s-macos" "$strace_items" macos
  mkdir -p "$s-empty-linux/.config" "$s-empty-linux/.local/share" "$s-empty-macos/Library/Preferences"
  strace_entries=$(find "$s-linux" | wc -l)
  for layout in linux macos; do
    st "empty-clean-$layout" "$s-empty-$layout" "$cli" clean --home "$s-empty-$layout" --layout "$layout" --recommended --yes
  done
  st empty-scan "$s-empty-linux" "$cli" scan --home "$s-empty-linux" --layout linux
  st empty-restore "$s-empty-linux" "$cli" restore --home "$s-empty-linux" --layout linux
  st empty-remove "$s-empty-linux" "$cli" trash --remove --yes --home "$s-empty-linux" --layout linux
  st du "$s-linux" du -s "$s-linux"
  st scan "$s-linux" "$cli" scan --home "$s-linux" --layout linux
  st clean "$s-linux" "$cli" clean --home "$s-linux" --layout linux --recommended --yes
  st trash-put "$s-reference" bash -c "$trash_put" _ "$s-reference"
  st restore "$s-linux" "$cli" restore --home "$s-linux" --layout linux
  st clean-logs "$s-linux" "$cli" clean --home "$s-linux" --layout linux --recommended --yes --exclude "$s-linux/.cache/go-build"
  st remove "$s-linux" "$cli" trash --remove --yes --home "$s-linux" --layout linux
  st clean-macos "$s-macos" "$cli" clean --home "$s-macos" --layout macos --recommended --yes
  echo "(du and scan per entry of the home, $strace_entries; the others per item, $strace_cleaned or $strace_items)"
  echo
  python3 "$repo/bench/syscalls_per_item.py" \
    "\`du -s\`=$s.du:$strace_entries" \
    "scan=$s.scan:$strace_entries:$s.empty-scan" \
    "clean=$s.clean:$strace_cleaned:$s.empty-clean-linux" \
    "\`trash-put\`=$s.trash-put:$strace_cleaned" \
    "restore=$s.restore:$strace_cleaned:$s.empty-restore" \
    "clean, logs=$s.clean-logs:$strace_items:$s.empty-clean-linux" \
    "\`trash --remove\`=$s.remove:$strace_items:$s.empty-remove" \
    "clean, macOS=$s.clean-macos:$strace_cleaned:$s.empty-clean-macos"
fi
rm -rf "$work"
