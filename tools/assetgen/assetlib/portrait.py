"""The portrait screen: tool and pen buttons, the 4 x 24 colour items, the size slider, its
panel background and the 24 stickers with their thumbnails."""

import math

from . import canvas as cv
from . import icons
from . import jewels
from . import palette as pal
from . import sizes
from . import ui
from .job import png


# ---- stickers ----------------------------------------------------------------------------------


def _die_cut(ctx, path_fn):
    """Sticker look: a white border around the shape, then the shape with its outline."""
    path_fn()
    cv.set_color(ctx, cv.WHITE)
    ctx.set_line_width(14)
    ctx.stroke()
    path_fn()
    cv.set_color(ctx, cv.with_alpha(cv.INK, 0.35))
    ctx.set_line_width(16)
    ctx.stroke()
    path_fn()
    cv.set_color(ctx, cv.WHITE)
    ctx.set_line_width(12)
    ctx.stroke()


def face(ctx, cx, cy, r):
    for dx in (-0.32, 0.32):
        cv.circle(ctx, cx + dx * r, cy, r * 0.1)
        cv.fill_stroke(ctx, cv.INK, None, 0)
    ctx.save()
    ctx.set_line_width(max(2, r * 0.08))
    cv.set_color(ctx, cv.INK)
    ctx.arc(cx, cy + r * 0.12, r * 0.22, 0.3, math.pi - 0.3)
    ctx.stroke()
    ctx.restore()
    for dx in (-0.55, 0.55):
        cv.ellipse(ctx, cx + dx * r, cy + r * 0.22, r * 0.13, r * 0.08)
        cv.fill_stroke(ctx, cv.with_alpha(pal.ROSE, 0.6), None, 0)


def st_heart(ctx, c, r):
    p = lambda: cv.heart(ctx, c[0], c[1], r * 1.9)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.ROSE, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1] - r * 0.05, r * 0.6)


def st_star(ctx, c, r):
    p = lambda: cv.star(ctx, c[0], c[1] + r * 0.08, r, r * 0.5)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.LEMON, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1] + r * 0.1, r * 0.45)


def st_rainbow(ctx, c, r):
    cols = [pal.RED, pal.PEACH, pal.LEMON, pal.GREEN, pal.SKY, pal.PURPLE]

    def p():
        ctx.new_sub_path()
        ctx.arc(c[0], c[1] + r * 0.4, r, math.pi, 2 * math.pi)
        ctx.arc_negative(c[0], c[1] + r * 0.4, r * 0.4, 2 * math.pi, math.pi)
        ctx.close_path()

    _die_cut(ctx, p)
    for i, col in enumerate(cols):
        ctx.save()
        ctx.set_line_width(r * 0.1 + 1)
        cv.set_color(ctx, col)
        ctx.arc(c[0], c[1] + r * 0.4, r * (0.95 - i * 0.1), math.pi, 2 * math.pi)
        ctx.stroke()
        ctx.restore()
    p()
    cv.fill_stroke(ctx, None, cv.INK, 3)
    for dx in (-0.7, 0.7):
        cloud(ctx, c[0] + dx * r, c[1] + r * 0.45, r * 0.3)


def cloud(ctx, cx, cy, r, color=cv.WHITE):
    def p():
        for dx, dy, rr in ((-0.6, 0.1, 0.5), (0, -0.2, 0.7), (0.6, 0.1, 0.5)):
            cv.circle(ctx, cx + dx * r, cy + dy * r, rr * r)

    p()
    cv.set_color(ctx, cv.INK)
    ctx.set_line_width(6)
    ctx.stroke()
    p()
    cv.set_color(ctx, color)
    ctx.fill()


def st_cloud(ctx, c, r):
    def p():
        for dx, dy, rr in ((-0.6, 0.1, 0.5), (0, -0.2, 0.7), (0.6, 0.1, 0.5)):
            cv.circle(ctx, c[0] + dx * r, c[1] + dy * r, rr * r)

    _die_cut(ctx, p)
    cloud(ctx, c[0], c[1], r, cv.rgb("#eaf6ff"))
    face(ctx, c[0], c[1], r * 0.4)


