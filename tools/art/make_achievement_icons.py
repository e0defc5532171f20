#!/usr/bin/python3
"""Draws the achievement icons into one atlas: content/sprites/ui/AchievementIcons.png and its
document content/sprites/ui/AchievementIcons.json, addressed as "AchievementIcons[<name>]".

Every icon comes twice: as earned, a coloured badge with its motif, and locked ("<name>_UN"),
the same badge dimmed to grey with a padlock, so the player can still read what it asks for.
The hero is drawn with the colours of its own skeleton (content/skeletons/hero.json's default
skin), so the badges match the figure in the game. Needs Debian's python3-pil:
    apt-get install python3-pil && /usr/bin/python3 tools/art/make_achievement_icons.py
"""
import json
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFont, ImageOps

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "content", "sprites", "ui")
SIZE = 128         # one icon, in pixels
SS = 4             # supersampling, for smooth edges
COLUMNS = 10
S = SIZE * SS      # the drawing canvas of one icon

# The icon names, in the order of the game's icon enumeration.
ICONS = [
    "bots_miss_1", "Vesk_Explode_1", "Vesk_Fast_1", "Vesk_Happy_1", "Vesk_Scared_1",
    "Flr_1", "Flr_2", "Flr_3", "Flr_4", "Flr_5", "fwd", "hook_1",
    "bots_get_1", "bots_get_2", "bots_get_3", "bots_get_4", "bots_get_5", "bolt_1", "bolt_2",
    "Vesk_Cool_1", "Vesk_Cool_2", "Vesk_Cool_3", "Mekra_1", "Mekra_2", "Mekra_3", "Mekra_4", "Mekra_5",
    "Vesk_Fall_1", "Wreck_pit_1", "Wreck_saw_1", "Wreck_laser_1", "Wreck_coals_1", "Wreck_rivet_1",
    "Wreck_fan_1", "Wreck_crusher_1", "Wreck_bucket_1", "Wreck_drone_1", "Wreck_proxy_mine_1",
    "Wreck_sea_mine_1", "Wreck_fire_1", "Wreck_elec_bolt_1",
]

# The hero's default skin: shell, joints, visor glow, metal (as in tools/skeletons/make_skeletons.py).
SHELL = (237, 240, 245)
DARK = (77, 87, 107)
GLOW = (77, 217, 255)
METAL = (140, 153, 173)
# The bots' default skin.
BOT = (89, 199, 209)
BOT_DARK = (56, 71, 92)
BOT_EYE = (255, 217, 64)
# The boss.
MEKRA = (150, 40, 48)
MEKRA_DARK = (70, 18, 26)
MEKRA_EYE = (255, 200, 60)

INK = (20, 22, 30)
GOLD = (245, 197, 66)
HOT = (255, 120, 40)
RED = (230, 60, 60)

# Badge colours by family: the ring and the field inside it.
FAMILIES = {
    "bots": ((40, 120, 130), (24, 60, 72)),
    "floor": ((70, 90, 150), (30, 38, 70)),
    "hero": ((60, 130, 190), (26, 48, 80)),
    "boss": ((170, 60, 70), (60, 22, 30)),
    "wreck": ((190, 110, 40), (70, 36, 20)),
    "hook": ((120, 130, 150), (36, 40, 52)),
}


def family(name):
    if name.startswith("bots") or name.startswith("bolt"):
        return "bots" if name.startswith("bots") else "hook"
    if name.startswith("Flr") or name == "fwd":
        return "floor"
    if name.startswith("Mekra"):
        return "boss"
    if name.startswith("Wreck"):
        return "wreck"
    if name == "hook_1":
        return "hook"
    return "hero"


def u(v):
    """A length in icon units (0..128) on the supersampled canvas."""
    return v * SS


def wd(v):
    """A line width or radius in icon units, as the whole pixels the drawing calls take."""
    return max(1, int(round(v * SS)))


def box(cx, cy, w, h):
    return [u(cx - w / 2), u(cy - h / 2), u(cx + w / 2), u(cy + h / 2)]


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"):
        if os.path.exists(path):
            return ImageFont.truetype(path, wd(size))
    return ImageFont.load_default()


