"""Hands in four skin tones: the first screen's hand, the close-up finger and their thumbnails.

The hand is laid out in design units (y up) around the places the first design screen gives its
fingers: the nail of finger f sits at NAIL_AT[f] turned clockwise by its rotation, the ring at
RING_AT[f]. Each finger runs from below its ring place to just past its nail, so the nail beds
lie exactly under the small nails.
"""

import math

from . import canvas as cv
from . import nails
from . import palette as pal
from . import sizes
from .job import png

# finger: (nail centre, nail rotation, ring place, finger width), design units
FINGERS = {
    1: ((293, 684), 0, (294, 516), 60),
    2: ((429, 766), 13, (376, 524), 72),
    3: ((532, 750), 22, (453, 505), 74),
    4: ((624, 689), 25, (522, 475), 72),
    5: ((672, 418), 60, (578, 347), 80),
}
# Small nail size on each finger (finger 1 is drawn at 0.8 x 0.95).
NAIL_BOX = {1: (48, 80), 2: (60, 84), 3: (60, 84), 4: (60, 84), 5: (60, 84)}

# The palm's outline; its top runs below the ring places, so every ring sits on its finger.
PALM = [(252, 470), (300, 476), (376, 482), (453, 462), (515, 430), (542, 380), (550, 300),
        (585, 250), (545, 120), (515, -30), (505, -300), (290, -300), (282, -30), (262, 200),
        (250, 380)]


def finger_axis(f):
    (nx, ny), rot, (rx, ry), width = FINGERS[f]
    dx, dy = nx - rx, ny - ry
    length = math.hypot(dx, dy)
    return (rx, ry), (dx / length, dy / length), length, width


def hand_shapes(f_path_palm, f_path_finger):
    f_path_palm()
    for f in range(1, 6):
        f_path_finger(f)


class DesignSpace:
    """Maps design units (y up) into a picture whose centre sits at `centre`."""

    def __init__(self, ctx, size, centre, scale=(1.0, 1.0)):
        self.ctx = ctx
        self.w, self.h = size
        self.cx, self.cy = centre
        self.sx, self.sy = scale
        ctx.translate(self.w / 2.0, self.h / 2.0)
        ctx.scale(1.0 / self.sx, 1.0 / self.sy)
        ctx.translate(-self.cx, self.cy)  # y is flipped by using (x, -y) below

    @staticmethod
    def p(x, y):
        return (x, -y)


def finger_path(ctx, f, extra_tip=10):
    (rx, ry), (ux, uy), length, width = finger_axis(f)
    bw, bh = NAIL_BOX[f]
    ctx.save()
    ctx.translate(rx, -ry)
    ctx.rotate(math.atan2(ux, uy))  # clockwise turn from straight up
    top = -(length + bh / 2.0 + extra_tip)
    half = width / 2.0
    ctx.new_sub_path()
    ctx.move_to(-half, 90)
    ctx.line_to(-half * 0.97, top + half)
    ctx.curve_to(-half * 0.97, top + half * 0.1, -half * 0.5, top, 0, top)
    ctx.curve_to(half * 0.5, top, half * 0.97, top + half * 0.1, half * 0.97, top + half)
    ctx.line_to(half, 90)
    ctx.close_path()
    ctx.restore()


def palm_path(ctx):
    pts = [(x, -y) for x, y in PALM]
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        mid1 = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        mid2 = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
        if i == 0:
            ctx.move_to(*mid1)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *mid2)
    ctx.close_path()


def paint_hand(ctx, tone, nail_painter=None, line_width=5):
    """Draws the hand in design units. nail_painter(ctx, f, w, h) may paint nails; else beds."""
    skin = pal.SKIN[tone - 1]
    ink = cv.darken(skin, 0.5)
    # outline first, then the fills on top, so the union of the parts has one outline
    ctx.save()
    cv.set_color(ctx, ink)
    ctx.set_line_width(line_width * 2)
    palm_path(ctx)
    ctx.stroke()
    for f in range(1, 6):
        finger_path(ctx, f)
        ctx.stroke()
    grad = cv.lgrad(250, -850, 650, 0, [(0, cv.lighten(skin, 0.25)), (1, cv.darken(skin, 0.06))])
    palm_path(ctx)
    ctx.set_source(grad)
    ctx.fill()
    for f in range(1, 6):
        finger_path(ctx, f)
        ctx.set_source(grad)
        ctx.fill()
    # a soft shade where each finger meets the palm, knuckle creases, nail beds
    for f in range(1, 6):
        (rx, ry), (ux, uy), length, width = finger_axis(f)
        ctx.save()
        ctx.translate(rx, -ry)
        ctx.rotate(math.atan2(ux, uy))
        cv.set_color(ctx, cv.with_alpha(ink, 0.35))
        ctx.set_line_width(3)
        for t in (0.42, 0.47):
            y = -length * t
            ctx.move_to(-width * 0.22, y)
            ctx.curve_to(-width * 0.08, y - 5, width * 0.08, y - 5, width * 0.22, y)
            ctx.stroke()
        cv.gloss(ctx, -width * 0.18, -length * 0.6, width * 0.08, length * 0.25, 0.25)
        ctx.restore()
        (nx, ny), rot, _, _ = FINGERS[f]
        bw, bh = NAIL_BOX[f]
        ctx.save()
        ctx.translate(nx, -ny)
        ctx.rotate(math.radians(rot))
        if nail_painter is None:
            nail_bed(ctx, -bw / 2, -bh / 2, bw, bh, tone, ink, 2)
        else:
            nail_painter(ctx, f, bw, bh)
        ctx.restore()
    ctx.restore()


