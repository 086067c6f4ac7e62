#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   bash tools/test.sh              the normal build, in build/
#   bash tools/test.sh --sanitize   address and undefined-behaviour sanitizers, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  options=(-DVELVETINE_SANITIZE=ON -DVELVETINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  # The JVM uses SIGSEGV itself; leaks of the JVM are not ours. The leak
  # suppressions belong to LeakSanitizer alone: AddressSanitizer rejects them.
  export ASAN_OPTIONS="handle_segv=0:allow_user_segv_handler=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
