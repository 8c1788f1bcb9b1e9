#!/usr/bin/env python3
"""Writes assets/levels/level0.json .. level159.json and solutions.json.

    python3 tools/levels/make_levels.py [--preview DIR] [LEVEL ...]

Each level is a few lines below, in design units of a 1024 x 768 space (see
levelkit.py). Receivers sit on traced beams and their targets are sized from
the light that reaches them, so a level is fair by construction; the level
checker (`lumora-levels check`) then proves it with the real simulation.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (Level, make_fair, preview_ppm, size_targets, solution_entry,  # noqa: E402
                      write)
import packs  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "levels")
DISARRANGED = (1, 3, 10, 12, 15)


def main(argv):
    preview = None
    only = set()
    i = 0
    while i < len(argv):
        if argv[i] == "--preview":
            preview = argv[i + 1]
            i += 2
            continue
        only.add(int(argv[i]))
        i += 1
    os.makedirs(OUT, exist_ok=True)
    solutions = {}
    sol_path = os.path.join(OUT, "solutions.json")
    if os.path.exists(sol_path):
        with open(sol_path) as f:
            solutions = json.load(f)
    for idx, build in sorted(packs.LEVELS.items()):
        if only and idx not in only:
            continue
        lv = Level(idx)
        build(lv)
        left = make_fair(lv)
        if left:
            print("level %d: still unfair for %s" % (idx, sorted({p.kind for p, _ in left})))
        size_targets(lv)
        write(lv, OUT)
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
