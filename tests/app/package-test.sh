#!/bin/sh
# Usage: package-test.sh BUILD-DIR DESKTOP-ID HARDENED
# Builds the Debian package from the build tree into a temporary folder and
# checks its dependencies, its contents and its changelog, then runs lintian on
# it: no error, no warning, and no note of a missing hardening flag or a
# spelling slip. HARDENED is OFF for a build made without the hardening flags
# on purpose (the sanitizer build, a Debug build): that program is not the one
# a package ships (the sanitizer build's carries the sanitizers' own texts), so
# the notes are shown but fail nothing; errors and warnings still do.
# Skipped (exit 77) without cpack or dpkg; the lintian run is skipped (exit 77
# after the other checks passed) without lintian.
set -eu
build=$1
id=$2
hardened=$3
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool not found (Debian packages cmake, dpkg-dev): the package is not built, skipped"
    exit 77
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
deb=$(ls "$out"/marrowfane_*.deb)
fail=0

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# tidy and the platform plugins are named by hand; the libraries come from dpkg-shlibdeps.
# QScintilla is built into the program (third_party/qscintilla), so it is no dependency.
for dep in tidy qt6-qpa-plugins libqt6widgets6 libc6; do
  case ", $depends" in
    *", $dep"*) ;;
    *) echo "missing dependency: $dep"; fail=1 ;;
  esac
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
doc=./usr/share/doc/marrowfane
for path in ./usr/bin/marrowfane ./usr/share/marrowfane/default.tidy \
    ./usr/share/marrowfane/translations/marrowfane_en.qm \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" ./usr/share/man/man1/marrowfane.1.gz \
    "$doc/copyright" "$doc/changelog.gz"; do
  echo "$contents" | grep -qx "$path" || { echo "not in the package: $path"; fail=1; }
done
files=$(echo "$contents" | grep -v '/$')
if [ "$(echo "$files" | wc -l)" -ne 16 ]; then
  echo "unexpected files in the package:"; echo "$files"; fail=1
fi

# The changelog's newest entry is this version: a version bumped without an
# entry would ship last version's notes.
dpkg-deb -x "$deb" "$out/root"
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$out/root/$doc/changelog.gz" >"$out/changelog"
logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "the changelog's newest entry is $logged, the package is $version (data/package/changelog)"
  fail=1
fi
[ "$fail" = 0 ] || exit 1

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian not found (Debian package lintian): the package is not checked, skipped"
  exit 77
fi
# --display-info shows the notes too: a hardening flag missing from the build,
# or a spelling slip in the program's texts, fails the test as an error does.
# lintian ends with 1 when it could not check the package at all.
status=0
lintian --display-info --no-override "$deb" >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
if [ "$status" = 1 ]; then
  echo "lintian could not check the package"
  exit 1
fi
faults='^(E|W): '
[ "$hardened" = ON ] && faults="$faults|^I: .* (hardening-|spelling-error-)"
if grep -E "$faults" "$out/lintian.log" >/dev/null; then
  echo "lintian found the faults above"
  exit 1
fi
