#!/usr/bin/python3
"""Writes the title's hero illustration and the save indicator's icon (content/sprites/ui/).

The illustration is the hero's own skeleton (content/skeletons/hero.json) drawn in its setup
pose, so it always matches the figure in the game. Needs Debian's python3-pil:
    apt-get install python3-pil && /usr/bin/python3 tools/art/make_ui_art.py
"""
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(CONTENT, "sprites", "ui")
SS = 4  # supersampling, for smooth edges


def rgba(color, alpha=1.0):
    r, g, b = color[:3]
    a = color[3] if len(color) > 3 else 1.0
    return (round(r * 255), round(g * 255), round(b * 255), round(a * alpha * 255))


class Affine:
    """2D affine map as (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, tx=0.0, ty=0.0):
        self.m = (a, b, c, d, tx, ty)

    @staticmethod
    def local(x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0):
        r = math.radians(rotation)
        cs, sn = math.cos(r), math.sin(r)
        return Affine(cs * sx, sn * sx, -sn * sy, cs * sy, x, y)

    def __mul__(self, o):
        a, b, c, d, tx, ty = self.m
        e, f, g, h, ux, uy = o.m
        return Affine(a * e + c * f, b * e + d * f, a * g + c * h, b * g + d * h,
                      a * ux + c * uy + tx, b * ux + d * uy + ty)

    def apply(self, x, y):
        a, b, c, d, tx, ty = self.m
        return (a * x + c * y + tx, b * x + d * y + ty)


def bone_worlds(skeleton, pose=None):
    worlds = {}
    for bone in skeleton["bones"]:  # parents come before their children
        bone = dict(bone, **(pose or {}).get(bone["name"], {}))
        local = Affine.local(bone.get("x", 0.0), bone.get("y", 0.0), bone.get("rotation", 0.0),
                             bone.get("scaleX", 1.0), bone.get("scaleY", 1.0))
        parent = bone.get("parent")
        worlds[bone["name"]] = worlds[parent] * local if parent else local
    return worlds


def rounded_points(w, h, radius, steps=8):
    radius = max(0.0, min(radius, w / 2, h / 2))
    pts = []
    corners = [(w / 2 - radius, h / 2 - radius, 0), (-w / 2 + radius, h / 2 - radius, 90),
               (-w / 2 + radius, -h / 2 + radius, 180), (w / 2 - radius, -h / 2 + radius, 270)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            t = math.radians(start + 90 * i / steps)
            pts.append((cx + radius * math.cos(t), cy + radius * math.sin(t)))
    return pts


def shape_points(att):
    kind = att["type"]
    if kind == "rectangle":
        w, h = att["width"], att["height"]
        return [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    if kind == "roundedRectangle":
        return rounded_points(att["width"], att["height"], att.get("radius", 0.0))
    if kind == "circle":
        r = att["radius"]
        return [(r * math.cos(2 * math.pi * i / 40), r * math.sin(2 * math.pi * i / 40)) for i in range(40)]
    if kind == "polygon":
        v = att["vertices"]
        return [(v[i], v[i + 1]) for i in range(0, len(v), 2)] if v and not isinstance(v[0], list) else [tuple(p) for p in v]
    return None  # bounding boxes and the like are not drawn


def draw_skeleton(draw, skeleton, skin, to_pixels, pose=None):
    worlds = bone_worlds(skeleton, pose)
    attachments = dict(skeleton["skins"].get("default", {}))
    attachments.update(skeleton["skins"].get(skin, {}))
    for slot in skeleton["slots"]:
        name = slot.get("attachment")
        if not name:
            continue
        att = attachments.get(slot["name"], {}).get(name)
        if not att:
            continue
        pts = shape_points(att)
        if not pts:
            continue
        m = worlds[slot["bone"]] * Affine.local(att.get("x", 0.0), att.get("y", 0.0), att.get("rotation", 0.0))
        draw.polygon([to_pixels(*m.apply(x, y)) for x, y in pts], fill=rgba(att["color"], slot.get("color", [1, 1, 1, 1])[3]))


def hero_illustration(size=512):
    skeleton = json.load(open(os.path.join(CONTENT, "skeletons", "hero.json")))
    big = size * SS
    glow = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    g = ImageDraw.Draw(glow)
    # A soft disc of light behind the figure, and a floor shadow.
    g.ellipse([big * 0.12, big * 0.10, big * 0.88, big * 0.86], fill=(63, 167, 214, 90))
    glow = glow.filter(ImageFilter.GaussianBlur(big * 0.06))
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    image.alpha_composite(glow)
    d = ImageDraw.Draw(image)
    d.ellipse([big * 0.30, big * 0.86, big * 0.70, big * 0.92], fill=(10, 14, 22, 120))
    scale = big * 0.36  # pixels per skeleton unit: the hero is about two units tall

    def to_pixels(x, y):
        return (big * 0.5 + x * scale, big * 0.89 - y * scale)

    # The launcher arm raised forward, ready to throw the hook.
    draw_skeleton(d, skeleton, "Normal", to_pixels, pose={"bn_ArmFront": {"rotation": -20}})
    return image.resize((size, size), Image.LANCZOS)


def save_icon(size=128):
    big = size * SS
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    light, dark, accent = (236, 240, 245, 255), (43, 58, 85, 255), (136, 192, 208, 255)
    m = big * 0.1
    d.rounded_rectangle([m, m, big - m, big - m], radius=big * 0.1, fill=light)
    # The shutter at the top, with its window, and the label below.
    d.rectangle([big * 0.30, m, big * 0.70, big * 0.38], fill=dark)
    d.rectangle([big * 0.56, m + big * 0.04, big * 0.64, big * 0.33], fill=light)
    d.rounded_rectangle([big * 0.22, big * 0.50, big * 0.78, big * 0.84], radius=big * 0.04, fill=accent)
    for i in range(3):
        y = big * (0.58 + 0.08 * i)
        d.rectangle([big * 0.30, y, big * 0.70, y + big * 0.025], fill=dark)
    return image.resize((size, size), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    hero_illustration().save(os.path.join(OUT, "hero_illustration.png"), optimize=True)
    save_icon().save(os.path.join(OUT, "save_icon.png"), optimize=True)


if __name__ == "__main__":
    main()
