#!/usr/bin/env bash
# Builds the browser version of Zestrun into build-web/ (index.html, zestrun.js, zestrun.wasm, zestrun.data).
#
# 1. Installs what it needs from Debian (Emscripten, Chromium for the browser tests, fonttools for the font
#    subsets, the fonts themselves), through sudo when not run as root; packages already present are left alone.
# 2. Fetches the sources of the libraries Emscripten cannot take from the system (SDL2, Bullet, FreeType,
#    SDL2_ttf, SDL2_image) from Debian's source packages into .cache/web/src. apt is given a private list of
#    sources and a private state folder under .cache/web/apt: the machine's own package configuration is never
#    changed, so nothing is left behind.
# 3. Builds each library with emcmake into one prefix, .cache/web/prefix, once: a library is rebuilt only when its
#    version or this script's flags for it change (a stamp in the prefix records both).
# 4. Configures and builds the game with emcmake into build-web/ (or $ZESTRUN_WEB_BUILD); Ninja rebuilds only what
#    changed.
#
# Debian's Emscripten keeps its library cache frozen, so its "ports" (which download) cannot be used; and its node
# modules live in /usr/share/nodejs, which the machine's node does not look in by itself.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ZESTRUN_WEB_CACHE:-$root/.cache/web}"
build="${ZESTRUN_WEB_BUILD:-$root/build-web}"
jobs="${ZESTRUN_JOBS:-4}"
export NODE_PATH=/usr/share/nodejs
export EM_NODE_JS=/usr/bin/node

log() { echo "web: $*"; }

