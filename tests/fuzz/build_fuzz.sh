#!/usr/bin/env bash
# Builds fuzz targets with clang and libFuzzer (ASan and UBSan on) in a build folder of their own.
# Exits 77 (skipped) when clang is not installed.
# usage: build_fuzz.sh <source dir> <fuzz build dir> <target>...
set -euo pipefail
src=$1
build=$2
shift 2

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 is not installed (scripts/bootstrap.sh installs it); not built"
  exit 77
fi

mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  if ! cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DSHATTERBOX_SANITIZE=ON -DSHATTERBOX_FUZZ=ON \
      -DSHATTERBOX_BENCH=OFF >"$build/configure.log" 2>&1; then
    cat "$build/configure.log"
    rm -f "$build/CMakeCache.txt"
    exit 1
  fi
fi
cmake --build "$build" --target "$@"
