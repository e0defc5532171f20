#!/usr/bin/python3
"""Draws the level props and particles from vector shapes:

    content/sprites/props/       the checkpoint tube (glass, door, the sign lit once reached),
                                 anchors and the anchor switch's post, spikes, the saw, the
                                 laser emitter, the floor switch, the exit's frame and doors
    content/sprites/particles/   white particle pictures, tinted by each system's colour:
                                 a spark, a dust puff and the star of a bot set free

Pictures are drawn at four times their size and reduced for smooth edges; 80 pixels make a world
unit, as for the bot box. The tube's glass repeats upwards without a seam, the spikes sideways.

Needs Debian's python3-pil. Run: /usr/bin/python3 tools/art/make_props_art.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PROPS = os.path.join(ROOT, "content", "sprites", "props")
PARTICLES = os.path.join(ROOT, "content", "sprites", "particles")
SCALE = 4

STEEL = (94, 129, 172, 255)
STEEL_DARK = (46, 58, 78, 255)
STEEL_LIGHT = (160, 190, 220, 255)
YELLOW = (242, 193, 78, 255)
INK = (24, 28, 38, 255)
WHITE = (255, 255, 255, 255)


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def s(self, *v):
        return [x * SCALE for x in v]

    def rect(self, x0, y0, x1, y1, fill, radius=0):
        if radius:
            self.d.rounded_rectangle(self.s(x0, y0, x1, y1), radius=radius * SCALE, fill=fill)
        else:
            self.d.rectangle(self.s(x0, y0, x1 - 1.0 / SCALE, y1 - 1.0 / SCALE), fill=fill)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self.d.ellipse(self.s(x0, y0, x1, y1), fill=fill, outline=outline, width=int(width * SCALE))

    def poly(self, pts, fill):
        self.d.polygon([(x * SCALE, y * SCALE) for x, y in pts], fill=fill)

    def over(self, other):
        """Lays a see-through picture of the same size over this one."""
        self.img = Image.alpha_composite(self.img, other.img)
        self.d = ImageDraw.Draw(self.img)

    def save(self, folder, name):
        self.img.resize((self.w, self.h), Image.LANCZOS).save(os.path.join(folder, name), optimize=True)


def glow(w, h, cx, cy, radius, colour, power=2.0):
    """A soft round light: full at the centre, gone at the radius."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            if d < 1.0:
                px[x, y] = colour[:3] + (int(colour[3] * (1.0 - d) ** power),)
    return img


def rivet(p, x, y, r=2.0):
    p.ellipse(x - r, y - r, x + r, y + r, fill=STEEL_LIGHT)
    p.ellipse(x - r * 0.4, y - r * 0.4, x + r * 0.6, y + r * 0.6, fill=WHITE)


# ---- the checkpoint tube ----

def tube_glass():
    # 2.2 units wide, one unit high; repeats upwards, so every row matches the one above it.
    p = Pic(176, 80)
    p.rect(16, 0, 160, 80, (136, 192, 208, 70))
    p.rect(40, 0, 52, 80, (236, 244, 255, 70))
    p.rect(58, 0, 62, 80, (236, 244, 255, 45))
    for x0, x1 in ((0, 16), (160, 176)):
        p.rect(x0, 0, x1, 80, STEEL)
        p.rect(x0 + 3, 0, x0 + 6, 80, STEEL_LIGHT)
        p.rect(x1 - 3, 0, x1, 80, STEEL_DARK)
    # a clamp band each unit
    p.rect(0, 34, 176, 46, STEEL_DARK)
    p.rect(0, 36, 176, 39, STEEL)
    rivet(p, 8, 40)
    rivet(p, 168, 40)
    p.save(PROPS, "tube_glass.png")


def tube_door():
    p = Pic(160, 264)
    p.rect(0, 0, 160, 264, STEEL_DARK, radius=14)
    p.rect(8, 8, 152, 256, STEEL, radius=10)
    p.rect(8, 8, 152, 20, STEEL_LIGHT, radius=6)
    # the porthole
    p.ellipse(40, 40, 120, 120, fill=STEEL_DARK)
    p.ellipse(48, 48, 112, 112, fill=(136, 192, 208, 255))
    p.poly([(60, 96), (86, 56), (96, 62), (70, 104)], (236, 244, 255, 150))
    # safety stripes across the foot
    p.rect(8, 210, 152, 246, INK)
    for k in range(-2, 9):
        x = 8 + k * 22
        p.poly([(x, 246), (x + 11, 246), (x + 47, 210), (x + 36, 210)], YELLOW)
    p.rect(0, 204, 160, 210, STEEL_DARK)
    p.rect(0, 246, 160, 252, STEEL_DARK)
    # redraw the frame's sides over the stripes' ends
    p.rect(0, 200, 8, 264, STEEL_DARK)
    p.rect(152, 200, 160, 264, STEEL_DARK)
    for x, y in ((20, 20), (140, 20), (20, 150), (140, 150), (20, 190), (140, 190)):
        rivet(p, x, y, 3)
    p.rect(70, 140, 90, 180, STEEL_DARK, radius=4)
    p.save(PROPS, "tube_door.png")


