#!/usr/bin/env bash
# Builds both trees: build/native (host tools, native tests under sanitizers) first, since
# the Windows tree runs its tools, then build/win (zentavo.scr, common_res.dll, Windows tests).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
jobs=${ZV_JOBS:-$(nproc)}

if [ ! -f "$build/native/build.ninja" ]; then
  cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build/native" -j "$jobs"

if [ ! -f "$build/win/build.ninja" ]; then
  cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DZV_HOST_TOOLS_DIR="$build/native/tools" >/dev/null
fi
cmake --build "$build/win" -j "$jobs"