def label(d, cx, cy, text, size, fill, outline=INK):
    d.text((u(cx), u(cy)), text, font=font(size), fill=fill, anchor="mm", stroke_width=wd(2), stroke_fill=outline)


def badge(d, name):
    ring, field = FAMILIES[family(name)]
    d.ellipse(box(64, 64, 120, 120), fill=ring)
    d.ellipse(box(64, 64, 106, 106), fill=field)


# ---- figures ------------------------------------------------------------------------------

def hero_head(d, cx, cy, s=1.0, mood="plain", shell=SHELL):
    """The hero's head: a rounded shell with a glowing visor and an antenna; s scales it."""
    w, h = 64 * s, 50 * s
    d.line([u(cx), u(cy - h / 2), u(cx), u(cy - h / 2 - 12 * s)], fill=DARK, width=wd(4 * s))
    d.ellipse(box(cx, cy - h / 2 - 13 * s, 10 * s, 10 * s), fill=GLOW)
    d.rounded_rectangle(box(cx, cy, w, h), radius=wd(14 * s), fill=shell, outline=DARK, width=wd(2.5 * s))
    vx, vy, vw, vh = cx + 3 * s, cy - 2 * s, 42 * s, 18 * s
    if mood == "cool":
        # Shades over the visor.
        d.rounded_rectangle(box(vx, vy, vw + 6 * s, vh), radius=wd(6 * s), fill=INK)
        d.line([u(vx - 14 * s), u(vy - 4 * s), u(vx - 4 * s), u(vy - 4 * s)], fill=(200, 220, 255), width=wd(2 * s))
        return
    d.rounded_rectangle(box(vx, vy, vw, vh), radius=wd(8 * s), fill=GLOW)
    eye = INK
    if mood == "happy":
        for ex in (vx - 9 * s, vx + 9 * s):
            d.arc(box(ex, vy + 3 * s, 10 * s, 10 * s), 200, 340, fill=eye, width=wd(3 * s))
        d.arc(box(cx + 3 * s, cy + 12 * s, 18 * s, 10 * s), 20, 160, fill=DARK, width=wd(3 * s))
    elif mood == "scared":
        for ex in (vx - 9 * s, vx + 9 * s):
            d.ellipse(box(ex, vy, 9 * s, 11 * s), fill=SHELL, outline=eye, width=wd(2 * s))
            d.ellipse(box(ex, vy, 3.5 * s, 3.5 * s), fill=eye)
        d.ellipse(box(cx + 3 * s, cy + 15 * s, 10 * s, 8 * s), fill=DARK)
    elif mood == "broken":
        for ex in (vx - 9 * s, vx + 9 * s):
            d.line([u(ex - 4 * s), u(vy - 4 * s), u(ex + 4 * s), u(vy + 4 * s)], fill=eye, width=wd(3 * s))
            d.line([u(ex - 4 * s), u(vy + 4 * s), u(ex + 4 * s), u(vy - 4 * s)], fill=eye, width=wd(3 * s))
        # A crack through the shell.
        d.line([u(cx - 26 * s), u(cy - 22 * s), u(cx - 16 * s), u(cy - 10 * s), u(cx - 22 * s), u(cy + 2 * s),
                u(cx - 12 * s), u(cy + 14 * s)], fill=INK, width=wd(2.5 * s))
    else:
        for ex in (vx - 9 * s, vx + 9 * s):
            d.ellipse(box(ex, vy, 6 * s, 8 * s), fill=eye)


def bot_head(d, cx, cy, s=1.0, color=BOT, hollow=False):
    """A rescuable bot's head: a rounded box, an antenna and two yellow eyes."""
    w, h = 46 * s, 36 * s
    d.line([u(cx), u(cy - h / 2), u(cx), u(cy - h / 2 - 9 * s)], fill=BOT_DARK, width=wd(3.5 * s))
    d.ellipse(box(cx, cy - h / 2 - 10 * s, 8 * s, 8 * s), fill=BOT_EYE)
    if hollow:
        d.rounded_rectangle(box(cx, cy, w, h), radius=wd(10 * s), outline=color, width=wd(4 * s))
        for ex in (cx - 10 * s, cx + 10 * s):
            d.ellipse(box(ex, cy - 1 * s, 8 * s, 8 * s), outline=color, width=wd(2.5 * s))
        return
    d.rounded_rectangle(box(cx, cy, w, h), radius=wd(10 * s), fill=color, outline=BOT_DARK, width=wd(2.5 * s))
    for ex in (cx - 10 * s, cx + 10 * s):
        d.ellipse(box(ex, cy - 1 * s, 9 * s, 9 * s), fill=BOT_EYE, outline=BOT_DARK, width=wd(1.5 * s))
    d.rounded_rectangle(box(cx, cy + 10 * s, 16 * s, 4 * s), radius=wd(2 * s), fill=BOT_DARK)


