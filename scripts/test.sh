#!/usr/bin/env bash
# Builds the tests with sanitizers (g++, and the engine's tests once more with clang++) and runs them,
# plays a sample of levels with the sanitized game and runs the parsers' fuzz harnesses briefly.
# The two plays run beside the tests (each is one thread); their output is printed when they end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/check" "$work/play"
# The sources follow .clang-format, no include runs up the layers of game/ (tools/layers.txt) and the
# generated assets are what the generators in tools/ write (checked beside the build: the build only
# links to assets/).
tools/check_format.sh
tools/check_layers.py
tools/regenerate_assets.sh --check >"$work/assets.log" 2>&1 &
assets_pid=$!
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
assets_status=0
wait "$assets_pid" || assets_status=$?
cat "$work/assets.log"
[ "$assets_status" -eq 0 ] || exit "$assets_status"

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

# The engine's tests under clang and the fuzz harnesses are built beside the tests, at a lower
# priority: the cores the tests leave idle while their longest parts finish build them.
# They run in a process group of their own, so a failed test stage stops them whole.
setsid bash -c 'jobs=$(( $(nproc) / 2 + 1 ))
  nice cmake --preset asan-clang >/dev/null &&
    nice cmake --build --preset asan-clang -j "$jobs" &&
    nice cmake --preset fuzz >/dev/null &&
    nice cmake --build --preset fuzz -j "$jobs"' >"$work/builds.log" 2>&1 &
builds_pid=$!
trap 'kill "$check_pid" "$play_pid" 2>/dev/null || true; kill -- -"$builds_pid" 2>/dev/null || true
  ./scripts/test-postgres.sh stop "$work/pg"; rm -rf "$work"' EXIT

# The window checks that are long by nature, each layout size and each language walk, run whole (the
# default, HR_FULL_CHECKS=1). With HR_FULL_CHECKS=0 a sample of them: the phone's size with the features
# off and with every feature on, one more size and one language, both picked by the commit checked (its
# hash as a number, modulo how many there are to pick from), so a commit always checks the same ones and
# the commits that follow each other go round all of them.
skip=()
if [ "${HR_FULL_CHECKS:-1}" != 1 ]; then
  commit=$(git rev-parse --short=8 HEAD 2>/dev/null || echo 0)
  pick=$(( 16#${commit} ))
  mapfile -t parts < <(ctest --preset asan -N | sed -n 's/^ *Test *#[0-9]*: \(gl_tests_\(layout\|walk\)_[A-Za-z_]*\)$/\1/p' | sort)
  sizes=() walks=()
  for part in "${parts[@]}"; do
    case "$part" in
      gl_tests_layout_Phone | gl_tests_layout_PhoneFeatures) ;;
      gl_tests_layout_*) sizes+=("$part") ;;
      gl_tests_walk_*) walks+=("$part") ;;
    esac
  done
  sampled=()
  [ ${#sizes[@]} -eq 0 ] || sampled+=("${sizes[pick % ${#sizes[@]}]}")
  [ ${#walks[@]} -eq 0 ] || sampled+=("${walks[pick % ${#walks[@]}]}")
  for part in "${sizes[@]}" "${walks[@]}"; do
    [[ " ${sampled[*]} " == *" $part "* ]] || skip+=("$part")
  done
  echo "test: window checks sampled for commit $commit: gl_tests_layout_Phone gl_tests_layout_PhoneFeatures ${sampled[*]} (HR_FULL_CHECKS=0 samples, unset runs all)"
fi
if [ ${#skip[@]} -eq 0 ]; then
  ctest --preset asan -j "$(nproc)"
else
  ctest --preset asan -j "$(nproc)" -E "^($(IFS='|'; echo "${skip[*]}"))\$"
fi
if ! wait "$builds_pid"; then
  cat "$work/builds.log"
  exit 1
fi
ctest --preset asan-clang -j "$(nproc)"

# Every parser's fuzz harness, briefly and side by side, on its saved corpus (./scripts/fuzz.sh SECONDS
# runs them long).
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
