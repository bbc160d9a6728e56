#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every tracked source file (C++, CMake, shell, Python, the bash
# completion, CI's script) that lacks the SPDX line of the program's licence
# in its first three lines, and fails if there is one.
# Usage: packaging/check-licence-headers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
git rev-parse --is-inside-work-tree >/dev/null || { echo "not a git checkout: no list of tracked files" >&2; exit 1; }
line='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r -d '' file; do
  if ! head -n 3 "$file" | grep -qF "$line"; then
    echo "$file"
    missing=$((missing + 1))
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' '*.sh' '*.py' '*.bash' .ci/run)
if ((missing > 0)); then
  echo "$missing source files above lack \"$line\" in their first three lines" >&2
  exit 1
fi
