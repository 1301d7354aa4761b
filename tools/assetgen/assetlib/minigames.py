"""The mini-games: chooser, countdown, the shared frame, help pictures and each game's pieces.

Pieces that the games assemble from several sprites (the bow with its string and arrow, the girl
with the gun) are drawn once as a whole in design units and cut into parts: each part's picture
is centred on the place the game puts it, so the parts fit together on screen.
"""

import math

from . import canvas as cv
from . import icons
from . import jewels
from . import palette as pal
from . import sizes
from . import ui
from .hands import DesignSpace
from .job import png, rng_for

SX = 0.9063  # the loaded arrow rests 65 degrees clockwise from straight up: sin 65, cos 65
SY = 0.4226


def draw_part(path, size, centre, painter, rotation=0.0):
    """Draws painter(ctx) (design units, y up) into a picture centred on `centre`. A sprite the
    game turns by `rotation` degrees clockwise gets its content turned back by the same angle."""
    s, ctx = cv.new(*size)
    ctx.translate(size[0] / 2.0, size[1] / 2.0)
    ctx.rotate(-math.radians(rotation))
    ctx.translate(-centre[0], centre[1])
    painter(ctx)
    cv.save(s, path)


def P(x, y):
    return (x, -y)


# ---- chooser, countdown, frame -------------------------------------------------------------------


def scene_card(ctx, w, h, color, title_icon):
    cv.shadow(ctx, w / 2, h / 2 + 8, w / 2, h / 2, 0.2)
    cv.rounded_rect(ctx, 6, 6, w - 12, h - 12, 40)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(color, 0.55)), (1, color)]), cv.INK, 5)
    ctx.save()
    cv.rounded_rect(ctx, 6, 6, w - 12, h - 12, 40)
    ctx.clip()
    title_icon(ctx, w, h)
    ctx.restore()
    cv.gloss(ctx, w / 2, 30, w * 0.4, 14, 0.45)


def card_cycle(ctx, w, h):
    ctx.rectangle(0, h * 0.68, w, h)
    cv.set_color(ctx, cv.rgb("#8c8c9c"))
    ctx.fill()
    ctx.save()
    ctx.translate(w / 2 - 8, h * 0.42)
    ctx.scale(0.95, 0.95)
    paint_rider_local(ctx)
    for x in (49 - 85, 128 - 85):
        paint_tyre(ctx, x, 190 - 110, 35)
    ctx.restore()


def card_balloon(ctx, w, h):
    for i, (x, y, c) in enumerate(((0.3, 0.42, pal.RED), (0.55, 0.3, pal.LEMON), (0.78, 0.45, pal.SKY))):
        paint_balloon(ctx, w * x, h * y, 0.6, c)
    ctx.save()
    ctx.translate(w * 0.2, h * 0.85)
    ctx.scale(0.55, 0.55)
    paint_arrow_shape(ctx, 0, 0)
    ctx.restore()


def card_sumon(ctx, w, h):
    for i, (x, y, n) in enumerate(((0.28, 0.72, "3"), (0.5, 0.72, "4"), (0.72, 0.72, "2"), (0.39, 0.46, "5"),
                                   (0.61, 0.46, "1"))):
        ctx.save()
        ctx.translate(w * x, h * y)
        ctx.scale(0.44, 0.44)
        paint_box(ctx, -67, -64, 134, 128)
        cv.text(ctx, n, 0, 0, "Comfortaa", 80, fill=cv.WHITE, line=cv.INK, width=9)
        ctx.restore()
    cv.text(ctx, "3 + 4 = 7", w / 2, h * 0.2, "Comfortaa", 40, fill=cv.WHITE, line=cv.INK, width=6)


def card_jelly(ctx, w, h):
    for i, (x, y, k) in enumerate(((0.3, 0.32, 1), (0.7, 0.28, 5), (0.52, 0.55, 8))):
        ctx.save()
        ctx.translate(w * x, h * y)
        ctx.scale(0.7, 0.7)
        paint_jelly(ctx, k, 0, 0)
        ctx.restore()
    paint_girl(ctx, w * 0.5, h * 1.02, 0.5)
    for y in (0.7, 0.62):
        paint_ball(ctx, w * 0.5 + 10, h * y, 7)


def draw_chooser_button(path, card, color):
    w, h = sizes.CHOOSER_BUTTON
    s, ctx = cv.new(w, h)
    scene_card(ctx, w, h, color, card)
    cv.save(s, path)


def draw_count(path, label, color):
    w, h = sizes.COUNT
    s, ctx = cv.new(w, h)
    cv.circle(ctx, w / 2, h / 2, w * 0.46)
    ctx.set_source(cv.rgrad(w / 2, h / 2, w * 0.46, [(0, cv.with_alpha(cv.WHITE, 0.9)), (0.8, cv.with_alpha(color, 0.5)),
                                                     (1, cv.with_alpha(color, 0))]))
    ctx.fill()
    cv.star(ctx, w / 2, h / 2 + 8, w * 0.46, w * 0.36, 12)
    cv.fill_stroke(ctx, cv.with_alpha(cv.lighten(color, 0.5), 0.8), cv.WHITE, 4)
    size = 180 if len(label) == 1 else 110
    cv.text(ctx, label, w / 2, h / 2 + 6, "Comfortaa", size, fill=cv.INK, line=cv.INK, width=size * 0.12)
    cv.text(ctx, label, w / 2, h / 2, "Comfortaa", size, line=cv.WHITE, width=size * 0.06,
            grad=(cv.lighten(color, 0.5), color))
    cv.save(s, path)


