"""The 16 ready-made nail arts: five painted nails laid exactly over the hand's small nails.

The overlay is placed at READYMADE_CENTRE on the first design screen; each of its nails sits at
its finger's nail place and rotation, a little larger than the small nail so it hides it.
"""

import math

from . import canvas as cv
from . import hands
from . import nails
from . import palette as pal
from . import patterns
from . import sizes
from .job import png

# (top colour, bottom colour, pattern number or 0, up pattern number or 0, accent finger gem)
DESIGNS = [
    (pal.PINK, pal.ROSE, 1, 0, True),
    (pal.SKY, pal.BLUE, 0, 1, False),
    (pal.LILAC, pal.PURPLE, 8, 0, True),
    (pal.LEMON, pal.PEACH, 9, 0, False),
    (pal.MINT, cv.rgb("#2fb38f"), 0, 12, False),
    (cv.rgb("#ffd1dc"), pal.PINK, 7, 0, True),
    (cv.rgb("#3b2a4e"), cv.rgb("#1d1630"), 0, 16, False),
    (pal.CORAL, pal.RED, 4, 0, False),
    (cv.rgb("#fff1f7"), pal.LILAC, 0, 4, True),
    (pal.GOLD, cv.rgb("#d9a21b"), 11, 0, False),
    (pal.SKY, pal.MINT, 18, 0, False),
    (pal.PINK, pal.LILAC, 0, 7, True),
    (cv.rgb("#ff9ecf"), cv.rgb("#ff5fa2"), 5, 0, False),
    (cv.rgb("#2b2b3a"), cv.rgb("#11111a"), 33, 0, True),
    (pal.PEACH, pal.PINK, 0, 11, False),
    (pal.LILAC, pal.SKY, 39, 0, True),
]


def paint_design_nail(ctx, d, f, bw, bh):
    top, bottom, pattern, up, gem_accent = DESIGNS[d - 1]
    w, h = bw + 6, bh + 6

    def painter(p, x, y, ww, hh):
        p.rectangle(x, y, ww, hh)
        p.set_source(cv.vgrad(y, y + hh, [(0, cv.lighten(top, 0.2)), (1, bottom)]))
        p.fill()
        p.save()
        p.translate(x, y)
        if pattern:  # zoomed in, so the motifs stay readable on a small nail
            p.save()
            k = ww / sizes.NAIL[0] * 1.7
            p.scale(k, k)
            patterns.paint_pattern(p, pattern)
            p.restore()
        if up:  # up patterns are laid out for the whole nail
            p.save()
            p.scale(ww / sizes.NAIL[0], hh / sizes.NAIL[1])
            patterns.paint_up_pattern(p, up)
            p.restore()
        p.restore()
        cv.gloss(p, x + ww * 0.3, y + hh * 0.45, ww * 0.1, hh * 0.3, 0.5)

    nails.paint_in_nail(ctx, -w / 2, -h / 2, w, h, "oval", painter, 1.0)
    nails.nail_path(ctx, -w / 2, -h / 2, w, h, "oval")
    cv.fill_stroke(ctx, None, cv.with_alpha(cv.darken(bottom, 0.45), 0.8), 1.6)
    if gem_accent and f == 3:
        from . import jewels

        jewels.gem(ctx, 0, h * 0.18, w * 0.16, "round", cv.WHITE)


def paint_overlay(ctx, d):
    """Draws the five nails in design units (y up) into an overlay-centred picture."""
    for f in range(1, 6):
        (nx, ny), rot, _, _ = hands.FINGERS[f]
        bw, bh = hands.NAIL_BOX[f]
        ctx.save()
        ctx.translate(nx, -ny)
        ctx.rotate(math.radians(rot))
        paint_design_nail(ctx, d, f, bw, bh)
        ctx.restore()


def draw_overlay(path, d):
    s, ctx = cv.new(*sizes.READYMADE)
    hands.DesignSpace(ctx, sizes.READYMADE, sizes.READYMADE_CENTRE)
    paint_overlay(ctx, d)
    cv.save(s, path)


def draw_thumb(path, d):
    w, h = sizes.THUMB_READYMADE
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 3, 3, w - 6, h - 6, 20)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.WHITE), (1, cv.rgb("#ffe3f1"))]), cv.INK, 3)
    # the five nails side by side on a gentle arc, large enough to tell the designs apart
    for i, f in enumerate(range(1, 6)):
        ctx.save()
        ctx.translate(w / 2.0 + (i - 2) * 27, h / 2.0 + 4 + abs(i - 2) * 6)
        ctx.rotate(math.radians((i - 2) * 12))
        ctx.scale(0.44, 0.44)
        paint_design_nail(ctx, d, 3 if i == 2 else 2, *hands.NAIL_BOX[2])
        ctx.restore()
    cv.save(s, path)


def jobs():
    out = []
    for d in range(1, 17):
        out.append(png("use_Radimate-nail-%d.png" % d, draw_overlay, d))
        out.append(png("thumb_radimate-nail-%d.png" % d, draw_thumb, d))
    return out
