#!/usr/bin/env bash
# Opening a 100 MB page, the bare control and the program side by side: for
# each round and each end of the page, one process per benchmark, so each
# peak memory is its own. Usage: load-side-by-side.sh [build folder] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
for round in $(seq "$rounds"); do
    for end in 0 1; do
        for which in Bare Program; do
            "$build/bench/document/bench_document" --benchmark_filter="EditorLoad$which/atEnd:$end/" 2>/dev/null | grep '^BM_'
        done
    done
done
