#!/usr/bin/env bash
# Measures how long the GUI thread goes without answering while the program
# scans the large synthetic home: a 1 ms timer on the GUI thread records the
# longest gap between its ticks. Goal: under 16 ms, one frame at 60 Hz.
# Usage: bench/heartbeat.sh [WORK_DIR] [RUNS]   (default /tmp/tidemark-bench, 5 runs)
set -euo pipefail
source "$(dirname "$0")/prepare.sh" tidemark_heartbeat_bench "${1:-/tmp/tidemark-bench}"
runs="${2:-5}"

for i in $(seq 1 "$runs"); do
  echo "run $i:"
  "$repo/build/bench/bin/tidemark_heartbeat_bench" "$work/home" "$repo/resources/rules.json" | sed 's/^/  /'
done
