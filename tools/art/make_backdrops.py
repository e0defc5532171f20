#!/usr/bin/python3
"""Draws the five worlds' parallax backdrops from vector shapes and writes them with their
templates:

    content/sprites/backdrops/world<N>_<layer>.png   four layers a world: sky, far, mid, near
    content/templates/Backdrops/World<N>.json        the layers as ParallaxLayer components, and
                                                     the world's palette (a WorldPalette)

Every picture repeats side by side without a seam: shapes that cross an edge are drawn again at
the other, and the picture is reduced from a wider canvas before it is cut, so the smoothing
wraps too. The pictures are drawn at twice their size and reduced for smooth edges. The same
seed gives the same pictures, so running this again changes nothing.

The silhouettes keep an opaque bottom row: the layers stretch it down to the view's lower edge,
so a camera that drops below a picture never sees through it. The sky stretches both ways.

Needs Debian's python3-pil. Run: /usr/bin/python3 tools/art/make_backdrops.py
"""
import json
import math
import os
import random

from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites", "backdrops")
TEMPLATES = os.path.join(ROOT, "content", "templates", "Backdrops")
SS = 2  # supersampling

# name: (pixels wide, high, pixels per unit, follow factor x, y, place y, sorting order, stretch up)
# A factor of 1 keeps a layer on the screen (the sky); smaller ones move more with the level, so
# the near layer seems nearest. Upwards the layers follow less than sideways: a climbing camera
# sees over the skyline rather than along the stretched foot of every layer. Each place puts the
# layer's foot just below the floor, where the camera looks at a level's floor at y 0.
LAYERS = [
    ("sky", 512, 288, 8.0, 1.0, 1.0, 0.0, -400, True),
    ("far", 1024, 320, 20.0, 0.85, 0.5, -3.5, -300, False),
    ("mid", 1280, 384, 28.0, 0.65, 0.35, -2.5, -200, False),
    ("near", 1280, 384, 32.0, 0.4, 0.2, -1.5, -100, False),
]


