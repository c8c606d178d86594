#!/usr/bin/env bash
# Builds the Debian package build/marrowfane_<version>_<arch>.deb: installs what
# is missing and builds (scripts/setup.sh), then runs cpack. Its Depends are the
# packages of the libraries the program links (found by dpkg-shlibdeps) plus
# tidy and Qt's platform plugins. Install it with: sudo apt-get install ./build/marrowfane_*.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here/build"
cmake --build . --target marrowfane
cpack -G DEB
ls "$PWD"/marrowfane_*.deb
