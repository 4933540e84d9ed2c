#!/usr/bin/env bash
# Builds the benchmarks in build/bench (clang, optimised, no sanitizers: they would distort
# every figure) and runs them. Arguments go to the benchmark (e.g. --benchmark_filter=Files).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}/bench
jobs=${ZV_JOBS:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_SANITIZE=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j "$jobs" --target document_bench
"$build/tests/bench/document_bench" "$@"
