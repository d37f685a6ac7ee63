#!/usr/bin/env bash
# The long headless plays: 1000 levels with each of the seeds 1, 7, 9 and 11 (CI plays a short sample
# in scripts/test.sh). Every play must finish; a run that never ends stops the script with its line.
#     ./scripts/long-play.sh            # 1000 levels per seed, the optimised build
#     ./scripts/long-play.sh 200 7 11   # 200 levels, seeds 7 and 11
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 7 9 11)
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "${HR_JOBS:-$(nproc)}" --target hairrunner
for seed in "${seeds[@]}"; do
  data=$(mktemp -d)
  echo "long play: $levels levels, seed $seed"
  if ! build/dev/app/hairrunner --headless --levels "$levels" --seed "$seed" --data-dir "$data" >"$data/play.txt"; then
    tail -n 3 "$data/play.txt" >&2
    echo "long play: seed $seed did not finish; its lines are in $data/play.txt" >&2
    exit 1
  fi
  tail -n 1 "$data/play.txt"
  rm -rf "$data"
done
echo "long play: every seed finished"
