#!/bin/sh
# Usage: run-if-present.sh TOOL DEBIAN-PACKAGE ARGUMENTS...
# Runs TOOL with the arguments, or reports it skipped (exit 77) when it is not installed.
tool=$1
package=$2
shift 2
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "$tool not found (Debian package $package): skipped"
  exit 77
fi
exec "$tool" "$@"
