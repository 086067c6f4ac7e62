#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined
# sanitizers, warnings as errors) into build-fuzz/, without running them:
# CI's check that the clang build stays clean.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELVETINE_FUZZ=ON -DVELVETINE_BENCH=OFF \
  ${FUZZ_CMAKE_OPTIONS:-} >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_all