def tube_sign_lit():
    # A lamp that lights once the checkpoint is reached: a bright green core in a halo. The unlit
    # lamp under it is the template's dark disc.
    w = 96
    p = Pic(w, w)
    halo = Pic(w, w)
    halo.img = glow(w * SCALE, w * SCALE, w * SCALE / 2, w * SCALE / 2, w * SCALE / 2, (163, 255, 140, 200), 1.6)
    p.over(halo)
    c = w / 2
    p.ellipse(c - 24, c - 24, c + 24, c + 24, fill=(120, 220, 100, 255))
    p.ellipse(c - 18, c - 18, c + 18, c + 18, fill=(190, 255, 170, 255))
    # a tick on the lamp
    p.d.line([((c - 10) * SCALE, c * SCALE), ((c - 3) * SCALE, (c + 8) * SCALE), ((c + 11) * SCALE, (c - 9) * SCALE)],
             fill=(40, 110, 40, 255), width=5 * SCALE, joint="curve")
    p.save(PROPS, "tube_sign_lit.png")


# ---- anchors, switches, hazards ----

def anchor():
    # 1.2 units: the hook ring (radius 0.5) in safety yellow with dark notches round a bolted hub.
    p = Pic(96, 96)
    c = 48
    p.ellipse(c - 42, c - 42, c + 42, c + 42, fill=INK)
    p.ellipse(c - 40, c - 40, c + 40, c + 40, fill=YELLOW)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        x, y = c + 34 * math.cos(a), c + 34 * math.sin(a)
        p.ellipse(x - 4, y - 4, x + 4, y + 4, fill=(176, 132, 40, 255))
    p.ellipse(c - 24, c - 24, c + 24, c + 24, fill=INK)
    p.ellipse(c - 20, c - 20, c + 20, c + 20, fill=STEEL_DARK)
    hexagon = [(c + 11 * math.cos(k * math.pi / 3), c + 11 * math.sin(k * math.pi / 3)) for k in range(6)]
    p.poly(hexagon, STEEL_LIGHT)
    p.ellipse(c - 4, c - 4, c + 4, c + 4, fill=STEEL_DARK)
    p.d.arc(p.s(c - 36, c - 36, c + 36, c + 36), 200, 250, fill=(255, 236, 180, 255), width=4 * SCALE)
    p.save(PROPS, "anchor.png")


def spikes():
    # One unit wide, 0.6 high, repeated along a pit: three steel spikes on a dark rail.
    p = Pic(80, 48)
    p.rect(0, 38, 80, 48, INK)
    p.rect(0, 38, 80, 41, (90, 60, 66, 255))
    for k in range(3):
        x = k * 80 / 3
        p.poly([(x + 1, 39), (x + 13.3, 2), (x + 25.6, 39)], (170, 178, 192, 255))
        p.poly([(x + 13.3, 2), (x + 25.6, 39), (x + 16, 39)], (110, 118, 134, 255))
        p.poly([(x + 10.8, 10), (x + 13.3, 2), (x + 15.8, 10)], (214, 90, 96, 255))
    p.save(PROPS, "spikes.png")


def saw():
    p = Pic(128, 128)
    c = 64
    teeth = []
    for k in range(48):
        a = k * math.pi / 24
        r = 62 if k % 2 == 0 else 52
        teeth.append((c + r * math.cos(a), c + r * math.sin(a)))
    p.poly(teeth, (176, 184, 196, 255))
    p.ellipse(c - 46, c - 46, c + 46, c + 46, fill=(140, 148, 162, 255))
    p.ellipse(c - 16, c - 16, c + 16, c + 16, fill=INK)
    p.ellipse(c - 8, c - 8, c + 8, c + 8, fill=(214, 90, 96, 255))
    for k in range(3):
        a = k * 2 * math.pi / 3
        x, y = c + 30 * math.cos(a), c + 30 * math.sin(a)
        p.ellipse(x - 6, y - 6, x + 6, y + 6, fill=INK)
    p.save(PROPS, "saw.png")


def laser_emitter():
    # 1.4 x 1.0: a housing hung from the ceiling, its lens looking down.
    p = Pic(112, 80)
    p.rect(0, 0, 112, 16, STEEL_DARK, radius=4)
    p.rect(8, 10, 104, 70, STEEL, radius=10)
    for k in range(4):
        p.rect(24 + k * 18, 22, 32 + k * 18, 46, STEEL_DARK, radius=3)
    p.rect(28, 58, 84, 80, INK, radius=6)
    p.rect(36, 66, 76, 80, (214, 70, 78, 255), radius=4)
    rivet(p, 16, 20, 3)
    rivet(p, 96, 20, 3)
    p.save(PROPS, "laser_emitter.png")


