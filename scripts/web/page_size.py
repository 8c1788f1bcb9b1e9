#!/usr/bin/env python3
"""The browser page's download: each file's size as served and gzip-compressed."""
import gzip
import os
import sys


def main() -> int:
    page = sys.argv[1]
    total = total_gz = 0
    for name in sorted(os.listdir(page)):
        path = os.path.join(page, name)
        # The replays packed for the browser test are not part of the game.
        if not os.path.isfile(path) or name.startswith("replays."):
            continue
        with open(path, "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, compresslevel=9, mtime=0))
        total += len(data)
        total_gz += gz
        print(f"  {name:24} {len(data) / 1e6:8.2f} MB  {gz / 1e6:8.2f} MB gzip")
    print(f"web.sh: the page is {total / 1e6:.2f} MB, {total_gz / 1e6:.2f} MB compressed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
