"""Drawing helpers shared by every picture family: surfaces, shapes, gradients, outlines, text.

Coordinates are cairo's (origin top-left, y down). Colours are (r, g, b) or (r, g, b, a) tuples
of floats 0..1; `rgb(hex)` turns "#rrggbb" into one. Every helper draws into the given context and
leaves its state as it found it (save/restore), so callers can chain them freely.
"""

import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

# Every picture shares one outline colour family so the pack reads as one style.
INK = (0.29, 0.16, 0.30)
WHITE = (1.0, 1.0, 1.0, 1.0)
CREAM = (1.0, 0.965, 0.918, 1.0)


def rgb(hexstr, alpha=1.0):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def rgb255(r, g, b, alpha=1.0):
    return (r / 255.0, g / 255.0, b / 255.0, alpha)


def mix(c1, c2, t):
    a1 = c1[3] if len(c1) > 3 else 1.0
    a2 = c2[3] if len(c2) > 3 else 1.0
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(3)) + (a1 + (a2 - a1) * t,)


def lighten(c, t):
    return mix(c, (1, 1, 1, c[3] if len(c) > 3 else 1.0), t)


def darken(c, t):
    return mix(c, (0, 0, 0, c[3] if len(c) > 3 else 1.0), t)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def set_color(ctx, c):
    if len(c) > 3:
        ctx.set_source_rgba(c[0], c[1], c[2], c[3])
    else:
        ctx.set_source_rgb(c[0], c[1], c[2])


def new(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def save(surface, path):
    surface.flush()
    surface.write_to_png(path)


# ---- paths -----------------------------------------------------------------------------------


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def star(ctx, cx, cy, r_out, r_in=None, points=5, rot=0.0):
    if r_in is None:
        r_in = r_out * 0.45
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot - math.pi / 2 + i * math.pi / points
        px, py = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(px, py)
        else:
            ctx.line_to(px, py)
    ctx.close_path()


def heart(ctx, cx, cy, size):
    """A heart about `size` wide, centred on (cx, cy)."""
    s = size / 2.0
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.95, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95)
    ctx.close_path()


def flower(ctx, cx, cy, r, petals=5, rot=0.0):
    """Petals as circles around the centre; fill them, then draw a centre on top."""
    for i in range(petals):
        a = rot + i * 2 * math.pi / petals
        circle(ctx, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.45)


def polygon(ctx, pts):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def sparkle(ctx, cx, cy, r):
    """A four-pointed twinkle."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()


# ---- painting --------------------------------------------------------------------------------


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def lgrad(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def rgrad(cx, cy, r, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, 0, cx, cy, r)
    for t, c in stops:
        g.add_color_stop_rgba(t, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def fill_stroke(ctx, fill, line=INK, width=3.0):
    """Fills the current path with a colour or pattern, then outlines it."""
    ctx.save()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    elif fill is not None:
        set_color(ctx, fill)
    if fill is not None:
        ctx.fill_preserve()
    if line is not None and width > 0:
        set_color(ctx, line)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    ctx.new_path()
    ctx.restore()


def soft_fill(ctx, base, y0, y1, line=INK, width=3.0):
    """The house style: a vertical soft gradient from a light to a deeper tone, then an outline."""
    fill_stroke(ctx, vgrad(y0, y1, [(0, lighten(base, 0.35)), (1, darken(base, 0.08))]), line, width)


def gloss(ctx, cx, cy, rx, ry, alpha=0.55):
    """A white highlight ellipse that fades out downwards."""
    ctx.save()
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(vgrad(cy - ry, cy + ry, [(0, (1, 1, 1, alpha)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.restore()


def shadow(ctx, cx, cy, rx, ry, alpha=0.22):
    ctx.save()
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(rgrad(cx, cy, max(rx, ry), [(0, (0, 0, 0, alpha)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    ctx.restore()


# ---- text ------------------------------------------------------------------------------------

_FONT_OPTIONS = None


def _font_options():
    global _FONT_OPTIONS
    if _FONT_OPTIONS is None:
        fo = cairo.FontOptions()
        fo.set_antialias(cairo.ANTIALIAS_GRAY)
        fo.set_hint_style(cairo.HINT_STYLE_NONE)
        fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
        _FONT_OPTIONS = fo
    return _FONT_OPTIONS


def text_layout(ctx, text, family, size, weight="Bold"):
    layout = PangoCairo.create_layout(ctx)
    PangoCairo.context_set_font_options(layout.get_context(), _font_options())
    desc = Pango.FontDescription.from_string("%s %s %d" % (family, weight, max(1, int(size))))
    layout.set_font_description(desc)
    layout.set_alignment(Pango.Alignment.CENTER)
    layout.set_text(text, -1)
    return layout


def text_extent(ctx, text, family, size, weight="Bold"):
    layout = text_layout(ctx, text, family, size, weight)
    ink, logical = layout.get_pixel_extents()
    return ink, logical


def text(ctx, s, cx, cy, family="Comfortaa", size=32, fill=(1, 1, 1), line=INK, width=None,
         weight="Bold", max_w=None, max_h=None, grad=None):
    """Draws `s` centred on (cx, cy) by its ink box, shrinking it to fit max_w x max_h."""
    ctx.save()
    layout = text_layout(ctx, s, family, size, weight)
    ink, _ = layout.get_pixel_extents()
    scale = 1.0
    if max_w and ink.width > max_w:
        scale = min(scale, max_w / ink.width)
    if max_h and ink.height > max_h:
        scale = min(scale, max_h / ink.height)
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    ctx.translate(-(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0))
    PangoCairo.layout_path(ctx, layout)
    if width is None:
        width = max(2.0, size / 7.0)
    if line is not None:
        set_color(ctx, line)
        ctx.set_line_width(width * 2 / scale if scale > 0 else width * 2)
        ctx.stroke_preserve()
    if grad is not None:
        # grad = (top colour, bottom colour), spread over the text's own ink box.
        ctx.set_source(vgrad(ink.y, ink.y + ink.height, [(0, grad[0]), (1, grad[1])]))
    else:
        set_color(ctx, fill)
    ctx.fill()
    ctx.restore()