def nail_bed(ctx, x, y, w, h, tone, ink, line):
    """The pink bed under a nail whose box is (x, y, w, h): only the lower part, which every one
    of the twelve shapes covers, so no bed shows around a pointed or slanted nail."""
    ctx.new_sub_path()
    ctx.move_to(x + w * 0.12, y + h * 0.62)
    ctx.line_to(x + w * 0.88, y + h * 0.62)
    ctx.line_to(x + w * 0.88, y + h * 0.8)
    ctx.curve_to(x + w * 0.86, y + h * 0.98, x + w * 0.14, y + h * 0.98, x + w * 0.12, y + h * 0.8)
    ctx.close_path()
    cv.fill_stroke(ctx, pal.NAIL_BED[tone - 1], cv.with_alpha(ink, 0.5), line)


def draw_hand_use(path, tone):
    s, ctx = cv.new(*sizes.HAND)
    DesignSpace(ctx, sizes.HAND, sizes.HAND_CENTRE)
    paint_hand(ctx, tone)
    cv.save(s, path)


def draw_hand_thumb(path, tone):
    w, h = sizes.THUMB_HAND
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 3, 3, w - 6, h - 6, 18)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.rgb("#fff4fb")), (1, cv.rgb("#ffd6ec"))]),
                   cv.INK, 3)
    ctx.save()
    cv.rounded_rect(ctx, 5, 5, w - 10, h - 10, 16)
    ctx.clip()
    # frame the fingers and the top of the palm: design x 225..745, y 150..830
    k = min((w - 16) / 520.0, (h - 12) / 680.0)
    ctx.translate(w / 2.0, h / 2.0 + 4)
    ctx.scale(k, k)
    ctx.translate(-485, 490)
    paint_hand(ctx, tone, line_width=7)
    ctx.restore()
    cv.save(s, path)


def draw_finger(path, tone):
    """Close-up of one finger; its nail bed lies under the 300 x 440 nail at (445, 535)."""
    w, h = sizes.FINGER
    skin = pal.SKIN[tone - 1]
    ink = cv.darken(skin, 0.5)
    s, ctx = cv.new(w, h)
    # picture coordinates: x stretched by 1 / 0.95 because the screen draws it at 0.95 wide
    ncx = (445 - sizes.FINGER_CENTRE[0]) / 0.95 + w / 2.0
    ncy = (sizes.FINGER_CENTRE[1] + h / 2.0) - 535
    nw, nh = sizes.NAIL[0] / 0.95, sizes.NAIL[1]
    half = w / 2.0 - 14
    top = ncy - nh / 2.0 - 24
    ctx.new_sub_path()
    ctx.move_to(w / 2.0 - half, h + 10)
    ctx.line_to(w / 2.0 - half, top + half)
    ctx.curve_to(w / 2.0 - half, top + 20, w / 2.0 - half * 0.55, top, w / 2.0, top)
    ctx.curve_to(w / 2.0 + half * 0.55, top, w / 2.0 + half, top + 20, w / 2.0 + half, top + half)
    ctx.line_to(w / 2.0 + half, h + 10)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.lgrad(0, 0, w, 0, [(0, cv.darken(skin, 0.08)), (0.35, cv.lighten(skin, 0.2)),
                                              (1, cv.darken(skin, 0.12))]), ink, 8)
    ctx.set_line_width(5)
    cv.set_color(ctx, cv.with_alpha(ink, 0.4))
    for y in (ncy + nh / 2.0 + 230, ncy + nh / 2.0 + 260, ncy + nh / 2.0 + 560):
        ctx.move_to(w / 2.0 - half * 0.45, y)
        ctx.curve_to(w / 2.0 - half * 0.15, y - 16, w / 2.0 + half * 0.15, y - 16, w / 2.0 + half * 0.45, y)
        ctx.stroke()
    # cuticle fold and nail bed
    cv.ellipse(ctx, ncx, ncy + nh * 0.47, nw * 0.52, nh * 0.12)
    cv.fill_stroke(ctx, cv.with_alpha(cv.darken(skin, 0.1), 0.6), None, 0)
    nail_bed(ctx, ncx - nw / 2, ncy - nh / 2, nw, nh, tone, ink, 4)
    cv.gloss(ctx, w * 0.22, ncy + nh * 0.9, 14, 160, 0.25)
    cv.save(s, path)


def jobs():
    out = []
    for k in range(1, 5):
        out.append(png("hand_use_%d.png" % k, draw_hand_use, k, cost=2))
        out.append(png("hand_thumb_%d.png" % k, draw_hand_thumb, k))
        out.append(png("phse2_finger-%d.png" % k, draw_finger, k, cost=2))
    return out
