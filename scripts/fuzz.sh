#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang, the "fuzz" preset) and runs each on its saved
# corpus. CI runs them briefly; for a long hunt pass the seconds per harness:
#     ./scripts/fuzz.sh            # 20 s each
#     ./scripts/fuzz.sh 3600       # an hour each
#     ./scripts/fuzz.sh 600 LevelFileFuzz   # one harness
# New inputs found go to a scratch folder (the saved corpus stays as committed); a finding stops the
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
for h in "${harnesses[@]}"; do
  scratch=$(mktemp -d)
  findings="build/fuzz/findings/$h"
  mkdir -p "$findings"
  echo "fuzz: $h for ${seconds}s"
  "build/fuzz/tests/fuzz/$h" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=0 "$scratch" "tests/fuzz/corpus/$h" "$seeds" 2>&1 | tail -n 3
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $h found a problem (exit $status); inputs in $findings" >&2
    exit "$status"
  fi
done
echo "fuzz: no finding"
