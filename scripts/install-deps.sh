#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages needed to build, test and run Tidemark.
# Idempotent: apt-get runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-image-formats-plugins
  libplist-dev nlohmann-json3-dev libicu-dev
  xvfb xauth xfonts-base wmsystemtray x11-utils fonts-dejavu-core openbox xdotool imagemagick
  clang libclang-rt-14-dev clang-format clang-tidy
  lintian desktop-file-utils appstream strace  # the package check
  trash-cli  # the tests check the FreeDesktop Trash against it
  squashfs-tools  # reads the launcher inside an AppImage; without it the file name is used
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  # A Debian installed with a root password has no sudo.
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: installing needs root: run it as root (su -c scripts/install-deps.sh) or install sudo" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
