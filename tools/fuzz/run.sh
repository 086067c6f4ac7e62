#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, address and
# undefined-behaviour sanitizers), makes their seed corpora from the content
# and the hand-made seeds, and runs each target for SECONDS.
#   bash tools/fuzz/run.sh [SECONDS] [TARGET...]     (default: 60, every target)
#   FUZZ_FORKS=N   processes per target (default 2)
#   FUZZ_KEEP=1    afterwards, merge what each target reached into tools/fuzz/corpus/TARGET/
# Crashes land in build-fuzz/fuzz/crashes/TARGET/; the corpus grows in
# build-fuzz/fuzz/corpus/TARGET/, starting from the one kept in
# tools/fuzz/corpus/TARGET/ (which the normal build replays as tests).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(image plist particles skeleton_json atlas skeleton
  runner_script user_defaults scale_text text host_events)
build=build-fuzz
bash tools/fuzz/build.sh

fuzz="$build/fuzz"
seeds="$fuzz/seeds"
bash tools/fuzz/make-seeds.sh "$build/tools/fuzz/fuzz_seeds" "$build/content" "$seeds"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
  mkdir -p "$fuzz/corpus/$target" "$fuzz/crashes/$target" tools/fuzz/corpus/"$target"
  # Every character of a text is drawn, so long texts only slow the search.
  max_len=65536
  [ "$target" = text ] && max_len=4096
  echo "== fuzz_$target for ${seconds}s"
  "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -fork="${FUZZ_FORKS:-2}" \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -max_len="$max_len" \
    -artifact_prefix="$fuzz/crashes/$target/" \
    "$fuzz/corpus/$target" "$seeds/$target" tools/fuzz/corpus/"$target" 2>"$fuzz/$target.log" || true
  { grep -E '^#[0-9]+: cov|INFO: .*crashes|crash-|timeout-|oom-|leak-' "$fuzz/$target.log" || true; } |
    tail -3
  ls "$fuzz/crashes/$target" | sed 's/^/  found: /'
  if [ "${FUZZ_KEEP:-0}" = 1 ]; then
    # The smallest set of inputs that covers what the run reached, kept in
    # the repository so that the normal build replays them.
    "$build/tools/fuzz/fuzz_$target" -merge=1 -timeout=10 -max_len="$max_len" \
      tools/fuzz/corpus/"$target" "$fuzz/corpus/$target" "$seeds/$target" \
      2>>"$fuzz/$target.log" || true
    echo "  kept: $(ls tools/fuzz/corpus/"$target" | wc -l) inputs in tools/fuzz/corpus/$target"
  fi
done
