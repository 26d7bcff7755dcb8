#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbullet-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev openssl
  fonts-crosextra-carlito fonts-liberation2 fonts-league-spartan
  xvfb xauth clang libclang-rt-14-dev vorbis-tools
  libcairo2-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libboost-dev libboost-system-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
