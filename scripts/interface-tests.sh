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

# Every suite of these folders, a parameterised one under the names gtest gives it
# (Prefix/Suite.Name/param), but those of the files that start the program itself on a display of
# their own (support/ProgramOnDisplay.h, support/FramedDisplay.h): that program is a process of its
# own, and nothing of those tests (no window, timer or sender) runs on this process's message loop,
# so they would run here just as ctest runs each of them alone.
folders="tests/ui tests/tuning_ui tests/units_ui tests/window"
in_process=()
left_out=()
for file in $(grep -rlE '^TEST(_F|_P)? *\(' $folders | sort); do
    if grep -qE '#include "support/(ProgramOnDisplay|FramedDisplay)\.h"' "$file"; then
        left_out+=("$(basename "$file")")
    else
        in_process+=("$file")
    fi
done
suites() { grep -hoE "^$1 *\\( *[A-Za-z0-9_]+" "${in_process[@]}" </dev/null | sed -E 's/.*\( *//' | sort -u || true; }
filter=""
for suite in $(suites 'TEST(_F)?'); do filter+="$suite.*:"; done
for suite in $(suites 'TEST_P'); do filter+="*/$suite.*:"; done
echo "left out, the program in a process of its own: ${left_out[*]:-none}"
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