def draw_plate(path, size, color, kind):
    w, h = size
    s, ctx = cv.new(w, h)
    if kind == "score_frame":  # ribbon ends and stars around the score plate, open in the middle
        for side in (-1, 1):
            cx = w / 2 + side * (w / 2 - 24)
            cv.star(ctx, cx, h * 0.5, 22, 10)
            cv.fill_stroke(ctx, pal.LEMON, cv.INK, 3)
        cv.rounded_rect(ctx, w / 2 - 70, 4, 140, 30, 15)
        cv.fill_stroke(ctx, pal.ROSE, cv.INK, 3)
    elif kind == "clock":  # a pill with the clock at its left end; the number sits at x + 90
        cv.rounded_rect(ctx, 45, 12, w - 55, h - 24, (h - 24) / 2)
        cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(color, 0.5)), (1, color)]), cv.INK, 4)
        icons.clock(ctx, 82, h / 2 + 4, 32)
    else:
        cv.rounded_rect(ctx, 6, 6, w - 12, h - 12, min(h, w) * 0.35)
        cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(color, 0.5)), (1, color)]), cv.INK, 4)
        cv.gloss(ctx, w / 2, h * 0.26, w * 0.38, h * 0.1, 0.5)
    cv.save(s, path)


def draw_pause_box(path):
    w, h = sizes.PAUSE_BOX
    ui.draw_popup_box(path, (w, h), pal.LILAC)


# ---- help pictures -------------------------------------------------------------------------------


def finger_tap(ctx, x, y, r=34):
    """A pointing finger touching (x, y) with little tap rings."""
    ctx.save()
    ctx.set_line_width(3)
    cv.set_color(ctx, cv.with_alpha(cv.WHITE, 0.9))
    for rr in (14, 24):
        cv.circle(ctx, x, y, rr)
        ctx.stroke()
    ctx.restore()
    ctx.save()
    ctx.translate(x + r * 0.15, y + r * 0.2)
    ctx.rotate(-0.4)
    cv.rounded_rect(ctx, -r * 0.18, 0, r * 0.36, r * 1.0, r * 0.18)
    cv.fill_stroke(ctx, pal.SKIN[1], cv.INK, 3)
    cv.rounded_rect(ctx, -r * 0.45, r * 0.7, r * 0.95, r * 0.9, r * 0.3)
    cv.fill_stroke(ctx, pal.SKIN[1], cv.INK, 3)
    cv.ellipse(ctx, 0, r * 0.14, r * 0.1, r * 0.1)
    cv.fill_stroke(ctx, pal.PINK, None, 0)
    ctx.restore()


def big_arrow(ctx, x0, y0, x1, y1, color=cv.WHITE):
    ctx.save()
    ctx.set_line_width(8)
    ctx.set_dash([16, 10])
    cv.set_color(ctx, color)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.restore()
    a = math.atan2(y1 - y0, x1 - x0)
    cv.polygon(ctx, [(x1 + 18 * math.cos(a), y1 + 18 * math.sin(a)),
                     (x1 + 16 * math.cos(a + 2.3), y1 + 16 * math.sin(a + 2.3)),
                     (x1 + 16 * math.cos(a - 2.3), y1 + 16 * math.sin(a - 2.3))])
    cv.fill_stroke(ctx, color, cv.INK, 2)


def hint_frame(ctx, w, h, color):
    cv.rounded_rect(ctx, 8, 8, w - 16, h - 16, 40)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(color, 0.6)), (1, color)]), cv.INK, 6)


def hint_jelly(ctx, w, h):
    hint_frame(ctx, w, h, cv.rgb("#9fd8ff"))
    for x, y, k in ((140, 150, 2), (330, 110, 6), (250, 260, 9)):
        ctx.save()
        ctx.translate(x, y)
        paint_jelly(ctx, k, 0, 0)
        ctx.restore()
        big_arrow(ctx, x, y + 60, x, y + 110, cv.with_alpha(cv.WHITE, 0.8))
    # the danger line the jellies must not reach
    ctx.save()
    ctx.set_line_width(6)
    ctx.set_dash([18, 12])
    cv.set_color(ctx, pal.RED)
    ctx.move_to(30, 470)
    ctx.line_to(w - 30, 470)
    ctx.stroke()
    ctx.restore()
    paint_girl(ctx, w / 2, 575, 0.72)  # the girl herself, standing under the line
    big_arrow(ctx, w / 2 + 29, 372, 252, 306, pal.LEMON)
    finger_tap(ctx, 250, 300)
    cv.text(ctx, "+2", 330, 240, "Comfortaa", 44, fill=pal.LEMON, line=cv.INK, width=6)


def hint_balloon(ctx, w, h):
    hint_frame(ctx, w, h, cv.rgb("#bfe9ff"))
    for x, y, c in ((330, 170, pal.RED), (420, 320, pal.LEMON), (250, 360, pal.PURPLE)):
        paint_balloon(ctx, x, y, 0.9, c)
        big_arrow(ctx, x, y - 90, x, y - 130, cv.with_alpha(cv.WHITE, 0.8))
    ctx.save()
    ctx.translate(110, 500)
    ctx.rotate(-0.5)
    ctx.scale(0.9, 0.9)
    paint_arrow_shape(ctx, 0, 0)
    ctx.restore()
    big_arrow(ctx, 150, 460, 310, 200, pal.LEMON)
    finger_tap(ctx, 330, 170)
    cv.text(ctx, "+1", 400, 120, "Comfortaa", 44, fill=pal.LEMON, line=cv.INK, width=6)
    cv.star(ctx, 330, 170, 40, 18, 8)
    cv.fill_stroke(ctx, cv.with_alpha(cv.WHITE, 0.7), None, 0)


