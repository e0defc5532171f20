#!/usr/bin/python3
"""Draws the trapped bot's box, closed and broken open (content/sprites/level/bot_box*.png), from
vector shapes. The closed box is see-through, so the bot shows inside; the open one keeps only its
back panel and jagged walls, the look of a bot freed in an earlier run.

Needs Debian's python3-pil. Run: /usr/bin/python3 tools/art/make_bot_box.py
"""
import os

from PIL import Image, ImageDraw

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites", "level"))
SIZE = 112          # 1.4 units at 80 pixels per unit
SCALE = 4           # drawn large, then reduced, for smooth edges
FRAME = (94, 112, 140, 255)
FRAME_DARK = (59, 66, 82, 255)
GLASS = (129, 161, 193, 110)
GLASS_SHINE = (236, 239, 244, 70)
RIVET = (216, 222, 233, 255)
BACK = (46, 52, 64, 200)


def canvas():
    return Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))


def s(*v):
    return [x * SCALE for x in v]


def rivets(d, points):
    for x, y in points:
        d.ellipse(s(x - 3, y - 3, x + 3, y + 3), fill=RIVET)


def closed():
    img = canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(s(4, 4, 108, 108), radius=16 * SCALE, fill=GLASS, outline=FRAME, width=8 * SCALE)
    # Two bands across the glass, as a crate would have.
    d.rectangle(s(8, 30, 104, 36), fill=FRAME)
    d.rectangle(s(8, 76, 104, 82), fill=FRAME)
    d.polygon(s(20, 44, 34, 44, 22, 70, 14, 70), fill=GLASS_SHINE)
    rivets(d, [(16, 16), (96, 16), (16, 96), (96, 96)])
    return img


def open_box():
    img = canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(s(10, 22, 102, 108), radius=12 * SCALE, fill=BACK)
    # The walls that are left, broken off in jags; the lid hangs open to each side.
    d.polygon(s(4, 108, 4, 40, 12, 52, 18, 38, 24, 56, 24, 108), fill=FRAME)
    d.polygon(s(108, 108, 108, 46, 100, 58, 94, 42, 88, 60, 88, 108), fill=FRAME)
    d.rounded_rectangle(s(4, 96, 108, 108), radius=6 * SCALE, fill=FRAME)
    d.polygon(s(4, 34, 30, 16, 34, 22, 8, 42), fill=FRAME_DARK)
    d.polygon(s(108, 34, 82, 16, 78, 22, 104, 42), fill=FRAME_DARK)
    # Shards of glass on the floor of the box.
    for x in (34, 52, 70):
        d.polygon(s(x, 96, x + 6, 86, x + 11, 96), fill=GLASS)
    rivets(d, [(14, 102), (98, 102)])
    return img


def save(img, name):
    img.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(OUT, name), optimize=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    save(closed(), "bot_box.png")
    save(open_box(), "bot_box_open.png")


if __name__ == "__main__":
    main()
