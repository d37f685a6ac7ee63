#!/usr/bin/env bash
# Builds the tests with sanitizers (g++, and the engine's tests once more with clang++) and runs them,
# plays a sample of levels with the sanitized game and runs the parsers' fuzz harnesses briefly.
# The two plays run beside the tests (each is one thread); their output is printed when they end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The sources follow .clang-format, no include runs up the layers of game/ (tools/layers.txt) and the
# generated assets are what the generators in tools/ write.
tools/check_format.sh
tools/check_layers.py
tools/regenerate_assets.sh --check
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/check" "$work/play"
# A PostgreSQL on loopback in the temp folder for the leaderboard server's tests (stopped at the end).
pg_status=0
HR_TEST_POSTGRES_URL=$(./scripts/test-postgres.sh start "$work/pg") || pg_status=$?
if [ "$pg_status" -eq 0 ]; then
  export HR_TEST_POSTGRES_URL
  trap './scripts/test-postgres.sh stop "$work/pg"; rm -rf "$work"' EXIT
elif [ "$pg_status" -ne 77 ]; then
  echo "test: PostgreSQL did not start" >&2
  exit 1
fi
# A short play of the game itself under the sanitizers: a sample of the shipped levels from the menu
# through the run and the level-end screens, each once with the finger held still and once with the
# steering finger, which must win every one (HR_CHECK_LEVELS=all plays every shipped level).
build/asan/app/hairrunner --check-levels "${HR_CHECK_LEVELS:-2,43,45,140,184,226,153,33,189}" \
  --data-dir "$work/check" --seed 1 >"$work/check.log" 2>&1 &
check_pid=$!
# A sample of the long headless plays (./scripts/long-play.sh plays 1000 levels with each seed).
build/asan/app/hairrunner --headless --levels "${HR_PLAY_LEVELS:-12}" --seed 7 --data-dir "$work/play" \
  >"$work/play.log" 2>&1 &
play_pid=$!
trap 'kill "$check_pid" "$play_pid" 2>/dev/null || true; ./scripts/test-postgres.sh stop "$work/pg"; rm -rf "$work"' EXIT

ctest --preset asan -j "$(nproc)"
cmake --preset asan-clang >/dev/null
cmake --build --preset asan-clang -j "$(nproc)"
ctest --preset asan-clang -j "$(nproc)"

# Every parser's fuzz harness, briefly, on its saved corpus (./scripts/fuzz.sh SECONDS runs them long).
./scripts/fuzz.sh "${HR_FUZZ_SECONDS:-15}"

status=0
if ! wait "$check_pid"; then status=1; fi
grep -v '^\[info\]' "$work/check.log" || true
if ! wait "$play_pid"; then
  status=1
  tail -n 40 "$work/play.log"
fi
[ "$status" -eq 0 ] && echo "level check and headless play passed"
exit "$status"