def hint_sumon(ctx, w, h):
    hint_frame(ctx, w, h, cv.rgb("#ffd9a8"))
    ctx.save()
    ctx.translate(w / 2, 95)
    ctx.scale(0.8, 0.8)
    paint_target_panel(ctx, -150, -70)
    cv.text(ctx, "7", 37, 0, "Comfortaa", 70, fill=cv.WHITE, line=cv.INK, width=8)
    ctx.restore()
    for i, n in enumerate(("3", "4", "8")):
        x = 110 + i * 140
        ctx.save()
        ctx.translate(x, 300)
        ctx.scale(0.8, 0.8)
        paint_box(ctx, -67, -64, 134, 128, dim=(i == 2))
        cv.text(ctx, n, 0, 0, "Comfortaa", 80, fill=cv.WHITE, line=cv.INK, width=9)
        ctx.restore()
    finger_tap(ctx, 140, 335)
    finger_tap(ctx, 280, 335)
    cv.text(ctx, "3 + 4 = 7", w / 2, 440, "Comfortaa", 56, fill=cv.WHITE, line=cv.INK, width=7)
    cv.text(ctx, "+4", w / 2, 520, "Comfortaa", 50, fill=pal.LEMON, line=cv.INK, width=6)


def hint_bicycle(ctx, w, h):
    hint_frame(ctx, w, h, cv.rgb("#c8f2c8"))
    for j, y in enumerate((170, 290, 410)):
        ctx.rectangle(20, y + 30, w - 40, 16)
        cv.set_color(ctx, cv.with_alpha(cv.rgb("#8c8c9c"), 0.8))
        ctx.fill()
    ctx.save()
    ctx.translate(120, 330)
    ctx.scale(0.75, 0.75)
    paint_rider_local(ctx)
    for x in (49 - 85, 128 - 85):
        paint_tyre(ctx, x, 190 - 110, 35)
    ctx.restore()
    ctx.save()
    ctx.translate(300, 160)
    paint_watch(ctx, 0, 0, 34)
    ctx.restore()
    cv.text(ctx, "+4", 360, 120, "Comfortaa", 40, fill=pal.LEMON, line=cv.INK, width=6)
    ctx.save()
    ctx.translate(390, 300)
    paint_boost(ctx, 0, 0, 90, 60)
    ctx.restore()
    ctx.save()
    ctx.translate(300, 420)
    paint_hurdle(ctx, 1, 0, 0, 80)
    ctx.restore()
    for i, up in enumerate((True, False)):
        x = 110 + i * 280
        cv.circle(ctx, x, 530, 40)
        cv.fill_stroke(ctx, pal.PURPLE, cv.INK, 4)
        icons.chevron(ctx, x, 530, 26, up)
    finger_tap(ctx, 110, 530)


def draw_hint(path, painter):
    w, h = sizes.HINT
    s, ctx = cv.new(w, h)
    painter(ctx, w, h)
    cv.save(s, path)


# ---- Sum On ------------------------------------------------------------------------------------


def paint_box(ctx, x, y, w, h, dim=False):
    cv.rounded_rect(ctx, x + 4, y + 4, w - 8, h - 8, 22)
    c1, c2 = (cv.rgb("#ffb0d4"), cv.rgb("#ff6fae")) if not dim else (cv.rgb("#dddddd"), cv.rgb("#aaaaaa"))
    cv.fill_stroke(ctx, cv.vgrad(y, y + h, [(0, c1), (1, c2)]), cv.INK, 5)
    cv.rounded_rect(ctx, x + 14, y + 14, w - 28, h - 28, 14)
    cv.fill_stroke(ctx, None, cv.with_alpha(cv.WHITE, 0.6), 3)
    cv.gloss(ctx, x + w * 0.5, y + h * 0.22, w * 0.32, h * 0.08, 0.55)


def draw_box(path):
    w, h = sizes.COLOR_BOX
    s, ctx = cv.new(w, h)
    paint_box(ctx, 0, 0, w, h)
    cv.save(s, path)


def paint_target_panel(ctx, x, y):
    w, h = sizes.TARGET_PANEL
    cv.rounded_rect(ctx, x + 5, y + 5, w - 10, h - 10, 40)
    cv.fill_stroke(ctx, cv.vgrad(y, y + h, [(0, cv.rgb("#c4a3ff")), (1, cv.rgb("#8e5ee0"))]), cv.INK, 5)
    for r, c in ((44, pal.RED), (32, cv.WHITE), (20, pal.RED), (8, cv.WHITE)):
        cv.circle(ctx, x + 70, y + h / 2, r)
        cv.fill_stroke(ctx, c, cv.INK if r == 44 else None, 3)
    cv.rounded_rect(ctx, x + 128, y + 22, w - 150, h - 44, 26)
    cv.fill_stroke(ctx, cv.with_alpha(cv.INK, 0.35), None, 0)


def draw_target_panel(path):
    s, ctx = cv.new(*sizes.TARGET_PANEL)
    paint_target_panel(ctx, 0, 0)
    cv.save(s, path)


def draw_sumon_bg(path):
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, h, [(0, cv.rgb("#fff0c4")), (1, cv.rgb("#ffc48a"))]))
    ctx.fill()
    rng = rng_for("sumon bg")
    for _ in range(30):
        n = str(rng.randint(1, 9))
        cv.text(ctx, n, rng.uniform(20, w - 20), rng.uniform(20, h - 20), "Comfortaa", rng.uniform(30, 70),
                fill=cv.with_alpha(cv.WHITE, 0.35), line=None)
    # the pit: floor at y 200 (design), walls between x 120 and 668
    cv.rounded_rect(ctx, 100, h - 800, 568, 620, 40)
    cv.fill_stroke(ctx, cv.with_alpha(cv.WHITE, 0.35), cv.with_alpha(cv.INK, 0.5), 4)
    ctx.rectangle(0, h - 200, w, 200)
    ctx.set_source(cv.vgrad(h - 200, h, [(0, cv.rgb("#c98a5c")), (1, cv.rgb("#8a5638"))]))
    ctx.fill()
    ctx.rectangle(0, h - 204, w, 10)
    cv.set_color(ctx, cv.rgb("#7fd67a"))
    ctx.fill()
    cv.save(s, path)


# ---- bicycle -----------------------------------------------------------------------------------


def road_y(layer_y):
    """Picture row of a layer height on the 1.2-scaled road tile centred at 512 (+1)."""
    return 512 - (layer_y - 513) / 1.2


