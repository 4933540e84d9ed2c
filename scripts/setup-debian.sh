#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need. Idempotent, and quiet
# when everything is already there (then it needs neither root nor sudo). Otherwise it
# installs as root, or through sudo; without either it says what to run as root.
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
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cat >&2 <<MSG
Missing Debian packages: ${missing[*]}
This user is not root and sudo is not installed, so they cannot be installed from here.
Install them as root, for instance with root's password:
  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'
then run this again. Once they are installed, nothing here needs root.
MSG
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}${sudo:+ (with sudo)}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
