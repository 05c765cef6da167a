#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layering of modules, then builds and runs
# every test twice: in the optimised build and under the address and undefined-behaviour sanitizers,
# then builds the browser build and runs the page's tests in headless Chromium.
# Meanwhile clang-tidy checks what changed since the merge base with main (scripts/clang-tidy.sh --all
# checks everything).
set -euo pipefail
cd "$(dirname "$0")/.."
# SB_JOBS caps the parallel jobs of every step (default: the cores this process may run on).
jobs=${SB_JOBS:-$(nproc)}
export SB_JOBS=$jobs

scripts/bootstrap.sh

tidy_log=$(mktemp)
tidy_pid=
trap 'if [ -n "$tidy_pid" ]; then kill "$tidy_pid" 2>/dev/null || true; fi; rm -f "$tidy_log"' EXIT
cmake --preset default >/dev/null
# clang-tidy reads only the sources and compile_commands.json: it runs beside everything else, on the
# cores the builds and tests leave idle.
nice -n 10 scripts/clang-tidy.sh build/default >"$tidy_log" 2>&1 &
tidy_pid=$!

scripts/check-format.sh
python3 scripts/check-layers.py build/default/layers.json

for preset in default asan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if [ "$preset" = default ]; then
    ctest --preset "$preset" -j "$jobs"
  else
    # The fuzz targets build with the sanitizers in their own clang folder whatever the preset, so
    # the default run has already run them exactly as this one would.
    ctest --preset "$preset" -j "$jobs" -E '^fuzz_'
  fi
done

# The browser build (Debian's emscripten), node's simulate against the native binary's (the default
# build's), and the page's tests in headless Chromium.
echo "== web: build"
scripts/web.sh
echo "== web: test"
node --test tests/web/

echo "== clang-tidy"
tidy_status=0
wait "$tidy_pid" || tidy_status=$?
tidy_pid=
cat "$tidy_log"
exit "$tidy_status"