def draw_road(path):
    w, h = sizes.ROAD_TILE
    s, ctx = cv.new(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, road_y(700), [(0, cv.rgb("#8fd3ff")), (1, cv.rgb("#dff3ff"))]))
    ctx.fill()
    rng = rng_for("road")
    for _ in range(4):
        x, y = rng.uniform(60, w - 60), rng.uniform(60, road_y(850))
        for dx, dy, r in ((-30, 6, 26), (0, -8, 34), (32, 6, 26)):
            cv.circle(ctx, x + dx, y + dy, r)
        cv.fill_stroke(ctx, cv.WHITE, None, 0)
    hills_top = road_y(700)
    ctx.move_to(0, hills_top)
    for x in range(0, w + 1, 10):
        ctx.line_to(x, hills_top - 40 - 30 * math.sin(x / w * 2 * math.pi * 2))
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.vgrad(hills_top - 70, h, [(0, cv.rgb("#9be58f")), (1, cv.rgb("#4fb84a"))]), cv.INK, 3)
    top, bottom = road_y(680), road_y(260)
    ctx.rectangle(-5, top, w + 10, bottom - top)
    cv.fill_stroke(ctx, cv.vgrad(top, bottom, [(0, cv.rgb("#9a9aac")), (1, cv.rgb("#76768a"))]), cv.INK, 4)
    ctx.save()
    ctx.set_line_width(8)
    ctx.set_dash([50, 30])
    cv.set_color(ctx, cv.WHITE)
    for ly in (400, 540):
        ctx.move_to(0, road_y(ly))
        ctx.line_to(w, road_y(ly))
        ctx.stroke()
    ctx.restore()
    for _ in range(14):
        x, y = rng.uniform(10, w - 10), rng.uniform(bottom + 20, h - 20)
        cv.flower(ctx, x, y, 12)
        cv.fill_stroke(ctx, rng.choice([pal.PINK, pal.LEMON, cv.WHITE]), None, 0)
    cv.save(s, path)


def paint_rider_local(ctx):
    """The girl on her bicycle in the rider picture's own space (origin at its centre, y down);
    the wheel hubs are at (-36, 80) and (43, 80)."""
    ox, oy = -85, -110
    ctx.save()
    ctx.translate(ox, oy)
    frame = pal.ROSE
    ctx.set_line_width(7)
    cv.set_color(ctx, cv.INK)
    pts = [(49, 190), (88, 150), (128, 190), (115, 110), (88, 150), (75, 112), (49, 190)]
    for w_, c in ((11, cv.INK), (6, frame)):
        ctx.set_line_width(w_)
        cv.set_color(ctx, c)
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.stroke()
    cv.rounded_rect(ctx, 60, 104, 32, 10, 5)
    cv.fill_stroke(ctx, cv.rgb("#4a3a59"), cv.INK, 2)
    ctx.set_line_width(6)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(115, 110)
    ctx.line_to(126, 92)
    ctx.stroke()
    # girl
    skin = pal.SKIN[1]
    for w_, c in ((14, cv.INK), (9, skin)):
        ctx.set_line_width(w_)
        cv.set_color(ctx, c)
        ctx.move_to(82, 100)
        ctx.line_to(100, 135)
        ctx.line_to(90, 160)
        ctx.stroke()
        ctx.move_to(90, 60)
        ctx.line_to(122, 92)
        ctx.stroke()
    cv.rounded_rect(ctx, 66, 48, 38, 58, 16)
    cv.fill_stroke(ctx, pal.LILAC, cv.INK, 3)
    cv.circle(ctx, 92, 30, 24)
    cv.fill_stroke(ctx, skin, cv.INK, 3)
    ctx.new_sub_path()
    ctx.arc(90, 26, 25, math.pi * 0.95, math.pi * 2.05)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.rgb("#8a4b2a"), cv.INK, 3)
    cv.circle(ctx, 66, 30, 10)
    cv.fill_stroke(ctx, cv.rgb("#8a4b2a"), cv.INK, 3)
    cv.circle(ctx, 101, 33, 3)
    cv.fill_stroke(ctx, cv.INK, None, 0)
    ctx.restore()


def draw_rider(path):
    w, h = sizes.RIDER
    s, ctx = cv.new(w, h)
    ctx.translate(w / 2, h / 2)
    paint_rider_local(ctx)
    cv.save(s, path)


def paint_tyre(ctx, cx, cy, r):
    cv.circle(ctx, cx, cy, r - 2)
    cv.fill_stroke(ctx, cv.rgb("#3a3346"), cv.INK, 3)
    cv.circle(ctx, cx, cy, r * 0.72)
    cv.fill_stroke(ctx, cv.rgb("#f0f0f8"), cv.INK, 2)
    ctx.save()
    ctx.set_line_width(3)
    for i in range(6):
        a = i * math.pi / 3
        cv.set_color(ctx, pal.HOUSE[i])
        ctx.move_to(cx, cy)
        ctx.line_to(cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a))
        ctx.stroke()
    ctx.restore()
    cv.circle(ctx, cx, cy, r * 0.14)
    cv.fill_stroke(ctx, pal.ROSE, cv.INK, 2)


def draw_tyre(path):
    w, h = sizes.TYRE
    s, ctx = cv.new(w, h)
    paint_tyre(ctx, w / 2, h / 2, w / 2)
    cv.save(s, path)


