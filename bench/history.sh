#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the follow-ups over a history of a million items as whole processes,
# with their peak memory (GNU time): the listing (`trash`, text and JSON),
# the desktop program's Trash reminder, putting one cleanup back and
# deleting the rest from the Trash. See bench/README.md.
# Usage: bench/history.sh [WORK_DIR [CLEANUPS [ITEMS [ROUNDS]]]]
# WORK_DIR (default /tmp/tidemark-history-bench) needs about 1 GB and two
# million inodes; it is deleted at the end.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-/tmp/tidemark-history-bench}"
cleanups="${2:-10}"
items="${3:-100000}"
rounds="${4:-3}"
bin="$repo/build/bench/bin"
home="$work/home"

cmake --preset bench -S "$repo" >/dev/null
cmake --build "$repo/build/bench" --target tidemark_history_bench tidemark-cli -j2 >/dev/null

measure() {
  local label="$1"
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KB peak" "$@" >"$work/out.txt"
}

rm -rf "$work"
mkdir -p "$home"
"$bin/tidemark_history_bench" make "$home" "$cleanups" "$items" 1
cli=("$bin/tidemark-cli" --home "$home" --layout linux)
for ((round = 1; round <= rounds; round++)); do
  measure "trash" "${cli[@]}" trash
  measure "trash --json" "${cli[@]}" trash --json
  measure "reminder" "$bin/tidemark_history_bench" reminder "$home"
  cat "$work/out.txt"
done
middle=$(((cleanups + 1) / 2))
measure "restore --cleanup $middle" "${cli[@]}" restore --cleanup "$middle"
tail -n 1 "$work/out.txt"
measure "trash after the restore" "${cli[@]}" trash
tail -n 2 "$work/out.txt" | head -n 1
measure "trash --remove --yes" "${cli[@]}" trash --remove --yes
head -n 1 "$work/out.txt"
rm -rf "$work"
