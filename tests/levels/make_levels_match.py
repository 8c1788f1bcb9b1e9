#!/usr/bin/env python3
"""The committed level files are what make_levels.py writes, byte for byte.

    python3 tests/levels/make_levels_match.py            # regenerate and compare
    python3 tests/levels/make_levels_match.py --self-test

The levels are generated into a temporary folder (assets/levels is only
read), then every file of either folder is compared. A difference names each
file that is missing, extra or changed, with the first line that differs,
and says how to bring the two together again.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHIPPED = os.path.join(ROOT, "assets", "levels")
MAKE = os.path.join(ROOT, "tools", "levels", "make_levels.py")


def first_difference(a, b):
    """The 1-based line number where a and b (bytes) part, and both lines."""
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else b"(end of file)"
        y = lb[i] if i < len(lb) else b"(end of file)"
        if x != y:
            return i + 1, x, y
    return None


def compare(generated, shipped):
    """Lines describing every file that differs; empty when the folders match."""
    gen = set(os.listdir(generated))
    ship = set(os.listdir(shipped))
    out = []
    for name in sorted(gen | ship, key=lambda n: (len(n), n)):
        if name not in ship:
            out.append("%s: written by make_levels.py but not in assets/levels" % name)
            continue
        if name not in gen:
            out.append("%s: in assets/levels but make_levels.py no longer writes it" % name)
            continue
        with open(os.path.join(generated, name), "rb") as f:
            a = f.read()
        with open(os.path.join(shipped, name), "rb") as f:
            b = f.read()
        if a == b:
            continue
        d = first_difference(a, b)
        if d is None:  # same lines, other bytes (cannot happen with split on \n)
            out.append("%s: differs" % name)
        else:
            line, x, y = d
            out.append("%s: differs from line %d\n    make_levels.py: %s\n    assets/levels:  %s"
                       % (name, line, x.decode("utf-8", "replace")[:160], y.decode("utf-8", "replace")[:160]))
    return out


def report(diffs):
    print("%d level file(s) differ from what make_levels.py writes:" % len(diffs))
    for d in diffs:
        print("  " + d)
    print("Run python3 tools/levels/make_levels.py and commit assets/levels with the pack change "
          "(or mend the pack file).")


def self_test():
    # The comparer itself: a changed, a missing and an extra file are each named.
    with tempfile.TemporaryDirectory() as tmp:
        gen, ship = os.path.join(tmp, "gen"), os.path.join(tmp, "ship")
        os.makedirs(gen)
        os.makedirs(ship)
        files = {"level0.json": (b"{\n \"a\": 1\n}\n", b"{\n \"a\": 1\n}\n"),
                 "level1.json": (b"{\n \"a\": 1\n}\n", b"{\n \"a\": 2\n}\n"),
                 "level2.json": (b"x\n", None),
                 "solutions.json": (None, b"{}\n")}
        for name, (g, s) in files.items():
            if g is not None:
                open(os.path.join(gen, name), "wb").write(g)
            if s is not None:
                open(os.path.join(ship, name), "wb").write(s)
        diffs = compare(gen, ship)
        text = "\n".join(diffs)
        checks = [len(diffs) == 3,
                  "level1.json: differs from line 2" in text and '"a": 2' in text,
                  "level2.json: written by make_levels.py but not in assets/levels" in text,
                  "solutions.json: in assets/levels but make_levels.py no longer writes it" in text,
                  "level0.json" not in text]
        if not all(checks):
            print("comparer self-test failed:\n" + text)
            return 1
        open(os.path.join(ship, "level1.json"), "wb").write(files["level1.json"][0])
        open(os.path.join(ship, "level2.json"), "wb").write(b"x\n")
        os.remove(os.path.join(ship, "solutions.json"))
        if compare(gen, ship):
            print("comparer self-test failed: equal folders reported as different")
            return 1
    print("comparer self-test passed")
    return 0


def main(argv):
    if argv == ["--self-test"]:
        return self_test()
    with tempfile.TemporaryDirectory(prefix="lumora-levels-") as out:
        run = subprocess.run([sys.executable, MAKE, "--out", out], capture_output=True, text=True)
        if run.returncode != 0:
            print("make_levels.py failed (exit %d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
            return 1
        diffs = compare(out, SHIPPED)
        if diffs:
            report(diffs)
            return 1
        print("all %d files in assets/levels match make_levels.py" % len(os.listdir(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
