#!/usr/bin/env bash
# Runs the interface tests (tests/ui, tests/tuning_ui, tests/units_ui and tests/window) together in
# ONE process, as often as asked. Their windows, timers and the background senders then share one
# message loop, as in the application, so a run under a sanitizer also sees what crosses from one
# test to the next.
# Usage: scripts/interface-tests.sh [build-dir] [runs]     e.g. scripts/interface-tests.sh build-tsan 5
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
runs="${2:-1}"

suites=$(grep -rhoE '^TEST(_F)? *\( *[A-Za-z0-9_]+' tests/ui tests/tuning_ui tests/units_ui tests/window | sed -E 's/.*\( *//' | sort -u)
filter=$(printf '%s.*:' $suites)
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

passed=0
failed=0
for run in $(seq "$runs"); do
    log="$build_dir/interface-tests-$run.log"
    if xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build_dir/qz_tests" --gtest_filter="${filter%:}" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "run $run: passed ($(grep -oE '[0-9]+ tests? from [0-9]+ test suites? ran' "$log" | head -1))"
    else
        failed=$((failed + 1))
        echo "run $run: FAILED, see $log"
    fi
done
echo "interface runs: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
