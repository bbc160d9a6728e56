#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for a given time.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target...]
# Environment: FUZZ_BUILD_DIR (default build/fuzz), FUZZ_JOBS (build jobs),
# FUZZ_SANITIZERS (default address,undefined; "undefined" alone runs ~6x faster
# for long runs), TIDEMARK_WARNINGS_AS_ERRORS=ON (fails the build on any
# warning; CI sets it).
# New inputs collect in $FUZZ_BUILD_DIR/corpus/<target>; the seeds in
# tests/fuzz/corpus are only read. A failing input is saved in
# $FUZZ_BUILD_DIR/artifacts/ and the script exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=${FUZZ_BUILD_DIR:-build/fuzz}

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTIDEMARK_FUZZ=ON \
  -DTIDEMARK_FUZZ_SANITIZERS="${FUZZ_SANITIZERS:-address,undefined}" \
  -DTIDEMARK_WARNINGS_AS_ERRORS="${TIDEMARK_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" --target fuzz_targets -j "${FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$build"/fuzz/*; do
    [[ -x "$program" && -f "$program" ]] && targets+=("$(basename "$program")")
  done
fi

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/$target
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$target-")
  [[ -f tests/fuzz/$target.dict ]] && options+=(-dict="tests/fuzz/$target.dict")
  log=$build/artifacts/$target.log
  echo "== $target: ${seconds}s"
  if "$build/fuzz/$target" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "   ok, ${runs:-?} executions"
  else
    failed+=("$target")
    tail -n 60 "$log"
    echo "   FAILED (full log: $log)"
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