install_packages() {
  local packages=(emscripten chromium fonttools cmake ninja-build nlohmann-json3-dev xz-utils gzip
    fonts-dejavu-core fonts-league-spartan fonts-material-design-icons-iconfont python3 nodejs npm)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # The machine's node may come from elsewhere than Debian: a working node and npm are enough.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    missing=("${missing[@]/nodejs/}")
    missing=("${missing[@]/npm/}")
  fi
  command -v python3 >/dev/null && missing=("${missing[@]/python3/}")
  local wanted=()
  for p in "${missing[@]}"; do [ -n "$p" ] && wanted+=("$p"); done
  ((${#wanted[@]})) || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  log "installing ${wanted[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${wanted[@]}"
}

# apt with a private source list (the machine's Debian mirrors, as deb-src) and a private state folder.
private_apt() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$cache/apt/sources" \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" "$@"
}

# The deb-src twin of every Debian mirror the machine already uses (deb822 .sources files or one-line lists).
write_source_list() {
  mkdir -p "$cache/apt/sources" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  local out="$cache/apt/sources/zestrun-src.sources"
  : >"$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)Components:[^\n]*main/ && /debian(\/|\n| )/ && !/security/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && / main/ && !/security/ && /debian/ { $1 = "deb-src"; print }' "$f" >>"${out%.sources}.list"
  done
  [ -s "$out" ] || [ -s "${out%.sources}.list" ] || {
    echo "web: no Debian mirror found in /etc/apt to fetch the library sources from" >&2
    exit 1
  }
}

# name:source-package:folder-prefix of each library, in build order (SDL2 first: the others use it).
libraries=(sdl2:libsdl2:SDL2- bullet:bullet:bullet3- freetype:freetype:freetype- ttf:libsdl2-ttf:SDL2_ttf-
  image:libsdl2-image:SDL2_image-)

fetch_sources() {
  local need=0 entry
  for entry in "${libraries[@]}"; do
    IFS=: read -r _ pkg dir <<<"$entry"
    compgen -G "$cache/src/${dir}*/CMakeLists.txt" >/dev/null || need=1
  done
  ((need)) || return 0
  write_source_list
  log "fetching the library sources from Debian's source packages"
  private_apt update -qq
  mkdir -p "$cache/src/debian"
  local packages=()
  for entry in "${libraries[@]}"; do
    IFS=: read -r _ pkg _ <<<"$entry"
    packages+=("$pkg")
  done
  (cd "$cache/src/debian" && private_apt source --download-only -qq "${packages[@]}" 2>&1 | grep -v "unsandboxed" || true)
  local tarball
  for entry in "${libraries[@]}"; do
    IFS=: read -r _ pkg dir <<<"$entry"
    tarball=$(ls "$cache/src/debian/${pkg}_"*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -1)
    [ -n "$tarball" ] || {
      echo "web: the source package $pkg was not downloaded" >&2
      exit 1
    }
    tar -xf "$tarball" -C "$cache/src"
  done
}

source_of() { compgen -G "$cache/src/$1*" | head -1; }

# build_library NAME FOLDER-PREFIX CMAKE-OPTIONS...: emcmake, Ninja, install into the prefix; skipped when the stamp
# (the source folder and the options) matches.
build_library() {
  local name=$1 dir
  dir=$(source_of "$2")
  shift 2
  local stamp="$cache/prefix/.stamps/$name"
  local want
  want="$(basename "$dir") $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  log "building $name ($(basename "$dir"))"
  rm -rf "$cache/build/$name"
  mkdir -p "$cache/build"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_INSTALL_PREFIX="$cache/prefix" \
    -DCMAKE_PREFIX_PATH="$cache/prefix" -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$cache/build/$name.log" 2>&1 || {
    tail -30 "$cache/build/$name.log" >&2
    exit 1
  }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 || {
    tail -30 "$cache/build/$name.log" >&2
    exit 1
  }
  mkdir -p "$(dirname "$stamp")"
  echo "$want" >"$stamp"
}

build_libraries() {
  # nlohmann/json is one header library: the system's, copied so that no system include folder is on the path.
  mkdir -p "$cache/prefix/include"
  [ -d "$cache/prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$cache/prefix/include/"
  # Small code matters more than speed everywhere but in the physics, which runs every fixed step.
  local small=(-DCMAKE_BUILD_TYPE=MinSizeRel)
  build_library sdl2 SDL2- "${small[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_HIDAPI=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  build_library bullet bullet3- -DCMAKE_BUILD_TYPE=Release -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DINSTALL_LIBS=ON -DBUILD_BULLET_ROBOTICS_GUI_EXTRA=OFF -DBUILD_BULLET_ROBOTICS_EXTRA=OFF \
    -DBUILD_INVERSE_DYNAMIC_EXTRA=OFF -DBUILD_SOFTBODY=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  # FreeType with only the modules the game's fonts need (TrueType and CFF outlines, the smooth rasteriser, the
  # auto-hinter for the subset fonts, which carry no hints): the list is the source's own ftmodule.h, rewritten.
  local modules=(autofit_module_class tt_driver_class cff_driver_class psaux_module_class psnames_module_class
    pshinter_module_class sfnt_module_class ft_smooth_renderer_class)
  local ftmodule
  ftmodule="$(source_of freetype-)/include/freetype/config/ftmodule.h"
  [ -f "$ftmodule.all" ] || cp "$ftmodule" "$ftmodule.all"
  grep -E "$(IFS='|'; echo "${modules[*]}")" "$ftmodule.all" >"$ftmodule"
  build_library freetype freetype- "${small[@]}" -DZESTRUN_FT_MODULES="${#modules[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_library ttf SDL2_ttf- "${small[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  build_library image SDL2_image- "${small[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_INSTALL=ON
}

build_game() {
  if [ ! -f "$build/build.ninja" ]; then
    log "configuring the game in $build"
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZESTRUN_WEB_PREFIX="$cache/prefix" \
      >/dev/null
  fi
  cmake --build "$build" -j "$jobs"
  # Compressed twins for servers that send them as they are (tools/web_serve.py does, with Content-Encoding).
  local f
  for f in zestrun.wasm zestrun.js zestrun.data zestrun_page.js index.html; do
    [ "$build/$f.gz" -nt "$build/$f" ] || gzip -9 -n -k -f "$build/$f"
  done
  log "built $build/index.html"
}

install_packages
fetch_sources
build_libraries
build_game
