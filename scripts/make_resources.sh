#!/usr/bin/env bash
# Remakes the generated resources (every picture and the factory preset archive) in resources/
# with the generator tools/qz_make_resources.cpp, after checking that two runs give the same bytes.
# The results are committed, so a normal build never runs the generator.
# Usage: scripts/make_resources.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --target qz_make_resources -j "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build_dir/qz_make_resources" "$scratch/first" > /dev/null
"$build_dir/qz_make_resources" "$scratch/second" > /dev/null
if ! diff -r "$scratch/first" "$scratch/second" > /dev/null; then
    echo "make_resources: two runs of the generator differ; nothing written" >&2
    exit 1
fi
"$build_dir/qz_make_resources" resources
