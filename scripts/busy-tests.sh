#!/usr/bin/env bash
# Runs the whole suite as often as asked, one run after the other, as scripts/test.sh runs it (ctest
# with a job per core on one test display), while stress-ng keeps three busy workers per core
# running beside it; stops at the first failed run. Each run's output is kept in
# <build>/busy-tests-<n>.log.
# Usage: scripts/busy-tests.sh [build-dir] [runs]     e.g. scripts/busy-tests.sh build 10
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
runs="${2:-10}"
command -v stress-ng >/dev/null || { echo "stress-ng is not installed (apt-get install stress-ng)"; exit 2; }

cores=$(nproc)
stress-ng --cpu $((3 * cores)) --timeout 0 --quiet &
stress=$!
trap 'kill $stress 2>/dev/null; wait $stress 2>/dev/null || true' EXIT
sleep 5

for run in $(seq "$runs"); do
    log="$build_dir/busy-tests-$run.log"
    start=$(date +%s)
    if (cd "$build_dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$cores") >"$log" 2>&1; then
        echo "run $run: passed in $(( $(date +%s) - start )) s, load $(cut -d' ' -f1 /proc/loadavg) ($(grep -oE '[0-9]+% tests passed.*' "$log"))"
    else
        echo "run $run: FAILED after $(( $(date +%s) - start )) s, see $log"
        grep -E '^\s+[0-9]+ - ' "$log" || true
        exit 1
    fi
done
echo "$runs runs passed"
