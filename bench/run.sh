#!/usr/bin/env bash
# Builds the benchmark, makes the large synthetic home (once) and compares
# Tidemark's walks with du. Usage: bench/run.sh [WORK_DIR]
# WORK_DIR (default /tmp/tidemark-bench) needs about 3.5 GB; delete it after.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-/tmp/tidemark-bench}"
make_home="${MAKE_HOME:-$repo/../shared/tools/make_home.py}"

cmake --preset bench -S "$repo" >/dev/null
cmake --build "$repo/build/bench" --target tidemark_scan_bench -j2

if [ ! -d "$work/home" ]; then
  python3 "$make_home" "$work/home" --preset large
fi

python3 "$repo/bench/compare_with_du.py" "$repo/build/bench/bin/tidemark_scan_bench" \
  "$work/home" "$repo/resources/rules.json"
