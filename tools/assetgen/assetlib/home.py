"""Splash, home screen and language pop-up: title words in eleven languages, language buttons,
the home buttons, the fairy lights and the waving hand."""

import math

from . import canvas as cv
from . import hands
from . import icons
from . import palette as pal
from . import readymade
from . import sizes
from . import tsv
from . import ui
from .job import png, rng_for

WORD_COLORS = [(cv.rgb("#fff0fa"), cv.rgb("#ff5fa8")), (cv.rgb("#fff6d0"), cv.rgb("#ff9a3c")),
               (cv.rgb("#eafcff"), cv.rgb("#5aa8ff"))]


def title_word(ctx, w, h, word, family, k):
    top, bottom = WORD_COLORS[k]
    size = h * 0.62
    cv.text(ctx, word, w / 2, h / 2 + 3, family, size, fill=cv.INK, line=cv.INK, width=size * 0.13,
            max_w=w - 30, max_h=h - 30)
    cv.text(ctx, word, w / 2, h / 2, family, size, line=cv.WHITE, width=size * 0.08, grad=(top, bottom),
            max_w=w - 30, max_h=h - 30)
    rng = rng_for(word + str(k))
    for _ in range(3):
        cv.sparkle(ctx, rng.uniform(12, w - 12), rng.uniform(10, h * 0.35), rng.uniform(7, 12))
        cv.fill_stroke(ctx, cv.WHITE, cv.with_alpha(bottom, 0.9), 1.5)


def draw_title_word(path, size, word, family, k):
    s, ctx = cv.new(*size)
    title_word(ctx, size[0], size[1], word, family, k)
    cv.save(s, path)


def draw_language_button(path, name, family, k):
    w, h = sizes.LANGUAGE_BUTTON
    s, ctx = cv.new(w, h)
    color = pal.HOUSE[k % len(pal.HOUSE)]
    ui.round_button(ctx, w, h, color, None, shape="rect")
    cv.text(ctx, name, w / 2, h / 2 + 4, family, 64, fill=cv.WHITE, line=cv.INK, width=6,
            max_w=w - 50, max_h=h - 70)
    cv.heart(ctx, w - 38, 40, 30)
    cv.fill_stroke(ctx, cv.WHITE, cv.INK, 2.5)
    cv.save(s, path)


def draw_lights(path, frame):
    w, h = sizes.MAIN_LIGHT
    s, ctx = cv.new(w, h)
    ctx.save()
    ctx.set_line_width(4)
    cv.set_color(ctx, cv.rgb("#7a5a8a"))
    ctx.move_to(-10, 40)
    for x in range(-10, w + 11, 8):
        ctx.line_to(x, 60 + 40 * math.sin(x / w * math.pi * 3))
    ctx.stroke()
    ctx.restore()
    colors = [pal.PINK, pal.LEMON, pal.SKY, pal.MINT, pal.LILAC, pal.PEACH]
    for i in range(16):
        x = 24 + i * (w - 48) / 15.0
        y = 60 + 40 * math.sin(x / w * math.pi * 3) + 22
        c = colors[i % len(colors)]
        lit = (i + frame) % 3 == 0
        if lit:
            cv.circle(ctx, x, y + 6, 34)
            ctx.set_source(cv.rgrad(x, y + 6, 34, [(0, cv.with_alpha(cv.lighten(c, 0.5), 0.8)),
                                                   (1, cv.with_alpha(c, 0))]))
            ctx.fill()
        cv.rounded_rect(ctx, x - 6, y - 14, 12, 10, 3)
        cv.fill_stroke(ctx, cv.rgb("#b9a3c9"), cv.INK, 2)
        cv.ellipse(ctx, x, y + 8, 11, 15)
        cv.fill_stroke(ctx, cv.lighten(c, 0.45) if lit else cv.darken(c, 0.1), cv.INK, 2.5)
        cv.gloss(ctx, x - 3, y + 3, 3, 6, 0.8)
    cv.save(s, path)


def paint_waving_hand(ctx, tone, design):
    def nail_painter(c, f, bw, bh):
        readymade.paint_design_nail(c, design, f, bw, bh)

    hands.paint_hand(ctx, tone, nail_painter, line_width=6)


