#!/usr/bin/env bash
# The executable's command line: each value out of its range (or of the wrong kind) is refused with one
# line on stderr and exit status 2, before anything boots; --version prints the build's version.
#     tests/app/command_line_test.sh GAME VERSION
set -uo pipefail
game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a-file"
failures=0

# arguments | what the one line must contain
cases=(
  "--levels -1|--levels: -1 is out of range (0 to 1000000)"
  "--levels 1000001|--levels: 1000001 is out of range"
  "--levels abc|--levels: \"abc\" is not a whole number"
  "--frames 0|--frames: 0 is out of range (1 to 10000000)"
  "--width 63|--width: 63 is out of range (64 to 8192)"
  "--height 8193|--height: 8193 is out of range (64 to 8192)"
  "--seed 2147483648|--seed: 2147483648 is out of range"
  "--story -1|--story: -1 is out of range (0 to 10000)"
  "--data-dir $work/a-file|--data-dir: $work/a-file is a file, not a folder"
  "--remote-config $work/none.json|--remote-config: File does not exist"
  "--no-such-option|--no-such-option"
  "--check-levels 99999|--check-levels: no level 99999 in"
  "--check-levels 2,77777,2|--check-levels: no level 77777 in"
  "--check-levels 2,,3|--check-levels takes \"all\" or level ids"
  "--headless --screenshot $work/x.png|--screenshot draws the game and cannot run with --headless"
)
for entry in "${cases[@]}"; do
  args=${entry%%|*}
  want=${entry#*|}
  # shellcheck disable=SC2086
  "$game" $args --data-dir "$work/data" >"$work/out" 2>"$work/err"
  rc=$?
  lines=$(wc -l <"$work/err")
  if [ "$rc" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$want" "$work/err" || [ -s "$work/out" ]; then
    echo "FAIL: hairrunner $args: exit $rc, $lines stderr lines (want 2 and one line with: $want)"
    sed 's/^/    /' "$work/err" "$work/out" | head -n 5
    failures=$((failures + 1))
  fi
done

out=$("$game" --version 2>&1)
if [ $? -ne 0 ] || [ "$out" != "hairrunner $version" ]; then
  echo "FAIL: --version printed \"$out\", want \"hairrunner $version\""
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "command line: ${#cases[@]} refused values and --version as expected"
exit $((failures > 0))
