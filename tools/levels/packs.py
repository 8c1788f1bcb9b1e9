"""The 160 levels: one file per pack (pack00.py .. pack10.py), each adding its
levels to LEVELS. A pack file may set GROW = False to keep its levels exactly
as designed (no parts or locks added towards the pack's growth figures)."""
import importlib

from shorthand import LEVELS  # noqa: F401

PACKS = [importlib.import_module("pack%02d" % p) for p in range(11)]


def module_of(idx):
    """The pack file that defines level `idx`."""
    return importlib.import_module(LEVELS[idx].__module__)
