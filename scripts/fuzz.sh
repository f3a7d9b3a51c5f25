#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, libFuzzer, address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs each named target (all when none is named) for the given seconds.
# Each run starts from build-fuzz/corpus/<target> (what earlier runs found, plus the large
# seeds written at run time) and the committed seeds in fuzz/corpus/<target>; crashes, leaks,
# timeouts and out-of-memory inputs go to build-fuzz/artifacts/<target>/, the log to
# build-fuzz/logs/<target>.log.
#
# usage: scripts/fuzz.sh [seconds] [targets...]      (default 600 seconds)
#   QZ_FUZZ_PARALLEL=3 runs up to three targets at once (default 1).
#   QZ_FUZZ_JOBS limits the build's parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
build=build-fuzz
parallel="${QZ_FUZZ_PARALLEL:-1}"

for tool in clang clang++; do
    command -v "$tool" > /dev/null || { echo "$tool is needed for fuzzing (apt-get install clang)"; exit 1; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_FUZZ=ON -DQZ_BUILD_TESTS=OFF
fi
cmake --build "$build" -j "${QZ_FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

# Seeds too large to commit (a whole library, preset or all-data file), written fresh.
"$build/qz_fuzz_seeds" "$build/corpus" --large

# The dictionaries each target's inputs are made of.
dictionaries_of() {
    case "$1" in
        zip_reader)                                 echo zip ;;
        library_file|program_file|tuning_file|preset_file|unit_package) echo members xml zip ;;
        preset_catalogue|preferences|guarded_xml)   echo xml ;;
        scala_import|keyboard_map)                  echo scala ;;
        midi_parser|reply_analysis|socket_framing)  echo midi ;;
        all_data_import)                            echo alldata ;;
        program_clipboard)                          echo chunk xml ;;
    esac
}

# Whole libraries and presets are large; mutating them is too slow to be worth it. Raw archives
# grow to the size of the largest seed (a whole library) without a limit.
options_of() {
    case "$1" in
        library_file|preset_file) echo -max_len=131072 ;;
        zip_reader)               echo -max_len=65536 ;;
    esac
}

mkdir -p "$build/logs" "$build/dict"
run_target() {
    local target="$1"
    [ -x "$build/fuzzers/$target" ] || { echo "no fuzz target $target"; return 1; }
    # A copy runs (fork mode starts it again for every job), so a rebuild meanwhile is safe.
    mkdir -p "$build/run"
    local binary="$build/run/$target"
    cp "$build/fuzzers/$target" "$binary.new" && mv -f "$binary.new" "$binary"

    mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "fuzz/corpus/$target"
    local dictionary="$build/dict/$target.dict"
    : > "$dictionary"
    for name in $(dictionaries_of "$target"); do
        cat "fuzz/dict/$name.dict" >> "$dictionary"
    done

    echo "fuzzing $target for $seconds s (log: $build/logs/$target.log)"
    # Fork mode with ignored crashes: the run lasts its whole time and keeps every finding.
    local status=0
    "$binary" "$build/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -artifact_prefix="$build/artifacts/$target/" -dict="$dictionary" $(options_of "$target") \
        > "$build/logs/$target.log" 2>&1 || status=$?

    local runs findings
    runs=$(grep -o '^#[0-9]*' "$build/logs/$target.log" | tail -n 1 | tr -d '#' || true)
    findings=$(find "$build/artifacts/$target" -type f | wc -l)
    if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]; then
        echo "$target: ${runs:-?} executions, no finding"
    else
        echo "$target: ${runs:-?} executions, $findings finding(s) in $build/artifacts/$target/ (exit $status)"
        status=1
    fi
    return "$status"
}

failed=0
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || failed=1
    done
    run_target "$target" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    wait -n || failed=1
done
exit "$failed"
