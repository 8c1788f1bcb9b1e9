#!/usr/bin/env python3
"""Writes assets/levels/level0.json .. level159.json and solutions.json.

    python3 tools/levels/make_levels.py [--out DIR] [--preview DIR] [LEVEL ...]

--out writes into DIR instead of assets/levels (the test that compares the
two uses it).

Each level is a few lines in its pack's file (pack00.py .. pack10.py), in
design units of a 1024 x 768 space (see levelkit.py). Receivers sit on
traced beams and their targets are sized from the light that reaches them,
so a level is fair by construction; the level checker (`lumora-levels
check`) then proves it with the real simulation.
Parts keep out of the top corners, where the gameplay top bar's buttons sit:
a level that reaches into them is shrunk towards the bottom edge.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (Level, clear_top_corners, grow, in_bar_corner, make_fair, preview_ppm,  # noqa: E402
                      size_targets, solution_entry, widen_turns, write)
import packs  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "levels")
DISARRANGED = (1, 3, 10, 12, 15)
PACK_SIZES = (18, 20, 17, 14, 14, 15, 16, 13, 12, 10, 11)
# Mean parts and locks per level that each pack grows towards, so both rise
# from pack to pack; within a pack the later levels get more.
GROWTH = {2: (5.5, 2.6), 3: (8.2, 2.3), 4: (8.7, 3.6), 5: (8.95, 3.5), 6: (8.6, 3.6), 7: (9.4, 4.6),
          8: (9.8, 4.6), 9: (10.2, 6.0)}


def pack_place(idx):
    first = 0
    for p, n in enumerate(PACK_SIZES):
        if idx < first + n:
            return p, idx - first, n
        first += n
    return -1, 0, 1


# A few early levels carry no "screenHeight" (600 is then assumed); they hold
# no magnet and no transparent receiver, the only parts that factor scales.
NO_SCREEN_HEIGHT = {0, 2, 18, 19}

# Levels whose added locks the full check showed to be solvable by the scramble.
KEEP_AS_DESIGNED = {70, 82, 97}


def grow_pack(lv):
    pack, i, n = pack_place(lv.idx)
    if pack not in GROWTH or lv.idx in KEEP_AS_DESIGNED or not getattr(packs.module_of(lv.idx), "GROW", True):
        return
    parts, locks = GROWTH[pack]
    t = i / (n - 1) - 0.5
    grow(lv, parts + 2.4 * t, locks + 1.4 * t)


def build_level(idx, build, keep_receivers):
    lv = Level(idx)
    build(lv)
    if idx in NO_SCREEN_HEIGHT:
        lv.screen_height = None
    # The tutorial levels already keep clear of the top bar; their stored
    # arrangements are not scaled.
    if idx >= PACK_SIZES[0]:
        clear_top_corners(lv, keep_receivers)
    elif any(in_bar_corner(p) for p in lv.parts):
        raise RuntimeError("level %d: a tutorial part lies under the top bar" % idx)
    grow_pack(lv)
    # The tutorial keeps its ranges: its texts walk the player through them.
    if idx >= PACK_SIZES[0]:
        widen_turns(lv)
    left = make_fair(lv)
    if left:
        print("level %d: still unfair for %s" % (idx, sorted({p.kind for p, _ in left})))
    size_targets(lv)
    return lv


def main(argv):
    preview = None
    out = OUT
    only = set()
    i = 0
    while i < len(argv):
        if argv[i] in ("--preview", "--out"):
            if i + 1 >= len(argv):
                sys.exit("make_levels.py: %s needs a folder" % argv[i])
            if argv[i] == "--preview":
                preview = argv[i + 1]
            else:
                out = argv[i + 1]
            i += 2
            continue
        only.add(int(argv[i]))
        i += 1
    os.makedirs(out, exist_ok=True)
    solutions = {}
    sol_path = os.path.join(out, "solutions.json")
    if os.path.exists(sol_path):
        with open(sol_path) as f:
            solutions = json.load(f)
    for idx, build in sorted(packs.LEVELS.items()):
        if only and idx not in only:
            continue
        # Receivers kept at full size where a level is shrunk, unless one
        # of them then takes another beam's light.
        for keep_receivers in (True, False):
            try:
                lv = build_level(idx, build, keep_receivers)
                break
            except RuntimeError:
                if not keep_receivers:
                    raise
        write(lv, out)
        if idx in DISARRANGED:
            solutions["level%d" % idx] = solution_entry(lv)
        if preview:
            os.makedirs(preview, exist_ok=True)
            preview_ppm(lv, os.path.join(preview, "p%03d.ppm" % idx))
    with open(sol_path, "w") as f:
        json.dump(dict(sorted(solutions.items(), key=lambda kv: int(kv[0][5:]))), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
