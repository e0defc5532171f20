#!/usr/bin/python3
"""Draws the controller glyphs that texts show in place of {Action} tokens and that the
remapping screen shows on its rows, and writes the data that finds them:

    /usr/bin/python3 tools/ui/make_glyphs.py [content dir]

- content/sprites/glyphs/*.png: pad buttons, sticks and the d-pad, the touch controls' marks,
  and the key cap that keyboard keys are drawn on (a sliced picture: the key's name goes on it);
- content/sprites/glyphs/Glyphs.spriteset: the inline-sprite set, one picture per glyph name;
- content/ControllerGlyphs/*.asset: one glyph set per controller model (the touch controller,
  the generic pad, the keyboard played as a pad), keyed by the model's hardware GUID;
- the catalogue entries of all of these (content/assets/catalogue.json, added when missing).

Needs Debian's python3-pil and the DejaVu fonts (fonts-dejavu-core).
"""
import json
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
GLYPH_DIR = "sprites/glyphs"
SET_DIR = "ControllerGlyphs"
LABEL = "ControllerGlyphs"
SPRITE_SET_ADDRESS = "UI/ControllerGlyphSprites"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SIZE = 128
SCALE = 4  # drawn large, then reduced: smooth edges
INK = (242, 240, 230, 255)
DARK = (27, 34, 48, 255)
RIM = (12, 16, 24, 255)
FACE = {"A": (88, 178, 76, 255), "B": (214, 72, 64, 255), "X": (62, 126, 214, 255), "Y": (236, 190, 58, 255)}
GREY = (70, 80, 98, 255)
LIGHT = (150, 160, 178, 255)
TOUCH = (236, 240, 248, 235)


def name_guid(name):
    """The input library's GUID made from a name (two FNV-1a passes), as its text."""
    out = bytearray()
    for seed in (14695981039346656037, (1099511628211 * 31) & 0xFFFFFFFFFFFFFFFF):
        h = seed
        for c in name.encode():
            h ^= c
            h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
        out += struct.pack("<Q", h)
    x = out.hex()
    return "%s-%s-%s-%s-%s" % (x[:8], x[8:12], x[12:16], x[16:20], x[20:])


def canvas():
    img = Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def s(v):
    return v * SCALE


def font(px):
    return ImageFont.truetype(FONT, int(px * SCALE))


def label(d, text, px, fill=INK, centre=(64, 64)):
    f = font(px)
    d.text((s(centre[0]), s(centre[1])), text, font=f, fill=fill, anchor="mm")


def circle(d, cx, cy, r, fill, outline=None, width=0):
    d.ellipse([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], fill=fill, outline=outline, width=s(width))


def rounded(d, box, r, fill, outline=None, width=0):
    d.rounded_rectangle([s(v) for v in box], radius=s(r), fill=fill, outline=outline, width=s(width))


def arrow(d, cx, cy, direction, length, fill=INK):
    """A filled triangle pointing up, down, left or right, centred on (cx, cy), `length` long."""
    w = length * 0.6
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    tip = (cx + dx * length / 2, cy + dy * length / 2)
    base = (cx - dx * length / 2, cy - dy * length / 2)
    px, py = -dy, dx
    pts = [tip, (base[0] + px * w, base[1] + py * w), (base[0] - px * w, base[1] - py * w)]
    d.polygon([(s(x), s(y)) for x, y in pts], fill=fill)


def save(img, name, out):
    img = img.resize((SIZE, SIZE), Image.LANCZOS)
    img.save(os.path.join(CONTENT, GLYPH_DIR, name + ".png"), optimize=True)
    out.append(name)


def face_button(letter, out):
    img, d = canvas()
    circle(d, 64, 66, 54, RIM)
    circle(d, 64, 62, 52, FACE[letter])
    label(d, letter, 58, INK, (64, 62))
    save(img, "pad_" + letter.lower(), out)


def pill(name, text, out, px=30):
    img, d = canvas()
    rounded(d, (6, 34, 122, 98), 30, RIM)
    rounded(d, (8, 32, 120, 94), 30, GREY)
    label(d, text, px, INK, (64, 63))
    save(img, name, out)


def shoulder(name, text, out, trigger):
    img, d = canvas()
    if trigger:
        d.polygon([(s(30), s(110)), (s(98), s(110)), (s(106), s(30)), (s(22), s(30))], fill=RIM)
        rounded(d, (24, 18, 104, 104), 22, GREY)
    else:
        rounded(d, (6, 36, 122, 100), 18, RIM)
        rounded(d, (8, 32, 120, 94), 18, GREY)
    label(d, text, 42, INK, (64, 62 if not trigger else 60))
    save(img, name, out)