def st_sun(ctx, c, r):
    def p():
        cv.star(ctx, c[0], c[1], r, r * 0.72, 12)

    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PEACH, c[1] - r, c[1] + r)
    cv.circle(ctx, c[0], c[1], r * 0.62)
    cv.soft_fill(ctx, pal.LEMON, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1], r * 0.45)


def st_moon(ctx, c, r):
    p = lambda: jewels._cut_path(ctx, "moon", c[0], c[1], r)
    _die_cut(ctx, p)
    jewels.gem(ctx, c[0], c[1], r, "moon", pal.LEMON)
    cv.star(ctx, c[0] + r * 0.55, c[1] - r * 0.45, r * 0.2)
    cv.fill_stroke(ctx, pal.LEMON, cv.INK, 2)


def st_flower(ctx, c, r):
    p = lambda: cv.flower(ctx, c[0], c[1], r, 6)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PINK, c[1] - r, c[1] + r)
    cv.circle(ctx, c[0], c[1], r * 0.35)
    cv.soft_fill(ctx, pal.LEMON, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1], r * 0.25)


def st_gemcut(cut, color):
    def f(ctx, c, r):
        p = lambda: jewels._cut_path(ctx, cut, c[0], c[1], r * 0.95)
        _die_cut(ctx, p)
        jewels.gem(ctx, c[0], c[1], r * 0.95, cut, color)
    return f


def st_cupcake(ctx, c, r):
    def p():
        cv.polygon(ctx, [(c[0] - r * 0.65, c[1]), (c[0] + r * 0.65, c[1]), (c[0] + r * 0.45, c[1] + r * 0.85),
                         (c[0] - r * 0.45, c[1] + r * 0.85)])
        cv.circle(ctx, c[0], c[1] - r * 0.2, r * 0.7)
    _die_cut(ctx, p)
    cv.polygon(ctx, [(c[0] - r * 0.65, c[1]), (c[0] + r * 0.65, c[1]), (c[0] + r * 0.45, c[1] + r * 0.85),
                     (c[0] - r * 0.45, c[1] + r * 0.85)])
    cv.soft_fill(ctx, pal.SKY, c[1], c[1] + r)
    for dx, dy, rr in ((-0.4, 0, 0.35), (0.4, 0, 0.35), (0, -0.25, 0.45), (0, -0.7, 0.22)):
        cv.circle(ctx, c[0] + dx * r, c[1] + dy * r, rr * r)
        cv.soft_fill(ctx, pal.PINK, c[1] - r, c[1])
    cv.circle(ctx, c[0], c[1] - r * 0.92, r * 0.14)
    cv.fill_stroke(ctx, pal.RED, cv.INK, 2)


def st_icecream(ctx, c, r):
    def p():
        cv.polygon(ctx, [(c[0] - r * 0.45, c[1]), (c[0] + r * 0.45, c[1]), (c[0], c[1] + r)])
        cv.circle(ctx, c[0], c[1] - r * 0.3, r * 0.55)
    _die_cut(ctx, p)
    cv.polygon(ctx, [(c[0] - r * 0.45, c[1]), (c[0] + r * 0.45, c[1]), (c[0], c[1] + r)])
    cv.soft_fill(ctx, cv.rgb("#e8b07a"), c[1], c[1] + r)
    cv.circle(ctx, c[0], c[1] - r * 0.3, r * 0.55)
    cv.soft_fill(ctx, pal.MINT, c[1] - r, c[1])
    face(ctx, c[0], c[1] - r * 0.3, r * 0.35)


def st_balloon(ctx, c, r):
    def p():
        cv.ellipse(ctx, c[0], c[1] - r * 0.2, r * 0.6, r * 0.75)
    _die_cut(ctx, p)
    ctx.save()
    ctx.set_line_width(3)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(c[0], c[1] + r * 0.55)
    ctx.curve_to(c[0] - r * 0.2, c[1] + r * 0.75, c[0] + r * 0.2, c[1] + r * 0.85, c[0], c[1] + r)
    ctx.stroke()
    ctx.restore()
    p()
    cv.soft_fill(ctx, pal.RED, c[1] - r, c[1] + r * 0.5)
    cv.gloss(ctx, c[0] - r * 0.25, c[1] - r * 0.5, r * 0.12, r * 0.22, 0.7)


