#!/usr/bin/env bash
# Installs the built game into a temporary prefix and boots the installed copy headless: it must find
# its data beside it (also after the prefix is moved), with no HR_ASSETS_DIR and no source tree to
# fall back on. A lone copy of the executable says where it looked and how to point it at the data.
#     tests/app/install_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION INSTALLED_DATA_DIR
set -euo pipefail
cmake=$1
build=$2
source=$3
version=$4
installed_data=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset HR_ASSETS_DIR DISPLAY WAYLAND_DISPLAY
fail() {
  echo "FAIL: $*"
  exit 1
}

"$cmake" --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" || fail "cmake --install: $(tail -n 3 "$work/install.log")"
for file in bin/hairrunner share/hairrunner/assets/levels/level_1.json share/applications/hairrunner.desktop \
  share/icons/hicolor/scalable/apps/hairrunner.svg share/icons/hicolor/256x256/apps/hairrunner.png; do
  [ -e "$work/prefix/$file" ] || fail "the install has no $file"
done
[ -L "$work/prefix/share/hairrunner/assets" ] && fail "the installed assets are a link, not a copy"
grep -qx "Exec=hairrunner" "$work/prefix/share/applications/hairrunner.desktop" || fail "the desktop entry does not start hairrunner"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/hairrunner.desktop" || fail "the desktop entry does not validate"
fi

[ "$("$work/prefix/bin/hairrunner" --version)" = "hairrunner $version" ] || fail "--version of the installed game"

boot() { # PREFIX_BIN DATA
  "$1" --headless --data-dir "$2" >"$work/boot.log" 2>&1 || fail "$1 did not boot: $(grep -v '^\[info\]' "$work/boot.log" | tail -n 3)"
  grep -q "^boot: reached MainPanel" "$work/boot.log" || fail "$1 did not reach the menu: $(tail -n 3 "$work/boot.log")"
}
boot "$work/prefix/bin/hairrunner" "$work/data1"
mv "$work/prefix" "$work/moved"
boot "$work/moved/bin/hairrunner" "$work/data2"

mkdir "$work/lone"
cp "$work/moved/bin/hairrunner" "$work/lone/"
if [ ! -d "$installed_data" ]; then
  if "$work/lone/hairrunner" --headless --data-dir "$work/data3" >"$work/lone.log" 2>&1; then
    fail "a lone executable without its data booted"
  fi
  grep -q "HR_ASSETS_DIR" "$work/lone.log" || fail "a lone executable does not say how to find the data: $(tail -n 2 "$work/lone.log")"
fi
HR_ASSETS_DIR="$source/assets" boot "$work/lone/hairrunner" "$work/data4"
echo "install: the installed game booted to the menu from its prefix, from a moved prefix and with HR_ASSETS_DIR"
