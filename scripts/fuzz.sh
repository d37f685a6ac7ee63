#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang, the "fuzz" preset) and runs each on its saved
# corpus. CI runs them briefly; for a long hunt pass the seconds per harness:
#     ./scripts/fuzz.sh            # 20 s each, side by side
#     ./scripts/fuzz.sh 3600       # an hour each
#     ./scripts/fuzz.sh 600 LevelFileFuzz   # one harness
# New inputs found go to a scratch folder (the saved corpus stays as committed); a finding fails the
# run with the harness's report and the input written as build/fuzz/findings/<harness>/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
./scripts/setup.sh
cmake --preset fuzz >/dev/null
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in tests/fuzz/*Fuzz.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi
cmake --build --preset fuzz -j "${HR_JOBS:-$(nproc)}" --target "${harnesses[@]}"
export HR_ASSETS_DIR="$PWD/assets"

# Deep-nesting seeds for every harness, made here rather than committed (the largest is 2.7 MB):
# 100,000 levels of arrays, of objects, and of template children behind a comment that ends at a
# carriage return. -max_len lets the fuzzer keep and grow inputs of that size.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
depth=100000
python3 - "$seeds" "$depth" <<'PY'
import sys
out, n = sys.argv[1], int(sys.argv[2])
seeds = {
    "deep_arrays": "[" * n + "]" * n,
    "deep_objects": '{"a":' * n + "1" + "}" * n,
    "deep_children_cr": "//x\r" + '{"name":"c","children":[' * n + "]}" * n,
    "deep_remote_value": '{"dynamic_reward_multipliers":' + "[" * n + "]" * n + "}",
}
for name, text in seeds.items():
    with open(f"{out}/{name}", "w") as f:
        f.write(text)
PY
max_len=$(( $(wc -c < "$seeds/deep_children_cr") + 4096 ))
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The harnesses run side by side (each is one process on one core), HR_FUZZ_JOBS at a time (half the
# cores by default); each one's last lines are printed in order once all have ended.
parallel=${HR_FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
logs=$(mktemp -d)
trap 'rm -rf "$seeds" "$logs"' EXIT
fuzz_one() {
  local h=$1 scratch findings status=0
  scratch=$(mktemp -d)
  findings="build/fuzz/findings/$h"
  mkdir -p "$findings"
  "build/fuzz/tests/fuzz/$h" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=0 "$scratch" "tests/fuzz/corpus/$h" "$seeds" \
    >"$logs/$h.log" 2>&1 || status=$?
  rm -rf "$scratch"
  echo "$status" >"$logs/$h.status"
}
echo "fuzz: ${harnesses[*]} for ${seconds}s each, $parallel at a time"
for h in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_one "$h" &
done
wait
failed=0
for h in "${harnesses[@]}"; do
  echo "fuzz: $h"
  tail -n 3 "$logs/$h.log"
  status=$(cat "$logs/$h.status" 2>/dev/null || echo 1)
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $h found a problem (exit $status); inputs in build/fuzz/findings/$h" >&2
    [ "$failed" -ne 0 ] || failed=$status
  fi
done
[ "$failed" -eq 0 ] || exit "$failed"
echo "fuzz: no finding"