def paint_hurdle(ctx, k, cx, cy, size):
    r = size / 2.0
    if k == 1:  # striped barrier
        for dx in (-0.7, 0.7):
            cv.rounded_rect(ctx, cx + dx * r - 6, cy - r * 0.3, 12, r * 1.2, 4)
            cv.fill_stroke(ctx, cv.rgb("#8a7a99"), cv.INK, 3)
        cv.rounded_rect(ctx, cx - r * 0.9, cy - r * 0.55, r * 1.8, r * 0.5, 8)
        cv.fill_stroke(ctx, cv.WHITE, cv.INK, 3)
        ctx.save()
        cv.rounded_rect(ctx, cx - r * 0.9, cy - r * 0.55, r * 1.8, r * 0.5, 8)
        ctx.clip()
        for i in range(-3, 4):
            cv.polygon(ctx, [(cx + i * 24, cy - r * 0.6), (cx + i * 24 + 12, cy - r * 0.6),
                             (cx + i * 24 - 8, cy), (cx + i * 24 - 20, cy)])
            cv.fill_stroke(ctx, pal.RED, None, 0)
        ctx.restore()
    elif k == 2:  # traffic cone
        cv.polygon(ctx, [(cx, cy - r * 0.9), (cx + r * 0.45, cy + r * 0.6), (cx - r * 0.45, cy + r * 0.6)])
        cv.fill_stroke(ctx, pal.CORAL, cv.INK, 3)
        cv.rounded_rect(ctx, cx - r * 0.7, cy + r * 0.55, r * 1.4, r * 0.25, 6)
        cv.fill_stroke(ctx, pal.CORAL, cv.INK, 3)
        cv.polygon(ctx, [(cx - r * 0.19, cy - r * 0.2), (cx + r * 0.19, cy - r * 0.2), (cx + r * 0.27, cy + r * 0.1),
                         (cx - r * 0.27, cy + r * 0.1)])
        cv.fill_stroke(ctx, cv.WHITE, None, 0)
    elif k == 3:  # wooden crate
        cv.rounded_rect(ctx, cx - r * 0.7, cy - r * 0.6, r * 1.4, r * 1.35, 8)
        cv.fill_stroke(ctx, cv.rgb("#e0a96d"), cv.INK, 3)
        ctx.save()
        ctx.set_line_width(6)
        cv.set_color(ctx, cv.rgb("#a86f3a"))
        ctx.move_to(cx - r * 0.6, cy - r * 0.5)
        ctx.line_to(cx + r * 0.6, cy + r * 0.65)
        ctx.move_to(cx + r * 0.6, cy - r * 0.5)
        ctx.line_to(cx - r * 0.6, cy + r * 0.65)
        ctx.stroke()
        ctx.restore()
    else:  # a big soft rock with a flower
        cv.ellipse(ctx, cx, cy + r * 0.2, r * 0.85, r * 0.6)
        cv.fill_stroke(ctx, cv.vgrad(cy - r * 0.4, cy + r * 0.8, [(0, cv.rgb("#c9c3d6")), (1, cv.rgb("#8d86a0"))]),
                       cv.INK, 3)
        cv.flower(ctx, cx + r * 0.3, cy - r * 0.2, 14)
        cv.fill_stroke(ctx, pal.PINK, None, 0)
    cv.shadow(ctx, cx, cy + r * 0.85, r * 0.8, 6, 0.2)


def draw_hurdle(path, k):
    w, h = sizes.HURDLE
    s, ctx = cv.new(w, h)
    paint_hurdle(ctx, k, w / 2, h / 2, w - 8)
    cv.save(s, path)


def paint_watch(ctx, cx, cy, r):
    cv.circle(ctx, cx, cy + 3, r * 0.85)
    cv.fill_stroke(ctx, pal.LEMON, cv.INK, 3)
    icons.clock(ctx, cx, cy + 3, r * 0.7)


def draw_watch(path):
    s, ctx = cv.new(70, 70)
    paint_watch(ctx, 35, 35, 36)
    cv.save(s, path)


def paint_boost(ctx, cx, cy, w, h):
    for dx in (-0.22, 0.18):
        x = cx + dx * w
        cv.polygon(ctx, [(x - w * 0.3, cy - h * 0.42), (x - w * 0.05, cy - h * 0.42), (x + w * 0.25, cy),
                         (x - w * 0.05, cy + h * 0.42), (x - w * 0.3, cy + h * 0.42), (x, cy)])
        cv.fill_stroke(ctx, cv.vgrad(cy - h / 2, cy + h / 2, [(0, cv.rgb("#a6f59a")), (1, cv.rgb("#2fb34a"))]), cv.INK, 3)


def draw_boost(path):
    s, ctx = cv.new(100, 70)
    paint_boost(ctx, 52, 35, 100, 70)
    cv.save(s, path)


def draw_lane_button(path, up):
    w, h = sizes.LANE_BUTTON
    s, ctx = cv.new(w, h)
    ui.round_button(ctx, w, h, pal.PURPLE if up else pal.BLUE, lambda c, x, y, r: icons.chevron(c, x, y, r, up), 0.6)
    cv.save(s, path)


# ---- balloon shooter -----------------------------------------------------------------------------

BOW_C = (128, 217)
ARROW_C = (134, 221)


def paint_arrow_shape(ctx, cx, cy, length=150):
    """An arrow centred on (cx, cy) in picture space (y down), pointing 65 degrees clockwise."""
    dx, dy = SX, -SY
    tx, ty = cx - dx * length / 2, cy - dy * length / 2
    hx, hy = cx + dx * length / 2, cy + dy * length / 2
    for w_, c in ((8, cv.INK), (4, cv.rgb("#c9925e"))):
        ctx.save()
        ctx.set_line_width(w_)
        cv.set_color(ctx, c)
        ctx.move_to(tx, ty)
        ctx.line_to(hx - dx * 10, hy - dy * 10)
        ctx.stroke()
        ctx.restore()
    nx, ny = -dy, dx
    cv.polygon(ctx, [(hx + dx * 10, hy + dy * 10), (hx - dx * 14 + nx * 10, hy - dy * 14 + ny * 10),
                     (hx - dx * 14 - nx * 10, hy - dy * 14 - ny * 10)])
    cv.fill_stroke(ctx, pal.SILVER, cv.INK, 2.5)
    for k in (0, 12):
        bx, by = tx + dx * k, ty + dy * k
        cv.polygon(ctx, [(bx, by), (bx + dx * 14 + nx * 12, by + dy * 14 + ny * 12), (bx + dx * 20, by + dy * 20)])
        cv.fill_stroke(ctx, pal.PINK, cv.INK, 2)
        cv.polygon(ctx, [(bx, by), (bx + dx * 14 - nx * 12, by + dy * 14 - ny * 12), (bx + dx * 20, by + dy * 20)])
        cv.fill_stroke(ctx, pal.PINK, cv.INK, 2)


