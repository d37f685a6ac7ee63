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
differ=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then differ+=("$f"); fi
done
if [ ${#differ[@]} -gt 0 ]; then
  printf '%s\n' "${differ[@]}"
  echo "check_format: ${#differ[@]} of ${#files[@]} files differ from .clang-format (tools/check_format.sh --fix)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format"
