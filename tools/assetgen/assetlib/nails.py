"""The twelve nail shapes and the nail-sized families built on them.

A shape is a closed outline in a box with the free edge (tip) at the top and the cuticle at the
bottom. `paint_in_nail` fills a shape with any painting and a soft, feathered rim, which is what
makes the masks' edges soft: the game cuts pictures with the mask's alpha.
"""

import math

from . import canvas as cv
from . import sizes
from .job import png

SHAPES = ["round", "oval", "square", "squoval", "almond", "stiletto", "coffin", "lipstick",
          "flare", "edge", "arrowhead", "mountain peak"]


def nail_path(ctx, x, y, w, h, shape):
    """Outline of nail shape 1..12 (or its name) in the box (x, y, w, h)."""
    if isinstance(shape, int):
        shape = SHAPES[shape - 1]

    def P(u, v):
        return (x + u * w, y + v * h)

    def line(u, v):
        ctx.line_to(*P(u, v))

    def curve(u1, v1, u2, v2, u3, v3):
        ctx.curve_to(*P(u1, v1), *P(u2, v2), *P(u3, v3))

    left, right, side_bottom = 0.04, 0.96, 0.78
    if shape == "flare":
        left_b, right_b = 0.14, 0.86
    else:
        left_b, right_b = left + 0.02, right - 0.02
    ctx.new_sub_path()
    # cuticle: a U from the left side down and up to the right side
    ctx.move_to(*P(left_b, side_bottom))
    curve(left_b + 0.02, 1.0, right_b - 0.02, 1.0, right_b, side_bottom)
    # right side up to where the tip begins, tip, then back down the left side
    if shape == "round":
        line(right, 0.42)
        curve(right, 0.1, 0.78, 0.0, 0.5, 0.0)
        curve(0.22, 0.0, left, 0.1, left, 0.42)
    elif shape == "oval":
        line(right - 0.02, 0.55)
        curve(right - 0.02, 0.16, 0.74, -0.02, 0.5, -0.0)
        curve(0.26, -0.02, left + 0.02, 0.16, left + 0.02, 0.55)
    elif shape == "square":
        line(right, 0.05)
        curve(right, 0.01, right - 0.02, 0.0, right - 0.05, 0.0)
        line(left + 0.05, 0.0)
        curve(left + 0.02, 0.0, left, 0.01, left, 0.05)
    elif shape == "squoval":
        line(right, 0.16)
        curve(right, 0.03, right - 0.08, 0.0, right - 0.2, 0.0)
        line(left + 0.2, 0.0)
        curve(left + 0.08, 0.0, left, 0.03, left, 0.16)
    elif shape == "almond":
        line(right, 0.6)
        curve(right, 0.3, 0.62, 0.02, 0.5, 0.0)
        curve(0.38, 0.02, left, 0.3, left, 0.6)
    elif shape == "stiletto":
        line(right, 0.66)
        curve(right - 0.04, 0.36, 0.56, 0.08, 0.5, 0.0)
        curve(0.44, 0.08, left + 0.04, 0.36, left, 0.66)
    elif shape == "coffin":
        line(right, 0.62)
        line(0.74, 0.03)
        curve(0.73, 0.0, 0.72, 0.0, 0.7, 0.0)
        line(0.3, 0.0)
        curve(0.28, 0.0, 0.27, 0.0, 0.26, 0.03)
        line(left, 0.62)
    elif shape == "lipstick":
        line(right, 0.36)
        curve(right, 0.33, right - 0.02, 0.32, right - 0.05, 0.31)
        line(left + 0.1, 0.0)
        curve(left + 0.03, -0.01, left, 0.03, left, 0.08)
    elif shape == "flare":
        curve(right_b + 0.02, 0.5, right + 0.04, 0.2, right + 0.04, 0.04)
        curve(right + 0.04, 0.01, right, 0.0, right - 0.04, 0.0)
        line(left + 0.04, 0.0)
        curve(left - 0.0, 0.0, left - 0.04, 0.01, left - 0.04, 0.04)
        curve(left - 0.04, 0.2, left_b - 0.02, 0.5, left_b, side_bottom)
    elif shape == "edge":
        line(right, 0.34)
        line(0.54, 0.01)
        curve(0.52, -0.005, 0.48, -0.005, 0.46, 0.01)
        line(left, 0.34)
    elif shape == "arrowhead":
        line(right, 0.62)
        curve(0.7, 0.46, 0.56, 0.2, 0.5, 0.0)
        curve(0.44, 0.2, 0.3, 0.46, left, 0.62)
    elif shape == "mountain peak":
        line(right, 0.56)
        line(0.5, 0.0)
        line(left, 0.56)
    else:
        raise ValueError("unknown nail shape %r" % shape)
    ctx.close_path()


