#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon (resources/app/app.tidemark.Tidemark.svg) into
# the PNG sizes of the hicolor icon theme, into resources/app/hicolor. Run by
# hand when the icon changes; the build itself renders nothing.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
svg=resources/app/app.tidemark.Tidemark.svg
out=resources/app/hicolor
rm -rf "$out"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "$out/${size}x${size}/apps/app.tidemark.Tidemark.png" "$svg"
done
echo "Rendered $svg into $out"
