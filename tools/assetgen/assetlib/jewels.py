"""Gems, diamonds and rings: the 27 nail diamonds with their list items, and the 38 rings.

`gem` draws one faceted stone of a named cut; rings put a stone (or a charm) on a metal band.
"""

import math

from . import canvas as cv
from . import palette as pal
from . import sizes
from .job import png

CUTS = ["round", "heart", "star", "square", "drop", "oval", "marquise", "triangle", "pearl",
        "flower", "hexagon", "bow", "butterfly", "moon", "crown"]

GEM_COLORS = [cv.rgb("#ff6fae"), cv.rgb("#7ec8ff"), cv.rgb("#b58cff"), cv.rgb("#6fe3c6"),
              cv.rgb("#ffd84d"), cv.rgb("#ff8a65"), cv.rgb("#f5f5ff"), cv.rgb("#ff4f6d"),
              cv.rgb("#8be26b")]


def _cut_path(ctx, cut, cx, cy, r):
    if cut == "round" or cut == "pearl":
        cv.circle(ctx, cx, cy, r)
    elif cut == "heart":
        cv.heart(ctx, cx, cy + r * 0.05, r * 2.1)
    elif cut == "star":
        cv.star(ctx, cx, cy + r * 0.08, r * 1.1, r * 0.5)
    elif cut == "square":
        cv.rounded_rect(ctx, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, r * 0.18)
    elif cut == "drop":
        ctx.new_sub_path()
        ctx.move_to(cx, cy - r * 1.1)
        ctx.curve_to(cx + r * 0.5, cy - r * 0.4, cx + r * 0.9, cy, cx + r * 0.85, cy + r * 0.35)
        ctx.arc(cx, cy + r * 0.3, r * 0.85, 0.05, math.pi - 0.05)
        ctx.curve_to(cx - r * 0.9, cy, cx - r * 0.5, cy - r * 0.4, cx, cy - r * 1.1)
        ctx.close_path()
    elif cut == "oval":
        cv.ellipse(ctx, cx, cy, r * 0.72, r * 1.0)
    elif cut == "marquise":
        ctx.new_sub_path()
        ctx.move_to(cx, cy - r * 1.05)
        ctx.curve_to(cx + r * 0.9, cy - r * 0.4, cx + r * 0.9, cy + r * 0.4, cx, cy + r * 1.05)
        ctx.curve_to(cx - r * 0.9, cy + r * 0.4, cx - r * 0.9, cy - r * 0.4, cx, cy - r * 1.05)
        ctx.close_path()
    elif cut == "triangle":
        cv.polygon(ctx, [(cx, cy - r), (cx + r * 0.95, cy + r * 0.7), (cx - r * 0.95, cy + r * 0.7)])
    elif cut == "flower":
        cv.flower(ctx, cx, cy, r * 1.05, 5, -math.pi / 2)
    elif cut == "hexagon":
        cv.polygon(ctx, [(cx + r * math.cos(a), cy + r * math.sin(a))
                         for a in [i * math.pi / 3 for i in range(6)]])
    elif cut == "bow":
        cv.polygon(ctx, [(cx, cy), (cx - r, cy - r * 0.6), (cx - r, cy + r * 0.6)])
        cv.polygon(ctx, [(cx, cy), (cx + r, cy - r * 0.6), (cx + r, cy + r * 0.6)])
        cv.circle(ctx, cx, cy, r * 0.28)
    elif cut == "butterfly":
        cv.ellipse(ctx, cx - r * 0.5, cy - r * 0.3, r * 0.5, r * 0.55)
        cv.ellipse(ctx, cx + r * 0.5, cy - r * 0.3, r * 0.5, r * 0.55)
        cv.ellipse(ctx, cx - r * 0.38, cy + r * 0.45, r * 0.36, r * 0.4)
        cv.ellipse(ctx, cx + r * 0.38, cy + r * 0.45, r * 0.36, r * 0.4)
    elif cut == "moon":
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, math.pi * 0.35, math.pi * 1.65)
        ctx.arc_negative(cx + r * 0.45, cy - r * 0.05, r * 0.8, math.pi * 1.45, math.pi * 0.55)
        ctx.close_path()
    elif cut == "crown":
        cv.polygon(ctx, [(cx - r, cy + r * 0.7), (cx - r, cy - r * 0.5), (cx - r * 0.5, cy),
                         (cx, cy - r * 0.85), (cx + r * 0.5, cy), (cx + r, cy - r * 0.5),
                         (cx + r, cy + r * 0.7)])
    else:
        raise ValueError(cut)


