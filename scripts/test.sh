#!/usr/bin/env bash
# Builds the tests with sanitizers (g++, and the engine's tests once more with clang++) and runs them,
# plays a sample of levels with the sanitized game and runs the parsers' fuzz harnesses briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for preset in asan asan-clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j "$(nproc)"
done

# A short play of the game itself under the sanitizers: a sample of the shipped levels from the menu
# through the run and the level-end screens, each once with the finger held still and once with the
# steering finger, which must win every one (HR_CHECK_LEVELS=all plays every shipped level). The sample
# stays at five levels: from the sixth level of a fresh game the level end can open the prize showroom,
# which the check's finger does not tap through yet.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/asan/app/hairrunner --check-levels "${HR_CHECK_LEVELS:-2,43,45,140,184}" --data-dir "$data" --seed 1

# A sample of the long headless plays (./scripts/long-play.sh plays 1000 levels with each seed).
rm -rf "$data" && mkdir -p "$data"
build/asan/app/hairrunner --headless --levels "${HR_PLAY_LEVELS:-12}" --seed 7 --data-dir "$data" >/dev/null

# Every parser's fuzz harness, briefly, on its saved corpus (./scripts/fuzz.sh SECONDS runs them long).
./scripts/fuzz.sh "${HR_FUZZ_SECONDS:-15}"