def paint_in_nail(ctx, x, y, w, h, shape, painter, feather=2.5):
    """Paints painter(ctx, x, y, w, h) inside the nail outline with a feathered rim."""
    W, H = ctx.get_target().get_width(), ctx.get_target().get_height()
    mask_s, mctx = cv.new(W, H)
    mctx.set_matrix(ctx.get_matrix())
    nail_path(mctx, x, y, w, h, shape)
    mctx.set_source_rgba(1, 1, 1, 1)
    mctx.fill()
    steps = 3
    for i in range(steps):
        nail_path(mctx, x, y, w, h, shape)
        mctx.set_line_width(2 * feather * (steps - i) / steps)
        mctx.set_source_rgba(1, 1, 1, 0.28)
        mctx.stroke()
    paint_s, pctx = cv.new(W, H)
    pctx.set_matrix(ctx.get_matrix())
    painter(pctx, x, y, w, h)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(paint_s, 0, 0)
    ctx.mask_surface(mask_s, 0, 0)
    ctx.restore()


def natural_nail(ctx, x, y, w, h, shape, base=None, rim=None):
    """The plain, unpainted nail: pale pink, a whiter free edge, a half-moon and a gloss."""
    base = base or cv.rgb("#f8c9d3")
    rim = rim or cv.rgb("#e48fa6")

    def painter(p, x0, y0, ww, hh):
        p.rectangle(x0 - 10, y0 - 10, ww + 20, hh + 20)
        p.set_source(cv.vgrad(y0, y0 + hh, [(0, cv.rgb("#fff3f4")), (0.2, cv.lighten(base, 0.45)),
                                            (0.3, base), (1, cv.darken(base, 0.06))]))
        p.fill()
        cv.ellipse(p, x0 + ww / 2, y0 + hh * 0.97, ww * 0.3, hh * 0.13)
        p.set_source_rgba(1, 1, 1, 0.45)
        p.fill()
        cv.gloss(p, x0 + ww * 0.3, y0 + hh * 0.45, ww * 0.09, hh * 0.28, 0.6)
        nail_path(p, x0, y0, ww, hh, shape)
        cv.set_color(p, rim)
        p.set_line_width(max(1.5, ww * 0.03))
        p.stroke()

    paint_in_nail(ctx, x, y, w, h, shape, painter, feather=max(1.0, w / 120.0))


def draw_nail_use(path, k):
    w, h = sizes.NAIL
    s, ctx = cv.new(w, h)
    natural_nail(ctx, 6, 6, w - 12, h - 12, k)
    cv.save(s, path)


def draw_small_nail(path, k):
    w, h = sizes.SMALL_NAIL
    s, ctx = cv.new(w, h)
    natural_nail(ctx, 1.5, 1.5, w - 3, h - 3, k)
    cv.save(s, path)


def draw_blank(path):
    s, _ = cv.new(*sizes.NAIL)
    cv.save(s, path)


def draw_shading(path):
    """Gloss laid over every nail design: a long highlight, a sparkle and a soft cuticle shadow."""
    w, h = sizes.NAIL
    s, ctx = cv.new(w, h)
    cv.gloss(ctx, w * 0.3, h * 0.48, w * 0.07, h * 0.26, 0.55)
    cv.gloss(ctx, w * 0.42, h * 0.22, w * 0.035, h * 0.07, 0.45)
    cv.sparkle(ctx, w * 0.7, h * 0.25, 14)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()
    cv.ellipse(ctx, w / 2, h * 0.97, w * 0.45, h * 0.12)
    ctx.set_source(cv.rgrad(w / 2, h * 0.97, w * 0.45, [(0, (0.4, 0.1, 0.2, 0.0)),
                                                        (0.7, (0.4, 0.1, 0.2, 0.08)),
                                                        (1, (0.4, 0.1, 0.2, 0.0))]))
    ctx.fill()
    cv.save(s, path)


def jobs():
    out = []
    for k in range(1, 13):
        out.append(png("nail_use_%d.png" % k, draw_nail_use, k))
        out.append(png("nai_use_small_%d.png" % k, draw_small_nail, k))
        out.append(png("nail_thumb_%d.png" % k, draw_small_nail, k))
    out.append(png("nail_use_1_blank2.png", draw_blank))
    out.append(png("nail-shading.png", draw_shading))
    return out


def rotated(ctx, cx, cy, deg):
    """Moves the origin to (cx, cy) and turns clockwise by deg (screen convention)."""
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(deg))
