#!/usr/bin/env python3
"""Packs the asset pack into a zip archive laid out as an Android app's package holds it.

Every file of the pack goes under FOLDER/ ("assets/" by default), sorted by name. Pictures and
sounds (.png, .ogg) are stored, as the packager leaves files that are compressed already; the
rest (property lists, bitmap fonts, text) is deflated. Dates and attributes are fixed, so the
same pack always gives the same bytes. The archive is written beside OUT and renamed over it.

Usage: pack_archive.py --pack DIR --out FILE.zip [--folder NAME]
"""
import argparse
import os
import sys
import zipfile

STORED_SUFFIXES = (".png", ".ogg")
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def pack(pack_dir, out, folder):
    names = []
    for root, dirs, files in os.walk(pack_dir):
        dirs.sort()
        for name in files:
            names.append(os.path.relpath(os.path.join(root, name), pack_dir))
    names.sort()
    if "asset_manifest.txt" not in names:
        sys.exit(f"pack_archive: {pack_dir} holds no asset pack (no asset_manifest.txt)")
    temporary = out + ".tmp"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in names:
            inside = "/".join(part for part in (folder, name.replace(os.sep, "/")) if part)
            info = zipfile.ZipInfo(inside, date_time=FIXED_DATE)
            info.external_attr = 0o644 << 16
            stored = name.lower().endswith(STORED_SUFFIXES)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            with open(os.path.join(pack_dir, name), "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(temporary, out)
    return len(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pack", required=True, help="the asset pack's folder")
    parser.add_argument("--out", required=True, help="the archive to write")
    parser.add_argument("--folder", default="assets", help="folder inside the archive")
    args = parser.parse_args()
    count = pack(args.pack, args.out, args.folder.strip("/"))
    print(f"pack_archive: {count} files of {args.pack} into {args.out}")


if __name__ == "__main__":
    main()