def st_lollipop(ctx, c, r):
    def p():
        cv.circle(ctx, c[0], c[1] - r * 0.25, r * 0.62)
    ctx.save()
    ctx.set_line_width(10)
    cv.set_color(ctx, cv.WHITE)
    ctx.move_to(c[0], c[1])
    ctx.line_to(c[0], c[1] + r)
    ctx.stroke()
    ctx.set_line_width(6)
    cv.set_color(ctx, cv.rgb("#f2e6d8"))
    ctx.move_to(c[0], c[1])
    ctx.line_to(c[0], c[1] + r)
    ctx.stroke()
    ctx.restore()
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PINK, c[1] - r, c[1])
    ctx.save()
    ctx.set_line_width(r * 0.12)
    cv.set_color(ctx, cv.WHITE)
    ctx.move_to(c[0], c[1] - r * 0.25)
    for t in range(40):
        a, rr = t * 0.35, t * r * 0.014
        ctx.line_to(c[0] + rr * math.cos(a), c[1] - r * 0.25 + rr * math.sin(a))
    ctx.stroke()
    ctx.restore()


def st_cat(ctx, c, r):
    def p():
        cv.circle(ctx, c[0], c[1] + r * 0.1, r * 0.7)
        cv.polygon(ctx, [(c[0] - r * 0.65, c[1] - r * 0.15), (c[0] - r * 0.55, c[1] - r * 0.85), (c[0] - r * 0.15, c[1] - r * 0.5)])
        cv.polygon(ctx, [(c[0] + r * 0.65, c[1] - r * 0.15), (c[0] + r * 0.55, c[1] - r * 0.85), (c[0] + r * 0.15, c[1] - r * 0.5)])
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PEACH, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1] + r * 0.1, r * 0.5)


def st_bunny(ctx, c, r):
    def p():
        cv.circle(ctx, c[0], c[1] + r * 0.3, r * 0.6)
        cv.ellipse(ctx, c[0] - r * 0.28, c[1] - r * 0.45, r * 0.18, r * 0.5)
        cv.ellipse(ctx, c[0] + r * 0.28, c[1] - r * 0.45, r * 0.18, r * 0.5)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, cv.rgb("#f4f0ff"), c[1] - r, c[1] + r)
    for dx in (-0.28, 0.28):
        cv.ellipse(ctx, c[0] + dx * r, c[1] - r * 0.42, r * 0.07, r * 0.32)
        cv.fill_stroke(ctx, pal.PINK, None, 0)
    face(ctx, c[0], c[1] + r * 0.3, r * 0.45)


def st_bow(ctx, c, r):
    p = lambda: jewels._cut_path(ctx, "bow", c[0], c[1], r)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.ROSE, c[1] - r, c[1] + r)


def st_note(ctx, c, r):
    def p():
        cv.ellipse(ctx, c[0] - r * 0.35, c[1] + r * 0.55, r * 0.32, r * 0.24)
        cv.ellipse(ctx, c[0] + r * 0.45, c[1] + r * 0.4, r * 0.32, r * 0.24)
        cv.polygon(ctx, [(c[0] - r * 0.1, c[1] + r * 0.55), (c[0] - r * 0.1, c[1] - r * 0.7),
                         (c[0] + r * 0.72, c[1] - r * 0.85), (c[0] + r * 0.72, c[1] + r * 0.4),
                         (c[0] + r * 0.62, c[1] + r * 0.4), (c[0] + r * 0.62, c[1] - r * 0.5),
                         (c[0], c[1] - r * 0.38), (c[0], c[1] + r * 0.55)])
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PURPLE, c[1] - r, c[1] + r)


