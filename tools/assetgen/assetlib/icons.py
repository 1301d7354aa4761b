"""Icons drawn on buttons: each icon(ctx, cx, cy, r) fits a circle of radius r.

Icons are white shapes with the house outline unless they carry their own colours (tools,
polish), so they read on any button colour.
"""

import math

from . import canvas as cv
from . import jewels
from . import nails
from . import palette as pal

FILL = cv.WHITE


def _fs(ctx, fill=FILL, width=None, r=20):
    cv.fill_stroke(ctx, fill, cv.INK, width if width is not None else max(2.0, r * 0.09))


def home(ctx, cx, cy, r):
    cv.polygon(ctx, [(cx, cy - r * 0.85), (cx + r * 0.85, cy - r * 0.05), (cx + r * 0.6, cy - r * 0.05),
                     (cx + r * 0.6, cy + r * 0.75), (cx - r * 0.6, cy + r * 0.75),
                     (cx - r * 0.6, cy - r * 0.05), (cx - r * 0.85, cy - r * 0.05)])
    _fs(ctx, r=r)
    cv.rounded_rect(ctx, cx - r * 0.18, cy + r * 0.25, r * 0.36, r * 0.5, r * 0.08)
    _fs(ctx, pal.PINK, r=r)


def arrow_left(ctx, cx, cy, r):
    cv.polygon(ctx, [(cx - r * 0.85, cy), (cx - r * 0.05, cy - r * 0.7), (cx - r * 0.05, cy - r * 0.3),
                     (cx + r * 0.8, cy - r * 0.3), (cx + r * 0.8, cy + r * 0.3), (cx - r * 0.05, cy + r * 0.3),
                     (cx - r * 0.05, cy + r * 0.7)])
    _fs(ctx, r=r)


def chevron(ctx, cx, cy, r, up=True):
    d = -1 if up else 1
    cv.polygon(ctx, [(cx - r * 0.8, cy - d * r * 0.3), (cx, cy + d * r * 0.5), (cx + r * 0.8, cy - d * r * 0.3),
                     (cx + r * 0.5, cy - d * r * 0.6), (cx, cy + d * r * 0.05), (cx - r * 0.5, cy - d * r * 0.6)])
    _fs(ctx, r=r)


