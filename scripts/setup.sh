#!/usr/bin/env bash
# Installs what Marrowfane needs on Debian 12 (only what is missing), then
# configures and builds it into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make ninja-build lld help2man qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libqscintilla2-qt6-dev libgl-dev tidy
          libbenchmark-dev libdtl-dev xvfb xdotool openbox python3 qt6-qpa-plugins fonts-dejavu-core desktop-file-utils appstream
          dpkg-dev lintian reuse python3-jsonschema python3-lxml jq)
scripts/install-packages.sh "${packages[@]}"

options=()
# A compiler cache, when the machine has one, makes rebuilds of other checkouts cheap
# (it is not installed here: a fresh machine's first build finds its cache empty).
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Ninja for a new build folder: a fresh build takes a seventh less time than with make
# (docs/PERFORMANCE.md). A folder made with make goes on with make.
[ -f build/CMakeCache.txt ] || options+=(-G Ninja)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j"$(nproc)"
