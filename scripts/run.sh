#!/usr/bin/env bash
# Builds Marrowfane (installing what is missing) and starts the editor.
# Usage: scripts/run.sh [file]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
exec "$here/build/marrowfane" "$@"