def st_strawberry(ctx, c, r):
    def p():
        ctx.new_sub_path()
        ctx.move_to(c[0], c[1] + r * 0.9)
        ctx.curve_to(c[0] - r * 0.9, c[1] + r * 0.3, c[0] - r * 0.8, c[1] - r * 0.6, c[0], c[1] - r * 0.5)
        ctx.curve_to(c[0] + r * 0.8, c[1] - r * 0.6, c[0] + r * 0.9, c[1] + r * 0.3, c[0], c[1] + r * 0.9)
        ctx.close_path()
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.RED, c[1] - r, c[1] + r)
    for dx, dy in ((-0.3, -0.1), (0.3, -0.1), (0, 0.2), (-0.2, 0.45), (0.2, 0.45), (0, -0.25)):
        cv.ellipse(ctx, c[0] + dx * r, c[1] + dy * r, r * 0.04, r * 0.07)
        cv.fill_stroke(ctx, pal.LEMON, None, 0)
    cv.star(ctx, c[0], c[1] - r * 0.55, r * 0.35, r * 0.15, 5)
    cv.fill_stroke(ctx, pal.GREEN, cv.INK, 2)


def st_smiley(ctx, c, r):
    p = lambda: cv.circle(ctx, c[0], c[1], r * 0.85)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.LEMON, c[1] - r, c[1] + r)
    face(ctx, c[0], c[1], r * 0.7)


def st_paw(ctx, c, r):
    def p():
        cv.ellipse(ctx, c[0], c[1] + r * 0.3, r * 0.45, r * 0.38)
        for dx, dy in ((-0.55, -0.2), (-0.2, -0.55), (0.2, -0.55), (0.55, -0.2)):
            cv.circle(ctx, c[0] + dx * r, c[1] + dy * r, r * 0.2)
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.LILAC, c[1] - r, c[1] + r)


def st_rocket(ctx, c, r):
    def p():
        ctx.new_sub_path()
        ctx.move_to(c[0], c[1] - r)
        ctx.curve_to(c[0] + r * 0.5, c[1] - r * 0.6, c[0] + r * 0.4, c[1] + r * 0.3, c[0] + r * 0.3, c[1] + r * 0.5)
        ctx.line_to(c[0] - r * 0.3, c[1] + r * 0.5)
        ctx.curve_to(c[0] - r * 0.4, c[1] + r * 0.3, c[0] - r * 0.5, c[1] - r * 0.6, c[0], c[1] - r)
        ctx.close_path()
        cv.polygon(ctx, [(c[0] - r * 0.35, c[1] + r * 0.1), (c[0] - r * 0.7, c[1] + r * 0.7), (c[0] - r * 0.25, c[1] + r * 0.5)])
        cv.polygon(ctx, [(c[0] + r * 0.35, c[1] + r * 0.1), (c[0] + r * 0.7, c[1] + r * 0.7), (c[0] + r * 0.25, c[1] + r * 0.5)])
    _die_cut(ctx, p)
    cv.polygon(ctx, [(c[0] - r * 0.2, c[1] + r * 0.5), (c[0], c[1] + r * 0.95), (c[0] + r * 0.2, c[1] + r * 0.5)])
    cv.fill_stroke(ctx, pal.PEACH, cv.INK, 2)
    p()
    cv.soft_fill(ctx, cv.rgb("#f0f4ff"), c[1] - r, c[1] + r)
    cv.circle(ctx, c[0], c[1] - r * 0.25, r * 0.18)
    cv.fill_stroke(ctx, pal.SKY, cv.INK, 2.5)


