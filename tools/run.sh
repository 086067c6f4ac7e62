#!/usr/bin/env bash
# Installs what is missing, builds the game and plays a session headless.
#   bash tools/run.sh                  the built-in tour; pictures in build/tour/
#   bash tools/run.sh ARGUMENTS...     velvetine-run with these arguments
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target velvetine-run content
if [ $# -eq 0 ]; then
  set -- --tour --shots build/tour
fi
exec build/tools/runner/velvetine-run "$@"
