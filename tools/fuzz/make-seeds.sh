#!/usr/bin/env bash
# Makes the seed inputs of every fuzz target: the hand-made cases of
# fuzz_seeds.cpp and the real content files, by the target that reads them.
#   bash tools/fuzz/make-seeds.sh FUZZ_SEEDS_PROGRAM CONTENT_DIR OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
seeder=$1
content=$2
seeds=$3
rm -rf "$seeds"
"$seeder" "$seeds"
# The real content files, by the target that reads them.
mkdir -p "$seeds"/{image,plist,particles,skeleton_json,atlas,skeleton,runner_script}
# Forty small pictures are seeds enough (taken from a list: a pipe cut short by
# head would end the script under pipefail).
mapfile -d '' pictures < <(find "$content" -maxdepth 1 \( -name '*.png' -o -name '*.jpg' \) \
  -size -3k -print0 | sort -z)
for picture in "${pictures[@]:0:40}"; do cp "$picture" "$seeds/image/"; done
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

