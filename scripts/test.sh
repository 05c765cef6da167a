#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layering of modules, then builds and runs
# every test twice: in the optimised build and under the address and undefined-behaviour sanitizers.
# clang-tidy checks what changed since the merge base with main meanwhile (scripts/clang-tidy.sh --all
# checks everything).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/bootstrap.sh
scripts/check-format.sh

tidy_log=$(mktemp)
tidy_pid=
trap 'if [ -n "$tidy_pid" ]; then kill "$tidy_pid" 2>/dev/null || true; fi; rm -f "$tidy_log"' EXIT

for preset in default asan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = default ]; then
    python3 scripts/check-layers.py build/default/layers.json
    # Reads only the sources and compile_commands.json, so it runs beside the builds and tests.
    scripts/clang-tidy.sh build/default >"$tidy_log" 2>&1 &
    tidy_pid=$!
  fi
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done

echo "== clang-tidy"
tidy_status=0
wait "$tidy_pid" || tidy_status=$?
tidy_pid=
cat "$tidy_log"
exit "$tidy_status"