def gem(ctx, cx, cy, r, cut, color, line=None):
    """One stone: a soft radial fill, facet lines, a highlight and a crisp outline."""
    line = line or cv.darken(color, 0.55)
    ctx.save()
    _cut_path(ctx, cut, cx, cy, r)
    if cut == "pearl":
        fill = cv.rgrad(cx, cy, r, [(0, cv.WHITE), (0.7, cv.lighten(color, 0.6)),
                                    (1, cv.darken(color, 0.15))], cx - r * 0.35, cy - r * 0.35)
    else:
        fill = cv.rgrad(cx, cy, r * 1.1, [(0, cv.lighten(color, 0.7)), (0.55, color),
                                          (1, cv.darken(color, 0.25))], cx - r * 0.3, cy - r * 0.4)
    cv.fill_stroke(ctx, fill, line, max(1.5, r * 0.09))
    if cut not in ("pearl", "bow", "butterfly", "flower", "moon", "crown"):
        ctx.save()
        _cut_path(ctx, cut, cx, cy, r)
        ctx.clip()
        cv.set_color(ctx, cv.with_alpha(cv.WHITE, 0.45))
        ctx.set_line_width(max(1.0, r * 0.05))
        for i in range(8):
            a = i * math.pi / 4 + math.pi / 8
            ctx.move_to(cx, cy)
            ctx.line_to(cx + r * 1.3 * math.cos(a), cy + r * 1.3 * math.sin(a))
        ctx.stroke()
        cv.circle(ctx, cx, cy, r * 0.42)
        ctx.stroke()
        ctx.restore()
    if cut == "flower":
        cv.circle(ctx, cx, cy, r * 0.3)
        cv.fill_stroke(ctx, pal.LEMON, line, max(1.0, r * 0.06))
    if cut == "crown":
        for dx in (-r, 0, r):
            cv.circle(ctx, cx + dx, cy - (r * 0.85 if dx == 0 else r * 0.5) - r * 0.12, r * 0.14)
            cv.fill_stroke(ctx, cv.lighten(color, 0.5), line, 1.2)
    cv.ellipse(ctx, cx - r * 0.32, cy - r * 0.38, r * 0.22, r * 0.13)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    cv.sparkle(ctx, cx + r * 0.45, cy - r * 0.55, r * 0.3)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()
    ctx.restore()


def diamond_style(n):
    """Cut and colour of diamond n (1..27); no two are alike."""
    return CUTS[(n - 1) % len(CUTS)], GEM_COLORS[(n - 1 + (n - 1) // len(CUTS) * 4) % len(GEM_COLORS)]


def draw_diamond(path, n):
    w, h = sizes.DIAMOND
    s, ctx = cv.new(w, h)
    cut, color = diamond_style(n)
    cv.shadow(ctx, w / 2, h * 0.62, w * 0.4, h * 0.3, 0.18)
    gem(ctx, w / 2, h / 2, w * 0.38, cut, color)
    cv.save(s, path)


def card(ctx, w, h, base=None):
    base = base or cv.rgb("#fff0f8")
    cv.rounded_rect(ctx, 3, 3, w - 6, h - 6, min(w, h) * 0.22)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.WHITE), (1, base)]), cv.INK, 3)


def no_sign(ctx, cx, cy, r):
    ctx.save()
    cv.circle(ctx, cx, cy, r)
    cv.set_color(ctx, cv.WHITE)
    ctx.set_line_width(r * 0.34)
    ctx.stroke()
    cv.circle(ctx, cx, cy, r)
    cv.set_color(ctx, pal.RED)
    ctx.set_line_width(r * 0.2)
    ctx.stroke()
    ctx.move_to(cx - r * 0.7, cy - r * 0.7)
    ctx.line_to(cx + r * 0.7, cy + r * 0.7)
    ctx.stroke()
    ctx.restore()


