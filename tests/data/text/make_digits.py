#!/usr/bin/env python3
"""Writes digits.png and digits.fnt: a tiny bitmap font for the label tests.

Digit d is a solid block of the colour (20 + 20 d, 200, 255 - 20 d) so that a pixel read back
from a drawn label tells which glyph landed there. '1' is narrower than the rest and the pair
"11" is kerned by -2, so placement mistakes show up as shifted blocks.
"""
import struct
import zlib

PAGE_W, PAGE_H = 64, 16
LINE_HEIGHT, BASE = 14, 11


def glyph_rect(d):
    return d * 6, 0, (3 if d == 1 else 5), 10


def colour(d):
    return 20 + 20 * d, 200, 255 - 20 * d, 255


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def main():
    pixels = [0] * (PAGE_W * PAGE_H * 4)
    for d in range(10):
        x0, y0, w, h = glyph_rect(d)
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[(y * PAGE_W + x) * 4:(y * PAGE_W + x) * 4 + 4] = colour(d)
    write_png("digits.png", PAGE_W, PAGE_H, pixels)

    lines = [
        'info face="Petal Digits" size=14 bold=0 italic=0 charset="" unicode=1 stretchH=100 '
        'smooth=0 aa=1 padding=0,0,0,0 spacing=1,1 outline=0',
        f"common lineHeight={LINE_HEIGHT} base={BASE} scaleW={PAGE_W} scaleH={PAGE_H} pages=1 "
        "packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4",
        'page id=0 file="digits.png"',
        "chars count=11",
        "char id=32   x=0  y=0  width=0 height=0  xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15",
    ]
    for d in range(10):
        x0, y0, w, h = glyph_rect(d)
        advance = 5 if d == 1 else 7
        lines.append(f"char id={48 + d:<3} x={x0:<2} y={y0} width={w} height={h} xoffset=1 "
                     f"yoffset=2 xadvance={advance} page=0 chnl=15")
    lines += ["kernings count=1", "kerning first=49 second=49 amount=-2"]
    with open("digits.fnt", "w") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
