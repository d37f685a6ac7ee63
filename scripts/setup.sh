#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent: installs only what is missing, refreshes the package lists only then.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libfmt-dev libcli11-dev libbullet-dev libcpp-httplib-dev libtweeny-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei zlib1g-dev libpng-dev libgl-dev
  xvfb xauth libgl1-mesa-dri
  clang-format python3
  postgresql libpq-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