def mekra_head(d, cx, cy, s=1.0):
    """The boss: a wide horned head with one big eye."""
    w, h = 74 * s, 52 * s
    d.polygon([(u(cx - 34 * s), u(cy - 14 * s)), (u(cx - 42 * s), u(cy - 38 * s)), (u(cx - 18 * s), u(cy - 24 * s))],
              fill=MEKRA_DARK)
    d.polygon([(u(cx + 34 * s), u(cy - 14 * s)), (u(cx + 42 * s), u(cy - 38 * s)), (u(cx + 18 * s), u(cy - 24 * s))],
              fill=MEKRA_DARK)
    d.rounded_rectangle(box(cx, cy, w, h), radius=wd(16 * s), fill=MEKRA, outline=MEKRA_DARK, width=wd(3 * s))
    d.ellipse(box(cx, cy - 3 * s, 28 * s, 28 * s), fill=MEKRA_DARK)
    d.ellipse(box(cx, cy - 3 * s, 20 * s, 20 * s), fill=MEKRA_EYE)
    d.ellipse(box(cx, cy - 3 * s, 8 * s, 8 * s), fill=INK)
    for i in range(5):
        x = cx - 20 * s + i * 10 * s
        d.rectangle(box(x, cy + 18 * s, 6 * s, 7 * s), fill=(235, 225, 210))


def star(d, cx, cy, r, fill):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append((u(cx + rr * math.cos(a)), u(cy + rr * math.sin(a))))
    d.polygon(points, fill=fill, outline=INK)


def bolt_nut(d, cx, cy, r, fill=METAL):
    """The hex head of an anchor bolt."""
    pts = [(u(cx + r * math.cos(math.pi / 6 + i * math.pi / 3)), u(cy + r * math.sin(math.pi / 6 + i * math.pi / 3)))
           for i in range(6)]
    d.polygon(pts, fill=fill, outline=INK, width=wd(2.5))
    d.ellipse(box(cx, cy, r * 0.8, r * 0.8), fill=DARK)


def lightning(d, cx, cy, s, fill):
    pts = [(-6, -26), (8, -26), (2, -6), (12, -6), (-6, 26), (-1, 2), (-10, 2)]
    d.polygon([(u(cx + x * s), u(cy + y * s)) for x, y in pts], fill=fill, outline=INK)


def flame(d, cx, cy, s, outer=HOT, inner=GOLD):
    for color, k in ((outer, 1.0), (inner, 0.55)):
        pts = []
        for i in range(33):
            t = i / 32 * 2 * math.pi
            r = (20 + 6 * math.sin(3 * t)) * k * s
            x = math.sin(t) * r * 0.75
            y = -math.cos(t) * r * (1.5 if math.cos(t) > 0 else 0.9)
            pts.append((u(cx + x), u(cy + y + 8 * k * s)))
        d.polygon(pts, fill=color)


def gear_blade(d, cx, cy, r, teeth=12, fill=METAL):
    pts = []
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        rr = r if i % 2 == 0 else r * 0.78
        pts.append((u(cx + rr * math.cos(a)), u(cy + rr * math.sin(a))))
    d.polygon(pts, fill=fill, outline=INK, width=wd(2))
    d.ellipse(box(cx, cy, r * 0.5, r * 0.5), fill=DARK)


def spiked_ball(d, cx, cy, r, fill, spikes=8):
    for i in range(spikes):
        a = i * 2 * math.pi / spikes
        d.line([u(cx), u(cy), u(cx + (r + 9) * math.cos(a)), u(cy + (r + 9) * math.sin(a))], fill=INK, width=wd(5))
        d.ellipse(box(cx + (r + 9) * math.cos(a), cy + (r + 9) * math.sin(a), 7, 7), fill=fill, outline=INK)
    d.ellipse(box(cx, cy, 2 * r, 2 * r), fill=fill, outline=INK, width=wd(2.5))


