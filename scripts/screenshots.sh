#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's screens into docs/screens/*.png (offscreen, light
# appearance). Usage: scripts/screenshots.sh [NAME...]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tidemark_screens >/dev/null
build/default/bin/tidemark_screens docs/screens "$@"