def bow_ends():
    # perpendicular to the arrow, 85 units each way, in design units (y up)
    px, py = -SY, SX
    cx, cy = BOW_C[0] - SX * 8, BOW_C[1] - SY * 8
    return (cx + px * 85, cy + py * 85), (cx - px * 85, cy - py * 85), (cx, cy)


def paint_bow(ctx):
    e1, e2, c = bow_ends()
    bulge = (c[0] + SX * 55, c[1] + SY * 55)
    for w_, col in ((16, cv.INK), (10, cv.rgb("#c9925e"))):
        ctx.save()
        ctx.set_line_width(w_)
        cv.set_color(ctx, col)
        ctx.move_to(*P(*e1))
        ctx.curve_to(*P(*bulge), *P(*bulge), *P(*e2))
        ctx.stroke()
        ctx.restore()
    grip = (c[0] + SX * 40, c[1] + SY * 40)
    ctx.save()
    ctx.translate(*P(*grip))
    ctx.rotate(math.atan2(SX, SY))
    cv.rounded_rect(ctx, -12, -8, 24, 16, 6)
    cv.fill_stroke(ctx, pal.ROSE, cv.INK, 3)
    ctx.restore()
    for e in (e1, e2):
        cv.circle(ctx, *P(*e), 7)
        cv.fill_stroke(ctx, pal.GOLD, cv.INK, 2.5)


def paint_string(ctx):
    e1, e2, c = bow_ends()
    ctx.save()
    ctx.set_line_width(3)
    cv.set_color(ctx, cv.rgb("#fff6ea"))
    ctx.move_to(*P(*e1))
    ctx.line_to(*P(*e2))
    ctx.stroke()
    ctx.restore()


def paint_loaded_arrow(ctx):
    x, y = P(*ARROW_C)
    paint_arrow_shape(ctx, x, y)


def paint_balloon(ctx, cx, cy, k, color):
    rx, ry = 44 * k, 56 * k
    ctx.save()
    ctx.set_line_width(2.5)
    cv.set_color(ctx, cv.INK)
    ctx.move_to(cx, cy + ry)
    ctx.curve_to(cx - 8 * k, cy + ry + 10 * k, cx + 8 * k, cy + ry + 18 * k, cx, cy + ry + 28 * k)
    ctx.stroke()
    ctx.restore()
    cv.polygon(ctx, [(cx, cy + ry - 3), (cx - 8 * k, cy + ry + 10 * k), (cx + 8 * k, cy + ry + 10 * k)])
    cv.fill_stroke(ctx, color, cv.INK, 2.5)
    cv.ellipse(ctx, cx, cy, rx, ry)
    cv.fill_stroke(ctx, cv.rgrad(cx, cy, ry, [(0, cv.lighten(color, 0.5)), (1, color)], cx - rx * 0.3, cy - ry * 0.4),
                   cv.INK, 3.5)
    cv.gloss(ctx, cx - rx * 0.4, cy - ry * 0.4, rx * 0.16, ry * 0.24, 0.8)


def draw_balloon(path, k):
    w, h = sizes.BALLOON
    s, ctx = cv.new(w, h)
    paint_balloon(ctx, w / 2, 62, 1.0, [pal.RED, pal.LEMON, pal.SKY][k - 1])
    cv.save(s, path)


def draw_marker(path):
    """"CloseNormal.png": the games keep it hidden as a point marker and a shot's hit box."""
    w, h = sizes.MARKER
    s, ctx = cv.new(w, h)
    cv.circle(ctx, w / 2, h / 2, w / 2 - 2)
    cv.fill_stroke(ctx, pal.RED, cv.INK, 2)
    icons.close_x(ctx, w / 2, h / 2, w * 0.3)
    cv.save(s, path)


def draw_hit_zone(path):
    w, h = sizes.HIT_ZONE
    s, ctx = cv.new(w, h)
    cv.circle(ctx, w / 2, h / 2, w / 2 - 1)
    cv.fill_stroke(ctx, cv.with_alpha(pal.RED, 0.35), pal.RED, 2)
    cv.save(s, path)


def draw_sky(path, seed, top, bottom):
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    rng = rng_for(seed)
    for _ in range(7):
        x, y, k = rng.uniform(40, w - 40), rng.uniform(40, h * 0.7), rng.uniform(0.7, 1.4)
        for dx, dy, r in ((-34, 8, 30), (0, -10, 40), (36, 8, 30)):
            cv.circle(ctx, x + dx * k, y + dy * k, r * k)
        cv.fill_stroke(ctx, cv.with_alpha(cv.WHITE, 0.85), None, 0)
    ctx.move_to(0, h - 180)
    for x in range(0, w + 1, 12):
        ctx.line_to(x, h - 180 - 30 * math.sin(x / 90.0))
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.vgrad(h - 220, h, [(0, cv.rgb("#9be58f")), (1, cv.rgb("#4fb84a"))]), cv.INK, 3)
    for _ in range(16):
        cv.flower(ctx, rng.uniform(10, w - 10), rng.uniform(h - 140, h - 10), 12)
        cv.fill_stroke(ctx, rng.choice([pal.PINK, pal.LEMON, cv.WHITE]), None, 0)
    cv.save(s, path)


# ---- jelly shooter -------------------------------------------------------------------------------

JELLY_COLORS = [pal.PINK, pal.MINT, pal.LILAC, pal.LEMON, pal.SKY, pal.PEACH, pal.GREEN, pal.CORAL,
                pal.PURPLE, pal.ROSE, pal.BLUE]


