#!/bin/bash
# Installs, from Debian's packages, what the build and the tests need; does nothing when all is there.
set -euo pipefail

PACKAGES=(
  cmake make
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  libgtest-dev
  wine wine64 xvfb xauth
  python3 python3-pyftpdlib vsftpd curl lftp
  liblnk-utils sox imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
