#!/usr/bin/env bash
# Sets up, builds and starts the application (under a virtual X server when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a build/qzRezudadid "$@"
fi
exec build/qzRezudadid "$@"