def paint_jelly(ctx, k, cx, cy):
    c = JELLY_COLORS[k - 1]
    ctx.new_sub_path()
    ctx.move_to(cx - 46, cy + 30)
    ctx.curve_to(cx - 50, cy - 40, cx - 20, cy - 44, cx, cy - 44)
    ctx.curve_to(cx + 20, cy - 44, cx + 50, cy - 40, cx + 46, cy + 30)
    for i in range(4):
        x0 = cx + 46 - i * 23
        ctx.curve_to(x0 - 6, cy + 42, x0 - 17, cy + 42, x0 - 23, cy + 30)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.rgrad(cx, cy, 60, [(0, cv.lighten(c, 0.55)), (1, c)], cx - 15, cy - 20), cv.INK, 3.5)
    cv.gloss(ctx, cx - 24, cy - 24, 8, 12, 0.8)
    if k % 3 == 0:  # one big eye
        cv.circle(ctx, cx, cy - 6, 14)
        cv.fill_stroke(ctx, cv.WHITE, cv.INK, 2.5)
        cv.circle(ctx, cx + 3, cy - 4, 6)
        cv.fill_stroke(ctx, cv.INK, None, 0)
    else:
        for dx in (-14, 14):
            cv.circle(ctx, cx + dx, cy - 6, 9)
            cv.fill_stroke(ctx, cv.WHITE, cv.INK, 2.5)
            cv.circle(ctx, cx + dx + 2, cy - 4, 4)
            cv.fill_stroke(ctx, cv.INK, None, 0)
    ctx.save()
    ctx.set_line_width(3)
    cv.set_color(ctx, cv.INK)
    if k % 2:
        ctx.arc(cx, cy + 10, 9, 0.3, math.pi - 0.3)
    else:
        ctx.arc_negative(cx, cy + 18, 7, -0.4, math.pi + 0.4)
    ctx.stroke()
    ctx.restore()
    if k % 4 == 1:  # antennae
        for dx in (-16, 16):
            ctx.save()
            ctx.set_line_width(3)
            cv.set_color(ctx, cv.INK)
            ctx.move_to(cx + dx * 0.6, cy - 42)
            ctx.line_to(cx + dx, cy - 58)
            ctx.stroke()
            ctx.restore()
            cv.circle(ctx, cx + dx, cy - 60, 5)
            cv.fill_stroke(ctx, pal.LEMON, cv.INK, 2)
    elif k % 4 == 2:  # horns
        for dx in (-1, 1):
            cv.polygon(ctx, [(cx + dx * 18, cy - 40), (cx + dx * 30, cy - 60), (cx + dx * 32, cy - 34)])
            cv.fill_stroke(ctx, cv.WHITE, cv.INK, 2)
    elif k % 4 == 3:
        cv.heart(ctx, cx + 26, cy - 34, 18)
        cv.fill_stroke(ctx, pal.RED, cv.INK, 2)


def draw_jelly(path, k):
    w, h = sizes.JELLY
    s, ctx = cv.new(w, h)
    paint_jelly(ctx, k, w / 2, h / 2 + 12)
    cv.save(s, path)


def paint_ball(ctx, cx, cy, r):
    cv.circle(ctx, cx, cy, r)
    ctx.set_source(cv.rgrad(cx, cy, r, [(0, cv.WHITE), (0.5, cv.lighten(pal.SKY, 0.4)), (1, pal.BLUE)]))
    ctx.fill_preserve()
    cv.set_color(ctx, cv.INK)
    ctx.set_line_width(2)
    ctx.stroke()


def draw_ball(path):
    s, ctx = cv.new(30, 30)
    paint_ball(ctx, 15, 15, 13)
    cv.save(s, path)


# The girl seen from behind, standing at the bottom of the screen with her gun raised.
GIRL = {
    "shoes": ((394, 231), (100, 250)),
    "cloth": ((391, 241), (120, 250)),
    "left_hand": ((377, 212), (260, 260)),
    "right_hand": ((440, 210), (120, 250)),
    "gun": ((430, 271), (60, 260)),
    "hair": ((393, 169), (150, 330)),
}
GIRL_ROT = {"left_hand": 35.0}
HAIR = cv.rgb("#8a4b2a")


def girl_part(ctx, part):
    skin = pal.SKIN[1]
    if part == "shoes":
        for x in (372, 398):
            cv.ellipse(ctx, *P(x, 118), 14, 10)
            cv.fill_stroke(ctx, pal.ROSE, cv.INK, 3)
    elif part == "cloth":
        for x in (375, 395):
            cv.rounded_rect(ctx, x - 7, -160, 14, 40, 6)
            cv.fill_stroke(ctx, skin, cv.INK, 3)
        cv.polygon(ctx, [P(362, 250), P(408, 250), P(428, 150), P(342, 150)])
        cv.fill_stroke(ctx, cv.vgrad(-250, -150, [(0, cv.lighten(pal.LILAC, 0.3)), (1, pal.PURPLE)]), cv.INK, 3.5)
        ctx.save()
        ctx.set_line_width(3)
        cv.set_color(ctx, cv.with_alpha(cv.WHITE, 0.8))
        for i in range(5):
            ctx.move_to(*P(350 + i * 18, 156))
            ctx.line_to(*P(350 + i * 18 + 6, 168))
        ctx.stroke()
        ctx.restore()
        for x in (360, 410):  # puffed sleeves
            cv.circle(ctx, *P(x, 246), 13)
            cv.fill_stroke(ctx, pal.LILAC, cv.INK, 3)
    elif part in ("left_hand", "right_hand"):
        sx = 362 if part == "left_hand" else 410
        hx, hy = (414, 318) if part == "left_hand" else (440, 300)
        for w_, c in ((14, cv.INK), (9, skin)):
            ctx.save()
            ctx.set_line_width(w_)
            cv.set_color(ctx, c)
            ctx.move_to(*P(sx, 246))
            ctx.line_to(*P(hx, hy))
            ctx.stroke()
            ctx.restore()
        cv.circle(ctx, *P(hx, hy), 9)
        cv.fill_stroke(ctx, skin, cv.INK, 3)
    elif part == "gun":
        cv.rounded_rect(ctx, 418, -380, 24, 86, 10)
        cv.fill_stroke(ctx, cv.vgrad(-380, -294, [(0, pal.SKY), (1, pal.BLUE)]), cv.INK, 3)
        cv.circle(ctx, *P(430, 304), 16)
        cv.fill_stroke(ctx, pal.PINK, cv.INK, 3)
        cv.rounded_rect(ctx, 414, -385, 32, 12, 5)
        cv.fill_stroke(ctx, pal.LEMON, cv.INK, 2.5)
    elif part == "hair":
        cv.circle(ctx, *P(385, 280), 32)
        cv.fill_stroke(ctx, cv.vgrad(-312, -248, [(0, cv.lighten(HAIR, 0.2)), (1, HAIR)]), cv.INK, 3.5)
        for x in (350, 420):
            cv.ellipse(ctx, *P(x, 268), 12, 20)
            cv.fill_stroke(ctx, HAIR, cv.INK, 3)
            cv.circle(ctx, *P(x + (8 if x < 385 else -8), 284), 6)
            cv.fill_stroke(ctx, pal.PINK, cv.INK, 2)
        cv.gloss(ctx, *P(375, 296), 10, 5, 0.5)


