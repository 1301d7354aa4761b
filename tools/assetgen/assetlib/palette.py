"""Colours of the pack: the house palette, skin tones and the game's own colour tables.

The two nail tables and the portrait pen table are the exact (red, green, blue) values the game
tints its brushes with; the swatches drawn for them must show the same colours.
"""

from .canvas import rgb, rgb255

PINK = rgb("#ff7eb9")
ROSE = rgb("#ff5c9a")
LILAC = rgb("#b98cf5")
PURPLE = rgb("#8e5ee0")
MINT = rgb("#6fdcc0")
SKY = rgb("#7cc8ff")
BLUE = rgb("#4f8ff7")
LEMON = rgb("#ffe072")
PEACH = rgb("#ffb48a")
CORAL = rgb("#ff8a70")
GREEN = rgb("#7fd67a")
RED = rgb("#f25a5a")
WHITE = (1.0, 1.0, 1.0, 1.0)
CREAM = rgb("#fff6ea")
GOLD = rgb("#f7c948")
SILVER = rgb("#cfd8e3")

HOUSE = [PINK, LILAC, MINT, SKY, LEMON, PEACH, CORAL, GREEN, BLUE, ROSE, PURPLE]

# Four hands, light to deep, each with the colour of its nail beds.
SKIN = [rgb("#fde3d2"), rgb("#f3c49f"), rgb("#c98a5c"), rgb("#8a5638")]
NAIL_BED = [rgb("#f9c6c6"), rgb("#eeb0a4"), rgb("#d99a88"), rgb("#b9806e")]

# Nail colours (tags 1..30) and up colours, exactly as the second design screen sets them.
NAIL_COLORS = [
    (248, 190, 204), (221, 128, 174), (210, 107, 174), (208, 43, 148), (231, 35, 116),
    (198, 10, 114), (231, 2, 2), (241, 67, 60), (255, 221, 94), (244, 129, 40),
    (159, 2, 2), (151, 3, 101), (160, 88, 106), (169, 118, 25), (98, 194, 177),
    (119, 184, 66), (50, 184, 71), (77, 99, 86), (0, 112, 86), (141, 132, 185),
    (146, 98, 171), (106, 38, 125), (9, 151, 195), (37, 134, 163), (18, 93, 162),
    (192, 193, 195), (1, 0, 0), (0, 209, 202), (0, 168, 255), (196, 37, 255),
]
UP_NAIL_COLORS = [
    (201, 169, 177), (187, 138, 162), (194, 137, 173), (216, 175, 201), (205, 98, 142),
    (175, 78, 132), (192, 74, 75), (232, 192, 191), (212, 194, 134), (206, 149, 108),
    (155, 74, 75), (144, 72, 120), (173, 148, 154), (188, 165, 122), (136, 180, 174),
    (136, 165, 111), (133, 180, 141), (126, 135, 131), (105, 149, 139), (173, 168, 193),
    (159, 132, 172), (128, 92, 137), (77, 142, 165), (131, 164, 174), (104, 126, 150),
    (172, 171, 173), (75, 73, 74), (114, 186, 183), (109, 177, 212), (182, 126, 202),
]

# The 24 pen colours of the portrait screen.
PEN_COLORS = [
    (0, 0, 0), (255, 255, 255), (132, 130, 132), (206, 0, 0), (123, 0, 0), (255, 101, 165),
    (0, 121, 255), (0, 19, 255), (81, 0, 255), (148, 0, 255), (255, 0, 255), (255, 121, 255),
    (0, 199, 255), (139, 239, 255), (99, 255, 188), (0, 255, 41), (24, 190, 8), (0, 108, 24),
    (255, 0, 0), (255, 121, 0), (255, 182, 0), (255, 223, 0), (255, 255, 0), (231, 255, 0),
]


def c255(t, alpha=1.0):
    return rgb255(t[0], t[1], t[2], alpha)
