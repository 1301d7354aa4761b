"""Pixel sizes of the pictures whose size the game's layout depends on, and why.

The game places every sprite by its centre in a 768 x 1024 design area at scale 1 unless noted,
so one pixel is one design unit. Each entry gives (width, height) and the layout numbers it was
derived from. The checks in tests/assets read the same numbers through the manifest.
"""

SCREEN = (768, 1024)  # backgrounds, full-screen dims and panels drawn at (384, 512), scale 1

# Close-up nail of the second design screen: centred at (445, 535). It must stay right of the
# option lists (x <= 150), left of the back arrow (x >= 600) and above the bottom bar (y >= 290):
# 300 x 440 spans x 295..595, y 315..755. Every nail-sized family shares it, because pattern,
# up-pattern and shading sprites swap only their texture, and the nail cut takes the mask's size.
NAIL = (300, 440)

# Small nail on the hand: the painted nail is the cut (NAIL) at scale (0.2, 0.19) on fingers 2..5
# and the small nail replaces it at scale 1, so 0.2 x 300 = 60 and 0.19 x 440 = 83.6 -> 84. On
# finger 1 the cut is at (0.15, 0.18) and the small nail at (0.8, 0.95): 48 x 80 both ways.
# "nai_use_small_%d" and "nail_thumb_%d" replace one another on the same sprites.
SMALL_NAIL = (60, 84)

# Hand of the first design screen at (407, 287): its fingertips must reach past the highest nail
# (finger 2 at y 766 + 42) and its thumb tip past finger 5 (x 672 + 42 + the finger's round
# end); 680 x 1100 spans x 67..747, y -263..837 (the wrist runs off the window under the bar).
HAND = (680, 1100)
HAND_CENTRE = (407, 287)

# Close-up finger at (440, 175) scale (0.95, 1): it carries the nail at (445, 535) and must reach
# above its top (755): height 2 x (790 - 175) = 1230; 440 wide holds the 300-wide nail.
FINGER = (440, 1230)
FINGER_CENTRE = (440, 175)

# Ready-made overlay at (492.87, 601.91) must cover every small nail: nails reach x 253..722 and
# y 373..816 around that centre, so 500 x 480.
READYMADE = (500, 480)
READYMADE_CENTRE = (492.872955, 601.907959)

# Rings on the fingers at the ring positions: the finger base is ~76 wide, the ring a band with a
# gem on top. Ring targets are "zoom hint.png" at scale 0.4..0.5: 140 -> 56..70, under the ~80
# spacing of the ring positions; at scale 1..1.1 it rings a 60 x 84 small nail.
RING = (92, 72)
ZOOM_HINT = (140, 140)

# Option panel frame "Scroll_panel.png" at (128, 620): arrows at y 917 and 320, thumbnails at
# x ~125. 210 x 720 spans x 23..233, y 260..980. On the second screen it is drawn at (95, 610)
# scale (0.8, 0.95): x 11..179, y 268..952 behind the 100-wide lists at x 30..150, y 300..900.
SCROLL_PANEL = (210, 720)
SCROLL_ARROW = (110, 56)
# Thumbnails: background and hand pages step 178..186 in y -> 160 tall; rings step 100 -> 92;
# ready-made step down to 118 -> 110; all narrower than the frame.
THUMB_BACKGROUND = (120, 160)
THUMB_HAND = (150, 160)
THUMB_RING = (140, 92)
THUMB_READYMADE = (150, 110)

# Bottom bars: "Bottom_panel.png" at (384, 185) under buttons at y 179. Phase 1 buttons step 135
# and pulse to 1.1: 116 -> 128. Phase 2 buttons step 130: 112 -> 123.
BOTTOM_PANEL = (768, 180)
PH1_BUTTON = (116, 116)
PH2_BUTTON = (112, 112)

# Second-screen lists (views 100 x 600 whose content is clipped to the view): colour items sit at
# x 70 of the 100-wide content, 30 from its right edge, so they are at most 60 wide (58 x 90, step
# 100); up colours sit at x 80, 20 from the edge: 40 x 90. Pattern items at scale 0.7 step 100 ->
# 120 x 130 (84 x 91 shown); up-pattern items at 0.7 step 150 -> 120 x 180 (84 x 126 shown);
# diamond items and the edit panel preview step 100 -> 84 x 84.
COLOR_ITEM = (58, 90)
UP_COLOR_ITEM = (40, 90)
PATTERN_ITEM = (120, 130)
UP_PATTERN_ITEM = (120, 180)
STICKER_ITEM = (84, 84)
DIAMOND = (80, 80)  # "phase2_sticker_use%d" laid on the 300 x 440 nail at scale 1

