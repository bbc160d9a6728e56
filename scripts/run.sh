#!/usr/bin/env bash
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
echo "Building Tidemark (the first build takes a few minutes)..." >&2
cmake --build --preset default --target tidemark tidemark-cli >&2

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
