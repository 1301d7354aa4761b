#!/usr/bin/python3
"""Builds the whole asset pack into one flat folder.

Usage: generate.py --out DIR [--data DIR] [--jobs N] [--only SUBSTRING]

--only builds just the files whose names contain SUBSTRING, to try out one family; it refuses
to replace a complete pack (a folder with a manifest).

The pack is built in DIR.partial and moved to DIR only when every job has written exactly the
files it declared, so a failed or interrupted build never leaves a half pack behind. The folder
also receives "asset_manifest.txt": every file of the pack, one name a line, sorted.
Output is deterministic: the same sources give the same bytes.
"""

import argparse
import multiprocessing
import os
import shutil
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetlib import registry  # noqa: E402

MANIFEST = "asset_manifest.txt"


def _run(task):
    out_dir, job = task
    try:
        job.func(out_dir, *job.args)
        return None
    except Exception:  # reported by the parent with the job's file names
        return "%s: %s" % (", ".join(job.outputs), traceback.format_exc())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", required=True)
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "assets"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--only", default=None, help="build only jobs whose file names contain this")
    args = parser.parse_args()

    registry.DATA_DIR = os.path.abspath(args.data)
    jobs = registry.all_jobs()
    names = [n for j in jobs for n in j.outputs]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        sys.exit("generate: files made by more than one job: %s" % ", ".join(dupes))
    if args.only:
        jobs = [j for j in jobs if any(args.only in n for n in j.outputs)]

    out = os.path.abspath(args.out)
    if args.only and os.path.exists(os.path.join(out, MANIFEST)):
        sys.exit("generate: %s holds a complete pack; give --only another --out" % out)
    partial = out + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    os.makedirs(partial)

    started = time.monotonic()
    jobs.sort(key=lambda j: -j.cost)
    ctx = multiprocessing.get_context("fork")
    with ctx.Pool(max(1, args.jobs)) as pool:
        errors = [e for e in pool.imap_unordered(_run, [(partial, j) for j in jobs]) if e]
    if errors:
        sys.exit("generate: %d job(s) failed\n%s" % (len(errors), "\n".join(errors)))

    expected = sorted(n for j in jobs for n in j.outputs)
    present = sorted(os.listdir(partial))
    if present != expected:
        missing = sorted(set(expected) - set(present))
        extra = sorted(set(present) - set(expected))
        sys.exit("generate: pack differs from its jobs; missing %s, unexpected %s" % (missing, extra))
    if not args.only:
        with open(os.path.join(partial, MANIFEST), "w", encoding="utf-8") as f:
            for n in expected:
                f.write(n + "\n")

    shutil.rmtree(out, ignore_errors=True)
    os.replace(partial, out)
    print("generate: %d files in %s (%.1f s)" % (len(expected), out, time.monotonic() - started))


if __name__ == "__main__":
    main()
