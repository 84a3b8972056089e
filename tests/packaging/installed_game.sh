#!/usr/bin/env bash
# The installed game: `cmake --install` with DESTDIR into a temporary folder outside the build and source
# trees, then the installed program run from / with ZESTRUN_ASSETS unset. It must read the installed assets
# (never the source tree's), say where it looked when they are gone, and ship a desktop entry, AppStream
# metadata, icons and a manual page that the desktop's own tools accept.
#   usage: installed_game.sh BUILD_DIR [CMAKE]
set -euo pipefail

build="$1"
cmake="${2:-cmake}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

DESTDIR="$tmp/root" "$cmake" --install "$build" --prefix /usr >/dev/null
prefix="$tmp/root/usr"
game="$prefix/bin/zestrun"
assets="$prefix/share/zestrun/assets"
unset ZESTRUN_ASSETS

# What a desktop finds: every file in place, each icon the size its folder says.
for file in bin/zestrun share/zestrun/assets/initial_record.json share/zestrun/assets/cars.json \
    share/applications/com.zestrun.game.desktop share/metainfo/com.zestrun.game.metainfo.xml \
    share/man/man6/zestrun.6.gz; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zestrun.png"
    if [ ! -s "$icon" ]; then
        fail "no ${size}x${size} icon"
    elif [ "$(identify -format '%wx%h' "$icon")" != "${size}x${size}" ]; then
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
    fi
done
# Its hints count too: an entry without a main category would show up only in a catch-all menu.
hints="$(desktop-file-validate "$prefix/share/applications/com.zestrun.game.desktop" 2>&1)" && [ -z "$hints" ] ||
    fail "desktop-file-validate: $hints"
appstreamcli validate --no-net "$prefix/share/metainfo/com.zestrun.game.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix/share/metainfo/com.zestrun.game.metainfo.xml")"
grep -qx 'Icon=zestrun' "$prefix/share/applications/com.zestrun.game.desktop" || fail "the desktop entry's icon"
grep -qx 'Exec=zestrun' "$prefix/share/applications/com.zestrun.game.desktop" || fail "the desktop entry's program"
version="$("$game" --version)"
grep -q "<release version=\"${version#zestrun }\"" "$prefix/share/metainfo/com.zestrun.game.metainfo.xml" ||
    fail "the metadata has no release for $version"
zcat "$prefix/share/man/man6/zestrun.6.gz" | grep -q "^\.TH ZESTRUN 6 .*\"$version\"" ||
    fail "the manual page's title does not carry $version"

# Played from /, by its full path and through a link on PATH (as a menu or a shell starts it).
mkdir -p "$tmp/links" "$tmp/data"
ln -s "$game" "$tmp/links/zestrun"
for start in "$game" zestrun; do
    (cd / && PATH="$tmp/links:$PATH" "$start" --headless --data-dir "$tmp/data" --seed 5 \
        >"$tmp/out" 2>"$tmp/err" <<'COMMANDS'
tap Play
wait 2
get GameManager.isGameRunning
COMMANDS
    ) || fail "$start --headless exited $?: $(cat "$tmp/err")"
    [ "$(grep -c '^ASSETS: ' "$tmp/err")" = 1 ] && grep -qx "ASSETS: reading $assets" "$tmp/err" ||
        fail "$start did not log 'ASSETS: reading $assets' once: $(grep '^ASSETS' "$tmp/err")"
    [ "$(tail -1 "$tmp/out")" = '{"ok":true,"value":true}' ] || fail "$start: the run did not start: $(cat "$tmp/out")"
done
# The demo exits 0 only when the bot finished a level: the installed roads, cars and sounds all work.
(cd / && "$game" --demo 1 --seed 5 --data-dir "$tmp/demo" >"$tmp/out" 2>"$tmp/err") ||
    fail "--demo 1 did not finish a level: $(cat "$tmp/out" "$tmp/err")"

# Without the installed assets it names the places it tried and exits 3; it never falls back to the sources.
mv "$assets" "$assets.away"
set +e
(cd / && "$game" --headless --data-dir "$tmp/data" </dev/null >"$tmp/out" 2>"$tmp/err")
code=$?
set -e
[ "$code" = 3 ] || fail "without assets the game exited $code, not 3: $(cat "$tmp/err")"
grep -q "tried: $assets; set ZESTRUN_ASSETS" "$tmp/err" || fail "the message does not name $assets: $(cat "$tmp/err")"
grep -q '^ASSETS: reading' "$tmp/err" && fail "it read assets from elsewhere: $(grep '^ASSETS' "$tmp/err")"
# ZESTRUN_ASSETS names the folder wherever it is.
(cd / && ZESTRUN_ASSETS="$assets.away" "$game" --headless --data-dir "$tmp/data" </dev/null >"$tmp/out" 2>"$tmp/err") ||
    fail "ZESTRUN_ASSETS: $(cat "$tmp/err")"
grep -qx "ASSETS: reading $assets.away" "$tmp/err" || fail "ZESTRUN_ASSETS was not read: $(grep '^ASSETS' "$tmp/err")"

finish "the installed game reads $assets"
