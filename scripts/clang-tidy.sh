#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) in parallel over the build's compile_commands.json.
# By default only on what changed since the merge base with main (committed or not), at most
# SB_TIDY_MAX files (default: one for every three cores, the most recently edited), so the test
# command takes no longer than it did without it; --all checks every file (ten minutes or so).
# Exits non-zero on any finding.
# usage: scripts/clang-tidy.sh [--all] [build dir, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = "--all" ]; then
  all=1
  shift
fi
build=${1:-build/default}
jobs=${SB_JOBS:-$(nproc)}
max=${SB_TIDY_MAX:-$(((jobs + 2) / 3))}
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy: run-clang-tidy is not installed (scripts/bootstrap.sh installs clang-tidy-14)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
binary=$(command -v clang-tidy-14 || command -v clang-tidy)

# The translation units of the build, and which of them to check.
# Code kept as its authors wrote it (third_party/) is not ours to restyle.
mapfile -t units < <(python3 -c 'import json, sys; [print(e["file"]) for e in json.load(open(sys.argv[1]))]' \
  "$build/compile_commands.json" | grep -v '/third_party/' | sort -u)
if [ "$all" -eq 1 ]; then
  files=("${units[@]}")
else
  base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
  mapfile -t changed < <({ git diff --name-only "$base" -- '*.h' '*.cpp'
                           git ls-files --others --exclude-standard -- '*.h' '*.cpp'; } | sort -u)
  files=()
  for f in "${changed[@]}"; do
    [ -f "$f" ] || continue
    unit="$PWD/$f"
    if [ "${f%.h}" != "$f" ]; then
      unit="$PWD/${f%.h}.cpp" # a header is checked through its own source file, when it has one
    fi
    for u in "${units[@]}"; do
      if [ "$u" = "$unit" ]; then
        files+=("$u")
        break
      fi
    done
  done
  if [ ${#files[@]} -eq 0 ]; then
    echo "clang-tidy: no source changed since $(git rev-parse --short "$base")"
    exit 0
  fi
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
  if [ ${#files[@]} -gt "$max" ]; then
    # The most recently edited ones; the rest wait for a --all run.
    mapfile -t files < <(ls -t "${files[@]}" | head -n "$max")
    echo "clang-tidy: ${#changed[@]} files changed; checking the $max most recently edited"
  fi
fi

regex=()
for f in "${files[@]}"; do
  regex+=("^$(printf '%s' "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
done
echo "clang-tidy: ${#files[@]} files, $jobs jobs"
"$tidy" -clang-tidy-binary "$binary" -p "$build" -j "$jobs" -quiet "${regex[@]}" 2>/dev/null |
  { grep -v "^$binary \|^[0-9]* warnings\? generated\.\$\|^Suppressed \|^Use -header-filter" || true; }
exit "${PIPESTATUS[0]}"
