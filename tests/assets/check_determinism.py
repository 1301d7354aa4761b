#!/usr/bin/python3
"""Builds the asset pack twice from scratch and fails unless both builds are byte-identical.

Usage: check_determinism.py --generator generate.py --data assets/ --work DIR
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys


def build(generator, data, out):
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([sys.executable, "-B", generator, "--out", out, "--data", data], check=True,
                   stdout=subprocess.DEVNULL)
    return sorted(os.listdir(out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generator", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    a, b = os.path.join(args.work, "first"), os.path.join(args.work, "second")
    names_a = build(args.generator, args.data, a)
    names_b = build(args.generator, args.data, b)
    if names_a != names_b:
        print("the two builds hold different files: %s" % sorted(set(names_a) ^ set(names_b)))
        return 1
    differing = [n for n in names_a if not filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False)]
    if differing:
        print("%d of %d files differ between two builds, e.g. %s" % (len(differing), len(names_a), differing[:10]))
        return 1
    print("%d files, byte-identical in two builds" % len(names_a))
    shutil.rmtree(args.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
