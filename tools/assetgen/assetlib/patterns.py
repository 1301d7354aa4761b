"""Nail patterns (40), up patterns (16) and their list items.

Patterns are nail-sized pictures laid over the paint: motifs on a transparent ground, so the
child's colour shows between them; the game clips them to the nail's outline. Up patterns lie
over the pattern and decorate mostly the tip or the middle of the nail. List items show each one
inside a nail on a card; the last item of each list shows "none".
"""

import math

from . import canvas as cv
from . import jewels
from . import nails
from . import palette as pal
from . import sizes
from .job import png, rng_for

W, H = sizes.NAIL


def m_dots(ctx, c1, c2, rng, big=False):
    step = 60 if big else 36
    r = 17 if big else 8
    for j in range(-1, H // step + 2):
        for i in range(-1, W // step + 2):
            x = i * step + (step / 2 if j % 2 else 0)
            cv.circle(ctx, x, j * step, r)
            cv.fill_stroke(ctx, c1 if (i + j) % 3 else c2, None, 0)


def m_stripes(ctx, c1, c2, rng, angle=0.6):
    ctx.save()
    ctx.translate(W / 2, H / 2)
    ctx.rotate(angle)
    for i in range(-14, 15):
        ctx.rectangle(i * 40, -400, 18, 800)
        cv.set_color(ctx, c1 if i % 2 else c2)
        ctx.fill()
    ctx.restore()


def m_hstripes(ctx, c1, c2, rng):
    m_stripes(ctx, c1, c2, rng, angle=math.pi / 2)


def m_checks(ctx, c1, c2, rng):
    s = 50
    for j in range(H // s + 1):
        for i in range(W // s + 1):
            if (i + j) % 2 == 0:
                ctx.rectangle(i * s, j * s, s, s)
                cv.set_color(ctx, cv.with_alpha(c1, 0.85))
                ctx.fill()
    for j in range(H // s + 1):
        ctx.rectangle(0, j * s + s / 2 - 3, W, 6)
    cv.set_color(ctx, cv.with_alpha(c2, 0.6))
    ctx.fill()


def m_zigzag(ctx, c1, c2, rng):
    for row in range(-1, 12):
        y = row * 45
        ctx.move_to(-20, y)
        for i in range(0, 12):
            ctx.line_to(i * 30, y + (22 if i % 2 else 0))
        ctx.set_line_width(10)
        cv.set_color(ctx, c1 if row % 2 else c2)
        ctx.stroke()


def m_hearts(ctx, c1, c2, rng):
    for j in range(7):
        for i in range(4):
            x = i * 80 + (40 if j % 2 else 0) + 10
            cv.heart(ctx, x, j * 68 + 30, 40)
            cv.fill_stroke(ctx, c1 if (i + j) % 2 else c2, cv.WHITE, 2)


def m_stars(ctx, c1, c2, rng):
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        cv.star(ctx, x, y, rng.uniform(12, 26), rot=rng.uniform(0, 1))
        cv.fill_stroke(ctx, rng.choice([c1, c2]), cv.WHITE, 2)


def m_flowers(ctx, c1, c2, rng):
    for j in range(6):
        for i in range(3):
            x, y = i * 110 + (55 if j % 2 else 0) + 20, j * 80 + 30
            cv.flower(ctx, x, y, 30, 5, rng.uniform(0, 1))
            cv.fill_stroke(ctx, c1, cv.WHITE, 2)
            cv.circle(ctx, x, y, 8)
            cv.fill_stroke(ctx, c2, None, 0)


def m_waves(ctx, c1, c2, rng):
    for row in range(12):
        y = row * 40
        ctx.move_to(0, y)
        for x in range(0, W + 11, 10):
            ctx.line_to(x, y + math.sin(x / 24.0) * 10)
        ctx.set_line_width(9)
        cv.set_color(ctx, c1 if row % 2 else c2)
        ctx.stroke()


def m_leopard(ctx, c1, c2, rng):
    for _ in range(30):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(12, 20)
        cv.ellipse(ctx, x, y, r, r * 0.8)
        cv.fill_stroke(ctx, c2, None, 0)
        ctx.save()
        ctx.set_line_width(6)
        cv.set_color(ctx, c1)
        for a in range(3):
            a0 = rng.uniform(0, 6.28)
            ctx.arc(x, y, r + 4, a0, a0 + 1.2)
            ctx.stroke()
        ctx.restore()


def m_zebra(ctx, c1, c2, rng):
    for i in range(14):
        y = i * 34 + rng.uniform(-6, 6)
        ctx.move_to(-10, y)
        ctx.curve_to(W * 0.3, y - 25, W * 0.6, y + 30, W + 10, y - 5)
        ctx.line_to(W + 10, y + 8)
        ctx.curve_to(W * 0.6, y + 40, W * 0.3, y - 10, -10, y + 12)
        ctx.close_path()
        cv.set_color(ctx, c1 if i % 2 else c2)
        ctx.fill()


def m_confetti(ctx, c1, c2, rng):
    colors = [c1, c2, pal.LEMON, pal.SKY, pal.MINT, pal.PINK]
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rng.uniform(0, 3.14))
        cv.rounded_rect(ctx, -9, -3.5, 18, 7, 3)
        cv.set_color(ctx, rng.choice(colors))
        ctx.fill()
        ctx.restore()


def m_gingham(ctx, c1, c2, rng):
    s = 40
    for i in range(W // s + 1):
        ctx.rectangle(i * s, 0, s / 2, H)
    cv.set_color(ctx, cv.with_alpha(c1, 0.5))
    ctx.fill()
    for j in range(H // s + 1):
        ctx.rectangle(0, j * s, W, s / 2)
    cv.set_color(ctx, cv.with_alpha(c2, 0.5))
    ctx.fill()


def m_triangles(ctx, c1, c2, rng):
    s = 60
    for j in range(H // s + 2):
        for i in range(-1, W // s + 2):
            x = i * s + (s / 2 if j % 2 else 0)
            cv.polygon(ctx, [(x, j * s), (x + s / 2, j * s + s * 0.85), (x - s / 2, j * s + s * 0.85)])
            if (i + j) % 2 == 0:
                cv.fill_stroke(ctx, c1, None, 0)
            else:
                cv.fill_stroke(ctx, cv.with_alpha(c2, 0.8), None, 0)


def m_argyle(ctx, c1, c2, rng):
    s = 75
    for j in range(H // s + 2):
        for i in range(W // s + 2):
            x, y = i * s + (s / 2 if j % 2 else 0), j * s
            cv.polygon(ctx, [(x, y - s / 2), (x + s / 3, y), (x, y + s / 2), (x - s / 3, y)])
            cv.fill_stroke(ctx, c1 if (i + j) % 2 else c2, cv.WHITE, 2)


def m_swirls(ctx, c1, c2, rng):
    for _ in range(11):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ctx.save()
        ctx.set_line_width(7)
        cv.set_color(ctx, rng.choice([c1, c2]))
        ctx.move_to(x, y)
        for t in range(60):
            a = t * 0.3
            r = t * 0.7
            ctx.line_to(x + r * math.cos(a), y + r * math.sin(a))
        ctx.stroke()
        ctx.restore()


def m_clouds(ctx, c1, c2, rng):
    for j in range(5):
        for i in range(2):
            x, y = i * 160 + (80 if j % 2 else 0) + 40, j * 95 + 50
            for dx, dy, r in ((-22, 6, 18), (0, -6, 24), (24, 6, 18)):
                cv.circle(ctx, x + dx, y + dy, r)
            cv.fill_stroke(ctx, c1, c2, 3)


def m_snowflakes(ctx, c1, c2, rng):
    for _ in range(16):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(14, 26)
        ctx.save()
        ctx.set_line_width(4)
        cv.set_color(ctx, rng.choice([c1, c2]))
        for k in range(6):
            a = k * math.pi / 3
            ctx.move_to(x, y)
            ctx.line_to(x + r * math.cos(a), y + r * math.sin(a))
            bx, by = x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a)
            for da in (-0.6, 0.6):
                ctx.move_to(bx, by)
                ctx.line_to(bx + r * 0.3 * math.cos(a + da), by + r * 0.3 * math.sin(a + da))
        ctx.stroke()
        ctx.restore()


def m_butterflies(ctx, c1, c2, rng):
    for j in range(5):
        for i in range(2):
            x, y = i * 150 + (75 if j % 2 else 0) + 50, j * 95 + 45
            jewels.gem(ctx, x, y, 26, "butterfly", c1 if (i + j) % 2 else c2)


def m_galaxy(ctx, c1, c2, rng):
    for _ in range(5):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(60, 120)
        cv.circle(ctx, x, y, r)
        ctx.set_source(cv.rgrad(x, y, r, [(0, cv.with_alpha(c1, 0.55)), (1, cv.with_alpha(c1, 0))]))
        ctx.fill()
    for _ in range(60):
        cv.circle(ctx, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(1.5, 4))
        cv.set_color(ctx, cv.WHITE)
        ctx.fill()
    for _ in range(7):
        cv.sparkle(ctx, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(8, 16))
        cv.set_color(ctx, c2)
        ctx.fill()


def m_scales(ctx, c1, c2, rng):
    s = 50
    for j in range(H // (s // 2) + 2):
        for i in range(-1, W // s + 2):
            x, y = i * s + (s / 2 if j % 2 else 0), j * s / 2
            ctx.new_sub_path()
            ctx.arc(x, y, s / 2, 0, math.pi)
            cv.fill_stroke(ctx, c1 if j % 2 else c2, cv.WHITE, 2.5)


MOTIFS = [m_dots, lambda c, a, b, r: m_dots(c, a, b, r, big=True), m_stripes, m_hstripes, m_checks,
          m_zigzag, m_hearts, m_stars, m_flowers, m_waves, m_leopard, m_zebra, m_confetti, m_gingham,
          m_triangles, m_argyle, m_swirls, m_clouds, m_snowflakes, m_butterflies]
COLORWAYS = [
    (cv.WHITE, pal.PINK), (pal.LEMON, cv.WHITE), (cv.WHITE, pal.SKY), (pal.PURPLE, cv.WHITE),
    (pal.MINT, pal.WHITE), (pal.ROSE, pal.LEMON), (pal.RED, cv.WHITE), (pal.GOLD, pal.PINK),
    (pal.LILAC, pal.WHITE), (cv.WHITE, pal.LEMON), (cv.rgb("#3b2a2a"), pal.GOLD),
    (cv.rgb("#2b2b3a"), cv.WHITE), (pal.PINK, pal.SKY), (pal.SKY, cv.WHITE), (pal.CORAL, pal.LEMON),
    (pal.PINK, pal.PURPLE), (cv.WHITE, pal.MINT), (cv.WHITE, pal.SKY), (cv.WHITE, pal.LILAC),
    (pal.PINK, pal.LEMON),
]
COLORWAYS_2 = [
    (pal.GOLD, pal.PURPLE), (pal.SKY, pal.ROSE), (pal.GOLD, pal.RED), (pal.MINT, pal.PURPLE),
    (cv.rgb("#2b2b3a"), pal.PINK), (pal.BLUE, pal.MINT), (pal.PURPLE, pal.LEMON), (pal.SILVER, pal.BLUE),
    (pal.CORAL, pal.WHITE), (pal.MINT, pal.PEACH), (pal.PINK, cv.rgb("#3b2a2a")), (pal.PURPLE, pal.PINK),
    (pal.GREEN, pal.LEMON), (pal.ROSE, pal.WHITE), (pal.BLUE, pal.GOLD), (pal.LEMON, pal.SKY),
    (pal.GOLD, pal.WHITE), (pal.PINK, pal.WHITE), (pal.LEMON, pal.SKY), (pal.MINT, pal.CORAL),
]


def paint_pattern(ctx, n):
    k = n - 1
    c1, c2 = (COLORWAYS if k < 20 else COLORWAYS_2)[k % 20]
    MOTIFS[k % 20](ctx, c1, c2, rng_for("pattern %d" % n))


# ---- up patterns -------------------------------------------------------------------------------


def u_french(ctx, color):
    ctx.move_to(0, 0)
    ctx.line_to(W, 0)
    ctx.line_to(W, 120)
    ctx.curve_to(W * 0.7, 175, W * 0.3, 175, 0, 120)
    ctx.close_path()
    cv.fill_stroke(ctx, color, cv.with_alpha(cv.darken(color, 0.2), 0.6), 4)


def u_halfmoon(ctx, color):
    cv.ellipse(ctx, W / 2, H - 20, W * 0.42, 95)
    cv.fill_stroke(ctx, color, cv.with_alpha(cv.darken(color, 0.2), 0.6), 4)


def u_glitter_tip(ctx, color):
    rng = rng_for("glitter tip")
    for _ in range(420):
        y = abs(rng.gauss(0, 90))
        cv.circle(ctx, rng.uniform(0, W), y, rng.uniform(2, 6))
        cv.set_color(ctx, cv.with_alpha(rng.choice([color, cv.WHITE, pal.GOLD]), 0.9))
        ctx.fill()


def u_rhinestones(ctx, color):
    for i in range(5):
        jewels.gem(ctx, W / 2, 90 + i * 62, 22 - abs(i - 2) * 3, "round", color)


def u_vtip(ctx, color):
    ctx.move_to(0, 0)
    ctx.line_to(W, 0)
    ctx.line_to(W, 60)
    ctx.line_to(W / 2, 190)
    ctx.line_to(0, 60)
    ctx.close_path()
    cv.fill_stroke(ctx, color, cv.WHITE, 5)


def u_big_heart(ctx, color):
    cv.heart(ctx, W / 2, H * 0.46, 170)
    cv.fill_stroke(ctx, color, cv.WHITE, 8)
    cv.gloss(ctx, W * 0.4, H * 0.4, 22, 14, 0.7)


def u_starburst(ctx, color):
    cv.star(ctx, W / 2, H * 0.4, 110, 45, 8)
    cv.fill_stroke(ctx, color, cv.WHITE, 6)
    for i in range(6):
        a = i * math.pi / 3
        cv.sparkle(ctx, W / 2 + 130 * math.cos(a), H * 0.4 + 130 * math.sin(a), 16)
        cv.set_color(ctx, cv.WHITE)
        ctx.fill()


def u_racing(ctx, color):
    for x in (W * 0.38, W * 0.58):
        ctx.rectangle(x - 14, 0, 28, H)
        cv.fill_stroke(ctx, color, cv.WHITE, 4)


def u_swoop(ctx, color):
    ctx.move_to(0, H * 0.15)
    ctx.curve_to(W * 0.5, H * 0.35, W * 0.7, H * 0.6, W, H * 0.95)
    ctx.line_to(W, H * 0.7)
    ctx.curve_to(W * 0.7, H * 0.45, W * 0.4, H * 0.1, 0, 0)
    ctx.close_path()
    cv.fill_stroke(ctx, color, cv.WHITE, 5)


def u_ombre(ctx, color):
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(cv.vgrad(0, H * 0.7, [(0, cv.with_alpha(color, 0.95)), (1, cv.with_alpha(color, 0))]))
    ctx.fill()


def u_rainbow_tip(ctx, color):
    for i, c in enumerate([pal.RED, pal.PEACH, pal.LEMON, pal.GREEN, pal.SKY, pal.LILAC]):
        ctx.save()
        ctx.set_line_width(22)
        cv.set_color(ctx, c)
        ctx.arc(W / 2, 210, 190 - i * 22, math.pi, 2 * math.pi)
        ctx.stroke()
        ctx.restore()


def u_lace(ctx, color):
    for i in range(6):
        x = i * 60 + 30
        ctx.new_sub_path()
        ctx.arc(x, 110, 30, 0, math.pi)
        cv.fill_stroke(ctx, None, color, 6)
        cv.circle(ctx, x, 125, 7)
        cv.fill_stroke(ctx, color, None, 0)
    ctx.rectangle(0, 0, W, 110)
    cv.set_color(ctx, cv.with_alpha(color, 0.55))
    ctx.fill()


def u_bow(ctx, color):
    jewels.gem(ctx, W / 2, H * 0.45, 90, "bow", color)


def u_polka_tip(ctx, color):
    for j in range(4):
        for i in range(6):
            r = 14 - j * 3
            cv.circle(ctx, i * 56 + (28 if j % 2 else 0), 25 + j * 50, r)
            cv.fill_stroke(ctx, color, None, 0)


def u_moon_stars(ctx, color):
    jewels.gem(ctx, W * 0.45, H * 0.42, 80, "moon", color)
    for x, y, r in ((W * 0.72, H * 0.25, 24), (W * 0.3, H * 0.68, 18), (W * 0.75, H * 0.62, 14)):
        cv.star(ctx, x, y, r)
        cv.fill_stroke(ctx, pal.LEMON, cv.WHITE, 3)


UP = [(u_french, cv.WHITE), (u_french, pal.GOLD), (u_halfmoon, cv.WHITE), (u_glitter_tip, pal.PINK),
      (u_rhinestones, cv.WHITE), (u_vtip, pal.SKY), (u_big_heart, pal.RED), (u_starburst, pal.LEMON),
      (u_racing, cv.WHITE), (u_swoop, pal.LILAC), (u_ombre, cv.WHITE), (u_rainbow_tip, None),
      (u_lace, cv.WHITE), (u_bow, pal.PINK), (u_polka_tip, cv.WHITE), (u_moon_stars, pal.GOLD)]


def paint_up_pattern(ctx, n):
    func, color = UP[n - 1]
    func(ctx, color)


# ---- pictures ------------------------------------------------------------------------------------


def draw_layer(path, painter, n):
    s, ctx = cv.new(W, H)
    painter(ctx, n)
    cv.save(s, path)


def _item(path, size, n, none_tag, painter, base):
    w, h = size
    s, ctx = cv.new(w, h)
    jewels.card(ctx, w, h)
    nw = w * 0.62
    nh = min(h * 0.86, nw * H / W)
    x0, y0 = (w - nw) / 2, (h - nh) / 2

    def inside(p, x, y, ww, hh):
        p.rectangle(x, y, ww, hh)
        p.set_source(cv.vgrad(y, y + hh, [(0, cv.lighten(base, 0.3)), (1, base)]))
        p.fill()
        if n != none_tag:
            p.save()
            p.translate(x, y)
            p.scale(ww / W, hh / H)
            painter(p, n)
            p.restore()

    nails.paint_in_nail(ctx, x0, y0, nw, nh, "squoval", inside, 1.2)
    nails.nail_path(ctx, x0, y0, nw, nh, "squoval")
    cv.fill_stroke(ctx, None, cv.INK, 2)
    if n == none_tag:
        jewels.no_sign(ctx, w / 2, h / 2, min(w, h) * 0.3)
    cv.save(s, path)


def draw_pattern_item(path, n):
    _item(path, sizes.PATTERN_ITEM, n, 41, paint_pattern, cv.rgb("#f8c9d3"))


def draw_up_pattern_item(path, n):
    _item(path, sizes.UP_PATTERN_ITEM, n, 17, paint_up_pattern, cv.rgb("#e9a0c0"))


def jobs():
    out = []
    for n in range(1, 41):
        out.append(png("phase2_pattern_use%d.png" % n, draw_layer, paint_pattern, n))
    for n in range(1, 42):
        out.append(png("pattern-%d.png" % n, draw_pattern_item, n))
    for n in range(1, 17):
        out.append(png("phase2_up_pattern_use%d.png" % n, draw_layer, paint_up_pattern, n))
    for n in range(1, 18):
        out.append(png("up pattern-%d.png" % n, draw_up_pattern_item, n))
    return out
