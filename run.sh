#!/usr/bin/env bash
# Installs what is missing, builds and starts Corvanta. Arguments go to the program
# (for example: ./run.sh --data-dir /tmp/corvanta --midi-api jack).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec "${BUILD_DIR:-build}/src/corvanta" "$@"
