#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the icons the program draws from the MIT-licensed @tabler/icons
# package into resources/icons, named after the symbol each one stands for,
# with the package's LICENSE. Run by hand when the table changes; the build
# itself needs no npm.
# Usage: scripts/copy-icons.sh [VERSION]   (default: the version pinned below)
set -euo pipefail
cd "$(dirname "$0")/.."
version=${1:-3.57.0}

# symbol name -> tabler icon
table=(
  internaldrive=outline/server
  exclamationmark.triangle=outline/alert-triangle
  exclamationmark.triangle.fill=filled/alert-triangle
  exclamationmark.circle.fill=filled/alert-circle
  checkmark.circle.fill=filled/circle-check
  arrow.uturn.backward=outline/arrow-back-up
  arrow.uturn.backward.circle.fill=filled/circle-arrow-left
  trash=outline/trash
  tray.and.arrow.down=outline/download
  tray.and.arrow.down.fill=filled/download
  lock=outline/lock
  lock.fill=filled/lock
  lock.shield=outline/shield-lock
  checkmark.shield.fill=filled/shield-check
  magnifyingglass=outline/search
  macwindow=outline/app-window
  gearshape=outline/settings
  power=outline/power
  info.circle=outline/info-circle
  icloud=outline/cloud
  photo.on.rectangle=outline/library-photo
  clock.arrow.circlepath=outline/history
  app.dashed=outline/apps
  archivebox=outline/archive
  arrow.down.circle=outline/circle-arrow-down
  doc.richtext=outline/file-description
  doc.text=outline/file-text
  hammer=outline/hammer
  ipad.and.iphone=outline/devices
  iphone=outline/device-mobile
  opticaldiscdrive=outline/disc
  shippingbox=outline/package
  terminal=outline/terminal-2
  tray.full=outline/inbox
  wrench.and.screwdriver=outline/tools
  fallback=outline/folder
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@tabler/icons@$version" >/dev/null && tar xzf tabler-icons-*.tgz)

out=resources/icons
rm -rf "$out"
mkdir -p "$out"
cp "$work/package/LICENSE" "$out/LICENSE"
for entry in "${table[@]}"; do
  cp "$work/package/icons/${entry#*=}.svg" "$out/${entry%%=*}.svg"
done
echo "Copied ${#table[@]} icons of @tabler/icons $version into $out"
