#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (with --fuzz, the
# fuzz build's too). Quick when they are all present already.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev libpixman-1-dev libfreetype-dev fonts-dejavu-core
  fonts-wqy-microhei fonts-lohit-deva
  libplist-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
)
# The fuzz build (tools/fuzz) needs clang and its libFuzzer runtime too.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this as root, or install sudo, to install them." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
