#!/usr/bin/env bash
# Subsets the game's three fonts for the browser build: only the characters the game can write.
#
# Usage: tools/web_fonts.sh SOURCE-TREE OUT-FOLDER
# The characters: printable ASCII and Latin-1, Latin Extended-A and the common punctuation (texts that come from
# the remote configuration or the news are in these), and every other character written in the game's sources
# and assets (as UTF-8 or as \x escapes, the icons among them). The font files come from Debian's packages
# (fonts-dejavu-core, fonts-league-spartan, fonts-material-design-icons-iconfont); their licences go with the
# page (web/licenses.html).
set -euo pipefail
src="$1"
out="$2"
mkdir -p "$out"

# name:file of each font the page bundles, under the names engine/gl/ui_painter.cpp opens.
fonts=(
  DejaVuSans.ttf:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  DejaVuSans-Bold.ttf:/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  LeagueSpartan-Bold.otf:/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  MaterialIcons-Regular.ttf:/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
)

python3 - "$src" "$out/characters.txt" <<'PY'
import pathlib, re, sys
src = pathlib.Path(sys.argv[1])
chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180)) | set(range(0x2010, 0x2040)) | {0x20AC, 0x2122}
escapes = re.compile(rb'(?:\\x[0-9a-fA-F]{2})+')
for folder in ("assets", "game", "engine", "app"):
    for path in (src / folder).rglob("*"):
        if not path.is_file() or path.suffix not in (".json", ".cpp", ".h", ".txt", ""):
            continue
        data = path.read_bytes()
        chars |= {ord(c) for c in data.decode("utf-8", "ignore") if ord(c) > 0x7F}
        for run in escapes.findall(data):
            raw = bytes(int(run[i + 2:i + 4], 16) for i in range(0, len(run), 4))
            chars |= {ord(c) for c in raw.decode("utf-8", "ignore") if ord(c) > 0x7F}
open(sys.argv[2], "w").write(",".join("U+%04X" % c for c in sorted(chars)))
PY

for entry in "${fonts[@]}"; do
  name="${entry%%:*}"
  file="${entry#*:}"
  [ -f "$file" ] || { echo "web_fonts: $file is missing (install the font's Debian package)" >&2; exit 1; }
  pyftsubset "$file" --unicodes-file=<(tr ',' '\n' <"$out/characters.txt") --output-file="$out/$name" \
    --layout-features='kern,liga' --no-hinting --desubroutinize --name-IDs='*' --name-languages='*'
done
rm -f "$out/characters.txt"
