"""Buttons, bars, panels and swatches of the design screens and the home settings panel."""

import math
import os

from . import canvas as cv
from . import icons
from . import jewels
from . import palette as pal
from . import sizes
from .job import png, rng_for


def round_button(ctx, w, h, color, icon=None, scale=0.55, shape="circle"):
    """A glossy candy button filling the picture; icon(ctx, cx, cy, r) is drawn on it."""
    m = 4
    if shape == "circle":
        r = min(w, h) / 2.0 - m
        cv.shadow(ctx, w / 2, h / 2 + r * 0.12, r, r, 0.2)
        cv.circle(ctx, w / 2, h / 2, r)
    else:
        cv.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m, min(w, h) * 0.32)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(color, 0.45)), (0.55, color), (1, cv.darken(color, 0.15))]),
                   cv.INK, max(3.0, min(w, h) * 0.04))
    if shape == "circle":
        cv.gloss(ctx, w / 2, h * 0.28, w * 0.3, h * 0.14, 0.55)
    else:
        cv.gloss(ctx, w / 2, h * 0.25, w * 0.38, h * 0.12, 0.5)
    if icon is not None:
        icon(ctx, w / 2, h / 2 + 1, min(w, h) / 2.0 * scale)


def draw_button(path, size, color, icon, scale=0.55, shape="circle"):
    s, ctx = cv.new(*size)
    round_button(ctx, size[0], size[1], color, icon, scale, shape)
    cv.save(s, path)


def draw_bottom_panel(path):
    w, h = sizes.BOTTOM_PANEL
    s, ctx = cv.new(w, h)
    ctx.move_to(0, 30)
    for x in range(0, w + 1, 8):
        ctx.line_to(x, 26 + math.sin(x / 40.0) * 8)
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.rgb("#ffe0f0")), (1, cv.rgb("#f7a8d0"))]), cv.INK, 4)
    rng = rng_for("Bottom_panel")
    for _ in range(18):
        cv.sparkle(ctx, rng.uniform(10, w - 10), rng.uniform(50, h - 10), rng.uniform(4, 9))
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()
    cv.save(s, path)


def draw_scroll_panel(path):
    w, h = sizes.SCROLL_PANEL
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 6, 6, w - 12, h - 12, 40)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.with_alpha(cv.rgb("#fff7fc"), 0.95)),
                                        (1, cv.with_alpha(cv.rgb("#ffd9ee"), 0.95))]), cv.INK, 5)
    cv.rounded_rect(ctx, 16, 16, w - 32, h - 32, 32)
    ctx.set_dash([10, 8])
    cv.fill_stroke(ctx, None, cv.with_alpha(pal.PINK, 0.8), 3)
    cv.save(s, path)


def draw_arrow_button(path, up):
    w, h = sizes.SCROLL_ARROW
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 4, 4, w - 8, h - 8, (h - 8) / 2)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(pal.PURPLE, 0.4)), (1, pal.PURPLE)]), cv.INK, 3)
    icons.chevron(ctx, w / 2, h / 2, h * 0.38, up)
    cv.save(s, path)


def draw_zoom_hint(path):
    """A pulsing ring of light around a nail: "tap here"."""
    w, h = sizes.ZOOM_HINT
    s, ctx = cv.new(w, h)
    r = w / 2.0 - 8
    cv.circle(ctx, w / 2, h / 2, r)
    ctx.set_source(cv.rgrad(w / 2, h / 2, r, [(0, (1, 1, 1, 0)), (0.72, (1, 1, 1, 0.05)),
                                              (0.86, (1, 0.85, 0.95, 0.75)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.save()
    ctx.set_line_width(5)
    ctx.set_dash([14, 10])
    cv.set_color(ctx, cv.with_alpha(pal.ROSE, 0.9))
    cv.circle(ctx, w / 2, h / 2, r * 0.86)
    ctx.stroke()
    ctx.restore()
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        cv.sparkle(ctx, w / 2 + r * 0.86 * math.cos(a), h / 2 + r * 0.86 * math.sin(a), 10)
        cv.fill_stroke(ctx, cv.WHITE, cv.with_alpha(pal.ROSE, 0.8), 1.5)
    cv.save(s, path)


def draw_popup_box(path, size, title_color=pal.PINK):
    w, h = size
    s, ctx = cv.new(w, h)
    cv.shadow(ctx, w / 2, h / 2 + 12, w / 2, h / 2, 0.25)
    cv.rounded_rect(ctx, 8, 8, w - 16, h - 16, 44)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.rgb("#fffafd")), (1, cv.rgb("#ffe1f0"))]), cv.INK, 6)
    cv.rounded_rect(ctx, 22, 22, w - 44, h - 44, 34)
    ctx.set_dash([12, 9])
    cv.fill_stroke(ctx, None, cv.with_alpha(title_color, 0.8), 4)
    ctx.set_dash([])
    rng = rng_for(os.path.basename(path))
    for _ in range(10):
        cv.heart(ctx, rng.uniform(40, w - 40), rng.uniform(40, h - 40), rng.uniform(14, 24))
        cv.fill_stroke(ctx, cv.with_alpha(title_color, 0.18), None, 0)
    cv.save(s, path)


