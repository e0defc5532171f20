#!/usr/bin/python3
"""Writes the thrown hazards' shot sprites (content/sprites/level/).

Each is a small round shot with a bright core and a soft edge. The file's name is the sprite's
name, which is the hazard name a shot reports when it kills. Needs nothing beyond Python:
    /usr/bin/python3 tools/art/make_shot_art.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "content", "sprites", "level")
SIZE = 32

# name: (edge colour, core colour)
SHOTS = {
    "Magma_Blob": ((0xE0, 0x4A, 0x1C), (0xFF, 0xD2, 0x5A)),
    "FlyingHotCoals": ((0x8C, 0x2A, 0x14), (0xFF, 0x8A, 0x3D)),
    "HotRivet": ((0x9A, 0x9E, 0xA8), (0xFF, 0xB0, 0x60)),
}


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def shot(edge, core):
    rows = []
    centre = (SIZE - 1) / 2.0
    radius = SIZE / 2.0 - 1.0
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - centre, y - centre) / radius
            alpha = max(0.0, min(1.0, (1.0 - d) * 6.0))
            t = max(0.0, min(1.0, d * 1.4))
            colour = [round(core[i] + (edge[i] - core[i]) * t) for i in range(3)]
            row.extend(colour + [round(alpha * 255)])
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (edge, core) in SHOTS.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(shot(edge, core))


if __name__ == "__main__":
    main()