def wreck(d, hazard):
    """The broken hero beside what broke it."""
    hero_head(d, 50, 76, 0.72, "broken")
    hazard(d)


# ---- the icons ----------------------------------------------------------------------------

def draw_icon(d, name):
    badge(d, name)
    if name == "bots_miss_1":
        bot_head(d, 60, 68, 1.1, hollow=True, color=(150, 200, 205))
        label(d, 86, 44, "?", 34, GOLD)
    elif name.startswith("bots_get_"):
        n = int(name[-1])
        bot_head(d, 64, 58, 1.15)
        for i in range(n):
            star(d, 64 + (i - (n - 1) / 2) * 17, 96, 8, GOLD)
    elif name == "bolt_1":
        d.line([u(26), u(100), u(70), u(52)], fill=DARK, width=wd(5))
        bolt_nut(d, 76, 46, 22)
        d.line([u(26), u(100), u(70), u(52)], fill=GLOW, width=wd(2))
    elif name == "bolt_2":
        bolt_nut(d, 64, 58, 26)
        label(d, 64, 100, "100", 22, GOLD)
        d.line([u(36), u(30), u(92), u(86)], fill=RED, width=wd(6))
    elif name == "hook_1":
        d.line([u(64), u(20), u(64), u(62)], fill=METAL, width=wd(6))
        d.arc(box(64, 72, 44, 40), 0, 180, fill=METAL, width=wd(7))
        d.arc(box(64, 72, 44, 40), 180, 220, fill=METAL, width=wd(7))
        d.polygon([(u(42), u(70)), (u(34), u(56)), (u(50), u(62))], fill=METAL)
        d.polygon([(u(86), u(70)), (u(94), u(56)), (u(78), u(62))], fill=METAL)
        d.ellipse(box(64, 20, 14, 14), fill=GLOW, outline=INK)
    elif name.startswith("Flr_"):
        d.rounded_rectangle(box(64, 64, 62, 78), radius=wd(10), fill=(200, 205, 215), outline=INK, width=wd(3))
        d.line([u(64), u(28), u(64), u(100)], fill=(150, 155, 170), width=wd(2))
        label(d, 64, 62, name[-1], 52, GOLD)
    elif name == "fwd":
        d.polygon([(u(30), u(50)), (u(70), u(50)), (u(70), u(32)), (u(100), u(64)), (u(70), u(96)),
                   (u(70), u(78)), (u(30), u(78))], fill=GOLD, outline=INK)
    elif name == "Vesk_Happy_1":
        hero_head(d, 64, 70, 1.1, "happy")
    elif name == "Vesk_Scared_1":
        hero_head(d, 64, 70, 1.1, "scared")
        for x, y in ((24, 46), (104, 46)):
            d.ellipse(box(x, y, 7, 10), fill=GLOW)
    elif name == "Vesk_Fast_1":
        for i, y in enumerate((50, 66, 82)):
            d.line([u(14), u(y), u(38 - i * 4), u(y)], fill=GLOW, width=wd(4))
        hero_head(d, 72, 70, 1.0, "plain")
    elif name == "Vesk_Explode_1":
        pts = []
        for i in range(24):
            a = i * math.pi / 12
            r = 52 if i % 2 == 0 else 34
            pts.append((u(64 + r * math.cos(a)), u(66 + r * math.sin(a))))
        d.polygon(pts, fill=HOT)
        hero_head(d, 64, 70, 0.8, "broken")
    elif name.startswith("Vesk_Cool_"):
        n = int(name[-1])
        hero_head(d, 64, 72, 1.05, "cool")
        for i in range(n):
            star(d, 64 + (i - (n - 1) / 2) * 22, 26, 9, GOLD)
    elif name == "Vesk_Fall_1":
        d.polygon([(u(96), u(30)), (u(110), u(30)), (u(110), u(78)), (u(120), u(78)), (u(103), u(100)),
                   (u(86), u(78)), (u(96), u(78))], fill=GOLD, outline=INK)
        hero_head(d, 54, 66, 0.9, "scared")
        label(d, 54, 104, "100", 20, (240, 240, 240))
    elif name.startswith("Mekra_"):
        mekra_head(d, 64, 62, 0.95)
        label(d, 64, 102, name[-1], 26, GOLD)
    elif name == "Wreck_pit_1":
        def pit(d):
            pts = [(u(14), u(108))]
            for i in range(21):
                x = 14 + i * 5
                pts.append((u(x), u(96 + 4 * math.sin(i * 1.2))))
            pts.append((u(114), u(108)))
            d.polygon(pts, fill=HOT)
            for x in (40, 70, 96):
                d.ellipse(box(x, 90, 6, 6), fill=GOLD)
        wreck(d, pit)
    elif name == "Wreck_saw_1":
        wreck(d, lambda d: gear_blade(d, 92, 44, 22, teeth=14))
    elif name == "Wreck_laser_1":
        def laser(d):
            d.rectangle(box(100, 40, 14, 20), fill=DARK)
            d.line([u(20), u(40), u(94), u(40)], fill=RED, width=wd(6))
            d.line([u(20), u(40), u(94), u(40)], fill=(255, 200, 200), width=wd(2))
        wreck(d, laser)
    elif name == "Wreck_coals_1":
        def coals(d):
            for x, y, r in ((88, 36, 9), (104, 56, 7), (78, 56, 6), (98, 24, 5)):
                d.ellipse(box(x, y, 2 * r, 2 * r), fill=HOT, outline=(120, 30, 10), width=wd(2))
                d.ellipse(box(x - r / 3, y - r / 3, r * 0.7, r * 0.7), fill=GOLD)
        wreck(d, coals)
    elif name == "Wreck_rivet_1":
        def rivet(d):
            d.rounded_rectangle(box(92, 42, 34, 14), radius=wd(4), fill=HOT, outline=INK, width=wd(2))
            d.ellipse(box(76, 42, 18, 22), fill=GOLD, outline=INK, width=wd(2))
            for i in range(3):
                d.line([u(104 - i * 8), u(26), u(108 - i * 8), u(18)], fill=HOT, width=wd(3))
        wreck(d, rivet)
    elif name == "Wreck_fan_1":
        def fan(d):
            cx, cy = 92, 42
            d.ellipse(box(cx, cy, 48, 48), outline=METAL, width=wd(4))
            for i in range(3):
                a = i * 2 * math.pi / 3
                d.pieslice(box(cx + 10 * math.cos(a), cy + 10 * math.sin(a), 26, 26),
                           math.degrees(a) - 40, math.degrees(a) + 40, fill=(200, 210, 225), outline=INK)
            d.ellipse(box(cx, cy, 10, 10), fill=DARK)
        wreck(d, fan)
    elif name == "Wreck_crusher_1":
        def crusher(d):
            d.rectangle(box(64, 14, 96, 16), fill=DARK)
            d.rectangle(box(64, 34, 84, 26), fill=METAL, outline=INK, width=wd(2))
            for i in range(5):
                x = 28 + i * 18
                d.polygon([(u(x), u(47)), (u(x + 18), u(47)), (u(x + 9), u(55))], fill=METAL, outline=INK)
        hero_head(d, 64, 86, 0.7, "broken")
        crusher(d)
    elif name == "Wreck_bucket_1":
        def blob(d):
            pts = []
            for i in range(24):
                t = i / 24 * 2 * math.pi
                r = 17 + 3 * math.sin(5 * t)
                pts.append((u(92 + r * math.cos(t)), u(42 + r * math.sin(t) * 0.9)))
            d.polygon(pts, fill=HOT, outline=(120, 30, 10))
            d.ellipse(box(86, 36, 9, 9), fill=GOLD)
            d.ellipse(box(100, 58, 6, 8), fill=HOT)
        wreck(d, blob)
    elif name == "Wreck_drone_1":
        def drone(d):
            cx, cy = 90, 40
            d.line([u(cx - 24), u(cy - 8), u(cx + 24), u(cy - 8)], fill=DARK, width=wd(4))
            for x in (cx - 24, cx + 24):
                d.ellipse(box(x, cy - 12, 18, 5), fill=(200, 210, 225), outline=INK)
            d.rounded_rectangle(box(cx, cy, 28, 16), radius=wd(6), fill=METAL, outline=INK, width=wd(2))
            d.ellipse(box(cx, cy + 2, 8, 8), fill=RED)
        wreck(d, drone)
    elif name == "Wreck_proxy_mine_1":
        def mine(d):
            cx, cy = 92, 44
            for r in (30, 22):
                d.arc(box(cx, cy, 2 * r, 2 * r), 200, 340, fill=RED, width=wd(3))
            d.chord(box(cx, cy + 10, 34, 28), 180, 360, fill=DARK, outline=INK, width=wd(2))
            d.ellipse(box(cx, cy + 2, 8, 8), fill=RED)
        wreck(d, mine)
    elif name == "Wreck_sea_mine_1":
        def sea_mine(d):
            d.line([u(92), u(60), u(92), u(108)], fill=DARK, width=wd(3))
            spiked_ball(d, 92, 40, 14, (90, 100, 110))
        wreck(d, sea_mine)
    elif name == "Wreck_fire_1":
        wreck(d, lambda d: flame(d, 92, 40, 1.0))
    elif name == "Wreck_elec_bolt_1":
        def electric(d):
            bolt_nut(d, 94, 32, 14)
            lightning(d, 92, 64, 0.8, GOLD)
        wreck(d, electric)
    else:
        raise ValueError("no drawing for " + name)