def draw_reset_popup(path):
    w, h = 560, 440
    s, ctx = cv.new(w, h)
    cv.shadow(ctx, w / 2, h / 2 + 12, w / 2, h / 2, 0.25)
    cv.rounded_rect(ctx, 8, 8, w - 16, h - 16, 44)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.rgb("#fffafd")), (1, cv.rgb("#ffe1f0"))]), cv.INK, 6)
    # a warning badge on the top edge, clear of the three message lines below it
    cv.circle(ctx, w / 2, 34, 26)
    cv.fill_stroke(ctx, pal.LEMON, cv.INK, 4)
    cv.text(ctx, "!", w / 2, 34, size=30, fill=cv.INK, line=None)
    # the yes and no buttons sit at y 400 on the screen: 112 units under the box centre
    for dx in (-100, 100):
        cv.ellipse(ctx, w / 2 + dx, h / 2 + 112 + 38, 70, 10)
        ctx.set_source_rgba(0.5, 0.2, 0.4, 0.12)
        ctx.fill()
    cv.save(s, path)


def draw_yes_no(path, yes):
    w, h = 150, 90
    s, ctx = cv.new(w, h)
    round_button(ctx, w, h, pal.GREEN if yes else pal.RED, icons.check if yes else icons.close_x,
                 0.6, shape="rect")
    cv.save(s, path)


def draw_edit_panel(path):
    w, h = sizes.EDIT_PANEL
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 4, 4, w - 8, h - 8, 30)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.rgb("#f4ecff")), (1, cv.rgb("#d9c6ff"))]), cv.INK, 4)
    cv.rounded_rect(ctx, 14, h / 2 - 46, w - 28, 92, 16)
    cv.fill_stroke(ctx, cv.WHITE, cv.with_alpha(pal.PURPLE, 0.6), 2)
    cv.save(s, path)


def draw_edit_button(path):
    w, h = sizes.EDIT_BUTTON
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.lighten(pal.PINK, 0.4)), (1, pal.PINK)]), cv.INK, 3)
    cv.gloss(ctx, w / 2, h * 0.3, w * 0.36, h * 0.14, 0.5)
    cv.save(s, path)


def draw_icon(path, size, icon, *args):
    s, ctx = cv.new(*size)
    icon(ctx, size[0] / 2, size[1] / 2, min(size) / 2.0 - 2, *args)
    cv.save(s, path)


def draw_soft_disc(path, size, hardness, alpha=1.0):
    """A white round stamp: opaque up to `hardness` of its radius, then fading out."""
    w, h = size
    s, ctx = cv.new(w, h)
    r = min(w, h) / 2.0
    cv.circle(ctx, w / 2, h / 2, r)
    ctx.set_source(cv.rgrad(w / 2, h / 2, r, [(0, (1, 1, 1, alpha)), (hardness, (1, 1, 1, alpha)),
                                              (1, (1, 1, 1, 0))]))
    ctx.fill()
    cv.save(s, path)


def draw_highlighter_brush(path):
    w, h = 24, 48
    s, ctx = cv.new(w, h)
    cv.rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    ctx.set_source_rgba(1, 1, 1, 0.06)
    ctx.fill()
    cv.save(s, path)


def draw_chalk_brush(path):
    w, h = sizes.BRUSH
    s, ctx = cv.new(w, h)
    rng = rng_for("Chalk_Brush")
    for _ in range(70):
        a, d = rng.uniform(0, 2 * math.pi), (rng.random() ** 0.6) * (w / 2.0 - 3)
        cv.circle(ctx, w / 2 + d * math.cos(a), h / 2 + d * math.sin(a), rng.uniform(0.8, 2.2))
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.4, 1.0))
        ctx.fill()
    cv.save(s, path)


