#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmark, makes the large synthetic home (once) and compares
# Tidemark's walks with du. Usage: bench/run.sh [WORK_DIR [--threads 1,2,0 ...]]
# WORK_DIR (default /tmp/tidemark-bench) needs about 3.5 GB; delete it after.
# Options after it go to compare_with_du.py.
set -euo pipefail
source "$(dirname "$0")/prepare.sh" tidemark_scan_bench "${1:-/tmp/tidemark-bench}"
shift || true

python3 "$repo/bench/compare_with_du.py" "$repo/build/bench/bin/tidemark_scan_bench" \
  "$work/home" "$repo/resources/rules.json" "$@"