def stick(name, letter, out, arrows=(), pressed=False, colour=GREY):
    img, d = canvas()
    circle(d, 64, 64, 58, RIM)
    circle(d, 64, 64, 55, colour)
    circle(d, 64, 64, 30, LIGHT if not pressed else INK)
    label(d, letter, 30, DARK, (64, 64))
    for a in arrows:
        cx, cy = {"up": (64, 21), "down": (64, 107), "left": (21, 64), "right": (107, 64)}[a]
        arrow(d, cx, cy, a, 16)
    save(img, name, out)


def dpad(name, lit, out):
    img, d = canvas()
    for box in ((44, 8, 84, 120), (8, 44, 120, 84)):
        rounded(d, box, 8, RIM)
    for box in ((46, 10, 82, 118), (10, 46, 118, 82)):
        rounded(d, box, 7, GREY)
    for a in ("up", "down", "left", "right"):
        cx, cy = {"up": (64, 24), "down": (64, 104), "left": (24, 64), "right": (104, 64)}[a]
        arrow(d, cx, cy, a, 18, INK if a == lit else LIGHT)
    save(img, name, out)


def touch_stick(name, text, out, arrows=()):
    img, d = canvas()
    circle(d, 64, 64, 58, None, TOUCH, 6)
    circle(d, 64, 64, 28, TOUCH)
    label(d, text, 26, DARK, (64, 64))
    for a in arrows:
        cx, cy = {"up": (64, 28), "down": (64, 100), "left": (28, 64), "right": (100, 64)}[a]
        arrow(d, cx, cy, a, 14, TOUCH)
    save(img, name, out)


def touch_menu(out):
    img, d = canvas()
    circle(d, 64, 64, 56, None, TOUCH, 6)
    for y in (46, 64, 82):
        rounded(d, (38, y - 5, 90, y + 5), 5, TOUCH)
    save(img, "touch_menu", out)


def touch_button(n, out):
    img, d = canvas()
    circle(d, 64, 64, 56, None, TOUCH, 6)
    label(d, str(n), 52, TOUCH, (64, 64))
    save(img, "touch_button_%d" % n, out)


def key_cap(out):
    """The cap a keyboard key's name is written on; drawn sliced, so one picture serves every key."""
    img, d = canvas()
    rounded(d, (4, 10, 124, 124), 20, RIM)
    rounded(d, (4, 4, 124, 114), 20, (226, 228, 234, 255))
    rounded(d, (12, 10, 116, 100), 14, (246, 247, 250, 255))
    save(img, "key_cap", out)


def draw_all():
    out = []
    for letter in "ABXY":
        face_button(letter, out)
    pill("pad_back", "BACK", out, 28)
    pill("pad_start", "START", out, 26)
    pill("pad_guide", "\u2302", out, 44)
    shoulder("pad_lb", "LB", out, False)
    shoulder("pad_rb", "RB", out, False)
    shoulder("pad_lt", "LT", out, True)
    shoulder("pad_rt", "RT", out, True)
    for side, letter in (("left", "L"), ("right", "R")):
        stick("pad_%s_stick" % side, letter, out)
        stick("pad_%s_stick_press" % side, letter + "3", out, pressed=True)
        stick("pad_%s_stick_horizontal" % side, letter, out, ("left", "right"))
        stick("pad_%s_stick_vertical" % side, letter, out, ("up", "down"))
        for a in ("up", "down", "left", "right"):
            stick("pad_%s_stick_%s" % (side, a), letter, out, (a,))
    for a in ("up", "down", "left", "right"):
        dpad("pad_dpad_" + a, a, out)
    for side, text in (("move", "L"), ("aim", "R")):
        touch_stick("touch_%s" % side, text, out)
        touch_stick("touch_%s_horizontal" % side, text, out, ("left", "right"))
        touch_stick("touch_%s_vertical" % side, text, out, ("up", "down"))
        for a in ("up", "down", "left", "right"):
            touch_stick("touch_%s_%s" % (side, a), text, out, (a,))
    touch_menu(out)
    for n in (1, 2, 3):
        touch_button(n, out)
    key_cap(out)
    return out


def pic(name):
    return "%s/%s.png" % (GLYPH_DIR, name) if name else ""


