#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer (ASan and UBSan on) in a build folder of its own
# (build_fuzz.sh), then runs it for a bounded time over its seed corpus. Exits 77 (skipped) when clang
# is not installed.
# usage: run_fuzz.sh <source dir> <fuzz build dir> <target> <seconds> <seed corpus dir> [dictionary]
set -euo pipefail
src=$1
build=$2
target=$3
seconds=$4
seeds=$5
dict=${6:-}

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 is not installed (scripts/bootstrap.sh installs it); not run"
  exit 77
fi

# SB_FUZZ_PREBUILT=1: the target is already built (the test command builds every target at once,
# before their runs, which then go side by side).
if [ "${SB_FUZZ_PREBUILT:-0}" != 1 ]; then
  "$(dirname "$0")/build_fuzz.sh" "$src" "$build" "$target"
fi

# New inputs go to a working corpus in the build folder; the seeds in the source tree are only read.
work="$build/corpus/$target"
mkdir -p "$work"
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$build/$target-")
if [ -n "$dict" ]; then
  args+=(-dict="$dict")
fi
exec "$build/tests/fuzz/$target" "${args[@]}" "$work" "$seeds"
