#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, configures, builds and runs the test suite.
# Usage: scripts/test.sh [preset]   (presets: default, asan)
# Environment: TIDEMARK_WARNINGS_AS_ERRORS=ON fails the build on any warning
# (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/install-deps.sh
cmake --preset "$preset" -DTIDEMARK_WARNINGS_AS_ERRORS="${TIDEMARK_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
