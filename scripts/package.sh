#!/usr/bin/env bash
# Builds the Debian package build/marrowfane_<version>_<arch>.deb: installs what
# is missing and builds (scripts/setup.sh), then runs cpack. Its Depends are the
# packages of the libraries the program links (found by dpkg-shlibdeps) plus
# tidy and Qt's platform plugins. The build is hardened (cmake/Hardening.cmake) and
# the tests run lintian on the same package (deb_package).
# Install it with: sudo apt-get install ./build/marrowfane_*.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here/build"
cmake --build . --target marrowfane marrowfane_docs
cpack -G DEB
ls "$PWD"/marrowfane_*.deb
