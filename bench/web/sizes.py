#!/usr/bin/env python3
"""The browser build's download, gzipped, per part and per library, against the desktop's stripped program.

Usage: bench/web/sizes.py BUILD-WEB LIBRARY-PREFIX DESKTOP-PROGRAM ASSETS-FOLDER

Parts: code (zestrun.wasm, zestrun.js, the page's own script and HTML), fonts and assets (the two halves of
zestrun.data, compressed each on its own), each gzip -9 as a server sends them. Libraries: the program is linked
again with its function names kept (--profiling-funcs, otherwise the same flags), each function of the code section
is matched to the archive that defines it, and each library's functions are compressed together. The baseline is
what a desktop player downloads of the game itself: the program, stripped, and the assets folder as a tar.gz (the
desktop's shared libraries, SDL2, Bullet, OpenAL, SQLite and the rest, come with the system and are not counted).
"""
import glob
import gzip
import io
import os
import shlex
import subprocess
import sys
import tarfile
import tempfile


def gz(data):
    return len(gzip.compress(data, 9, mtime=0))


def leb(data, i):
    result = shift = 0
    while True:
        b = data[i]
        i += 1
        result |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return result, i


def functions(wasm):
    """{name: body bytes} of every defined function, from the code and name sections."""
    i, imported, bodies, names = 8, 0, [], {}
    while i < len(wasm):
        sid, i = wasm[i], i + 1
        size, i = leb(wasm, i)
        end = i + size
        if sid == 2:  # imports: functions come first in the index space
            count, j = leb(wasm, i)
            for _ in range(count):
                for _ in range(2):
                    n, j = leb(wasm, j)
                    j += n
                kind, j = wasm[j], j + 1
                if kind == 0:
                    imported += 1
                    _, j = leb(wasm, j)
                elif kind == 1:
                    j += 1
                    flags, j = leb(wasm, j + 0)
                    _, j = leb(wasm, j)
                    if flags & 1:
                        _, j = leb(wasm, j)
                elif kind == 2:
                    flags, j = leb(wasm, j)
                    _, j = leb(wasm, j)
                    if flags & 1:
                        _, j = leb(wasm, j)
                elif kind == 3:
                    j += 2
                elif kind == 4:
                    j += 1
                    _, j = leb(wasm, j)
        elif sid == 10:
            count, j = leb(wasm, i)
            for _ in range(count):
                n, j = leb(wasm, j)
                bodies.append(wasm[j:j + n])
                j += n
        elif sid == 0:
            n, j = leb(wasm, i)
            if wasm[j:j + n] == b"name":
                j += n
                while j < end:
                    sub, j = wasm[j], j + 1
                    length, j = leb(wasm, j)
                    if sub == 1:
                        count, k = leb(wasm, j)
                        for _ in range(count):
                            index, k = leb(wasm, k)
                            n, k = leb(wasm, k)
                            names[index] = wasm[k:k + n].decode("utf-8", "replace")
                            k += n
                    j += length
        i = end
    return {names.get(imported + k, f"f{imported + k}"): body for k, body in enumerate(bodies)}


def library_of_symbols(archives):
    owner = {}
    for archive in archives:
        out = subprocess.run(["llvm-nm", "--defined-only", "--demangle", "--format=just-symbols", archive],
                             capture_output=True, text=True).stdout
        for symbol in out.splitlines():
            owner.setdefault(symbol.strip(), archive)
    return owner


GROUPS = [("SDL2", "libSDL2."), ("SDL2_ttf", "libSDL2_ttf"), ("FreeType", "libfreetype"),
          ("SDL2_image", "libSDL2_image"), ("Bullet", "libBullet"), ("Bullet", "libLinearMath"),
          ("the game (game/)", "libgame"), ("the engine (engine/)", "libengine_"), ("app/", "libapp"),
          ("C and C++ runtime", "sysroot")]


def main():
    build, prefix, desktop, assets = sys.argv[1:5]
    read = lambda name: open(os.path.join(build, name), "rb").read()
    code = {n: gz(read(n)) for n in ("zestrun.wasm", "zestrun.js", "zestrun_page.js", "index.html")}
    fonts = b"".join(open(f, "rb").read() for f in sorted(glob.glob(os.path.join(build, "data/fonts/*.[ot]tf"))))
    asset_bytes = b"".join(open(f, "rb").read() for f in sorted(glob.glob(os.path.join(assets, "**/*"), recursive=True))
                           if os.path.isfile(f))
    parts = {"code": sum(code.values()), "fonts": gz(fonts), "assets": gz(asset_bytes)}
    page = sum(parts.values())

    with tempfile.TemporaryDirectory() as tmp:
        stripped = os.path.join(tmp, "zestrun")
        subprocess.run(["strip", "--strip-all", "-o", stripped, desktop], check=True)
        tar = io.BytesIO()
        with tarfile.open(fileobj=tar, mode="w:gz") as t:
            t.add(assets, arcname="assets")
        desktop_program, desktop_assets = gz(open(stripped, "rb").read()), len(tar.getvalue())

        # The same link with the function names kept.
        command = subprocess.run(["ninja", "-C", build, "-t", "commands", "zestrun.js"], capture_output=True,
                                 text=True, check=True).stdout.strip().splitlines()[-1]
        command = command.split("&& ", 1)[-1].rsplit(" && :", 1)[0]
        words = shlex.split(command)
        words[words.index("-o") + 1] = os.path.join(tmp, "named.js")
        words.insert(words.index(next(w for w in words if w.endswith("em++"))) + 1, "--profiling-funcs")
        subprocess.run(words, cwd=build, check=True, env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
        named = functions(open(os.path.join(tmp, "named.wasm"), "rb").read())

    archives = (glob.glob(os.path.join(prefix, "lib/*.a")) + glob.glob(os.path.join(build, "*.a")) +
                glob.glob("/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten/*.a"))
    owner = library_of_symbols(archives)
    grouped = {}
    for name, body in named.items():
        archive = os.path.basename(owner.get(name, "")) if name in owner else ""
        path = owner.get(name, "")
        group = next((g for g, key in GROUPS if key in (archive if key != "sysroot" else path)), "other (glue)")
        grouped.setdefault(group, []).append(body)

    kb = lambda n: f"{n / 1024:7.1f} KB"
    print("web download, gzip -9:")
    for part, size in parts.items():
        print(f"  {part:8} {kb(size)}")
    for name, size in code.items():
        print(f"    {name:18} {kb(size)}")
    print(f"  {'total':8} {kb(page)}")
    print("wasm code by library (function bodies, gzip -9 each library on its own):")
    total_code = sum(gz(b"".join(bodies)) for bodies in grouped.values())
    for group, bodies in sorted(grouped.items(), key=lambda g: -sum(map(len, g[1]))):
        size = gz(b"".join(bodies))
        print(f"  {group:22} {kb(size)}  {100 * size / total_code:4.1f} %  ({len(bodies)} functions)")
    print("desktop download, gzip -9:")
    print(f"  program (stripped)   {kb(desktop_program)}")
    print(f"  assets (tar.gz)      {kb(desktop_assets)}")
    print(f"ratio: the page is {page / (desktop_program + desktop_assets):.2f}x the desktop's program and assets")


if __name__ == "__main__":
    main()
