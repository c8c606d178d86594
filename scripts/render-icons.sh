#!/usr/bin/env bash
# Renders the application icon (data/icons/<id>.svg) into the PNG sizes the
# window icon and the icon theme use. Run after changing the SVG; needs
# rsvg-convert (Debian: librsvg2-bin). The PNGs are kept in the repository, so
# a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
svg=org.marrowfane.Marrowfane.svg
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "marrowfane-$size.png"
done
