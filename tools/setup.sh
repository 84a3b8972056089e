#!/usr/bin/env bash
# Sets up a Debian machine for Zestrun and builds it.
#
# Installs the Debian packages the build needs (through sudo when not run as
# root; packages already present are left alone), configures with CMake and
# Ninja, and builds everything into build/ (or $ZESTRUN_BUILD).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTRUN_BUILD:-$root/build}"

packages=(
  g++ clang cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libbullet-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core libgles-dev libegl-dev
  fonts-league-spartan fonts-material-design-icons-iconfont
  xvfb xdotool x11-utils imagemagick sox
  libcurl4-openssl-dev libcpp-httplib-dev
  desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
