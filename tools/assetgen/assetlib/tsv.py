"""Reads the hand-written tab-separated tables in assets/ (lines starting with # are comments)."""

import os

from . import registry


def rows(name):
    path = os.path.join(registry.DATA_DIR, name)
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            out.append((number, line.split("\t")))
    return out
