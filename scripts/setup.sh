#!/usr/bin/env bash
# Installs what Marrowfane needs on Debian 12 (only what is missing), then
# configures and builds it into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libqscintilla2-qt6-dev libgl-dev tidy libbenchmark-dev
          xvfb xdotool openbox python3 qt6-qpa-plugins fonts-dejavu-core desktop-file-utils appstream dpkg-dev
          python3-jsonschema python3-lxml jq)
scripts/install-packages.sh "${packages[@]}"

launcher=()
# A compiler cache, when the machine has one, makes rebuilds of other checkouts cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