def st_shell(ctx, c, r):
    def p():
        ctx.new_sub_path()
        ctx.move_to(c[0], c[1] + r * 0.7)
        ctx.curve_to(c[0] - r * 1.1, c[1] + r * 0.2, c[0] - r * 0.7, c[1] - r * 0.9, c[0], c[1] - r * 0.8)
        ctx.curve_to(c[0] + r * 0.7, c[1] - r * 0.9, c[0] + r * 1.1, c[1] + r * 0.2, c[0], c[1] + r * 0.7)
        ctx.close_path()
    _die_cut(ctx, p)
    p()
    cv.soft_fill(ctx, pal.PEACH, c[1] - r, c[1] + r)
    ctx.save()
    ctx.set_line_width(3)
    cv.set_color(ctx, cv.with_alpha(cv.INK, 0.6))
    for dx in (-0.5, -0.25, 0, 0.25, 0.5):
        ctx.move_to(c[0], c[1] + r * 0.65)
        ctx.line_to(c[0] + dx * r * 1.2, c[1] - r * 0.6)
    ctx.stroke()
    ctx.restore()


def st_butterfly(ctx, c, r):
    p = lambda: jewels._cut_path(ctx, "butterfly", c[0], c[1], r)
    _die_cut(ctx, p)
    jewels.gem(ctx, c[0], c[1], r, "butterfly", pal.LILAC)
    cv.ellipse(ctx, c[0], c[1], r * 0.1, r * 0.55)
    cv.fill_stroke(ctx, cv.INK, None, 0)


def st_unicorn(ctx, c, r):
    def p():
        cv.circle(ctx, c[0], c[1] + r * 0.15, r * 0.62)
        cv.polygon(ctx, [(c[0] - r * 0.15, c[1] - r * 0.4), (c[0], c[1] - r), (c[0] + r * 0.15, c[1] - r * 0.4)])
    _die_cut(ctx, p)
    cv.circle(ctx, c[0], c[1] + r * 0.15, r * 0.62)
    cv.soft_fill(ctx, cv.rgb("#fbf6ff"), c[1] - r, c[1] + r)
    cv.polygon(ctx, [(c[0] - r * 0.15, c[1] - r * 0.4), (c[0], c[1] - r), (c[0] + r * 0.15, c[1] - r * 0.4)])
    cv.soft_fill(ctx, pal.GOLD, c[1] - r, c[1])
    for i, col in enumerate((pal.PINK, pal.LILAC, pal.SKY)):
        cv.circle(ctx, c[0] - r * 0.55 + i * r * 0.05, c[1] - r * 0.25 + i * r * 0.25, r * 0.2)
        cv.fill_stroke(ctx, col, cv.INK, 2)
    face(ctx, c[0] + r * 0.1, c[1] + r * 0.2, r * 0.4)


STICKERS = [st_heart, st_star, st_rainbow, st_cupcake, st_butterfly, st_flower, st_gemcut("crown", pal.GOLD),
            st_cat, st_bunny, st_icecream, st_balloon, st_sun, st_moon, st_cloud, st_lollipop, st_bow,
            st_note, st_strawberry, st_smiley, st_gemcut("round", pal.SKY), st_paw, st_rocket, st_shell,
            st_unicorn]


def draw_sticker(path, n, size):
    w, h = size
    s, ctx = cv.new(w, h)
    ctx.save()
    k = w / 150.0
    ctx.scale(k, k)
    STICKERS[n - 1](ctx, (75, 75), 56)
    ctx.restore()
    cv.save(s, path)


def draw_sticker_thumb(path, n):
    w, h = sizes.STICKER_THUMB
    s, ctx = cv.new(w, h)
    jewels.card(ctx, w, h, cv.rgb("#f3eaff"))
    ctx.save()
    ctx.translate(6, 6)
    k = (w - 12) / 150.0
    ctx.scale(k, k)
    STICKERS[n - 1](ctx, (75, 75), 56)
    ctx.restore()
    cv.save(s, path)


# ---- tools and colour items -------------------------------------------------------------------

PENS = [("Pencil", icons.pencil), ("Highlighter", icons.highlighter), ("Chalk", icons.chalk),
        ("TwoColor", icons.two_colour_pen)]