def draw_sticker_item(path, n):
    """List item and edit-panel preview of diamond n; 28 is "remove every diamond"."""
    w, h = sizes.STICKER_ITEM
    s, ctx = cv.new(w, h)
    card(ctx, w, h)
    if n == 28:
        gem(ctx, w * 0.38, h * 0.45, w * 0.2, "round", GEM_COLORS[0])
        gem(ctx, w * 0.6, h * 0.58, w * 0.18, "heart", GEM_COLORS[1])
        no_sign(ctx, w / 2, h / 2, w * 0.34)
    else:
        cut, color = diamond_style(n)
        gem(ctx, w / 2, h / 2, w * 0.32, cut, color)
    cv.save(s, path)


# ---- rings -------------------------------------------------------------------------------------

METALS = [cv.rgb("#f5c542"), cv.rgb("#d7dde6"), cv.rgb("#f2a7a0")]  # gold, silver, rose gold
RING_TOPS = ["round", "heart", "star", "square", "drop", "oval", "marquise", "pearl", "flower",
             "bow", "butterfly", "moon", "crown"]


def ring_style(n):
    """Metal, top piece and stone colour of ring n (1..38)."""
    k = n - 1
    return METALS[k % 3], RING_TOPS[k % len(RING_TOPS)], GEM_COLORS[(k * 5 + k // 13) % len(GEM_COLORS)]


def paint_ring(ctx, cx, cy, w, h, n):
    """A ring seen on the back of a finger: a curved band across, its stone on top."""
    metal, top, color = ring_style(n)
    line = cv.darken(metal, 0.55)
    band_y = cy + h * 0.22
    ctx.save()
    ctx.new_sub_path()
    ctx.move_to(cx - w * 0.47, band_y - h * 0.1)
    ctx.curve_to(cx - w * 0.2, band_y + h * 0.12, cx + w * 0.2, band_y + h * 0.12, cx + w * 0.47, band_y - h * 0.1)
    ctx.line_to(cx + w * 0.47, band_y + h * 0.08)
    ctx.curve_to(cx + w * 0.2, band_y + h * 0.3, cx - w * 0.2, band_y + h * 0.3, cx - w * 0.47, band_y + h * 0.08)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.vgrad(band_y - h * 0.1, band_y + h * 0.3,
                                 [(0, cv.lighten(metal, 0.6)), (0.5, metal), (1, cv.darken(metal, 0.2))]),
                   line, 2.5)
    # setting under the stone
    cv.ellipse(ctx, cx, band_y - h * 0.02, w * 0.16, h * 0.1)
    cv.fill_stroke(ctx, metal, line, 2)
    r = min(w, h) * 0.28
    gem(ctx, cx, cy - h * 0.1, r, top, color)
    if n % 4 == 0:  # side stones on every fourth ring
        for dx in (-1, 1):
            gem(ctx, cx + dx * w * 0.3, band_y - h * 0.02, r * 0.32, "round", cv.WHITE)
    ctx.restore()


def draw_ring(path, n):
    w, h = sizes.RING
    s, ctx = cv.new(w, h)
    paint_ring(ctx, w / 2, h / 2, w, h, n)
    cv.save(s, path)


def draw_ring_thumb(path, n):
    w, h = sizes.THUMB_RING
    s, ctx = cv.new(w, h)
    card(ctx, w, h, cv.rgb("#fff3d9"))
    rw, rh = sizes.RING
    if n == 39:  # removes every ring from the hand
        paint_ring(ctx, w / 2, h / 2, rw * 0.95, rh * 0.95, 2)
        no_sign(ctx, w / 2, h / 2, h * 0.36)
    else:
        paint_ring(ctx, w / 2, h / 2, rw * 1.05, rh * 1.05, n)
    cv.save(s, path)


def jobs():
    out = []
    for n in range(1, 28):
        out.append(png("phase2_sticker_use%d.png" % n, draw_diamond, n))
    for n in range(1, 29):
        out.append(png("sticker-%d.png" % n, draw_sticker_item, n))
    for n in range(1, 39):
        out.append(png("use_ring-%d.png" % n, draw_ring, n))
    for n in range(1, 40):
        out.append(png("ring_thumb_%d.png" % n, draw_ring_thumb, n))
    return out