def draw_main_hand(path):
    """A decorated hand reaching in from the right edge, fingers pointing up and left."""
    w, h = sizes.MAIN_HAND
    s, ctx = cv.new(w, h)
    ctx.translate(w * 0.62, h * 0.55)
    ctx.rotate(math.radians(-28))
    ctx.scale(0.62, 0.62)
    ctx.translate(-470, 480)
    paint_waving_hand(ctx, 1, 1)
    cv.save(s, path)


def draw_splash(path):
    """The studio's opening picture: polish bottles, a hand and sparkles; the play picture is
    laid over it at (398, 177)."""
    w, h = sizes.SCREEN
    s, ctx = cv.new(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vgrad(0, h, [(0, cv.rgb("#ffe2f2")), (0.6, cv.rgb("#f3c6ff")), (1, cv.rgb("#c7a6ff"))]))
    ctx.fill()
    for i in range(18):
        a0 = i * 2 * math.pi / 18
        ctx.move_to(w / 2, h * 0.42)
        ctx.arc(w / 2, h * 0.42, h, a0, a0 + math.pi / 18)
        ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.2)
    ctx.fill()
    cv.circle(ctx, w / 2, h * 0.42, 250)
    ctx.set_source(cv.rgrad(w / 2, h * 0.42, 250, [(0, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.save()
    ctx.translate(w / 2 + 40, h * 0.52)
    ctx.scale(0.72, 0.72)
    ctx.translate(-470, 520)
    paint_waving_hand(ctx, 2, 12)
    ctx.restore()
    for (x, y, r, c) in ((150, 640, 90, pal.ROSE), (620, 620, 80, pal.PURPLE), (120, 380, 64, pal.SKY),
                         (650, 390, 70, pal.MINT)):
        icons.polish(ctx, x, y, r, c)
    rng = rng_for("splash")
    for _ in range(26):
        cv.sparkle(ctx, rng.uniform(20, w - 20), rng.uniform(20, h - 20), rng.uniform(8, 20))
        cv.fill_stroke(ctx, cv.WHITE, cv.with_alpha(pal.PINK, 0.8), 1.5)
    cv.heart(ctx, w / 2, 150, 120)
    cv.soft_fill(ctx, pal.ROSE, 90, 210, cv.INK, 5)
    cv.gloss(ctx, w / 2 - 25, 125, 18, 10, 0.8)
    cv.save(s, path)


def draw_play_picture(path):
    w, h = 260, 130
    s, ctx = cv.new(w, h)
    ui.round_button(ctx, w, h, pal.GREEN, icons.play, 0.7, shape="rect")
    cv.save(s, path)


def jobs():
    out = []
    for _, cols in tsv.rows("title_words.tsv"):
        lang, prefix, family, words = cols[0], cols[1], cols[2], cols[3:6]
        names = ["%s_frostel.png" % prefix, "%s_nail.png" % prefix,
                 "Main_Main_art.png" if prefix == "Main" else "%s_art.png" % prefix]
        for k, (name, word, size) in enumerate(zip(names, words, (sizes.TITLE_WORD1, sizes.TITLE_WORD2,
                                                                  sizes.TITLE_WORD3))):
            if word == "-":  # no picture of its own for this word
                continue
            out.append(png(name, draw_title_word, size, word, family, k))
    for _, (lang, family, name) in tsv.rows("language_names.tsv"):
        out.append(png("Language_%s.png" % lang, draw_language_button, name, family, int(lang)))
    for frame, name in enumerate(("Main_light.png", "Main_light1.png", "Main_light2.png")):
        out.append(png(name, draw_lights, frame))
    out += [
        png("Main_hand.png", draw_main_hand),
        png("Main_play-button.png", ui.draw_button, sizes.PLAY_BUTTON, pal.GREEN, icons.play, 0.75, "rect"),
        png("Main_mini-game.png", ui.draw_button, sizes.MINIGAME_BUTTON, pal.PEACH, icons.gamepad, 0.8, "rect"),
        png("Main_multi-lang.png", ui.draw_button, sizes.LANG_BUTTON, pal.SKY, icons.globe, 0.75, "rect"),
        png("splash_zorbly_portarit.png", draw_splash, cost=3),
        png("play_portrait.png", draw_play_picture),
        png("PopUp_Box.png", ui.draw_popup_box, sizes.POPUP_BOX),
        png("PopUp_Close.png", ui.draw_button, sizes.POPUP_CLOSE, pal.RED, icons.close_x, 0.5),
    ]
    return out