def paint_girl(ctx, x, y, k):
    """The whole girl, as the game assembles her, her feet at (x, y) in picture space."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    ctx.translate(-390, 110)
    for part in ("shoes", "left_hand", "right_hand", "gun", "hair", "cloth"):
        girl_part(ctx, part)
    ctx.restore()


def draw_girl_part(path, part):
    centre, size = GIRL[part]
    draw_part(path, size, centre, lambda ctx: girl_part(ctx, part), GIRL_ROT.get(part, 0.0))


def jobs():
    out = [
        png("MiniGameLevel_minigame_levelscreen.png", ui.draw_popup_box, sizes.CHOOSER_PANEL, pal.SKY),
        png("MiniGameLevel_cycle.png", draw_chooser_button, card_cycle, pal.GREEN),
        png("MiniGameLevel_shoot-balloon.png", draw_chooser_button, card_balloon, pal.SKY),
        png("MiniGameLevel_sumon].png", draw_chooser_button, card_sumon, pal.PEACH),
        png("MiniGameLevel_shoot-jelly.png", draw_chooser_button, card_jelly, pal.LILAC),
        png("MiniGameLevel_close.png", ui.draw_button, sizes.POPUP_CLOSE, pal.RED, icons.close_x, 0.5),
        png("Count_3.png", draw_count, "3", pal.ROSE),
        png("Count_2.png", draw_count, "2", pal.PURPLE),
        png("Count_1.png", draw_count, "1", pal.BLUE),
        png("go.png", draw_count, "GO!", pal.GREEN),
        png("Panel_penal.png", draw_plate, sizes.SCORE_PANEL, pal.LILAC, "plate"),
        png("Panel_score.png", draw_plate, sizes.SCORE_PANEL, pal.LILAC, "score_frame"),
        png("Panel_clock.png", draw_plate, sizes.CLOCK_PANEL, pal.SKY, "clock"),
        png("GameOver_Score.png", draw_plate, sizes.SCORE_BOX, pal.LEMON, "plate"),
        png("Pausegame_Button.png", draw_plate, sizes.PAUSE_BUTTON_WIDE, pal.MINT, "plate"),
        png("FallDown_Pause.png", ui.draw_button, sizes.PAUSE_BUTTON, pal.PURPLE, icons.pause, 0.55),
        png("Pausegame_Close.png", ui.draw_button, sizes.PAUSE_CLOSE, pal.RED, icons.close_x, 0.5),
        png("Pausegame_Box.png", draw_pause_box),
        png("Hint_ShootTheJellys.png", draw_hint, hint_jelly),
        png("Hint_BaloonHit.png", draw_hint, hint_balloon),
        png("Hint_Sumon.png", draw_hint, hint_sumon),
        png("Hint_Bycicle.png", draw_hint, hint_bicycle),
        png("sumon_minigame_bg.png", draw_sumon_bg, cost=2),
        png("sumon_target.png", draw_target_panel),
        png("Color_box1.png", draw_box),
        png("Bicycle_bg.png", draw_road, cost=2),
        png("char_ani_1.png", draw_rider),
        png("tyre.png", draw_tyre),
        png("L10_Up.png", draw_lane_button, True),
        png("L10_Down.png", draw_lane_button, False),
        png("L10_Watch.png", draw_watch),
        png("L10_aRROW.png", draw_boost),
        png("Baloon_bg.png", draw_sky, "balloon sky", cv.rgb("#7cc8ff"), cv.rgb("#e6f6ff"), cost=2),
        png("Baloon_bow-1.png", draw_part, (200, 200), BOW_C, paint_bow),
        png("Baloong_rop.png", draw_part, (200, 200), (122, 216), paint_string),
        png("Arroow.png", draw_part, (170, 100), ARROW_C, paint_loaded_arrow),
        png("CloseNormal.png", draw_marker),
        png("57_size.png", draw_hit_zone),
        png("shootjelly_bg.png", draw_sky, "jelly sky", cv.rgb("#b79cf5"), cv.rgb("#ffd3e8"), cost=2),
        png("Phase2_ball.png", draw_ball),
    ]
    for k in range(1, 5):
        out.append(png("L10_Hurdle_%d.png" % k, draw_hurdle, k))
    for k in range(1, 4):
        out.append(png("balloon%d.png" % k, draw_balloon, k))
    for k in range(1, 12):
        out.append(png("jellie_%d.png" % k, draw_jelly, k))
    for part in GIRL:
        out.append(png("shootjelly_%s.png" % part, draw_girl_part, part))
    return out
