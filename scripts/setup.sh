#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds
# every target, or only those named with --target.
# Usage: scripts/setup.sh [--target NAME]... [build-dir] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [ "${1:-}" = "--target" ]; do
    targets+=(--target "$2")
    shift 2
done

packages=(build-essential cmake pkg-config juce-modules-source libboost-regex-dev libboost-dev zlib1g-dev
          libgtest-dev libgmock-dev libasound2-dev libxcb1-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev
          libxinerama-dev libxcursor-dev libxext-dev libgl-dev libpng-dev libjpeg-dev fonts-dejavu-core fonts-ipaexfont-gothic xvfb xauth python3 zip unzip ccache
          # window managers that frame windows (each its own way), and the X test extension's library for typing keys
          openbox twm fluxbox icewm libxtst6)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir="${1:-build}"
shift || true
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
