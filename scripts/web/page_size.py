#!/usr/bin/env python3
"""The browser page's download: each file's size as served and gzip-compressed,
and what is fetched before the title (the page, the game, its packed data)
apart from what comes after it (late/: the music, the Chinese glyph page)."""
import gzip
import os
import sys

BEFORE_TITLE = ("index.html", "lumora.js", "lumora.wasm", "lumora.data")
STORED = (".png", ".ogg")  # sent as they are


def sizes(path: str):
    with open(path, "rb") as f:
        data = f.read()
    gz = len(data) if path.endswith(STORED) else len(gzip.compress(data, compresslevel=9, mtime=0))
    return len(data), gz


def main() -> int:
    page = sys.argv[1]
    total = total_gz = first_gz = late_gz = 0
    for root, _dirs, files in sorted(os.walk(page)):
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, page)
            # The replays packed for the browser test are not part of the game.
            if name.startswith("replays."):
                continue
            raw, gz = sizes(path)
            total += raw
            total_gz += gz
            if rel in BEFORE_TITLE:
                first_gz += gz
            elif rel.startswith("late" + os.sep):
                late_gz += gz
            if not rel.startswith("late" + os.sep):
                print(f"  {rel:24} {raw / 1e6:8.2f} MB  {gz / 1e6:8.2f} MB compressed")
    print(f"web.sh: the page is {total / 1e6:.2f} MB, {total_gz / 1e6:.2f} MB compressed: "
          f"{first_gz / 1e6:.2f} MB before the title, {late_gz / 1e6:.2f} MB after it (late/)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
