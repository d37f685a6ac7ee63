#!/usr/bin/env bash
# Builds the game and plays it: in a window when a display is there, otherwise headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target hairrunner
exec ./build/dev/app/hairrunner "$@"
