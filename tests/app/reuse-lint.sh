#!/bin/sh
# Usage: reuse-lint.sh SOURCE-DIR
# Checks that every file of the source tree has its copyright and licence
# (REUSE: .reuse/dep5 and LICENSES/). Only a git checkout is checked: reuse
# then skips what git ignores (the build folders); in an unpacked archive it
# would read every build product too. Skipped (exit 77) without reuse or git.
set -eu
source=$1
if ! command -v reuse >/dev/null 2>&1; then
  echo "reuse not found (Debian package reuse): skipped"
  exit 77
fi
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "$source is not a git checkout: skipped"
  exit 77
fi
exec reuse --root "$source" lint
