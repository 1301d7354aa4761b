"""Full-screen backgrounds: the five scenes, their tall variants, thumbnails and plain screens."""

import math

from . import canvas as cv
from . import palette as pal
from . import sizes
from .job import png, rng_for

# (top colour, bottom colour, motif) per background number.
SCENES = [
    (cv.rgb("#ffd3e8"), cv.rgb("#ff9ccc"), "hearts"),
    (cv.rgb("#e6d8ff"), cv.rgb("#b79cf5"), "stars"),
    (cv.rgb("#d8fff0"), cv.rgb("#8fe3c8"), "flowers"),
    (cv.rgb("#dff3ff"), cv.rgb("#8ccaf7"), "bubbles"),
    (cv.rgb("#fff2c9"), cv.rgb("#ffb98a"), "sunburst"),
]


def paint_scene(ctx, w, h, k, rng):
    top, bottom, motif = SCENES[k - 1]
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    if motif == "sunburst":
        ctx.save()
        for i in range(24):
            a0 = i * 2 * math.pi / 24
            ctx.move_to(w / 2, h * 0.35)
            ctx.arc(w / 2, h * 0.35, h * 1.2, a0, a0 + math.pi / 24)
            ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.18)
        ctx.fill()
        ctx.restore()
    # soft wavy bands near the bottom
    for band in range(3):
        y = h * (0.72 + band * 0.1)
        ctx.move_to(0, y)
        for x in range(0, int(w) + 33, 32):
            ctx.line_to(x, y + math.sin(x / 70.0 + band * 1.7) * 14)
        ctx.line_to(w, h)
        ctx.line_to(0, h)
        ctx.close_path()
        cv.set_color(ctx, cv.with_alpha(cv.lighten(bottom, 0.4 - band * 0.12), 0.35))
        ctx.fill()
    # bokeh circles
    for _ in range(26):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(12, 60)
        ctx.save()
        cv.circle(ctx, x, y, r)
        ctx.set_source(cv.rgrad(x, y, r, [(0, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0.0))]))
        ctx.fill()
        ctx.restore()
    n = 34
    for i in range(n):
        x, y = rng.uniform(20, w - 20), rng.uniform(20, h - 20)
        s = rng.uniform(16, 40)
        a = rng.uniform(0.25, 0.5)
        c = cv.with_alpha(cv.lighten(rng.choice(pal.HOUSE), 0.5), a)
        line = (1, 1, 1, a)
        if motif == "hearts":
            cv.heart(ctx, x, y, s)
        elif motif == "stars":
            cv.star(ctx, x, y, s * 0.6, rot=rng.uniform(0, 1))
        elif motif == "flowers":
            cv.flower(ctx, x, y, s * 0.6, rot=rng.uniform(0, 1))
        elif motif == "bubbles":
            cv.circle(ctx, x, y, s * 0.5)
        else:
            cv.sparkle(ctx, x, y, s * 0.6)
        cv.fill_stroke(ctx, c, line, 2)
        if motif == "flowers":
            cv.circle(ctx, x, y, s * 0.18)
            cv.fill_stroke(ctx, cv.with_alpha(pal.LEMON, a + 0.2), None, 0)
    if motif == "bubbles":
        # a soft rainbow arc
        for i, c in enumerate([pal.RED, pal.PEACH, pal.LEMON, pal.GREEN, pal.SKY, pal.LILAC]):
            ctx.save()
            ctx.set_line_width(18)
            cv.set_color(ctx, cv.with_alpha(c, 0.35))
            ctx.arc(w * 0.5, h * 0.62, w * 0.62 - i * 18, math.pi * 1.05, math.pi * 1.95)
            ctx.stroke()
            ctx.restore()


def draw_background(path, k, w, h):
    s, ctx = cv.new(w, h)
    paint_scene(ctx, w, h, k, rng_for("background-%d" % k))
    cv.save(s, path)


def draw_thumb(path, k):
    w, h = sizes.THUMB_BACKGROUND
    s, ctx = cv.new(w, h)
    ctx.save()
    cv.rounded_rect(ctx, 4, 4, w - 8, h - 8, 16)
    ctx.clip()
    ctx.translate(4, 4)
    ctx.scale((w - 8) / 768.0, (h - 8) / 1024.0)
    paint_scene(ctx, 768, 1024, k, rng_for("background-%d" % k))
    ctx.restore()
    cv.rounded_rect(ctx, 4, 4, w - 8, h - 8, 16)
    cv.fill_stroke(ctx, None, cv.WHITE, 6)
    cv.rounded_rect(ctx, 2, 2, w - 4, h - 4, 18)
    cv.fill_stroke(ctx, None, cv.INK, 3)
    cv.save(s, path)


def draw_dim(path, alpha, tint):
    """A full-screen translucent backdrop for pop-ups; it must swallow taps, not hide the game."""
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, h, [(0, cv.with_alpha(tint, alpha * 0.8)),
                                   (1, cv.with_alpha(cv.darken(tint, 0.3), alpha))]))
    ctx.fill()
    cv.save(s, path)


def draw_default(path):
    """Shown by the portrait screen when no photograph was saved: a blank canvas on an easel."""
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    paint_scene(ctx, w, h, 1, rng_for("Default"))
    cv.rounded_rect(ctx, 104, 180, 560, 700, 30)
    cv.fill_stroke(ctx, cv.CREAM, cv.INK, 5)
    cv.text(ctx, "\u2665", w / 2, 520, size=160, fill=pal.PINK, line=cv.INK, width=4)
    cv.save(s, path)


def jobs():
    out = []
    w, h = sizes.SCREEN
    for k in range(1, 6):
        out.append(png("background-%d.png" % k, draw_background, k, w, h, cost=3))
        # Tall-screen variant: the layout that would use it shifts everything by 44 units, so the
        # same scene is drawn 88 units taller.
        out.append(png("i5_background-%d.png" % k, draw_background, k, w, h + 88, cost=3))
        out.append(png("Thumb_background-%d.png" % k, draw_thumb, k))
    out.append(png("PopUp_Bg.png", draw_dim, 0.55, cv.rgb("#5a2a6e")))
    out.append(png("Pausegame_Bg.png", draw_dim, 0.6, cv.rgb("#3b2a6e")))
    out.append(png("iron_zoom_panel_bg.png", draw_dim, 0.5, cv.rgb("#6e2a55")))
    out.append(png("Default.png", draw_default, cost=2))
    return out
