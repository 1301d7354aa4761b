#!/usr/bin/python3
"""Draws contact sheets of a built pack: every picture, fitted into a cell, with its file name.

Usage: contact_sheet.py --pack DIR --out DIR [--filter SUBSTRING]

Pages are "contact_sheet_%d.png" in the out folder, 12 x 9 cells each, in manifest order. A
checkerboard behind each picture shows its transparency; the cell caption gives the name and the
pixel size. Non-picture files are listed by name on the last page.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cairo  # noqa: E402

from assetlib import canvas as cv  # noqa: E402

COLS, ROWS = 12, 9
CELL_W, CELL_H = 170, 200
PIC = 150


def checker(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_source_rgb(0.93, 0.93, 0.93)
    ctx.paint()
    ctx.set_source_rgb(0.82, 0.82, 0.82)
    step = 10
    for j in range(int(h // step) + 1):
        for i in range(int(w // step) + 1):
            if (i + j) % 2:
                ctx.rectangle(x + i * step, y + j * step, step, step)
    ctx.fill()
    ctx.restore()


def caption(ctx, s, cx, y, size=10, width=CELL_W - 6):
    layout = cv.text_layout(ctx, s, "DejaVu Sans", size, weight="")
    layout.set_width(int(width * 1024))
    from gi.repository import Pango, PangoCairo

    layout.set_wrap(Pango.WrapMode.CHAR)
    ink, logical = layout.get_pixel_extents()
    ctx.move_to(cx - width / 2.0, y)
    ctx.set_source_rgb(0.15, 0.1, 0.2)
    PangoCairo.show_layout(ctx, layout)


def page(pictures, path, title):
    w, h = COLS * CELL_W, ROWS * CELL_H + 40
    s, ctx = cv.new(w, h)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    caption(ctx, title, w / 2.0, 8, 16, w - 20)
    for i, (name, pic) in enumerate(pictures):
        col, row = i % COLS, i // COLS
        x0, y0 = col * CELL_W + (CELL_W - PIC) / 2.0, 40 + row * CELL_H + 6
        checker(ctx, x0, y0, PIC, PIC)
        pw, ph = pic.get_width(), pic.get_height()
        k = min(PIC / pw, PIC / ph, 1.0 if max(pw, ph) < 40 else 10.0)
        ctx.save()
        ctx.translate(x0 + (PIC - pw * k) / 2.0, y0 + (PIC - ph * k) / 2.0)
        ctx.scale(k, k)
        ctx.set_source_surface(pic, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        caption(ctx, "%s\n%dx%d" % (name, pw, ph), col * CELL_W + CELL_W / 2.0, y0 + PIC + 2, 9)
    cv.save(s, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pack", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--filter", default=None)
    args = parser.parse_args()
    with open(os.path.join(args.pack, "asset_manifest.txt"), encoding="utf-8") as f:
        names = [n.rstrip("\n") for n in f if n.strip()]
    if args.filter:
        names = [n for n in names if args.filter in n]
    pics = [n for n in names if n.endswith(".png")]
    others = [n for n in names if not n.endswith(".png")]
    os.makedirs(args.out, exist_ok=True)
    per_page = COLS * ROWS
    pages = max(1, (len(pics) + per_page - 1) // per_page)
    for p in range(pages):
        chunk = pics[p * per_page:(p + 1) * per_page]
        loaded = [(n, cairo.ImageSurface.create_from_png(os.path.join(args.pack, n))) for n in chunk]
        page(loaded, os.path.join(args.out, "contact_sheet_%d.png" % (p + 1)),
             "asset pack, pictures %d-%d of %d" % (p * per_page + 1, p * per_page + len(chunk),
                                                   len(pics)))
    if others:
        s, ctx = cv.new(COLS * CELL_W, 60 + 16 * len(others))
        ctx.set_source_rgb(1, 1, 1)
        ctx.paint()
        caption(ctx, "other files of the pack", COLS * CELL_W / 2.0, 8, 16, COLS * CELL_W - 20)
        for i, n in enumerate(others):
            ctx.move_to(20, 40 + 16 * i)
            layout = cv.text_layout(ctx, n, "DejaVu Sans", 11, weight="")
            from gi.repository import PangoCairo

            ctx.set_source_rgb(0.15, 0.1, 0.2)
            PangoCairo.show_layout(ctx, layout)
        cv.save(s, os.path.join(args.out, "contact_sheet_%d.png" % (pages + 1)))
    print("contact sheet: %d page(s) in %s" % (pages + (1 if others else 0), args.out))


if __name__ == "__main__":
    main()