def hex_rgba(value, alpha=255):
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Layer:
    """A picture w x h (final pixels, y down) drawn on a canvas three copies wide."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (3 * w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def _draw(self, kind, pts, fill, width=0):
        """Draws one shape at its three copies; a see-through one is laid over what is there."""
        for k in (0, 1, 2):
            p = [((x + k * self.w) * SS, y * SS) for x, y in pts]
            if fill[3] == 255:
                self._primitive(self.d, kind, p, fill, width)
                continue
            pad = width * SS + 2
            x0, y0 = int(min(x for x, _ in p) - pad), int(min(y for _, y in p) - pad)
            x1, y1 = int(max(x for x, _ in p) + pad) + 1, int(max(y for _, y in p) + pad) + 1
            x0, y0 = max(0, x0), max(0, y0)
            x1, y1 = min(self.img.width, x1), min(self.img.height, y1)
            if x1 <= x0 or y1 <= y0:
                continue
            over = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
            self._primitive(ImageDraw.Draw(over), kind, [(x - x0, y - y0) for x, y in p], fill, width)
            self.img.alpha_composite(over, dest=(x0, y0))

    @staticmethod
    def _primitive(d, kind, p, fill, width):
        if kind == "poly":
            d.polygon(p, fill=fill)
        elif kind == "ellipse":
            d.ellipse([p[0], p[1]], fill=fill)
        else:
            d.line(p, fill=fill, width=max(1, int(width * SS)), joint="curve")

    def poly(self, pts, fill):
        self._draw("poly", pts, fill)

    def rect(self, x0, y0, x1, y1, fill):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill)

    def ellipse(self, x0, y0, x1, y1, fill):
        self._draw("ellipse", [(x0, y0), (x1, y1)], fill)

    def line(self, pts, fill, width):
        self._draw("line", pts, fill, width)

    def gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(int(y0 * SS), int(y1 * SS)):
            t = (y / SS - y0) / max(1, (y1 - y0))
            self.d.line([(0, y), (3 * self.w * SS, y)], fill=mix(top, bottom, t))

    def base(self, y, fill):
        """An opaque band from y to the bottom: the row the layer stretches downwards."""
        self.rect(0, y, self.w, self.h, fill)

    def finish(self):
        small = self.img.resize((3 * self.w, self.h), Image.LANCZOS)
        return small.crop((self.w, 0, 2 * self.w, self.h))


# ---- shared pieces ----

def stripes(L, x0, y0, x1, y1, dark, light, step=8):
    """Safety stripes on a band: dark ground with slanted light bars."""
    L.rect(x0, y0, x1, y1, dark)
    h = y1 - y0
    x = x0 - h
    while x < x1:
        a, b = max(x0, x), min(x1, x + step / 2)
        if b > a:
            L.poly([(a, y1), (b, y1), (min(x1, b + h), y0), (min(x1, a + h), y0)], light)
        x += step


def truss(L, x0, x1, y, depth, colour, width=2):
    """A horizontal lattice girder."""
    L.rect(x0, y, x1, y + width, colour)
    L.rect(x0, y + depth - width, x1, y + depth, colour)
    step = depth
    x = x0
    flip = False
    while x < x1:
        nx = min(x1, x + step)
        L.line([(x, y + depth if flip else y), (nx, y if flip else y + depth)], colour, width * 0.7)
        flip = not flip
        x = nx


def chain(L, x, y0, y1, colour, link=4):
    y = y0
    while y < y1:
        L.ellipse(x - link * 0.45, y, x + link * 0.45, y + link * 1.4, colour)
        y += link * 1.1
    # a hook at the end
    L.line([(x, y1), (x, y1 + link * 1.5), (x - link, y1 + link * 2.2), (x - link * 1.6, y1 + link * 1.2)],
           colour, link * 0.5)


def windows(L, rng, x0, y0, x1, y1, lit, dark, size=3, gap=4, chance=0.5):
    y = y0
    while y + size <= y1:
        x = x0
        while x + size <= x1:
            L.rect(x, y, x + size, y + size, lit if rng.random() < chance else dark)
            x += size + gap
        y += size + gap


def smoke(L, rng, x, y, rise, colour, puffs=7, spread=1.0):
    for i in range(puffs):
        t = i / max(1, puffs - 1)
        r = (6 + 22 * t) * spread
        cx = x + rng.uniform(-6, 6) * spread + 30 * t * spread
        cy = y - rise * t
        a = int(colour[3] * (1.0 - 0.8 * t))
        L.ellipse(cx - r, cy - r * 0.7, cx + r, cy + r * 0.7, colour[:3] + (a,))


# ---- world 1: the Assembly Works (steel blue, safety yellow) ----

def w1_sky(rng, w, h):
    L = Layer(w, h)
    L.gradient(hex_rgba("#0E1828"), hex_rgba("#3E5C7E"))
    # The hall's far wall: tall windows of pale light between pillars, and shafts of light.
    for i in range(8):
        x = i * w / 8 + 10
        L.rect(x, 40, x + 34, 200, hex_rgba("#7EA3C8", 60))
        for k in range(1, 6):
            L.rect(x, 40 + k * 27, x + 34, 42 + k * 27, hex_rgba("#0E1828", 90))
        L.rect(x + 16, 40, x + 18, 200, hex_rgba("#0E1828", 90))
        L.poly([(x, 200), (x + 34, 200), (x + 80, h), (x + 20, h)], hex_rgba("#9CC0E0", 18))
    L.rect(0, 24, w, 30, hex_rgba("#0E1828", 140))
    return L.finish()


def w1_far(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#2B4260")
    L.base(260, c)
    # Distant gantries: towers joined by long trusses, with warning lamps.
    for i in range(4):
        x = i * w / 4 + rng.uniform(0, 60)
        top = rng.uniform(90, 140)
        L.rect(x, top, x + 14, 262, c)
        L.rect(x + 110, top, x + 124, 262, c)
        truss(L, x - 20, x + 150, top - 2, 14, c, 2)
        L.ellipse(x + 3, top - 12, x + 11, top - 4, hex_rgba("#F2C14E", 200))
        # a crane trolley with its hoist
        tx = x + rng.uniform(30, 90)
        L.rect(tx, top + 12, tx + 18, top + 20, c)
        L.line([(tx + 9, top + 20), (tx + 9, top + 60)], c, 1.2)
        L.rect(tx + 2, top + 60, tx + 16, top + 70, c)
    # the roofline of the halls behind
    x = 0
    while x < w:
        bw = rng.uniform(60, 140)
        y = rng.uniform(190, 230)
        L.poly([(x, 262), (x, y), (x + bw / 2, y - 20), (x + bw, y), (x + bw, 262)], c)
        windows(L, rng, x + 8, y + 10, x + bw - 8, 255, hex_rgba("#F2C14E", 90), hex_rgba("#223652"), 3, 6, 0.25)
        x += bw + rng.uniform(4, 20)
    return L.finish()


def w1_mid(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#1B2A40")
    L.base(330, c)
    # A catwalk across the hall, on I-beam columns with stripes at their feet.
    truss(L, 0, w, 70, 18, c, 3)
    for i in range(4):
        x = i * w / 4 + 40
        L.rect(x, 88, x + 22, 332, c)
        L.rect(x - 6, 88, x + 28, 96, c)
        stripes(L, x - 2, 300, x + 24, 318, c, hex_rgba("#D9A93A", 200), 10)
    # Hanging chains with hooks, and a robot body on the line.
    for i in range(9):
        x = rng.uniform(0, w)
        y1 = rng.uniform(120, 220)
        chain(L, x, 88, y1, c, 5)
    for i in range(3):
        x = i * w / 3 + 120 + rng.uniform(0, 60)
        L.rect(x, 240, x + 46, 330, c)  # an assembly press
        L.rect(x + 8, 210, x + 38, 240, c)
        L.rect(x + 20, 150, x + 26, 210, c)
        L.ellipse(x + 16, 216, x + 30, 230, hex_rgba("#F2C14E", 150))
    # the line itself: a long conveyor at the foot of the hall
    L.rect(0, 320, w, 330, hex_rgba("#24374F"))
    return L.finish()


def w1_near(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#0F1826")
    L.base(356, c)
    for i in range(2):
        x = i * w / 2 + rng.uniform(0, 300)
        # a heavy girder pillar with bolts and a stripe band
        L.rect(x, 0, x + 44, 360, c)
        L.rect(x - 10, 0, x + 54, 14, c)
        stripes(L, x, 250, x + 44, 272, c, hex_rgba("#F2C14E", 230), 12)
        for y in range(30, 240, 40):
            L.ellipse(x + 6, y, x + 12, y + 6, hex_rgba("#2B3C55"))
            L.ellipse(x + 32, y, x + 38, y + 6, hex_rgba("#2B3C55"))
        chain(L, x + 100 + rng.uniform(0, 80), 0, rng.uniform(100, 180), c, 7)
    return L.finish()


# ---- world 2: the Foundry (charcoal, ember orange) ----

def w2_sky(rng, w, h):
    L = Layer(w, h)
    L.gradient(hex_rgba("#110B0B"), hex_rgba("#6A2A10"))
    for i in range(14):
        x, y = rng.uniform(0, w), rng.uniform(40, 200)
        r = rng.uniform(30, 70)
        L.ellipse(x - r, y - r * 0.5, x + r, y + r * 0.5, hex_rgba("#2A1A16", 70))
    for i in range(40):
        x, y = rng.uniform(0, w), rng.uniform(60, h)
        L.ellipse(x, y, x + 1.6, y + 1.6, hex_rgba("#FF9A3C", 160))
    return L.finish()


def w2_far(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#2A1D1B")
    L.base(262, c)
    for i in range(6):
        x = i * w / 6 + rng.uniform(0, 80)
        top = rng.uniform(60, 130)
        L.poly([(x, 262), (x + 4, top), (x + 22, top), (x + 26, 262)], c)
        L.rect(x + 2, top - 6, x + 24, top, c)
        L.rect(x + 4, top - 2, x + 22, top + 2, hex_rgba("#FF7A2A", 180))
        smoke(L, rng, x + 13, top - 14, 90, hex_rgba("#3C2E2C", 120), 7, 0.9)
    x = 0
    while x < w:
        bw = rng.uniform(80, 160)
        y = rng.uniform(200, 235)
        L.rect(x, y, x + bw, 262, c)
        L.poly([(x, y), (x + bw * 0.3, y - 18), (x + bw * 0.3, y)], c)
        x += bw + rng.uniform(0, 16)
    return L.finish()


def w2_mid(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#1E1513")
    L.base(330, c)
    for i in range(4):
        x = i * w / 4 + rng.uniform(0, 90)
        # a furnace: a brick body with a glowing arched mouth
        L.rect(x, 150, x + 150, 332, c)
        L.poly([(x - 8, 150), (x + 75, 104), (x + 158, 150)], c)
        L.rect(x + 60, 40, x + 90, 110, c)
        for k in range(6):
            t = k / 5.0
            L.ellipse(x + 35 + t * 10, 210 + t * 8, x + 115 - t * 10, 300 - t * 4,
                      mix(hex_rgba("#C8401A"), hex_rgba("#FFD45A"), t))
        L.rect(x + 35, 255, x + 115, 300, hex_rgba("#FF8A2A"))
        L.rect(x + 30, 298, x + 120, 306, c)
        # a vat on its stand beside it, glowing at the lip
        vx = x + 175
        L.poly([(vx, 250), (vx + 60, 250), (vx + 52, 320), (vx + 8, 320)], c)
        L.ellipse(vx - 2, 242, vx + 62, 258, hex_rgba("#FF9A3C"))
        L.ellipse(vx + 6, 245, vx + 54, 255, hex_rgba("#FFE07A"))
        L.rect(vx + 26, 320, vx + 34, 332, c)
        smoke(L, rng, vx + 30, 226, 120, hex_rgba("#4A3A36", 90), 6, 0.8)
    return L.finish()


def w2_near(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#0F0A09")
    L.base(350, c)
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 150)
        # a ladle on its chains and a pipe bend down to the floor
        L.line([(x, 0), (x + 40, 120)], c, 4)
        L.line([(x + 80, 0), (x + 40, 120)], c, 4)
        L.poly([(x + 10, 120), (x + 70, 120), (x + 60, 170), (x + 20, 170)], c)
        L.ellipse(x + 12, 114, x + 68, 128, hex_rgba("#FF7A2A", 220))
        px = x + 200
        L.rect(px, 160, px + 26, 352, c)
        L.rect(px - 6, 156, px + 32, 166, c)
        L.rect(px - 6, 300, px + 32, 310, hex_rgba("#3A2620"))
    return L.finish()


# ---- world 3: the Refinery (sickly green, rust) ----

def w3_sky(rng, w, h):
    L = Layer(w, h)
    L.gradient(hex_rgba("#0C160F"), hex_rgba("#56722E"))
    for i in range(10):
        x, y = rng.uniform(0, w), rng.uniform(120, 230)
        r = rng.uniform(50, 110)
        L.ellipse(x - r, y - r * 0.25, x + r, y + r * 0.25, hex_rgba("#9BBF4A", 22))
    return L.finish()


def w3_far(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#22331F")
    L.base(262, c)
    x = 0
    while x < w:
        tw = rng.uniform(50, 90)
        top = rng.uniform(170, 215)
        # a storage tank: a drum with a domed roof and a light on top
        L.rect(x, top, x + tw, 262, c)
        L.ellipse(x, top - tw * 0.15, x + tw, top + tw * 0.15, c)
        L.ellipse(x + tw / 2 - 2, top - tw * 0.15 - 5, x + tw / 2 + 2, top - tw * 0.15 - 1, hex_rgba("#B8E05A", 220))
        L.rect(x, top + 20, x + tw, top + 23, hex_rgba("#3A4A2A"))
        x += tw + rng.uniform(6, 30)
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 100)
        top = rng.uniform(50, 90)
        L.rect(x, top, x + 16, 262, c)  # a distillation column
        for y in range(int(top) + 10, 250, 24):
            L.rect(x - 4, y, x + 20, y + 3, c)
        smoke(L, rng, x + 8, top - 8, 60, hex_rgba("#7F9A50", 70), 5, 0.6)
    return L.finish()


def w3_mid(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#1A2618")
    rust = hex_rgba("#6A3A22")
    L.base(330, c)
    # Pipework: runs at two heights, risers and bends, rust at the flanges.
    for y in (150, 230):
        L.rect(0, y, w, y + 12, c)
        for x in range(0, w, 64):
            L.rect(x, y - 2, x + 5, y + 14, rust)
    for i in range(8):
        x = rng.uniform(0, w)
        L.rect(x, 162, x + 10, 332, c)
        L.rect(x - 2, 200, x + 12, 205, rust)
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 120)
        # a dripping tower: a tall tank on legs, leaking green
        L.rect(x, 60, x + 60, 200, c)
        L.ellipse(x, 50, x + 60, 70, c)
        L.line([(x + 6, 200), (x - 4, 332)], c, 4)
        L.line([(x + 54, 200), (x + 64, 332)], c, 4)
        L.rect(x, 120, x + 60, 126, rust)
        for k in range(3):
            dx = x + 12 + k * 16 + rng.uniform(-3, 3)
            length = rng.uniform(20, 60)
            L.rect(dx, 200, dx + 3, 200 + length, hex_rgba("#8FD14F", 200))
            L.ellipse(dx - 1.5, 200 + length + 4, dx + 4.5, 200 + length + 11, hex_rgba("#8FD14F", 220))
    return L.finish()


def w3_near(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#0D150D")
    rust = hex_rgba("#7A4024")
    L.base(352, c)
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 140)
        # a big elbow pipe coming down from above, with a valve wheel
        L.rect(x, 0, x + 36, 220, c)
        L.ellipse(x, 190, x + 90, 260, c)
        L.rect(x + 40, 224, x + 300, 258, c)
        L.rect(x - 4, 80, x + 40, 88, rust)
        L.ellipse(x + 150, 196, x + 180, 226, rust)
        L.ellipse(x + 156, 202, x + 174, 220, c)
        L.rect(x + 162, 226, x + 168, 240, rust)
        L.rect(x + 22, 258, x + 26, 258 + rng.uniform(30, 70), hex_rgba("#8FD14F", 220))
    return L.finish()


# ---- world 4: the Harbour (sea teal, tar black) ----

def w4_sky(rng, w, h):
    L = Layer(w, h)
    L.gradient(hex_rgba("#16262A"), hex_rgba("#6A8583"))
    for i in range(12):
        x, y = rng.uniform(0, w), rng.uniform(30, 170)
        r = rng.uniform(40, 100)
        L.ellipse(x - r, y - r * 0.3, x + r, y + r * 0.3, hex_rgba("#A9BDB8", 30))
    return L.finish()


def w4_far(rng, w, h):
    L = Layer(w, h)
    sea = hex_rgba("#4E6867")
    c = hex_rgba("#2C4345")
    # Ships at anchor on a grey sea.
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 150)
        L.poly([(x, 220), (x + 180, 220), (x + 165, 240), (x + 12, 240)], c)
        L.rect(x + 120, 190, x + 160, 220, c)
        L.rect(x + 132, 172, x + 142, 190, c)
        L.line([(x + 40, 220), (x + 40, 160)], c, 2)
        L.line([(x + 80, 220), (x + 80, 168)], c, 2)
        L.ellipse(x + 136, 166, x + 140, 170, hex_rgba("#E8F0C0", 200))
    L.base(236, sea)
    for y in range(244, 320, 10):
        for x in range(0, w, 50):
            xo = x + (y * 7) % 50
            L.rect(xo, y, xo + 18, y + 1.5, hex_rgba("#7E9796", 120))
    return L.finish()


def w4_mid(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#172426")
    L.base(320, c)
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 120)
        # a gantry crane: two legs, a deck, a boom out over the water, a hook
        L.poly([(x, 322), (x + 10, 110), (x + 20, 110), (x + 14, 322)], c)
        L.poly([(x + 90, 322), (x + 96, 110), (x + 106, 110), (x + 104, 322)], c)
        L.rect(x - 10, 100, x + 120, 116, c)
        truss(L, x + 120, x + 300, 102, 10, c, 2)
        L.poly([(x + 40, 100), (x + 58, 60), (x + 66, 60), (x + 84, 100)], c)
        L.line([(x + 62, 60), (x + 290, 102)], c, 1.5)
        L.line([(x + 230, 112), (x + 230, 200)], c, 1.2)
        L.rect(x + 222, 200, x + 238, 210, c)
        L.ellipse(x + 60, 52, x + 66, 58, hex_rgba("#3AA6A0"))
    # containers stacked on the quay
    x = rng.uniform(0, 60)
    while x < w:
        stacks = rng.randint(1, 3)
        for s in range(stacks):
            col = [hex_rgba("#213638"), hex_rgba("#2B3F3A"), hex_rgba("#1D2E34")][rng.randint(0, 2)]
            L.rect(x, 300 - s * 24, x + 70, 322 - s * 24, col)
            for k in range(6):
                L.rect(x + 6 + k * 11, 303 - s * 24, x + 8 + k * 11, 319 - s * 24, c)
        x += 80 + rng.uniform(40, 200)
    return L.finish()


def w4_near(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#0A0F10")
    L.base(346, c)
    for i in range(5):
        x = i * w / 5 + rng.uniform(0, 60)
        # dock pilings with a mooring rope between them
        L.rect(x, 250, x + 22, 350, c)
        L.ellipse(x - 2, 244, x + 24, 256, c)
        L.rect(x, 300, x + 22, 304, hex_rgba("#1E4A48"))
    for i in range(5):
        x0 = i * w / 5 + 11
        x1 = x0 + w / 5
        pts = [(x0 + (x1 - x0) * t, 270 + 30 * math.sin(math.pi * t)) for t in [k / 12 for k in range(13)]]
        L.line(pts, c, 3)
    return L.finish()


# ---- world 5: the Citadel (violet, white neon) ----

def w5_sky(rng, w, h):
    L = Layer(w, h)
    L.gradient(hex_rgba("#1E0820"), hex_rgba("#B02A34"))
    # searchlights sweeping the red sky
    for i in range(3):
        x = i * w / 3 + rng.uniform(40, 120)
        lean = rng.uniform(-140, 140)
        L.poly([(x - 4, h), (x + 4, h), (x + lean + 40, 0), (x + lean - 40, 0)], hex_rgba("#F4F0FF", 34))
        L.poly([(x - 2, h), (x + 2, h), (x + lean + 14, 0), (x + lean - 14, 0)], hex_rgba("#F4F0FF", 30))
    for i in range(30):
        x, y = rng.uniform(0, w), rng.uniform(0, 120)
        L.ellipse(x, y, x + 1.4, y + 1.4, hex_rgba("#FFD8E0", 150))
    return L.finish()


def w5_far(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#2C1238")
    L.base(262, c)
    x = 0
    while x < w:
        tw = rng.uniform(24, 60)
        top = rng.uniform(60, 200)
        # a tower with a spire and violet windows
        L.rect(x, top, x + tw, 262, c)
        L.poly([(x - 2, top), (x + tw / 2, top - rng.uniform(20, 60)), (x + tw + 2, top)], c)
        windows(L, rng, x + 4, top + 8, x + tw - 4, 255, hex_rgba("#B06CFF", 140), hex_rgba("#3A1A4A"), 2, 5, 0.3)
        x += tw + rng.uniform(4, 40)
    return L.finish()


def w5_mid(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#1A0A24")
    L.base(320, c)
    # the curtain wall with battlements and neon strips, and its keeps
    L.rect(0, 220, w, 322, c)
    for x in range(0, w, 32):
        L.rect(x, 206, x + 18, 222, c)
    L.rect(0, 252, w, 255, hex_rgba("#F4F0FF", 220))
    L.rect(0, 255, w, 259, hex_rgba("#B06CFF", 120))
    for i in range(3):
        x = i * w / 3 + rng.uniform(0, 200)
        L.rect(x, 90, x + 70, 222, c)
        L.poly([(x - 6, 90), (x + 35, 30), (x + 76, 90)], c)
        L.rect(x + 30, 110, x + 40, 180, hex_rgba("#F4F0FF", 230))
        L.rect(x + 28, 108, x + 42, 182, hex_rgba("#B06CFF", 80))
        L.ellipse(x + 30, 40, x + 40, 50, hex_rgba("#FF5A6A"))
    return L.finish()


def w5_near(rng, w, h):
    L = Layer(w, h)
    c = hex_rgba("#0E0514")
    L.base(346, c)
    x = 0
    while x < w:
        # iron spikes on the rampart, now and then a banner pole with a neon ring
        sw = rng.uniform(10, 18)
        tip = rng.uniform(270, 310)
        L.poly([(x, 348), (x + sw / 2, tip), (x + sw, 348)], c)
        if rng.random() < 0.08:
            L.rect(x + sw / 2 - 2, 120, x + sw / 2 + 2, 348, c)
            L.ellipse(x + sw / 2 - 14, 108, x + sw / 2 + 14, 136, hex_rgba("#F4F0FF", 220))
            L.ellipse(x + sw / 2 - 10, 112, x + sw / 2 + 10, 132, c)
        x += sw + rng.uniform(2, 12)
    L.rect(0, 330, w, 348, c)
    return L.finish()


# world: (background colour, painters of its sky, far, mid and near layers)
WORLDS = {
    1: ("#1A2638", [w1_sky, w1_far, w1_mid, w1_near]),
    2: ("#1A1010", [w2_sky, w2_far, w2_mid, w2_near]),
    3: ("#142014", [w3_sky, w3_far, w3_mid, w3_near]),
    4: ("#203234", [w4_sky, w4_far, w4_mid, w4_near]),
    5: ("#3A0C22", [w5_sky, w5_far, w5_mid, w5_near]),
}


def layer_object(world, entry):
    name, w, h, ppu, fx, fy, place, order, up = entry
    sprite = {"path": "sprites/backdrops/world%d_%s.png" % (world, name), "pivot": [0.5, 0.0],
              "pixelsPerUnit": ppu}
    component = {"type": "ParallaxLayer", "sprite": sprite, "factor": [fx, fy], "repeatX": True,
                 "extendDown": True, "extendUp": up, "sortingLayer": "Far Background", "sortingOrder": order}
    if name == "sky":
        # The sky is centred on the screen and stretched to its edges.
        sprite["pivot"] = [0.5, 0.5]
        component["size"] = [w / ppu, h / ppu]
    return {"name": name.capitalize(), "position": [0, place], "components": [component]}


def template(world, background):
    return {"root": {
        "name": "Backdrop World %d" % world,
        "id": "root",
        "components": [{"type": "WorldPalette", "backgroundColor": background}],
        "children": [layer_object(world, entry) for entry in LAYERS],
    }}


def main():
    os.makedirs(SPRITES, exist_ok=True)
    os.makedirs(TEMPLATES, exist_ok=True)
    for world, (background, painters) in WORLDS.items():
        for entry, paint in zip(LAYERS, painters):
            rng = random.Random(world * 100 + LAYERS.index(entry))
            img = paint(rng, entry[1], entry[2])
            img.save(os.path.join(SPRITES, "world%d_%s.png" % (world, entry[0])), optimize=True)
        with open(os.path.join(TEMPLATES, "World%d.json" % world), "w") as f:
            json.dump(template(world, background), f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