def entry(element_id, name, glyph, full="", positive="", negative=""):
    e = {"name": name, "elementIdentifierId": element_id, "glyph": pic(glyph)}
    if full: e["glyphFull"] = pic(full)
    if positive: e["glyphPositive"] = pic(positive)
    if negative: e["glyphNegative"] = pic(negative)
    return e


def stick_entries(x_id, y_id, x_name, y_name, base):
    return [entry(x_id, x_name, base, base + "_horizontal", base + "_right", base + "_left"),
            entry(y_id, y_name, base, base + "_vertical", base + "_up", base + "_down")]


def pad_glyphs():
    g = stick_entries(0, 1, "Left Stick X", "Left Stick Y", "pad_left_stick")
    g += stick_entries(2, 3, "Right Stick X", "Right Stick Y", "pad_right_stick")
    g += [entry(4, "Left Trigger", "pad_lt"), entry(5, "Right Trigger", "pad_rt"),
          entry(6, "A", "pad_a"), entry(7, "B", "pad_b"), entry(8, "X", "pad_x"), entry(9, "Y", "pad_y"),
          entry(10, "Back", "pad_back"), entry(11, "Guide", "pad_guide"), entry(12, "Start", "pad_start"),
          entry(13, "Left Stick Button", "pad_left_stick_press"),
          entry(14, "Right Stick Button", "pad_right_stick_press"),
          entry(15, "Left Shoulder", "pad_lb"), entry(16, "Right Shoulder", "pad_rb"),
          entry(17, "D-Pad Up", "pad_dpad_up"), entry(18, "D-Pad Down", "pad_dpad_down"),
          entry(19, "D-Pad Left", "pad_dpad_left"), entry(20, "D-Pad Right", "pad_dpad_right")]
    return g


def touch_glyphs():
    g = stick_entries(0, 1, "Left Stick X", "Left Stick Y", "touch_move")
    g += stick_entries(2, 3, "Right Stick X", "Right Stick Y", "touch_aim")
    g += [entry(4, "Menu Button", "touch_menu"), entry(5, "Button 1", "touch_button_1"),
          entry(6, "Button 2", "touch_button_2"), entry(7, "Button 3", "touch_button_3")]
    return g


def write_json(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    os.makedirs(os.path.join(CONTENT, GLYPH_DIR), exist_ok=True)
    names = draw_all()
    sprites = []
    for n in names:
        if n == "key_cap":
            continue  # drawn behind key names, never inline
        sprites.append({"name": n, "sprite": pic(n), "size": [1.3, 1.3], "offset": [0.0, -0.3], "advance": 1.4})
    spriteset = GLYPH_DIR + "/Glyphs.spriteset"
    write_json(spriteset, {"type": "SpriteSet", "fields": {"sprites": sprites}})

    sets = {
        SET_DIR + "/TouchGlyphs.asset": {"type": "CustomGlyphData", "fields": {
            "glyphs": touch_glyphs(), "hardwareGuid": {"serializedGuid": name_guid("velmora-touch-controller")}}},
        SET_DIR + "/GenericGamepadGlyphs.asset": {"type": "JoystickGlyphData", "fields": {
            "glyphs": pad_glyphs(), "joystick": "00000000-0000-0000-0000-000000000000"}},
        SET_DIR + "/KeyboardGamepadGlyphs.asset": {"type": "CustomGlyphData", "fields": {
            "glyphs": pad_glyphs(), "hardwareGuid": {"serializedGuid": name_guid("velmora-keyboard-gamepad")}}},
    }
    for rel, doc in sets.items():
        write_json(rel, doc)

    catalogue_path = os.path.join(CONTENT, "assets", "catalogue.json")
    with open(catalogue_path) as f:
        catalogue = json.load(f)
    known = {a["address"] for a in catalogue["assets"]}
    wanted = [{"address": SPRITE_SET_ADDRESS, "path": spriteset, "type": "DataAsset"}]
    wanted += [{"address": rel, "path": rel, "type": "DataAsset", "labels": [LABEL]} for rel in sets]
    added = [w for w in wanted if w["address"] not in known]
    if added:
        catalogue["assets"] += added
        with open(catalogue_path, "w") as f:
            json.dump(catalogue, f, indent=2)
            f.write("\n")
    print("%d glyphs, %d sets, %d catalogue entries added" % (len(names), len(sets), len(added)))


if __name__ == "__main__":
    main()
