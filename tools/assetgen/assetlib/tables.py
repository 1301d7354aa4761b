"""Property lists of the pack: the translation table and the particle bursts with their textures,
plus the fontconfig alias file.

Both property lists are written as XML property lists (UTF-8, the usual DOCTYPE) by a small
writer here, so their bytes do not depend on any library's formatting choices.
"""

import json
import math
import os
import shutil
from xml.sax.saxutils import escape

from . import canvas as cv
from . import registry
from .job import Job, png

LANGUAGE_CODES = ["zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"]  # LanguageID order
HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n')
INTEGER_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"}


class DataError(Exception):
    pass


def read_translations(path):
    """Parses the translation data file into [(key, [11 strings in LanguageID order])]."""
    table, key, values = [], None, {}

    def close(line_no):
        if key is None:
            return
        missing = [c for c in LANGUAGE_CODES if not values.get(c)]
        if missing:
            raise DataError("%s: [%s] lacks %s (before line %d)" % (path, key, ", ".join(missing), line_no))
        table.append((key, [values[c] for c in LANGUAGE_CODES]))

    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            close(n)
            key, values = line[1:-1], {}
            if any(k == key for k, _ in table):
                raise DataError("%s:%d: key [%s] given twice" % (path, n, key))
            continue
        code, sep, text = line.partition(":")
        code = code.strip()
        if key is None or not sep or code not in LANGUAGE_CODES:
            raise DataError("%s:%d: expected '<language code>: <text>' inside a [key] block" % (path, n))
        if code in values:
            raise DataError("%s:%d: [%s] has %s twice" % (path, n, key, code))
        values[code] = text.strip()
    close(len(lines))
    return table


def write_translations(out_dir, name, source):
    table = read_translations(source)
    parts = [HEADER, "<dict>\n"]
    for key, strings in table:
        parts.append("\t<key>%s</key>\n\t<array>\n" % escape(key))
        for s in strings:
            parts.append("\t\t<string>%s</string>\n" % escape(s))
        parts.append("\t</array>\n")
    parts.append("</dict>\n</plist>\n")
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))


def _number(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
        raise DataError("particle setting %r is not a finite number" % (v,))
    return repr(float(v)) if isinstance(v, float) else str(v)


def write_particles(out_dir, name, settings):
    parts = [HEADER, "<dict>\n"]
    for key in sorted(settings):
        value = settings[key]
        if key == "textureFileName":
            parts.append("\t<key>%s</key>\n\t<string>%s</string>\n" % (key, escape(value)))
        elif key in INTEGER_KEYS:
            parts.append("\t<key>%s</key>\n\t<integer>%d</integer>\n" % (key, int(value)))
        else:
            parts.append("\t<key>%s</key>\n\t<real>%s</real>\n" % (key, _number(value)))
    parts.append("</dict>\n</plist>\n")
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))


def particle_settings():
    with open(os.path.join(registry.DATA_DIR, "particles.json"), encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    for name, own in data["files"].items():
        settings = dict(data["defaults"])
        own = dict(own)
        settings["textureFileName"] = own.pop("texture")
        unknown = set(own) - set(data["defaults"])
        if unknown:
            raise DataError("particles.json: %s has unknown keys %s" % (name, sorted(unknown)))
        settings.update(own)
        out[name] = settings
    return out


# ---- particle textures: white shapes, tinted by the particle colours -------------------------


def draw_texture(path, shape):
    w = h = 64
    s, ctx = cv.new(w, h)
    c = (w / 2, h / 2)
    white = (1, 1, 1, 1)
    if shape == "star":
        cv.star(ctx, c[0], c[1] + 2, 28, 13)
    elif shape == "heart":
        cv.heart(ctx, c[0], c[1] + 2, 56)
    elif shape == "sparkle":
        cv.sparkle(ctx, c[0], c[1], 30)
    elif shape == "bubble":
        cv.circle(ctx, c[0], c[1], 26)
        ctx.set_source(cv.rgrad(c[0], c[1], 26, [(0, (1, 1, 1, 0.5)), (0.8, (1, 1, 1, 0.9)), (1, (1, 1, 1, 1))]))
        ctx.fill()
        cv.gloss(ctx, c[0] - 9, c[1] - 10, 6, 4, 1.0)
        cv.save(s, path)
        return
    elif shape == "snow":
        ctx.set_line_width(5)
        for k in range(6):
            a = k * math.pi / 3
            ctx.move_to(*c)
            ctx.line_to(c[0] + 26 * math.cos(a), c[1] + 26 * math.sin(a))
        cv.set_color(ctx, white)
        ctx.stroke()
        cv.save(s, path)
        return
    else:  # spark: a soft round glow
        cv.circle(ctx, c[0], c[1], 30)
        ctx.set_source(cv.rgrad(c[0], c[1], 30, [(0, white), (0.35, (1, 1, 1, 0.8)), (1, (1, 1, 1, 0))]))
        ctx.fill()
        cv.save(s, path)
        return
    cv.set_color(ctx, white)
    ctx.fill()
    cv.save(s, path)


def copy_data(out_dir, name, source):
    shutil.copyfile(source, os.path.join(out_dir, name))


def jobs():
    out = [Job(("MultiLanguage.plist",), write_translations,
               ("MultiLanguage.plist", os.path.join(registry.DATA_DIR, "translations.txt")))]
    textures = set()
    for name, settings in particle_settings().items():
        out.append(Job((name,), write_particles, (name, settings)))
        textures.add(settings["textureFileName"])
    for tex in sorted(textures):
        shape = tex[len("burst_"):-len(".png")]
        out.append(png(tex, draw_texture, shape))
    out.append(Job(("fonts.conf",), copy_data, ("fonts.conf", os.path.join(registry.DATA_DIR, "fonts.conf"))))
    return out
