#!/usr/bin/env python3
"""Finishes the browser page after the link: writes index.html (our loading
screen with the logo inlined, the page's own texts in every language, the
files to fetch before and after the title) and sw.js (the offline copy,
named after the build's stamp, a hash of every file it keeps).

    python3 scripts/web/stamp_page.py PAGE_DIR WEB_SOURCES STRINGS_DIR LOGO.svg

PAGE_DIR/late/ holds what the game reads only after the title shows, in the
layout of its data folder (late/sounds/music_1.ogg is
/share/lumora/data/sounds/music_1.ogg)."""
import hashlib
import json
import os
import re
import sys

DATA_ROOT = "/share/lumora/data/"
CORE = ["lumora.js", "lumora.wasm", "lumora.data"]
# The page's own texts, looked up before the game (and its tables) load.
TEXT_IDS = ["WEB_NO_WEBGL", "WEB_LOAD_FAILED"]
# Written here, or only for the browser test: not part of the offline copy.
NOT_KEPT = {"index.html", "sw.js", "replays.js", "replays.data"}


def late_order(rel: str):
    # The atlases first (pictures and text wait for them), then the tracks.
    m = re.search(r"(\d+)", os.path.basename(rel))
    return (0 if rel.startswith("atlas/") else 1, int(m.group(1)) if m else 0, rel)


def page_files(page: str):
    out = []
    for root, _dirs, files in os.walk(page):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), page).replace(os.sep, "/")
            if rel not in NOT_KEPT and not rel.endswith(".tmp"):
                out.append(rel)
    return sorted(out)


def texts(strings: str):
    out = {}
    for name in sorted(os.listdir(strings)):
        m = re.fullmatch(r"strings(_[a-z]{2})\.json", name)
        if not m:
            continue
        with open(os.path.join(strings, name), encoding="utf-8") as f:
            table = json.load(f)
        out[m.group(1)] = {k: table[k] for k in TEXT_IDS if k in table}
    return out


def script_json(value) -> str:
    # Safe inside a <script>: no "</" can close it early.
    return json.dumps(value, ensure_ascii=False, sort_keys=True).replace("</", "<\\/")


def main() -> int:
    page, sources, strings, logo = sys.argv[1:5]
    files = page_files(page)
    for name in CORE:
        if name not in files:
            print(f"stamp_page: {name} missing from {page}", file=sys.stderr)
            return 1
    digest = hashlib.sha256()
    for rel in files:
        with open(os.path.join(page, rel), "rb") as f:
            digest.update(rel.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(os.path.join(sources, "index.html"), encoding="utf-8") as f:
        index = f.read()
    with open(os.path.join(sources, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    # The page's own template changes the stamp too.
    digest.update(index.encode() + worker.encode())
    stamp = digest.hexdigest()[:16]

    late = sorted((rel[len("late/"):] for rel in files if rel.startswith("late/")), key=late_order)
    build = {
        "stamp": stamp,
        "core": {name: os.path.getsize(os.path.join(page, name)) for name in CORE},
        "late": [{"path": DATA_ROOT + rel, "url": "late/" + rel} for rel in late],
    }
    with open(logo, encoding="utf-8") as f:
        svg = re.sub(r"<\?xml[^>]*\?>\s*", "", f.read()).strip()
    index = index.replace("<!--@LOGO@-->", svg)
    index = index.replace('/*@BUILD@*/{ stamp: "", core: {}, late: [] }', script_json(build))
    index = index.replace("/*@TEXTS@*/{}", script_json(texts(strings)))
    worker = worker.replace("@STAMP@", stamp).replace("/*@FILES@*/[]", script_json(["index.html"] + files))
    for name, text in (("index.html", index), ("sw.js", worker)):
        if "@BUILD@" in text or "@TEXTS@" in text or "@LOGO@" in text or "@STAMP@" in text or "@FILES@" in text:
            print(f"stamp_page: a placeholder is left in {name}", file=sys.stderr)
            return 1
        path = os.path.join(page, name)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
    print(f"web.sh: page stamp {stamp}, {len(files) + 1} files kept offline, {len(late)} fetched after the title")
    return 0


if __name__ == "__main__":
    sys.exit(main())
