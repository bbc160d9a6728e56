#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tidemark and starts the desktop program.
# Without a display it says so and runs `tidemark-cli scan` instead.
# Usage: scripts/run.sh [--home DIR] [--rules FILE] [--full-disk-access yes|no] [--reduce-motion]
#        scripts/run.sh cli COMMAND [ARGS...]     (tidemark-cli, e.g. cli list)
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything but the program's own output goes to standard error, so that
# `scripts/run.sh cli scan --json | jq` works.
scripts/install-deps.sh >&2
cmake --preset default >/dev/null
targets=(--preset default --target tidemark tidemark-cli)
# Said only when there is something to build: no program yet, or a source
# newer than the programs.
built=(build/default/bin/tidemark build/default/bin/tidemark-cli)
if [[ ! -x ${built[0]} || ! -x ${built[1]} ]]; then
  echo "Building Tidemark (the first build takes a few minutes)..." >&2
elif [[ -n $(find src resources CMakeLists.txt CMakePresets.json -newer "${built[0]}" -print -quit) ||
  -n $(find src resources CMakeLists.txt CMakePresets.json -newer "${built[1]}" -print -quit) ]]; then
  echo "Building Tidemark..." >&2
fi
cmake --build "${targets[@]}" >&2

if [[ ${1:-} == cli ]]; then
  shift
  exec build/default/bin/tidemark-cli "$@"
fi
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/default/bin/tidemark "$@"
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): running tidemark-cli scan instead." >&2
# The command line takes the same options, all but --reduce-motion.
args=()
for arg in "$@"; do [[ $arg == --reduce-motion ]] || args+=("$arg"); done
exec build/default/bin/tidemark-cli scan "${args[@]}"
