#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it, into a temporary folder: its name and version, the libraries
# dpkg-shlibdeps found and the fonts the interface reads, every installed file under /usr, and a stripped
# program from it that still plays, taken out of the package with dpkg-deb and run from /.
#   usage: debian_package.sh BUILD_DIR [CPACK]
set -euo pipefail

build="$1"
cpack="${2:-cpack}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    exit 1
}
version="$("$build/zestrun" --version)"
version="${version#zestrun }"
deb="$(ls "$tmp"/zestrun_"$version"_*.deb 2>/dev/null || true)"
[ -n "$deb" ] || { fail "no zestrun_${version}_ARCH.deb: $(ls "$tmp")"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = zestrun ] || fail "the package is named $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
for package in fonts-dejavu-core fonts-league-spartan fonts-material-design-icons-iconfont libsdl2-2.0-0 \
    libsdl2-ttf-2.0-0 libopenal1 libsqlite3-0 libcurl4; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "no dependency on $package: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/contents"
for file in ./usr/bin/zestrun ./usr/share/zestrun/assets/initial_record.json ./usr/share/zestrun/assets/roads.json \
    ./usr/share/applications/com.zestrun.game.desktop ./usr/share/metainfo/com.zestrun.game.metainfo.xml \
    ./usr/share/man/man6/zestrun.6.gz ./usr/share/icons/hicolor/256x256/apps/zestrun.png; do
    grep -qx "$file" "$tmp/contents" || fail "the package lacks $file"
done
grep -v '^\./usr/' "$tmp/contents" | grep -v '^\./$' | grep . && fail "files outside /usr"

dpkg-deb -x "$deb" "$tmp/root"
game="$tmp/root/usr/bin/zestrun"
readelf -S "$game" | grep -q '\.debug_info' && fail "the packaged program still carries its debugging information"
(cd / && env -u ZESTRUN_ASSETS "$game" --demo 1 --seed 5 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err") ||
    fail "the packaged program did not play: $(cat "$tmp/out" "$tmp/err")"
grep -qx "ASSETS: reading $tmp/root/usr/share/zestrun/assets" "$tmp/err" || fail "$(grep ASSETS "$tmp/err")"

finish "$(basename "$deb") depends on $depends"
