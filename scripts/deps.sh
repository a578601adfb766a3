#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl1.2-dev libx11-dev libgl-dev libglew-dev libtinyxml-dev
  libboost-filesystem-dev libboost-system-dev libsoil-dev libxmp-dev libpng-dev
  libgl1-mesa-dri xvfb xauth xdotool imagemagick desktop-file-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev  # only the collision benchmark, for its comparison
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
