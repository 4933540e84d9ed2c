#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs every test: the native tests
# (sanitizers), then the Windows tests under Wine + Xvfb. Ends with ctest's summary.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
jobs=${ZV_JOBS:-$(nproc)}

"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"

echo "== native tests"
ctest --test-dir "$build/native" -j "$jobs" --output-on-failure --no-tests=error
echo "== native tests built with g++"
ctest --test-dir "$build/native-gcc" -j "$jobs" --output-on-failure --no-tests=error
echo "== Windows tests under Wine"
ctest --test-dir "$build/win" -j "$jobs" --output-on-failure --no-tests=error
