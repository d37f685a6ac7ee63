#!/usr/bin/env bash
# Checks the C++ sources against .clang-format without changing them; lists the files that differ and
# exits non-zero when there are any. With --fix it formats them in place instead.
#     tools/check_format.sh [--fix] [FILE...]     (default: every tracked .h and .cpp file)
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
  echo "check_format: formatted ${#files[@]} files"
  exit 0
fi
# clang-format names every file that differs ("FILE:LINE:COL: error: code should be clang-formatted").
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  printf '%s\n' "${differ[@]}"
  echo "check_format: ${#differ[@]} of ${#files[@]} files differ from .clang-format (tools/check_format.sh --fix)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format"
