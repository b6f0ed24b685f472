#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the
# normal build and in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
# Called through a symbolic link, the clone is where the link points.
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
root=$(pwd -P)
source scripts/build-folder.sh

scripts/install-deps.sh
jobs=$(nproc)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:suppressions=$root/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# A build folder of a renamed, moved or copied clone is configured afresh.
run_suite() {
  local dir=$1 fresh
  shift
  fresh=$(fresh_option "$dir" "$root")
  cmake ${fresh:+"$fresh"} -S . -B "$dir" -G Ninja -DZO_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  if ! ctest --test-dir "$dir" -N -L postgres | grep -q 'Total Tests: 0'; then
    scripts/with-postgres.sh scripts/with-xvfb.sh \
      ctest --test-dir "$dir" -L postgres --output-on-failure -j "$jobs"
  fi
  scripts/with-xvfb.sh \
    ctest --test-dir "$dir" -LE postgres --output-on-failure -j "$jobs" --timeout 900
}

# Unity batches and line-number debug information keep the two builds within
# CI's time on a 2-core machine; -O1 shortens the sanitizer suite.
# Inlined under the sanitizers, the rule interpreter's frames are about twice
# their normal size: the deep-recursion tests get the depth that 8 MB of stack
# gives a normal build.
(
  ulimit -s 32768
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DZO_SANITIZE=ON -DZO_BUILD_BENCHMARKS=OFF -DCMAKE_UNITY_BUILD=ON
)
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON
