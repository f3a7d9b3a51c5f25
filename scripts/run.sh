#!/usr/bin/env bash
# Sets up, builds and starts the application (under a virtual X server when there is no display).
# Usage: scripts/run.sh [--simulator] [application arguments...]
#   --simulator  starts the instrument simulator (tests/midi/socket_instrument.py) on a private
#                socket and lets the application reach it instead of the system's MIDI ports; it
#                holds named programs, tunings and a few user units, as an instrument in use would.
set -euo pipefail
cd "$(dirname "$0")/.."

simulator=0
if [ "${1:-}" = "--simulator" ]; then
    simulator=1
    shift
fi

# Only the application and its text table: the tests and benchmarks are test.sh's to build.
scripts/setup.sh --target qzRezudadid --target qz_text_table build

run_application() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a build/qzRezudadid "$@"
    else
        build/qzRezudadid "$@"
    fi
}

if [ "$simulator" -eq 0 ]; then
    run_application "$@"
    exit $?
fi

socket_dir="$(mktemp -d)"
socket="$socket_dir/instrument.socket"
python3 tests/midi/socket_instrument.py "$socket" --units &
simulator_pid=$!
trap 'kill "$simulator_pid" 2>/dev/null || true; rm -rf "$socket_dir"' EXIT

# The simulator's socket appears once it can be connected to.
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    echo "The instrument simulator did not start." >&2
    exit 1
fi

export QZ_MIDI_SOCKET="$socket"
export QZ_MIDI_SOCKET_NAME="parvoline qz"
run_application "$@"
