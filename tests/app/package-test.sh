#!/bin/sh
# Usage: package-test.sh BUILD-DIR DESKTOP-ID
# Builds the Debian package from the build tree into a temporary folder and
# checks its dependencies and contents. Skipped (exit 77) without cpack or dpkg.
set -eu
build=$1
id=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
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
for path in ./usr/bin/marrowfane ./usr/share/marrowfane/default.tidy \
    ./usr/share/marrowfane/translations/marrowfane_en.qm \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  echo "$contents" | grep -qx "$path" || { echo "not in the package: $path"; fail=1; }
done
files=$(echo "$contents" | grep -v '/$')
if [ "$(echo "$files" | wc -l)" -ne 13 ]; then
  echo "unexpected files in the package:"; echo "$files"; fail=1
fi
exit $fail
