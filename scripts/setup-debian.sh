#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need. Idempotent, and quiet
# when everything is already there.
set -eu
packages=(
  cmake ninja-build clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  googletest libgtest-dev libbenchmark-dev libmojoshader-dev
  wine wine64 xvfb x11-utils xdotool imagemagick
  python3 python3-pil python3-numpy fonts-dejavu-core
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good sox lame
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
