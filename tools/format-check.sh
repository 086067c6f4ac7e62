#!/usr/bin/env bash
# Fails, naming the files, when any C++ file of the tree is not as
# clang-format (the repository's .clang-format) writes it.
#   bash tools/format-check.sh          check
#   bash tools/format-check.sh --fix    rewrite them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not clang-format clean (bash tools/format-check.sh --fix rewrites them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "clang-format clean: ${#files[@]} files"
