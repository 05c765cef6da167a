#!/usr/bin/env bash
# Long fuzz runs of the loaders of outside data: builds each target with clang and libFuzzer (ASan and
# UBSan on) in build/fuzz-clang and runs it for the given time over its seed corpus; new inputs gather
# in build/fuzz-clang/corpus/<target>, crashes in build/fuzz-clang/<target>-crash-*.
# usage: scripts/fuzz.sh [seconds per target, default 600] [target...]
#        (targets: fuzz_saved_record fuzz_preferences fuzz_content fuzz_social_file fuzz_replay_record;
#        default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_saved_record fuzz_preferences fuzz_content fuzz_social_file fuzz_replay_record)
fi
declare -A seeds=([fuzz_saved_record]=saved_record [fuzz_preferences]=preferences [fuzz_content]=content
  [fuzz_social_file]=social_file [fuzz_replay_record]=replay_record)
for target in "${targets[@]}"; do
  seed=${seeds[$target]:?unknown fuzz target $target}
  echo "== $target: $seconds s"
  tests/fuzz/run_fuzz.sh "$PWD" "$PWD/build/fuzz-clang" "$target" "$seconds" "$PWD/tests/fuzz/corpus/$seed" \
    "$PWD/tests/fuzz/$seed.dict"
done
