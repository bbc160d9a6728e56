# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: builds one benchmark program with the
# bench preset (Release) and makes the large synthetic home once.
# Usage: source bench/prepare.sh TARGET WORK_DIR    (sets $repo, $work)
# MAKE_LARGE_HOME=no leaves the large home unmade.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$2"
make_home="${MAKE_HOME:-$repo/bench/make_home.py}"

cmake --preset bench -S "$repo" >/dev/null
cmake --build "$repo/build/bench" --target "$1" -j2

if [ "${MAKE_LARGE_HOME:-yes}" != no ] && [ ! -d "$work/home" ]; then
  python3 "$make_home" "$work/home" --preset large
fi
