"""Bitmap fonts in the AngelCode BMFont text format, each with one page picture.

"MyFont.fnt" (clock, scores) has warm gradient glyphs; "font.fnt" (the numbers on the Sum On
boxes and target) has white glyphs, so a label tint shows as is. Both hold printable ASCII
(space to tilde): digits, letters and punctuation. Glyphs carry a dark outline and are packed in
rows on a page whose size is a power of two.
"""

import os

from . import canvas as cv
from .job import Job
from gi.repository import PangoCairo

CHARS = [chr(c) for c in range(32, 127)]
PAD = 2  # transparent pixels around each glyph on the page
SPACING = 2  # pixels between glyph boxes

FONTS = {
    "MyFont": dict(family="Comfortaa", size=60, outline=5, colors=(cv.rgb("#fff6b8"), cv.rgb("#ff9a3c"))),
    "font": dict(family="Comfortaa", size=84, outline=6, colors=((1, 1, 1, 1), (1, 1, 1, 1))),
}


def _glyph_metrics(ctx, ch, family, size):
    layout = cv.text_layout(ctx, ch, family, size)
    ink, logical = layout.get_pixel_extents()
    baseline = layout.get_baseline() / 1024.0
    return layout, ink, logical, baseline


def build(out_dir, name):
    style = FONTS[name]
    family, size, ol = style["family"], style["size"], style["outline"]
    probe_s, probe = cv.new(8, 8)
    glyphs = []
    line_height = base = 0
    for ch in CHARS:
        layout, ink, logical, baseline = _glyph_metrics(probe, ch, family, size)
        line_height = max(line_height, logical.height + 2 * ol)
        base = max(base, int(round(baseline)) + ol)
        if ch == " " or ink.width == 0:
            glyphs.append((ch, layout, None, logical))
        else:
            glyphs.append((ch, layout, ink, logical))

    # shelf packing into a 1024-wide page
    page_w, x, y, row_h, places = 1024, SPACING, SPACING, 0, {}
    for ch, layout, ink, logical in glyphs:
        if ink is None:
            continue
        gw, gh = ink.width + 2 * (ol + PAD), ink.height + 2 * (ol + PAD)
        if x + gw + SPACING > page_w:
            x, y, row_h = SPACING, y + row_h + SPACING, 0
        places[ch] = (x, y, gw, gh)
        x += gw + SPACING
        row_h = max(row_h, gh)
    page_h = 64
    while page_h < y + row_h + SPACING:
        page_h *= 2

    page_name = "%s_0.png" % name
    s, ctx = cv.new(page_w, page_h)
    top, bottom = style["colors"]
    lines = []
    for ch, layout, ink, logical in glyphs:
        if ink is None:
            lines.append((ord(ch), 0, 0, 0, 0, 0, 0, logical.width + ol))
            continue
        px, py, gw, gh = places[ch]
        ctx.save()
        # glyph box origin = ink origin minus outline and padding
        ctx.translate(px + PAD + ol - ink.x, py + PAD + ol - ink.y)
        PangoCairo.layout_path(ctx, layout)
        cv.set_color(ctx, cv.INK)
        ctx.set_line_width(ol * 2)
        ctx.stroke_preserve()
        ctx.set_source(cv.vgrad(ink.y, ink.y + ink.height, [(0, top), (1, bottom)]))
        ctx.fill()
        ctx.restore()
        # the glyph is shifted right and down by the outline width, which the advance and the
        # line's base account for, so outlines never reach left of the pen or above the line
        xoffset = ink.x - PAD
        yoffset = ink.y - PAD
        lines.append((ord(ch), px, py, gw, gh, xoffset, yoffset, logical.width + ol))
    cv.save(s, os.path.join(out_dir, page_name))

    text = ['info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
            'padding=%d,%d,%d,%d spacing=%d,%d outline=%d' % (name, size, PAD, PAD, PAD, PAD, SPACING, SPACING, ol),
            "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
            "greenChnl=0 blueChnl=0" % (line_height, base, page_w, page_h),
            'page id=0 file="%s"' % page_name,
            "chars count=%d" % len(lines)]
    for cid, px, py, gw, gh, xo, yo, adv in lines:
        text.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                    % (cid, px, py, gw, gh, xo, yo, adv))
    text.append("kernings count=0")
    with open(os.path.join(out_dir, "%s.fnt" % name), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(text) + "\n")


def jobs():
    return [Job(("%s.fnt" % n, "%s_0.png" % n), build, (n,), cost=2) for n in FONTS]