def draw_polish_swatch(path, n, table, last_is_clear, up):
    """A polish bottle (nail colours) or a slim gloss tube (up colours) in colour n of the table;
    the last item clears the paint."""
    w, h = sizes.UP_COLOR_ITEM if up else sizes.COLOR_ITEM
    s, ctx = cv.new(w, h)
    cx = w / 2
    if last_is_clear:
        cv.rounded_rect(ctx, 2, 8, w - 4, h - 16, min(w, h) * 0.3)
        cv.fill_stroke(ctx, cv.vgrad(0, h, [(0, cv.WHITE), (1, cv.rgb("#fff0f8"))]), cv.INK, 2.5)
        icons.eraser(ctx, cx, h * 0.4, w * 0.4)
        jewels.no_sign(ctx, cx, h * 0.72, w * 0.26)
        cv.save(s, path)
        return
    color = pal.c255(table[n - 1])
    cv.shadow(ctx, cx, h - 8, w * 0.42, 6, 0.2)
    if up:
        cv.rounded_rect(ctx, cx - 9, 4, 18, 30, 6)
        cv.fill_stroke(ctx, cv.vgrad(4, 34, [(0, cv.rgb("#f4eefa")), (1, cv.rgb("#c9bcd9"))]), cv.INK, 2.5)
        cv.rounded_rect(ctx, cx - 15, 32, 30, h - 38, 12)
        cv.fill_stroke(ctx, color, cv.INK, 2.5)
        cv.gloss(ctx, cx - 6, 52, 3.5, 14, 0.65)
        cv.sparkle(ctx, cx + 5, h - 22, 6)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    else:
        cv.rounded_rect(ctx, cx - 8, 6, 16, 26, 5)
        cv.fill_stroke(ctx, cv.vgrad(6, 32, [(0, cv.rgb("#8a7a99")), (1, cv.rgb("#4a3a59"))]), cv.INK, 2.5)
        cv.rounded_rect(ctx, cx - 25, 30, 50, h - 36, 15)
        cv.fill_stroke(ctx, color, cv.INK, 3)
        cv.gloss(ctx, cx - 11, 52, 5, 16, 0.6)
    cv.save(s, path)


def jobs():
    out = [
        png("Bottom_panel.png", draw_bottom_panel),
        png("Scroll_panel.png", draw_scroll_panel),
        png("Scroll_panel_UP.png", draw_arrow_button, True),
        png("Scroll_panel_DOWN.png", draw_arrow_button, False),
        png("zoom hint.png", draw_zoom_hint),
        png("Reset_popup.png", draw_reset_popup),
        png("Reset_yes.png", draw_yes_no, True),
        png("Reset_no.png", draw_yes_no, False),
        png("edit_Panel_panel.png", draw_edit_panel),
        png("edit_Panel_button-on.png", draw_edit_button),
        png("edit_Panel_rotation 1.png", draw_icon, sizes.EDIT_ICON, icons.rotate_arrow, True),
        png("edit_Panel_rotation-2.png", draw_icon, sizes.EDIT_ICON, icons.rotate_arrow, False),
        png("edit_Panel_zoom.png", draw_icon, sizes.EDIT_ICON, icons.magnifier, True),
        png("edit_Panel_zoom-out.png", draw_icon, sizes.EDIT_ICON, icons.magnifier, False),
        png("edit_Panel_delete.png", draw_icon, sizes.EDIT_ICON, icons.trash),
        png("brush.png", draw_soft_disc, sizes.NAIL_BRUSH, 0.55),
        png("Pencil_Brush.png", draw_soft_disc, sizes.BRUSH, 0.6),
        png("particleTexture.png", draw_soft_disc, (64, 64), 0.1),
        png("HighLighter_Brush.png", draw_highlighter_brush),
        png("Chalk_Brush.png", draw_chalk_brush),
        # corner and settings buttons
        png("Setting_home.png", draw_button, sizes.CORNER_BUTTON, pal.SKY, icons.home),
        png("Setting_prev.png", draw_button, sizes.CORNER_BUTTON, pal.GREEN, icons.arrow_left),
        png("Setting_replay.png", draw_button, sizes.REPLAY_BUTTON, pal.GREEN, icons.replay),
        png("Undo.png", draw_button, sizes.UNDO_BUTTON, pal.LILAC, icons.undo_arrow),
        png("Setting_setting.png", draw_button, sizes.SETTING_BUTTON, pal.PURPLE, icons.gear),
        png("Setting_sound-on.png", draw_button, sizes.SETTING_BUTTON, pal.SKY, icons.speaker, 0.55),
        png("Setting_sound-off.png", draw_button, sizes.SETTING_BUTTON, pal.SILVER, icons.speaker_off),
        png("Setting_share.png", draw_button, sizes.SETTING_BUTTON, pal.PEACH, icons.share),
    ]
    ph1 = [icons.landscape, icons.hand, icons.nail, icons.ring, icons.magic_wand]
    ph1_colors = [pal.SKY, pal.PEACH, pal.PINK, pal.LEMON, pal.LILAC]
    for i in range(5):
        out.append(png("ph1_Bottom_btn_%d.png" % (i + 1), draw_button, sizes.PH1_BUTTON, ph1_colors[i], ph1[i], 0.62))
    ph2 = [icons.polish, icons.brush, icons.swatch_pattern, icons.french_tip, icons.gem_icon]
    ph2_colors = [pal.PINK, pal.LILAC, pal.MINT, pal.PEACH, pal.SKY]
    for i in range(5):
        out.append(png("ph2_Bottom_btn_%d.png" % (i + 1), draw_button, sizes.PH2_BUTTON, ph2_colors[i], ph2[i], 0.62))
    for n in range(1, 32):
        out.append(png("nail-color-%d.png" % n, draw_polish_swatch, n, pal.NAIL_COLORS, n == 31, False))
        out.append(png("up-nail-color-%d.png" % n, draw_polish_swatch, n, pal.UP_NAIL_COLORS, n == 31, True))
    return out
