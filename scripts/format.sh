#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ file the project tracks with clang-format and the
# project's .clang-format. With --check, changes nothing and fails, listing
# the files, when any file differs from its formatted self.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" != "--check" ]]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
"$formatter" --dry-run --Werror "${files[@]}" || {
  echo "Not formatted: run scripts/format.sh" >&2
  exit 1
}