def draw_pen_color(path, pen, n):
    w, h = sizes.PEN_COLOR_ITEM
    s, ctx = cv.new(w, h)
    color = pal.c255(pal.PEN_COLORS[n - 1])
    jewels.card(ctx, w, h, cv.rgb("#f6f0ff"))
    # the tool itself in the exact colour, with a dot of it in the corner for light colours
    dict(PENS)[pen](ctx, w * 0.52, h * 0.54, w * 0.46, color)
    cv.circle(ctx, w * 0.27, h * 0.2, w * 0.12)
    cv.fill_stroke(ctx, color, cv.INK, 2.5)
    cv.save(s, path)


def draw_panel_background(path):
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    cv.shadow(ctx, w / 2, 530, 360, 420, 0.25)
    cv.rounded_rect(ctx, 40, 110, w - 80, 800, 50)
    cv.fill_stroke(ctx, cv.vgrad(110, 910, [(0, cv.rgb("#fffaff")), (1, cv.rgb("#efe2ff"))]), cv.INK, 6)
    cv.rounded_rect(ctx, 56, 126, w - 112, 768, 40)
    ctx.set_dash([12, 9])
    cv.fill_stroke(ctx, None, cv.with_alpha(pal.LILAC, 0.9), 4)
    cv.save(s, path)


def draw_slider_track(path):
    """The brush-size slider: a pill with a wedge growing from thin (left) to thick (right), the
    way the brush grows as the knob moves right."""
    w, h = sizes.SLIDER_TRACK
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.WHITE), (1, cv.rgb("#efe2ff"))]), cv.INK, 3)
    ctx.move_to(26, h / 2 - 2)
    ctx.line_to(w - 26, h / 2 - 14)
    ctx.line_to(w - 26, h / 2 + 14)
    ctx.line_to(26, h / 2 + 2)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.lgrad(0, 0, w, 0, [(0, pal.LILAC), (1, pal.PINK)]), cv.INK, 2)
    cv.save(s, path)


def draw_rainbow_item(path):
    w, h = 220, 200
    s, ctx = cv.new(w, h)
    jewels.card(ctx, w, h, cv.rgb("#fff2f9"))
    icons.rainbow_pen(ctx, w / 2, h / 2, 80)
    cv.save(s, path)


def jobs():
    out = [
        png("Paint.png", ui.draw_button, sizes.PORTRAIT_TOOL, pal.PINK, icons.palette_icon, 0.62),
        png("Sticker.png", ui.draw_button, sizes.PORTRAIT_TOOL, pal.LEMON, icons.sticker_icon, 0.62),
        png("Eraser.png", ui.draw_button, sizes.PORTRAIT_TOOL, pal.SKY, icons.eraser, 0.62),
        png("Main_Button_pencil1.png", ui.draw_button, sizes.PEN_BUTTON, pal.PINK, icons.pencil, 0.62),
        png("Main_Button_highlighter2.png", ui.draw_button, sizes.PEN_BUTTON, pal.MINT, icons.highlighter, 0.62),
        png("Main_Button_CHalk3.png", ui.draw_button, sizes.PEN_BUTTON, cv.rgb("#5b6b7a"), icons.chalk, 0.62),
        png("Main_Button_two_colour_pen4.png", ui.draw_button, sizes.PEN_BUTTON, pal.SKY, icons.two_colour_pen, 0.62),
        png("Main_Button_RainbowPen5.png", ui.draw_button, sizes.PEN_BUTTON, pal.LILAC, icons.rainbow_pen, 0.62),
        png("RainbowPen_pen.png", draw_rainbow_item),
        png("Portrait_background.png", draw_panel_background, cost=2),
        png("btn_close.png", ui.draw_button, (80, 80), pal.RED, icons.close_x, 0.5),
        png("opacity-panel.png", draw_slider_track),
        png("opacity_button.png", ui.draw_button, sizes.SLIDER_KNOB, pal.PURPLE, None),
    ]
    for pen, _ in PENS:
        for n in range(1, 25):
            out.append(png("%s_Color_%d.png" % (pen, n), draw_pen_color, pen, n))
    for n in range(1, 25):
        out.append(png("Stickers (%d).png" % n, draw_sticker, n, sizes.STICKER))
        out.append(png("Stickers_Thumbs (%d).png" % n, draw_sticker_thumb, n))
    return out
