#!/usr/bin/env bash
# Builds Marrowfane a second time with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (installing what is missing),
# runs the whole test suite there with leak detection on, then runs each fuzz
# target of fuzz/ for a fixed number of inputs from a fixed seed.
# Usage: scripts/test-sanitizers.sh [scale]
#   scale multiplies the number of inputs each fuzz target runs (default 1;
#   0 skips fuzzing). The counts below keep CI's fuzzing to a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
scale="${1:-1}"

# clang 14 and its runtimes (libclang-rt-14-dev holds libFuzzer and the sanitizers).
packages=(cmake make clang libclang-rt-14-dev help2man libbenchmark-dev libdtl-dev qt6-base-dev qt6-base-dev-tools qt6-l10n-tools
          libqscintilla2-qt6-dev libgl-dev tidy qt6-qpa-plugins fonts-dejavu-core desktop-file-utils appstream dpkg-dev
          xvfb xdotool openbox python3 python3-jsonschema python3-lxml jq)
scripts/install-packages.sh "${packages[@]}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The default linker: the fuzz runs below start from a fixed seed, and what they try
# depends on how the coverage counters are laid out, which the linker decides; with
# lld the same seed explores other inputs.
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_BUILD_BENCH=ON \
  -DMF_SANITIZE=ON -DMF_BUILD_FUZZ=ON -DMF_LLD=OFF "${launcher[@]}" >/dev/null

# Each target with the inputs CI runs: the targets that write files run fewer.
declare -A runs=([fuzz_messageline]=20000 [fuzz_tokenizers]=8000 [fuzz_search_plain]=10000
                 [fuzz_search_regex]=8000 [fuzz_textfile]=3000 [fuzz_profilefile]=3000 [fuzz_languagefile]=400
                 [fuzz_tidyrunconfig]=20000 [fuzz_pageencoding]=20000 [fuzz_tidyconfigfile]=20000 [fuzz_reports]=10000
                 [fuzz_linediff]=10000)
fuzzers=(fuzz_messageline fuzz_tokenizers fuzz_search_plain fuzz_search_regex fuzz_textfile fuzz_profilefile
         fuzz_languagefile fuzz_tidyrunconfig fuzz_pageencoding fuzz_tidyconfigfile fuzz_reports
         fuzz_linediff)
# Only what is checked here: the program (the install and package tests use it, and its
# manual page), the test programs and the fuzz targets; and the benchmarks, which are only
# compiled here (scripts/test.sh leaves them out), so that they keep building. Tests that
# are not programs of their own run tools on these.
mapfile -t tests < <(ctest --test-dir build-asan -N | sed -n 's/^ *Test *#[0-9]*: \(tst_[A-Za-z0-9_]*\)$/\1/p')
cmake --build build-asan -j"$(nproc)" --target marrowfane marrowfane_docs benchmarks "${tests[@]}" "${fuzzers[@]}"

# Any report fails the run; leaks inside the system libraries are listed in lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
passed=0
failed=0
echo "== Test suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
# The desktop test needs the X server's keyboard library, which AddressSanitizer stops at start-up
# (libxkbcommon-x11 reads past a buffer through strndup) before any code of ours runs; it runs in
# the plain suite.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^desktop_keys$' || status=1

[ "$scale" = 0 ] && exit $status
echo "== Fuzz targets, from seed 1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The targets that write files write them here: a memory file system when there is one.
scratch="$work"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch="$(mktemp -d -p /dev/shm)" && trap 'rm -rf "$work" "$scratch"' EXIT
mkdir -p build-asan/fuzz-findings
for f in "${fuzzers[@]}"; do
  corpus="fuzz/corpus/${f#fuzz_}"
  mkdir -p "$work/$f"
  # New inputs go to the scratch folder; the corpus in the repository is only read.
  started=$SECONDS
  if TMPDIR="$scratch" build-asan/fuzz/"$f" -seed=1 -runs=$((${runs[$f]} * scale)) -max_len=1024 -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="build-asan/fuzz-findings/$f-" \
       "$work/$f" "$corpus" >"$work/$f.log" 2>&1; then
    passed=$((passed + 1))
    echo "$f: passed ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$f.log" | grep -o '[0-9]*$') inputs, $((SECONDS - started)) s)"
  else
    echo "$f: FAILED after $((SECONDS - started)) s (the input is in build-asan/fuzz-findings/)"
    tail -n 40 "$work/$f.log"
    failed=$((failed + 1))
    status=1
  fi
done
echo "fuzz targets: $passed passed, $failed failed"
exit $status
