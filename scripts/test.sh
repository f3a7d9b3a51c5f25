#!/usr/bin/env bash
# Sets up, builds and runs every test; ctest prints the summary.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]   e.g. scripts/test.sh build-asan -DQZ_SANITIZE=address
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift || true
scripts/setup.sh "$build_dir" "$@"
cd "$build_dir"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)"
