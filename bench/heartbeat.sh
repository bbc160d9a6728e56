#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how long the GUI thread goes without answering while the program
# scans a home: a 1 ms timer on the GUI thread records the longest gap
# between its ticks. Goal: under 16 ms, one frame at 60 Hz.
# Usage: bench/heartbeat.sh [--items N] [WORK_DIR] [RUNS]
#   default: the large synthetic home in /tmp/tidemark-bench, 5 runs;
#   --items N: the item-heavy macOS home of bench/make_item_home.py with N
#   log files, N files in go-build's 256 folders and a trashed folder of N
#   files, made once in WORK_DIR/items-N.
set -euo pipefail
items=""
if [ "${1:-}" = "--items" ]; then
  items="$2"
  shift 2
fi
work_dir="${1:-/tmp/tidemark-bench}"
runs="${2:-5}"
if [ -n "$items" ]; then
  MAKE_LARGE_HOME=no source "$(dirname "$0")/prepare.sh" tidemark_heartbeat_bench "$work_dir"
  home="$work/items-$items/home"
  if [ ! -d "$home" ]; then
    python3 "$repo/bench/make_item_home.py" "$home" "$items" --layout macos
  fi
else
  source "$(dirname "$0")/prepare.sh" tidemark_heartbeat_bench "$work_dir"
  home="$work/home"
fi

for i in $(seq 1 "$runs"); do
  echo "run $i:"
  "$repo/build/bench/bin/tidemark_heartbeat_bench" "$home" "$repo/resources/rules.json" | sed 's/^/  /'
done
