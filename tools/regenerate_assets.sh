#!/usr/bin/env bash
# Runs every asset generator of tools/ in place. With --check it then fails, naming the files, when the
# committed assets differ from what the generators write (a hand edit of a generated file, or a
# generator changed without its output).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in make_battle_pass_rewards make_shop_items make_item_names make_shop_stage make_pictures make_preview_stages \
    make_hair_templates make_levels make_run_objects make_themes make_screens screens/story screens/devtools; do
  python3 "tools/$tool.py" >/dev/null
done
if [ "${1:-}" = "--check" ]; then
  if ! git diff --quiet -- assets; then
    echo "generated assets differ from what tools/ writes:" >&2
    git diff --stat -- assets >&2
    exit 1
  fi
  echo "generated assets match their generators"
fi
