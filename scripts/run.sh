#!/usr/bin/env bash
# Installs what is missing, builds Tidemark and starts it.
# For now this is the command-line front end: tidemark-cli scan of your home.
# Usage: scripts/run.sh [tidemark-cli arguments...]   (default: scan)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tidemark-cli >/dev/null
if [[ $# -eq 0 ]]; then set -- scan; fi
exec build/default/bin/tidemark-cli "$@"
