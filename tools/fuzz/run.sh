#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, address and
# undefined-behaviour sanitizers), makes their seed corpora from the content
# and the hand-made seeds, and runs each target for SECONDS.
#   bash tools/fuzz/run.sh [SECONDS] [TARGET...]     (default: 60, every target)
#   FUZZ_FORKS=N   processes per target (default 2)
# Crashes land in build-fuzz/fuzz/crashes/TARGET/; the corpus grows in
# build-fuzz/fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(image plist particles skeleton_json atlas skeleton
  runner_script user_defaults scale_text text host_events)
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVELVETINE_FUZZ=ON -DVELVETINE_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j8 --target fuzz_all

fuzz="$build/fuzz"
seeds="$fuzz/seeds"
content="$build/content"
rm -rf "$seeds"
"$build/tools/fuzz/fuzz_seeds" "$seeds"
# The real content files, by the target that reads them.
mkdir -p "$seeds"/{image,plist,particles,skeleton_json,atlas,skeleton,runner_script}
find "$content" -maxdepth 1 \( -name '*.png' -o -name '*.jpg' \) -size -3k -print0 |
  head -z -n 40 | xargs -0 -I{} cp {} "$seeds/image/"
cp "$content"/*.jpg "$seeds/image/"
cp "$content"/*.plist "$seeds/plist/"
for f in "$content"/*.plist; do
  grep -q maxParticles "$f" && cp "$f" "$seeds/particles/"
done
cp "$content"/*.json "$seeds/skeleton_json/"
cp "$content"/*.atlas "$seeds/atlas/"
for json in "$content"/*.json; do
  name=$(basename "$json" .json)
  { cat "$json"; printf '\0'; cat "$content/$name.atlas"; } >"$seeds/skeleton/$name"
done
# The README's examples of scripts.
sed -n 's/^| `\([a-z]\+[^`]*\)`.*/\1/p' README.md >"$seeds/runner_script/readme.txt"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
  mkdir -p "$fuzz/corpus/$target" "$fuzz/crashes/$target"
  # Every character of a text is drawn, so long texts only slow the search.
  max_len=65536
  [ "$target" = text ] && max_len=4096
  echo "== fuzz_$target for ${seconds}s"
  "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -fork="${FUZZ_FORKS:-2}" \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -max_len="$max_len" \
    -artifact_prefix="$fuzz/crashes/$target/" \
    "$fuzz/corpus/$target" "$seeds/$target" 2>"$fuzz/$target.log" || true
  grep -E '^#[0-9]+: cov|INFO: .*crashes|crash-|timeout-|oom-|leak-' "$fuzz/$target.log" | tail -3
  ls "$fuzz/crashes/$target" | sed 's/^/  found: /'
done