def switch_floor_base():
    # 2.2 x 0.5: the plate's housing, striped like every switch of the works.
    p = Pic(176, 40)
    p.rect(0, 0, 176, 40, STEEL_DARK, radius=6)
    p.rect(6, 14, 170, 34, INK)
    for k in range(-1, 12):
        x = 6 + k * 16
        p.poly([(x, 34), (x + 8, 34), (x + 28, 14), (x + 20, 14)], YELLOW)
    p.rect(0, 0, 6, 40, STEEL_DARK)
    p.rect(170, 0, 176, 40, STEEL_DARK)
    p.rect(0, 0, 176, 8, STEEL, radius=4)
    p.save(PROPS, "switch_floor_base.png")


def anchor_switch_housing():
    # 0.9 x 1.6: the post an anchor switch hangs in, with the slot its anchor slides down.
    p = Pic(72, 128)
    p.rect(0, 0, 72, 128, STEEL_DARK, radius=12)
    p.rect(6, 6, 66, 122, STEEL, radius=8)
    p.rect(28, 14, 44, 108, INK, radius=8)
    p.rect(6, 96, 66, 122, INK, radius=6)
    for k in range(-1, 6):
        x = 6 + k * 14
        p.poly([(x, 122), (x + 7, 122), (x + 33, 96), (x + 26, 96)], YELLOW)
    p.rect(0, 90, 6, 128, STEEL_DARK)
    p.rect(66, 90, 72, 128, STEEL_DARK)
    rivet(p, 16, 16, 3)
    rivet(p, 56, 16, 3)
    p.save(PROPS, "anchor_switch_housing.png")


def exit_gate():
    # The level exit: a frame of 7.4 x 4.5 units round its opening, and a door leaf of 3.1 x 4 (the
    # right leaf is the left one mirrored), striped where the leaves meet.
    p = Pic(592, 360)
    p.rect(0, 0, 592, 360, STEEL_DARK, radius=18)
    p.rect(10, 10, 582, 360, STEEL, radius=12)
    p.rect(0, 0, 592, 44, INK, radius=14)
    for k in range(-2, 40):
        x = 12 + k * 24
        p.poly([(x, 40), (x + 12, 40), (x + 40, 6), (x + 28, 6)], YELLOW)
    p.rect(0, 0, 12, 48, STEEL_DARK)
    p.rect(580, 0, 592, 48, STEEL_DARK)
    for x in (26, 566):
        for y in range(70, 350, 46):
            rivet(p, x, y, 4)
    p.save(PROPS, "exit_frame.png")

    door = Pic(248, 320)
    door.rect(0, 0, 248, 320, STEEL_DARK)
    door.rect(8, 8, 240, 312, STEEL)
    for y in (90, 190):
        door.rect(8, y, 240, y + 10, STEEL_DARK)
    # the meeting edge, striped
    door.rect(200, 8, 240, 312, INK)
    for k in range(-2, 16):
        y = 8 + k * 24
        door.poly([(200, y + 40), (200, y + 52), (240, y + 12), (240, y)], YELLOW)
    door.rect(200, 0, 248, 8, STEEL_DARK)
    door.rect(200, 312, 248, 320, STEEL_DARK)
    door.rect(240, 0, 248, 320, STEEL_DARK)
    for x, y in ((24, 24), (180, 24), (24, 296), (180, 296)):
        rivet(door, x, y, 4)
    door.rect(90, 130, 110, 170, STEEL_DARK, radius=6)
    door.save(PROPS, "exit_door.png")


# ---- particles: white, so that each system's colour tints them ----

def spark():
    p = Pic(16, 16)
    halo = Pic(16, 16)
    halo.img = glow(16 * SCALE, 16 * SCALE, 8 * SCALE, 8 * SCALE, 8 * SCALE, (255, 255, 255, 200), 2.0)
    p.over(halo)
    p.poly([(8, 1), (9.3, 6.7), (15, 8), (9.3, 9.3), (8, 15), (6.7, 9.3), (1, 8), (6.7, 6.7)], WHITE)
    p.save(PARTICLES, "spark.png")


def puff():
    p = Pic(32, 32)
    img = glow(32 * SCALE, 32 * SCALE, 16 * SCALE, 16 * SCALE, 16 * SCALE, (255, 255, 255, 230), 1.2)
    p.img = img.filter(ImageFilter.GaussianBlur(SCALE))
    p.save(PARTICLES, "puff.png")


def star():
    p = Pic(32, 32)
    halo = Pic(32, 32)
    halo.img = glow(32 * SCALE, 32 * SCALE, 16 * SCALE, 16 * SCALE, 16 * SCALE, (255, 255, 255, 160), 2.0)
    p.over(halo)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 14 if k % 2 == 0 else 6
        pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    p.poly(pts, WHITE)
    p.save(PARTICLES, "star.png")


def main():
    os.makedirs(PROPS, exist_ok=True)
    os.makedirs(PARTICLES, exist_ok=True)
    for draw in (tube_glass, tube_door, tube_sign_lit, anchor, anchor_switch_housing, spikes, saw, laser_emitter,
                 switch_floor_base, exit_gate,
                 spark, puff, star):
        draw()


if __name__ == "__main__":
    main()
