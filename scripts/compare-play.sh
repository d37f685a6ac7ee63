#!/usr/bin/env bash
# Plays the level check and a seeded headless play with a built game and compares their lines with
# those kept from an earlier build, so a change meant to be invisible to play can be shown to be so.
#
#     scripts/compare-play.sh capture DIR [GAME]   keeps the lines in DIR
#     scripts/compare-play.sh compare DIR [GAME]   plays again and reports every line that differs
#
# GAME defaults to build/dev/app/hairrunner. HR_CHECK_IDS limits the level check (default: all). Both
# plays are seeded: an unseeded level check draws differently from run to run.
set -euo pipefail
mode=${1:?capture or compare}
dir=${2:?a folder for the lines}
game=${3:-build/dev/app/hairrunner}
ids=${HR_CHECK_IDS:-all}
mkdir -p "$dir"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

play() {
    local out=$1
    "$game" --check-levels "$ids" --seed 1 --data-dir "$data/check" > "$out/check.txt" || true
    "$game" --headless --levels 20 --seed 3 --data-dir "$data/play" > "$out/play.txt"
}

case $mode in
capture)
    play "$dir"
    echo "kept $(wc -l < "$dir/check.txt") check lines and $(wc -l < "$dir/play.txt") play lines in $dir"
    ;;
compare)
    now=$(mktemp -d)
    play "$now"
    status=0
    for f in check.txt play.txt; do
        if diff -u "$dir/$f" "$now/$f"; then
            echo "$f: the same ($(wc -l < "$now/$f") lines)"
        else
            echo "$f: differs" >&2
            status=1
        fi
    done
    rm -rf "$now"
    exit $status
    ;;
*)
    echo "usage: $0 capture|compare DIR [GAME]" >&2
    exit 2
    ;;
esac