# Edit panel at (650, 520) scale 1.3: buttons at ph - 80, -130, -270, -320, -370 (under 50 tall,
# the last one still inside: ph >= 392) and the preview at ph / 2 in the gap between the zoom
# buttons, which is centred at ph - 200: ph = 400 centres it (84 tall preview, 44 tall buttons).
EDIT_PANEL = (120, 400)
EDIT_BUTTON = (100, 44)
EDIT_ICON = (32, 32)

# Portrait panel grid: colour items and sticker thumbnails step 90 x 110 -> 84 x 100 and 84 x 84.
PEN_COLOR_ITEM = (84, 100)
PEN_BUTTON = (100, 100)  # five in a row, 10 apart, centred at 375: x 105..645, clear of the close button at 690
STICKER_THUMB = (84, 84)
STICKER = (150, 150)
PORTRAIT_TOOL = (120, 120)  # "Paint.png", "Sticker.png", "Eraser.png", 50 apart at (384, 150)
SLIDER_TRACK = (370, 56)  # at (381, 199): the knob travels 211..540
SLIDER_KNOB = (54, 54)
BRUSH = (40, 40)  # pencil stamp at scale 0.45..0.67 -> 18..27 wide lines; eraser at scale 1
NAIL_BRUSH = (60, 60)  # "brush.png" at 1.2 (colours) and 0.5 (up colours) on the 300-wide nail

# Corner controls at (650, 850) and (650, 750), scale (1, 0.8).
CORNER_BUTTON = (110, 110)
SETTING_BUTTON = (100, 100)  # gear, sound, share at (90, 120), sliding out by width + 15
REPLAY_BUTTON = (130, 130)
UNDO_BUTTON = (64, 64)  # the drawing screens' undo button at (90, 985)

# Home screen: title words at (384, 833), (216, 707), (584, 692); Play at (217, 527), mini-game at
# (194, 366), language at (275, 253): the buttons step 161 and 113 in y.
TITLE_WORD1 = (480, 150)
TITLE_WORD2 = (330, 130)
TITLE_WORD3 = (300, 130)
PLAY_BUTTON = (260, 136)
MINIGAME_BUTTON = (250, 104)
LANG_BUTTON = (200, 96)
MAIN_HAND = (420, 520)  # at (749, 466), reaching in from the right edge
MAIN_LIGHT = (768, 200)  # at (384, 918), three animation frames of one size

# Language pop-up: buttons at scale 0.6 on a grid stepping 200 x 160 -> 300 x 220 (180 x 132).
LANGUAGE_BUTTON = (300, 220)
POPUP_BOX = (640, 800)  # covers the grid x 180..580, y 240..740; close at (675, 850)
POPUP_CLOSE = (90, 90)

# Mini-game chooser: panel at scale 0.8 (640 x 720 shown), buttons at scale 0.9 stepping 290.
CHOOSER_PANEL = (800, 900)
CHOOSER_BUTTON = (280, 260)
COUNT = (300, 300)  # "Count_3/2/1.png" and "go.png" are frames of one animation

# Mini-game frame: score panel at (384, 950), clock at (100, 970) with its number 90 units right of
# its centre (label at 190), pause at (650, 970). Pause box at (384, 512) holds close (625, 800),
# restart (384, 612), quit (384, 412) and score boxes at 485 and 635.
SCORE_PANEL = (280, 120)
CLOCK_PANEL = (280, 90)
PAUSE_BUTTON = (80, 80)
PAUSE_BOX = (600, 720)  # close at (625, 800) must sit inside: x up to 665
PAUSE_BUTTON_WIDE = (300, 100)
PAUSE_CLOSE = (80, 80)
SCORE_BOX = (300, 100)
HINT = (500, 600)  # help pictures are shown at 1.2..1.4 x on the enlarged backdrop: <= 700 x 840

# Sum On: the physics box is 134.4 x 128 units and the grid steps by this picture's content size.
COLOR_BOX = (134, 128)
TARGET_PANEL = (300, 140)

# Balloon shooter: the hit zone is the picture "57_size.png" itself.
HIT_ZONE = (57, 57)
MARKER = (32, 32)  # "CloseNormal.png": hidden marker, the shot's hit box
BALLOON = (96, 150)

# Bicycle: road tiles at scale 1.2 must cover the 0.85-scaled layer's height (1204 / 1.2 >= 1004)
# and a tile leaving at x <= -1024 must already be out of view (width x 1.2 <= 1056).
ROAD_TILE = (800, 1024)
RIDER = (170, 220)  # at (263, 420); wheel centres at (227, 340) and (306, 340)
TYRE = (70, 70)
LANE_BUTTON = (140, 140)
HURDLE = (110, 110)

JELLY = (110, 100)
