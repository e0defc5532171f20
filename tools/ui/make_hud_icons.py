#!/usr/bin/env python3
"""Draws the HUD's bot icons and the skin icons as PNGs (standard library only).

    tools/ui/make_hud_icons.py [content dir]

The bot icons are white, so the HUD tints them; each skin icon is a round badge in the skin's
colours with the bot's head on it.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixels[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def head(px, py, s, hollow):
    """The bot's head in a unit square scaled by s: a rounded box with an antenna and two eyes."""
    x, y = px / s, py / s
    body = rounded_box(x, y, 0.5, 0.56, 0.34, 0.28, 0.12)
    antenna = min(rounded_box(x, y, 0.5, 0.2, 0.03, 0.08, 0.02), circle(x, y, 0.5, 0.11, 0.06))
    eyes = min(circle(x, y, 0.37, 0.54, 0.07), circle(x, y, 0.63, 0.54, 0.07))
    mouth = rounded_box(x, y, 0.5, 0.71, 0.12, 0.03, 0.02)
    if hollow:
        ring = abs(body) - 0.04
        return min(ring, antenna, eyes, mouth) * s
    return max(min(body, antenna), -eyes, -mouth) * s


def render(size, shade):
    """shade(x, y) -> (r, g, b, a) floats, sampled 4 x 4 per pixel."""
    pixels = []
    n = 4
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(n):
                for i in range(n):
                    r, g, b, a = shade(x + (i + 0.5) / n, y + (j + 0.5) / n)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            if a > 0:
                rgb = [acc[k] / acc[3] for k in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            pixels.append(bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in rgb + [a]))
    return pixels


def bot_icon(size, hollow):
    def shade(x, y):
        return (1.0, 1.0, 1.0, 1.0 if head(x, y, size, hollow) < 0 else 0.0)
    return render(size, shade)


SKINS = {
    "Normal": ((0.53, 0.75, 0.82), (0.95, 0.95, 0.92)),
    "BotOfGold": ((0.85, 0.65, 0.13), (1.0, 0.9, 0.45)),
    "Nos4Bot2": ((0.25, 0.25, 0.3), (0.9, 0.2, 0.25)),
    "Pixel": ((0.2, 0.6, 0.3), (0.75, 1.0, 0.6)),
    "ToxicAssembler": ((0.35, 0.15, 0.45), (0.6, 1.0, 0.2)),
    "GrapOTron": ((0.7, 0.3, 0.15), (1.0, 0.75, 0.4)),
    "Protovesk": ((0.4, 0.42, 0.45), (0.8, 0.85, 0.9)),
    "TwinItMekra": ((0.55, 0.1, 0.15), (1.0, 0.55, 0.6)),
    "TarvoVolt": ((0.1, 0.3, 0.65), (0.45, 0.9, 1.0)),
}


def skin_icon(size, ring, face):
    def shade(x, y):
        c = size / 2
        badge = circle(x, y, c, c, size * 0.47)
        if badge >= 0:
            return (0, 0, 0, 0)
        inset = size * 0.14
        h = head(x - inset, y - inset * 0.9, size - 2 * inset, False)
        if h < 0:
            return (*face, 1.0)
        edge = badge > -size * 0.05
        base = ring if not edge else tuple(k * 0.7 for k in ring)
        return (*base, 1.0)
    return render(size, shade)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    hud = os.path.join(content, "sprites", "ui", "hud")
    skins = os.path.join(content, "sprites", "ui", "skins")
    os.makedirs(hud, exist_ok=True)
    os.makedirs(skins, exist_ok=True)
    write_png(os.path.join(hud, "bot_off.png"), 64, 64, bot_icon(64, True))
    write_png(os.path.join(hud, "bot_on.png"), 64, 64, bot_icon(64, False))
    for name, (ring, face) in SKINS.items():
        write_png(os.path.join(skins, name + ".png"), 96, 96, skin_icon(96, ring, face))


if __name__ == "__main__":
    main()