def undo_arrow(ctx, cx, cy, r):
    """A half circle turning back anticlockwise over the top, its head at the left end: undo."""
    a0, a1 = math.pi * 0.05, math.pi * 0.95  # y-down space: from the right side over the top
    ctx.save()
    for w, c in ((r * 0.5, cv.INK), (r * 0.3, FILL)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        ctx.new_path()
        ctx.arc_negative(cx, cy + r * 0.2, r * 0.55, a0, -a1)
        ctx.stroke()
    ctx.restore()
    ex, ey = cx + r * 0.55 * math.cos(-a1), cy + r * 0.2 + r * 0.55 * math.sin(-a1)
    cv.polygon(ctx, [(ex - r * 0.42, ey), (ex + r * 0.42, ey), (ex, ey + r * 0.5)])
    _fs(ctx, r=r)


def replay(ctx, cx, cy, r):
    """A circular arrow turning clockwise, its head at the end of the arc."""
    a0, a1 = -math.pi * 0.2, math.pi * 1.45
    ctx.save()
    for w, c in ((r * 0.5, cv.INK), (r * 0.3, FILL)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        ctx.new_path()
        ctx.arc(cx, cy, r * 0.55, a0, a1)
        ctx.stroke()
    ctx.restore()
    ex, ey = cx + r * 0.55 * math.cos(a1), cy + r * 0.55 * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)  # clockwise tangent in y-down space
    nx, ny = math.cos(a1), math.sin(a1)
    cv.polygon(ctx, [(ex + tx * r * 0.45, ey + ty * r * 0.45), (ex + nx * r * 0.38, ey + ny * r * 0.38),
                     (ex - nx * r * 0.38, ey - ny * r * 0.38)])
    _fs(ctx, r=r)


def gear(ctx, cx, cy, r):
    pts = []
    for i in range(32):
        a = i * 2 * math.pi / 32
        rr = r * (0.85 if (i // 2) % 2 == 0 else 0.65)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    cv.polygon(ctx, pts)
    _fs(ctx, r=r)
    cv.circle(ctx, cx, cy, r * 0.28)
    _fs(ctx, pal.SKY, r=r)


def speaker(ctx, cx, cy, r, on=True):
    cv.polygon(ctx, [(cx - r * 0.8, cy - r * 0.25), (cx - r * 0.4, cy - r * 0.25), (cx + r * 0.05, cy - r * 0.7),
                     (cx + r * 0.05, cy + r * 0.7), (cx - r * 0.4, cy + r * 0.25), (cx - r * 0.8, cy + r * 0.25)])
    _fs(ctx, r=r)
    ctx.save()
    if on:
        for k in (0.45, 0.75):
            ctx.set_line_width(r * 0.2)
            cv.set_color(ctx, cv.INK)
            ctx.arc(cx + r * 0.05, cy, r * k, -0.8, 0.8)
            ctx.stroke()
            ctx.set_line_width(r * 0.1)
            cv.set_color(ctx, FILL)
            ctx.arc(cx + r * 0.05, cy, r * k, -0.8, 0.8)
            ctx.stroke()
    else:
        for w, c in ((r * 0.26, cv.INK), (r * 0.14, pal.RED)):
            ctx.set_line_width(w)
            cv.set_color(ctx, c)
            ctx.move_to(cx + r * 0.3, cy - r * 0.35)
            ctx.line_to(cx + r * 0.85, cy + r * 0.35)
            ctx.move_to(cx + r * 0.85, cy - r * 0.35)
            ctx.line_to(cx + r * 0.3, cy + r * 0.35)
            ctx.stroke()
    ctx.restore()


def share(ctx, cx, cy, r):
    pts = [(cx + r * 0.5, cy - r * 0.55), (cx - r * 0.5, cy), (cx + r * 0.5, cy + r * 0.55)]
    ctx.save()
    for w, c in ((r * 0.26, cv.INK), (r * 0.13, FILL)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        ctx.line_to(*pts[2])
        ctx.stroke()
    ctx.restore()
    for p in pts:
        cv.circle(ctx, p[0], p[1], r * 0.25)
        _fs(ctx, r=r)


def close_x(ctx, cx, cy, r):
    ctx.save()
    for w, c in ((r * 0.55, cv.INK), (r * 0.36, FILL)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        ctx.move_to(cx - r * 0.5, cy - r * 0.5)
        ctx.line_to(cx + r * 0.5, cy + r * 0.5)
        ctx.move_to(cx + r * 0.5, cy - r * 0.5)
        ctx.line_to(cx - r * 0.5, cy + r * 0.5)
        ctx.stroke()
    ctx.restore()


def check(ctx, cx, cy, r):
    ctx.save()
    for w, c in ((r * 0.55, cv.INK), (r * 0.36, FILL)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        ctx.move_to(cx - r * 0.6, cy)
        ctx.line_to(cx - r * 0.15, cy + r * 0.45)
        ctx.line_to(cx + r * 0.65, cy - r * 0.45)
        ctx.stroke()
    ctx.restore()


def play(ctx, cx, cy, r):
    cv.polygon(ctx, [(cx - r * 0.45, cy - r * 0.7), (cx + r * 0.75, cy), (cx - r * 0.45, cy + r * 0.7)])
    _fs(ctx, r=r)


def pause(ctx, cx, cy, r):
    for dx in (-0.3, 0.3):
        cv.rounded_rect(ctx, cx + dx * r - r * 0.17, cy - r * 0.6, r * 0.34, r * 1.2, r * 0.1)
        _fs(ctx, r=r)


def clock(ctx, cx, cy, r):
    cv.circle(ctx, cx, cy, r * 0.85)
    _fs(ctx, r=r)
    ctx.save()
    ctx.set_line_width(r * 0.12)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(cx, cy)
    ctx.line_to(cx, cy - r * 0.55)
    ctx.move_to(cx, cy)
    ctx.line_to(cx + r * 0.4, cy + r * 0.1)
    ctx.stroke()
    ctx.restore()
    cv.circle(ctx, cx, cy - r * 1.0, r * 0.15)
    _fs(ctx, pal.RED, r=r)


def gamepad(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.9, cy - r * 0.45, r * 1.8, r * 0.95, r * 0.45)
    _fs(ctx, r=r)
    cv.rounded_rect(ctx, cx - r * 0.62, cy - r * 0.07, r * 0.44, r * 0.14, 2)
    cv.rounded_rect(ctx, cx - r * 0.47, cy - r * 0.22, r * 0.14, r * 0.44, 2)
    _fs(ctx, cv.INK, 0, r)
    for dx, dy, c in ((0.42, -0.12, pal.PINK), (0.62, 0.1, pal.SKY)):
        cv.circle(ctx, cx + r * dx, cy + r * dy, r * 0.12)
        _fs(ctx, c, r=r)


def globe(ctx, cx, cy, r):
    cv.circle(ctx, cx, cy, r * 0.85)
    _fs(ctx, pal.SKY, r=r)
    ctx.save()
    cv.circle(ctx, cx, cy, r * 0.85)
    ctx.clip()
    for dx, dy, rx, ry in ((-0.35, -0.3, 0.3, 0.22), (0.3, 0.1, 0.35, 0.3), (-0.2, 0.45, 0.2, 0.15)):
        cv.ellipse(ctx, cx + dx * r, cy + dy * r, rx * r, ry * r)
        cv.fill_stroke(ctx, pal.GREEN, None, 0)
    ctx.restore()
    ctx.save()
    ctx.set_line_width(r * 0.06)
    cv.set_color(ctx, cv.with_alpha(cv.WHITE, 0.9))
    cv.ellipse(ctx, cx, cy, r * 0.35, r * 0.85)
    ctx.stroke()
    ctx.move_to(cx - r * 0.85, cy)
    ctx.line_to(cx + r * 0.85, cy)
    ctx.stroke()
    ctx.restore()
    cv.circle(ctx, cx, cy, r * 0.85)
    cv.fill_stroke(ctx, None, cv.INK, max(2.0, r * 0.09))


def landscape(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.85, cy - r * 0.65, r * 1.7, r * 1.3, r * 0.18)
    _fs(ctx, pal.SKY, r=r)
    cv.polygon(ctx, [(cx - r * 0.75, cy + r * 0.55), (cx - r * 0.2, cy - r * 0.15), (cx + r * 0.2, cy + r * 0.25),
                     (cx + r * 0.4, cy + r * 0.05), (cx + r * 0.75, cy + r * 0.55)])
    _fs(ctx, pal.GREEN, r=r)
    cv.circle(ctx, cx + r * 0.4, cy - r * 0.3, r * 0.16)
    _fs(ctx, pal.LEMON, r=r)


def hand(ctx, cx, cy, r, tone=pal.SKIN[1]):
    for i, (dx, h) in enumerate(((-0.45, 0.55), (-0.17, 0.75), (0.1, 0.78), (0.37, 0.62))):
        cv.rounded_rect(ctx, cx + dx * r - r * 0.12, cy - h * r, r * 0.24, h * r + r * 0.2, r * 0.12)
        _fs(ctx, tone, r=r)
    ctx.save()
    ctx.translate(cx + r * 0.55, cy + r * 0.15)
    ctx.rotate(0.9)
    cv.rounded_rect(ctx, -r * 0.12, -r * 0.45, r * 0.24, r * 0.6, r * 0.12)
    _fs(ctx, tone, r=r)
    ctx.restore()
    cv.rounded_rect(ctx, cx - r * 0.6, cy - r * 0.05, r * 1.1, r * 0.85, r * 0.35)
    _fs(ctx, tone, r=r)
    for dx, h in ((-0.45, 0.55), (-0.17, 0.75), (0.1, 0.78), (0.37, 0.62)):
        cv.ellipse(ctx, cx + dx * r, cy - h * r + r * 0.13, r * 0.08, r * 0.1)
        _fs(ctx, pal.PINK, 1.2, r)


def nail(ctx, cx, cy, r, shape="almond", color=pal.PINK):
    w, h = r * 1.0, r * 1.5

    def painter(p, x, y, ww, hh):
        p.rectangle(x - 5, y - 5, ww + 10, hh + 10)
        p.set_source(cv.vgrad(y, y + hh, [(0, cv.lighten(color, 0.4)), (1, color)]))
        p.fill()
        cv.gloss(p, x + ww * 0.32, y + hh * 0.45, ww * 0.1, hh * 0.28, 0.7)

    nails.paint_in_nail(ctx, cx - w / 2, cy - h / 2, w, h, shape, painter, 1.0)
    nails.nail_path(ctx, cx - w / 2, cy - h / 2, w, h, shape)
    cv.fill_stroke(ctx, None, cv.INK, max(2.0, r * 0.08))


def ring(ctx, cx, cy, r):
    ctx.save()
    for w, c in ((r * 0.42, cv.INK), (r * 0.28, pal.GOLD)):
        ctx.set_line_width(w)
        cv.set_color(ctx, c)
        cv.ellipse(ctx, cx, cy + r * 0.25, r * 0.6, r * 0.5)
        ctx.stroke()
    ctx.restore()
    jewels.gem(ctx, cx, cy - r * 0.45, r * 0.38, "round", pal.PINK)


def polish(ctx, cx, cy, r, color=pal.ROSE):
    cv.rounded_rect(ctx, cx - r * 0.18, cy - r * 0.95, r * 0.36, r * 0.55, r * 0.1)
    _fs(ctx, cv.rgb("#444455"), r=r)
    cv.rounded_rect(ctx, cx - r * 0.55, cy - r * 0.45, r * 1.1, r * 1.3, r * 0.35)
    cv.fill_stroke(ctx, cv.vgrad(cy - r * 0.45, cy + r * 0.85, [(0, cv.lighten(color, 0.35)), (1, color)]),
                   cv.INK, max(2.0, r * 0.09))
    cv.gloss(ctx, cx - r * 0.25, cy + r * 0.1, r * 0.1, r * 0.4, 0.7)


def brush(ctx, cx, cy, r, color=pal.LILAC):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(35))
    cv.rounded_rect(ctx, -r * 0.12, -r * 0.2, r * 0.24, r * 1.1, r * 0.1)
    _fs(ctx, cv.rgb("#c9925e"), r=r)
    cv.rounded_rect(ctx, -r * 0.16, -r * 0.42, r * 0.32, r * 0.26, 2)
    _fs(ctx, pal.SILVER, r=r)
    ctx.new_sub_path()
    ctx.move_to(-r * 0.16, -r * 0.42)
    ctx.curve_to(-r * 0.2, -r * 0.75, 0, -r * 0.95, 0, -r * 0.98)
    ctx.curve_to(0, -r * 0.95, r * 0.2, -r * 0.75, r * 0.16, -r * 0.42)
    ctx.close_path()
    _fs(ctx, color, r=r)
    ctx.restore()


def swatch_pattern(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5, r * 0.3)
    _fs(ctx, pal.PINK, r=r)
    ctx.save()
    cv.rounded_rect(ctx, cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5, r * 0.3)
    ctx.clip()
    for j in range(4):
        for i in range(4):
            cv.circle(ctx, cx - r * 0.55 + i * r * 0.38 + (r * 0.19 if j % 2 else 0), cy - r * 0.55 + j * r * 0.38, r * 0.1)
            cv.fill_stroke(ctx, cv.WHITE, None, 0)
    ctx.restore()


def french_tip(ctx, cx, cy, r):
    nail(ctx, cx, cy, r, "squoval", pal.PINK)
    ctx.save()
    nails.nail_path(ctx, cx - r * 0.5, cy - r * 0.75, r * 1.0, r * 1.5, "squoval")
    ctx.clip()
    ctx.rectangle(cx - r, cy - r, r * 2, r * 0.55)
    cv.fill_stroke(ctx, cv.WHITE, cv.INK, 2)
    ctx.restore()


def gem_icon(ctx, cx, cy, r):
    jewels.gem(ctx, cx, cy, r * 0.75, "round", pal.SKY)


def palette_icon(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r * 0.85, 0.3, 2 * math.pi - 0.3)
    ctx.curve_to(cx + r * 0.4, cy - r * 0.1, cx + r * 0.4, cy + r * 0.2, cx + r * 0.82, cy + r * 0.25)
    ctx.close_path()
    _fs(ctx, cv.rgb("#f3d6a8"), r=r)
    for (dx, dy), c in zip(((-0.45, -0.35), (0.0, -0.55), (0.42, -0.45), (-0.55, 0.15), (-0.2, 0.5)),
                           (pal.RED, pal.LEMON, pal.SKY, pal.GREEN, pal.PURPLE)):
        cv.circle(ctx, cx + dx * r, cy + dy * r, r * 0.15)
        _fs(ctx, c, 1.5, r)


def sticker_icon(ctx, cx, cy, r):
    cv.star(ctx, cx, cy + r * 0.08, r * 0.9, r * 0.45)
    _fs(ctx, pal.LEMON, r=r)
    cv.circle(ctx, cx - r * 0.15, cy, r * 0.06)
    cv.circle(ctx, cx + r * 0.15, cy, r * 0.06)
    _fs(ctx, cv.INK, 0, r)
    ctx.save()
    ctx.set_line_width(r * 0.06)
    cv.set_color(ctx, cv.INK)
    ctx.arc(cx, cy + r * 0.1, r * 0.15, 0.3, math.pi - 0.3)
    ctx.stroke()
    ctx.restore()


def eraser(ctx, cx, cy, r):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-35))
    cv.rounded_rect(ctx, -r * 0.75, -r * 0.35, r * 1.5, r * 0.7, r * 0.15)
    _fs(ctx, pal.PINK, r=r)
    cv.rounded_rect(ctx, r * 0.15, -r * 0.35, r * 0.6, r * 0.7, r * 0.15)
    _fs(ctx, pal.SKY, r=r)
    ctx.restore()


def pencil(ctx, cx, cy, r, color=pal.ROSE):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cv.rounded_rect(ctx, -r * 0.2, -r * 0.55, r * 0.4, r * 1.45, r * 0.08)
    _fs(ctx, color, r=r)
    cv.polygon(ctx, [(-r * 0.2, -r * 0.55), (r * 0.2, -r * 0.55), (0, -r * 1.0)])
    _fs(ctx, cv.rgb("#f6d2a2"), r=r)
    cv.polygon(ctx, [(-r * 0.07, -r * 0.85), (r * 0.07, -r * 0.85), (0, -r * 1.0)])
    _fs(ctx, color, 1, r)
    ctx.restore()


def highlighter(ctx, cx, cy, r, color=pal.LEMON):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cv.rounded_rect(ctx, -r * 0.28, -r * 0.45, r * 0.56, r * 1.35, r * 0.16)
    _fs(ctx, color, r=r)
    cv.polygon(ctx, [(-r * 0.2, -r * 0.45), (r * 0.2, -r * 0.45), (r * 0.12, -r * 0.85), (-r * 0.12, -r * 0.7)])
    _fs(ctx, cv.darken(color, 0.2), r=r)
    cv.rounded_rect(ctx, -r * 0.28, r * 0.25, r * 0.56, r * 0.2, 2)
    _fs(ctx, cv.WHITE, r=r)
    ctx.restore()


def chalk(ctx, cx, cy, r, color=cv.WHITE):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cv.rounded_rect(ctx, -r * 0.22, -r * 0.85, r * 0.44, r * 1.7, r * 0.2)
    _fs(ctx, color, r=r)
    for i in range(5):
        cv.circle(ctx, -r * 0.08 + (i % 2) * r * 0.16, -r * 0.6 + i * r * 0.3, r * 0.04)
        cv.fill_stroke(ctx, cv.with_alpha(cv.darken(color, 0.25), 0.8), None, 0)
    ctx.restore()


def two_colour_pen(ctx, cx, cy, r, color=pal.SKY):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cv.rounded_rect(ctx, -r * 0.2, -r * 0.5, r * 0.4, r * 1.4, r * 0.18)
    _fs(ctx, cv.WHITE, r=r)
    cv.rounded_rect(ctx, -r * 0.2, -r * 0.5, r * 0.4, r * 0.55, r * 0.18)
    _fs(ctx, color, r=r)
    cv.polygon(ctx, [(-r * 0.15, -r * 0.5), (r * 0.15, -r * 0.5), (0, -r * 0.9)])
    _fs(ctx, color, r=r)
    ctx.restore()


def rainbow_pen(ctx, cx, cy, r):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cols = [pal.RED, pal.PEACH, pal.LEMON, pal.GREEN, pal.SKY, pal.PURPLE]
    cv.rounded_rect(ctx, -r * 0.24, -r * 0.5, r * 0.48, r * 1.4, r * 0.2)
    ctx.save()
    ctx.clip_preserve()
    for i, c in enumerate(cols):
        ctx.rectangle(-r, -r * 0.5 + i * r * 1.4 / 6, 2 * r, r * 1.4 / 6 + 1)
        cv.set_color(ctx, c)
        ctx.fill()
    ctx.restore()
    cv.set_color(ctx, cv.INK)
    ctx.set_line_width(max(2.0, r * 0.09))
    ctx.stroke()
    cv.polygon(ctx, [(-r * 0.18, -r * 0.5), (r * 0.18, -r * 0.5), (0, -r * 0.95)])
    _fs(ctx, pal.PINK, r=r)
    ctx.restore()


def rotate_arrow(ctx, cx, cy, r, clockwise=True):
    ctx.save()
    if not clockwise:
        ctx.translate(cx, cy)
        ctx.scale(-1, 1)
        ctx.translate(-cx, -cy)
    replay(ctx, cx, cy, r)
    ctx.restore()


def magnifier(ctx, cx, cy, r, plus=True):
    ctx.save()
    ctx.set_line_width(r * 0.35)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(cx + r * 0.25, cy + r * 0.25)
    ctx.line_to(cx + r * 0.8, cy + r * 0.8)
    ctx.stroke()
    ctx.restore()
    cv.circle(ctx, cx - r * 0.15, cy - r * 0.15, r * 0.55)
    _fs(ctx, cv.WHITE, r=r)
    ctx.save()
    ctx.set_line_width(r * 0.16)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(cx - r * 0.42, cy - r * 0.15)
    ctx.line_to(cx + r * 0.12, cy - r * 0.15)
    if plus:
        ctx.move_to(cx - r * 0.15, cy - r * 0.42)
        ctx.line_to(cx - r * 0.15, cy + r * 0.12)
    ctx.stroke()
    ctx.restore()


def trash(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.5, cy - r * 0.45, r * 1.0, r * 1.25, r * 0.15)
    _fs(ctx, cv.WHITE, r=r)
    cv.rounded_rect(ctx, cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 0.25, r * 0.1)
    _fs(ctx, cv.WHITE, r=r)
    ctx.save()
    ctx.set_line_width(r * 0.1)
    cv.set_color(ctx, cv.INK)
    for dx in (-0.22, 0, 0.22):
        ctx.move_to(cx + dx * r, cy - r * 0.25)
        ctx.line_to(cx + dx * r, cy + r * 0.6)
    ctx.stroke()
    ctx.restore()


def magic_wand(ctx, cx, cy, r):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(40))
    cv.rounded_rect(ctx, -r * 0.1, -r * 0.3, r * 0.2, r * 1.2, r * 0.08)
    _fs(ctx, cv.rgb("#6b4aa0"), r=r)
    ctx.restore()
    cv.star(ctx, cx - r * 0.3, cy - r * 0.35, r * 0.5)
    _fs(ctx, pal.LEMON, r=r)


def speaker_off(ctx, cx, cy, r):
    speaker(ctx, cx, cy, r, on=False)