def padlock(d):
    cx, cy = 98, 98
    d.arc(box(cx, cy - 10, 20, 22), 180, 360, fill=(230, 230, 235), width=wd(4))
    d.line([u(cx - 10), u(cy - 10), u(cx - 10), u(cy - 4)], fill=(230, 230, 235), width=wd(4))
    d.line([u(cx + 10), u(cy - 10), u(cx + 10), u(cy - 4)], fill=(230, 230, 235), width=wd(4))
    d.rounded_rectangle(box(cx, cy + 4, 30, 22), radius=wd(4), fill=(230, 230, 235), outline=INK, width=wd(2.5))
    d.ellipse(box(cx, cy + 2, 6, 6), fill=INK)


def render(name, locked):
    image = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    draw_icon(ImageDraw.Draw(image), name)
    # Nothing reaches past the badge's rim.
    rim = Image.new("L", (S, S), 0)
    ImageDraw.Draw(rim).ellipse(box(64, 64, 120, 120), fill=255)
    image.putalpha(ImageChops.multiply(image.getchannel("A"), rim))
    if locked:
        alpha = image.getchannel("A")
        grey = ImageOps.grayscale(image.convert("RGB"))
        # Dim and flat, but the motif stays readable.
        grey = grey.point(lambda v: int(40 + v * 0.45))
        image = Image.merge("RGBA", (grey, grey, grey, alpha))
        padlock(ImageDraw.Draw(image))
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def check_mark():
    """The row's mark for an earned achievement: a gold disc with a tick."""
    image = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse(box(64, 64, 116, 116), fill=GOLD, outline=INK, width=wd(5))
    d.line([u(36), u(66), u(56), u(86), u(94), u(44)], fill=INK, width=wd(14), joint="curve")
    return image.resize((SIZE // 2, SIZE // 2), Image.LANCZOS)


def main():
    names = [(n, False) for n in ICONS] + [(n, True) for n in ICONS]
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    atlas = Image.new("RGBA", (COLUMNS * SIZE, rows * SIZE), (0, 0, 0, 0))
    sprites = {}
    for i, (name, locked) in enumerate(names):
        x, y = (i % COLUMNS) * SIZE, (i // COLUMNS) * SIZE
        atlas.paste(render(name, locked), (x, y))
        sprites[name + ("_UN" if locked else "")] = {"rect": [x, y, SIZE, SIZE]}
    os.makedirs(OUT, exist_ok=True)
    atlas.save(os.path.join(OUT, "AchievementIcons.png"), optimize=True)
    check_mark().save(os.path.join(OUT, "achievement_check.png"), optimize=True)
    document = {"texture": "sprites/ui/AchievementIcons.png", "pixelsPerUnit": 100, "sprites": sprites}
    with open(os.path.join(OUT, "AchievementIcons.json"), "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
