#!/usr/bin/env bash
# Builds the trees: build/native (clang: host tools, native tests under sanitizers, fuzzer)
# and build/native-gcc (the native tests under g++'s sanitizers) first, since the Windows
# tree runs the native tools, then build/win (zentavo.scr, common_res.dll, Windows tests).
#
# `build.sh saver` builds only what the screensaver needs: the tools of build/native that
# make its content, then zentavo.scr and common_res.dll in build/win (no tests, no fuzzer,
# no g++ tree). A later full build goes on from there.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
jobs=${ZV_JOBS:-$(nproc)}
what=${1:-all}
case "$what" in
  all | saver) ;;
  *) echo "usage: build.sh [saver]" >&2; exit 2 ;;
esac

if [ ! -f "$build/native/build.ninja" ]; then
  cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
if [ "$what" = saver ]; then
  cmake --build "$build/native" -j "$jobs" --target zv_host_tools
else
  cmake --build "$build/native" -j "$jobs"

  # The same native code once more with g++: its sanitizers catch lifetime faults (calls
  # into objects whose destructor has run) that clang's do not.
  if [ ! -f "$build/native-gcc/build.ninja" ]; then
    cmake -S "$root" -B "$build/native-gcc" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
  fi
  cmake --build "$build/native-gcc" -j "$jobs"
fi

if [ ! -f "$build/win/build.ninja" ]; then
  cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DZV_HOST_TOOLS_DIR="$build/native/tools" >/dev/null
fi
if [ "$what" = saver ]; then
  cmake --build "$build/win" -j "$jobs" --target zentavo common_res
else
  cmake --build "$build/win" -j "$jobs"
fi
