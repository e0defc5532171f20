#!/usr/bin/python3
"""Writes the terrain materials: their textures, their material assets and their templates.

For every material of the worlds (ground and hazards) it writes
  content/sprites/terrain/<Name>_{fill,top,side,bottom,cap}.png   small seamless textures
  content/terrain/<Name>.asset                                     the TerrainMaterial
  content/templates/Terrain/<Name>.json                            the object to place in a level
and appends the addresses it lacks to content/assets/catalogue.json (never reordering it).
Fills repeat both ways; edge strips repeat along their length, their top row facing out of the
ground. Needs Debian's python3-pil and python3-numpy:
    /usr/bin/python3 tools/art/make_terrain_art.py
"""
import json
import math
import os

import numpy as np
from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
SPRITES = os.path.join(CONTENT, "sprites", "terrain")
ASSETS = os.path.join(CONTENT, "terrain")
TEMPLATES = os.path.join(CONTENT, "templates", "Terrain")
CATALOGUE = os.path.join(CONTENT, "assets", "catalogue.json")

FILL = 64  # fill textures are FILL x FILL
EDGE_W, EDGE_H = 64, 32  # edge strips
CAP = 32

# Physics layers of the level geometry, as the levels use them.
LAYER_GROUND = 11  # StaticObstacle
LAYER_HAZARD = 12  # HazardTrigger


def hexrgb(text):
    text = text.lstrip("#")
    return np.array([int(text[i:i + 2], 16) for i in (0, 2, 4)], dtype=np.float64)


def noise(w, h, cells, seed, octaves=3):
    """Value noise that repeats over the picture both ways (0..1)."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cx, cy = cells * (2 ** o), max(1, (cells * (2 ** o) * h) // w)
        grid = rng.random((cy, cx))
        ys = np.arange(h) * cy / h
        xs = np.arange(w) * cx / w
        y0 = np.floor(ys).astype(int)
        x0 = np.floor(xs).astype(int)
        fy = ys - y0
        fx = xs - x0
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        y1 = (y0 + 1) % cy
        x1 = (x0 + 1) % cx
        a = grid[np.ix_(y0 % cy, x0 % cx)]
        b = grid[np.ix_(y0 % cy, x1)]
        c = grid[np.ix_(y1, x0 % cx)]
        d = grid[np.ix_(y1, x1)]
        top = a + (b - a) * fx[None, :]
        bottom = c + (d - c) * fx[None, :]
        out += amp * (top + (bottom - top) * fy[:, None])
        total += amp
        amp *= 0.5
    return out / total


def mix(a, b, t):
    t = np.asarray(t)[..., None]
    return a * (1 - t) + b * t


def image(rgb, alpha=None):
    rgb = np.clip(rgb, 0, 255).astype(np.uint8)
    h, w = rgb.shape[:2]
    a = np.full((h, w), 255, np.uint8) if alpha is None else np.clip(alpha * 255, 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb, a]), "RGBA")


def coords(w, h):
    y, x = np.mgrid[0:h, 0:w]
    return x.astype(np.float64), y.astype(np.float64)


# ---- fills -------------------------------------------------------------------------------

def fill_plates(base, seam, seed, rivets=True, size=FILL):
    """Metal plates: panels with dark seams, a lit upper edge and rivets in the corners."""
    x, y = coords(size, size)
    n = noise(size, size, 4, seed)
    rgb = mix(base * 0.85, base * 1.1, n)
    half = size // 2
    px, py = x % half, y % half
    rgb[(px < 1) | (py < 1)] = seam
    rgb[(py == 1)] = rgb[(py == 1)] * 1.25
    if rivets:
        for cx, cy in ((4, 4), (half - 5, 4), (4, half - 5), (half - 5, half - 5)):
            d = np.hypot(px - cx, py - cy)
            rgb[d < 1.6] = base * 1.45
            rgb[(d >= 1.6) & (d < 2.4)] = seam * 1.2
    return rgb


def fill_grid(base, hole, seed):
    x, y = coords(FILL, FILL)
    n = noise(FILL, FILL, 4, seed)
    rgb = mix(base * 0.8, base * 1.15, n)
    cell = 8
    gx, gy = x % cell, y % cell
    holes = (gx > 2) & (gy > 2)
    rgb[holes] = hole
    rgb[(gx == 2) & (gy > 2)] = base * 0.55
    return rgb


def fill_rock(dark, light, seed, fleck=None, fleck_amount=0.0):
    n = noise(FILL, FILL, 3, seed, 4)
    m = noise(FILL, FILL, 8, seed + 7, 2)
    rgb = mix(dark, light, n ** 1.3)
    cracks = np.abs(m - 0.5) < 0.03
    rgb[cracks] = dark * 0.6
    if fleck is not None:
        f = noise(FILL, FILL, 16, seed + 3, 1)
        rgb[f > 1.0 - fleck_amount] = fleck
    return rgb


def fill_lumps(dark, light, seed, ember=None):
    """Heaped lumps (coal): cells of a periodic Voronoi, lit from above."""
    rng = np.random.default_rng(seed)
    pts = rng.random((18, 2)) * FILL
    x, y = coords(FILL, FILL)
    best = np.full((FILL, FILL), 1e9)
    second = np.full((FILL, FILL), 1e9)
    shade = np.zeros((FILL, FILL))
    for px, py in pts:
        for ox in (-FILL, 0, FILL):
            for oy in (-FILL, 0, FILL):
                dx, dy = x - (px + ox), y - (py + oy)
                d = np.hypot(dx, dy)
                closer = d < best
                second = np.where(closer, best, np.minimum(second, d))
                shade = np.where(closer, -dy / (d + 1e-6), shade)
                best = np.minimum(best, d)
    edge = np.clip((second - best) / 3.0, 0, 1)
    rgb = mix(dark, light, np.clip(0.35 + 0.4 * shade, 0, 1) * edge)
    if ember is not None:
        glow = noise(FILL, FILL, 4, seed + 1, 2)
        rgb = np.where(((edge < 0.35) & (glow > 0.6))[..., None], ember, rgb)
    return rgb


def fill_bricks(base, mortar, seed, wet=False):
    x, y = coords(FILL, FILL)
    n = noise(FILL, FILL, 4, seed)
    row = (y // 16).astype(int)
    bx = (x + (row % 2) * 16) % 32
    by = y % 16
    rgb = mix(base * 0.8, base * 1.15, n)
    rgb[(bx < 1.5) | (by < 1.5)] = mortar
    if wet:
        shine = noise(FILL, FILL, 2, seed + 5, 2)
        rgb = mix(rgb, np.array([200.0, 235, 235]), np.clip((shine - 0.62) * 3, 0, 0.5))
    return rgb


def fill_planks(base, gap, seed):
    x, y = coords(FILL, FILL)
    grain = noise(FILL, FILL, 2, seed, 3)
    streak = np.sin((y + grain * 18) * 0.9) * 0.5 + 0.5
    rgb = mix(base * 0.8, base * 1.12, streak * 0.6 + grain * 0.4)
    rgb[(y % 16) < 1.5] = gap
    row = (y // 16).astype(int)
    ends = ((x + row * 21) % 64) < 1.5
    rgb[ends] = gap
    return rgb


def fill_crate(wood, frame, seed):
    x, y = coords(FILL, FILL)
    rgb = fill_planks(wood, wood * 0.5, seed)
    border = (x < 5) | (x > FILL - 6) | (y < 5) | (y > FILL - 6)
    diag = (np.abs(x - y) < 3.5) | (np.abs(x + y - FILL + 1) < 3.5)
    rgb[border | diag] = frame
    rgb[(border | diag) & (((x + y) % 7) == 0)] = frame * 1.3
    return rgb


def fill_pipes(base, band, seed):
    x, y = coords(FILL, FILL)
    n = noise(FILL, FILL, 4, seed)
    t = (y % 16) / 16.0
    light = np.sin(t * math.pi)
    rgb = mix(base * 0.45, base * 1.25, light)
    rgb = mix(rgb, np.array([150.0, 80, 40]), np.clip((n - 0.6) * 2.5, 0, 0.7))  # rust
    rgb[((x % 32) < 3)] = band
    return rgb


def fill_liquid(deep, bright, seed, glow=False):
    n = noise(FILL, FILL, 3, seed, 4)
    m = noise(FILL, FILL, 6, seed + 9, 2)
    rgb = mix(deep, bright, n)
    veins = np.abs(m - 0.5) < 0.04
    rgb[veins] = bright * (1.25 if glow else 1.1)
    return rgb


def fill_concrete(base, seed):
    n = noise(FILL, FILL, 8, seed, 3)
    rgb = mix(base * 0.8, base * 1.1, n)
    pits = noise(FILL, FILL, 16, seed + 2, 1) > 0.85
    rgb[pits] = base * 0.55
    return rgb


# ---- edges: row 0 faces out of the ground ----------------------------------------------

def edge_band(top_color, body, seed, stripes=None, lip=3):
    """A solid rim: a lit lip, a body, and a soft shadow into the ground below it."""
    x, y = coords(EDGE_W, EDGE_H)
    n = noise(EDGE_W, EDGE_H, 4, seed)
    rgb = mix(body * 0.85, body * 1.1, n)
    alpha = np.ones((EDGE_H, EDGE_W))
    rgb[y < lip] = top_color
    rgb[(y >= lip) & (y < lip + 1)] = top_color * 0.7
    if stripes is not None:
        band = (y >= lip + 2) & (y < EDGE_H * 0.55)
        diag = ((x + y) // 8) % 2 == 0
        rgb[band & diag] = stripes[0]
        rgb[band & ~diag] = stripes[1]
    fade = np.clip((y - EDGE_H * 0.7) / (EDGE_H * 0.3), 0, 1)
    alpha = alpha * (1 - fade * 0.85)
    return image(rgb, alpha)


def edge_spikes(metal, seed, count=4):
    """Spikes standing out of the ground: tall, sharp, lit on one flank."""
    x, y = coords(EDGE_W, EDGE_H)
    period = EDGE_W / count
    px = (x % period) / period  # 0..1 across one spike
    height = 1.0 - np.abs(px - 0.5) * 2  # 1 at the tip's column
    tip = EDGE_H * 0.9 * (1 - height)  # y of the spike's outline at this column
    inside = y >= tip
    base = y > EDGE_H * 0.82
    lit = px < 0.5
    rgb = np.where(lit[..., None], metal * 1.35, metal * 0.7)
    rgb = np.where((np.abs(y - tip) < 1.2)[..., None] & lit[..., None], np.array([255.0, 255, 255]), rgb)
    rgb[base] = metal * 0.45
    alpha = np.where(inside | base, 1.0, 0.0)
    return image(rgb, alpha)


def edge_rebar(rust, concrete, seed):
    """Rusty rods sticking up out of broken concrete."""
    x, y = coords(EDGE_W, EDGE_H)
    n = noise(EDGE_W, EDGE_H, 4, seed)
    alpha = np.zeros((EDGE_H, EDGE_W))
    rgb = np.zeros((EDGE_H, EDGE_W, 3))
    slab = y > EDGE_H * 0.6 + n * 4
    rgb[slab] = (concrete * (0.85 + 0.3 * n[..., None]))[slab]
    alpha[slab] = 1
    for i, (cx, lean, top) in enumerate(((8, 0.15, 2), (24, -0.1, 6), (38, 0.2, 1), (54, -0.18, 4))):
        rx = cx + (EDGE_H - y) * lean
        rod = (np.abs(x - rx) < 1.8) & (y >= top) & ~slab
        ribs = ((y.astype(int) + i) % 4) == 0
        rgb[rod] = rust * 1.1
        rgb[rod & ribs] = rust * 0.7
        rgb[rod & (x < rx)] = rust * 1.4
        alpha[rod] = 1
    return image(rgb, alpha)


def edge_liquid(bright, deep, seed, bubbles=True, glow=1.0):
    """A liquid's surface: a bright wavy skin, bubbles, shading down into the fill."""
    x, y = coords(EDGE_W, EDGE_H)
    wave = 4 + 2.0 * np.sin(x / EDGE_W * 2 * math.pi * 2) + 1.2 * np.sin(x / EDGE_W * 2 * math.pi * 5 + 1)
    alpha = np.clip(y - wave + 1, 0, 1)
    depth = np.clip((y - wave) / (EDGE_H - wave), 0, 1)
    rgb = mix(bright * glow, deep, depth ** 0.6)
    rgb[np.abs(y - wave) < 1.5] = np.minimum(bright * 1.35 * glow, 255)
    if bubbles:
        rng = np.random.default_rng(seed)
        for _ in range(5):
            bx, by, r = rng.random() * EDGE_W, 10 + rng.random() * 14, 1.5 + rng.random() * 2
            for ox in (-EDGE_W, 0, EDGE_W):
                d = np.hypot(x - bx - ox, y - by)
                rgb[(d < r) & (d > r - 1.2)] = np.minimum(bright * 1.3, 255)
    return image(rgb, alpha)


def edge_goop(sheen, body, seed):
    """Tar: a glossy skin with drips hanging over the rim."""
    x, y = coords(EDGE_W, EDGE_H)
    n = noise(EDGE_W, 1, 8, seed, 2)[0]
    top = 3 + n * 3
    alpha = (y >= top[None, :]).astype(np.float64)
    rgb = np.tile(body, (EDGE_H, EDGE_W, 1))
    rgb[np.abs(y - top[None, :] - 1.5) < 1.0] = sheen
    return image(rgb, alpha)


def edge_rough(top_color, body, seed):
    """A broken rock rim: an uneven outline with a lit crest."""
    x, y = coords(EDGE_W, EDGE_H)
    n = noise(EDGE_W, 1, 6, seed, 3)[0]
    top = 2 + n * 7
    alpha = (y >= top[None, :]).astype(np.float64)
    m = noise(EDGE_W, EDGE_H, 6, seed + 1)
    rgb = mix(body * 0.8, body * 1.15, m)
    crest = (y >= top[None, :]) & (y < top[None, :] + 2.5)
    rgb[crest] = top_color
    fade = np.clip((y - EDGE_H * 0.7) / (EDGE_H * 0.3), 0, 1)
    return image(rgb, alpha * (1 - fade * 0.85))


def edge_grass_planks(top_color, body, seed):
    return edge_band(top_color, body, seed, lip=4)


def cap_from(edge):
    """A cap: the edge's first columns, rounded off toward the free end (u = 1)."""
    strip = edge.resize((CAP, EDGE_H)).resize((CAP, CAP))
    px = np.array(strip).astype(np.float64)
    x, y = coords(CAP, CAP)
    # A quarter circle: full at the joint, falling away outward and downward.
    keep = np.hypot(x / CAP, np.maximum(0, (y - CAP * 0.2)) / CAP) < 1.0
    px[..., 3] *= keep
    return Image.fromarray(px.astype(np.uint8), "RGBA")


def shaded(edge, factor):
    px = np.array(edge).astype(np.float64)
    px[..., :3] *= factor
    return Image.fromarray(np.clip(px, 0, 255).astype(np.uint8), "RGBA")


# ---- the materials -------------------------------------------------------------------------

def materials():
    steel, steel_dark = hexrgb("#4A6A8A"), hexrgb("#22303E")
    yellow, black = hexrgb("#F2C230"), hexrgb("#1B1B1F")
    charcoal, ember = hexrgb("#2E2B2A"), hexrgb("#E8702A")
    green, rust = hexrgb("#8DB33A"), hexrgb("#A0522D")
    teal, tar = hexrgb("#2F8F8A"), hexrgb("#1A1A1E")
    violet, neon = hexrgb("#6B4FA0"), hexrgb("#F0F0FF")
    wood = hexrgb("#8A6A44")
    m = {}
    # Ground: (fill, top edge, footstep material)
    m["FactoryFloor"] = dict(kind="Metal", fill=fill_plates(steel, steel_dark, 1),
                             top=edge_band(hexrgb("#9FB8D0"), steel * 0.9, 2, stripes=(yellow, black)))
    m["Crate"] = dict(kind="Stone", fill=fill_crate(wood, hexrgb("#5A4630"), 3),
                      top=edge_band(hexrgb("#C8A878"), wood * 0.8, 4))
    m["Slag"] = dict(kind="Stone", fill=fill_rock(charcoal * 0.8, charcoal * 1.6, 5, ember, 0.04),
                     top=edge_rough(hexrgb("#7A6A60"), charcoal * 1.2, 6))
    m["Coal"] = dict(kind="Dirt", fill=fill_lumps(hexrgb("#141414"), hexrgb("#5A5A5E"), 7),
                     top=edge_rough(hexrgb("#6A6A70"), hexrgb("#202022"), 8))
    m["Grating"] = dict(kind="Metal", fill=fill_grid(green * 0.55, hexrgb("#101810"), 9),
                        top=edge_band(green * 1.05, green * 0.5, 10, stripes=(rust, rust * 0.6)))
    m["Pipe"] = dict(kind="Metal", fill=fill_pipes(green * 0.8, rust * 0.8, 11),
                     top=edge_band(green * 1.2, green * 0.6, 12))
    m["Planks"] = dict(kind="Leaves", fill=fill_planks(wood * 0.9 + teal * 0.1, hexrgb("#2A2018"), 13),
                       top=edge_grass_planks(hexrgb("#B89868"), wood * 0.75, 14))
    m["WetStone"] = dict(kind="Water", fill=fill_bricks(teal * 0.55 + 60, hexrgb("#1E3032"), 15, wet=True),
                         top=edge_rough(hexrgb("#A8D8D4"), teal * 0.6 + 30, 16))
    m["Plate"] = dict(kind="Metal", fill=fill_plates(violet, hexrgb("#2A1E40"), 17),
                      top=edge_band(neon, violet * 0.8, 18, stripes=(neon, violet * 0.6)))
    # Hazards: they read as what they are.
    m["MagmaFerr"] = dict(kind=None, fill=fill_liquid(hexrgb("#B02A08"), hexrgb("#FFB020"), 19, glow=True),
                          top=edge_liquid(hexrgb("#FFE070"), hexrgb("#E04010"), 20, glow=1.0))
    m["AcidFerr"] = dict(kind=None, fill=fill_liquid(hexrgb("#2E7A10"), hexrgb("#A8FF40"), 21),
                         top=edge_liquid(hexrgb("#D8FF80"), hexrgb("#4AA018"), 22))
    m["TarGoopFerr"] = dict(kind=None, fill=fill_liquid(tar, hexrgb("#3A2E48"), 23),
                            top=edge_goop(hexrgb("#8878A8"), tar, 24))
    m["ToxicSludgeFerr"] = dict(kind=None, fill=fill_liquid(hexrgb("#5A5A10"), hexrgb("#C8D030"), 25),
                                top=edge_liquid(hexrgb("#E8F060"), hexrgb("#7A7A18"), 26))
    m["CoalPileFerr"] = dict(kind=None, fill=fill_lumps(hexrgb("#121212"), hexrgb("#4A4A4E"), 27, ember=hexrgb("#FF5A1A")),
                             top=edge_rough(hexrgb("#FF7A2A"), hexrgb("#1A1A1A"), 28))
    m["RebarFerr"] = dict(kind=None, fill=fill_concrete(hexrgb("#8A8A86"), 29),
                          top=edge_rebar(rust, hexrgb("#8A8A86"), 30), thickness=1.0, offset=0.9)
    m["SpikesFerr"] = dict(kind=None, fill=fill_plates(steel_dark * 1.2, black, 31, rivets=False),
                           top=edge_spikes(hexrgb("#B8C4D0"), 32), thickness=0.9, offset=0.8)
    return m


def write_png(img, name):
    img.save(os.path.join(SPRITES, name), optimize=True)


def catalogue_rows(name):
    rows = [dict(address=f"terrain/{name}", path=f"terrain/{name}.asset", type="DataAsset", labels=["TerrainMaterial"])]
    for part in ("Fill", "Top", "Side", "Bottom", "Cap"):
        rows.append(dict(address=f"terrain/{name}/{part}", path=f"sprites/terrain/{name}_{part.lower()}.png", type="Sprite"))
    return rows


def append_catalogue(rows):
    with open(CATALOGUE) as f:
        text = f.read()
    known = {a["address"] for a in json.loads(text)["assets"]}
    new = [r for r in rows if r["address"] not in known]
    if not new:
        return 0
    body = ",\n".join("    " + json.dumps(r, indent=2).replace("\n", "\n    ") for r in new)
    end = text.rstrip().rfind("]")
    head = text[:end].rstrip()
    text = head + ",\n" + body + "\n  ]\n}\n"
    with open(CATALOGUE, "w") as f:
        f.write(text)
    return len(new)


def main():
    for d in (SPRITES, ASSETS, TEMPLATES):
        os.makedirs(d, exist_ok=True)
    rows = []
    for name, look in materials().items():
        top = look["top"]
        side = shaded(top, 0.85)
        bottom = shaded(edge_band(look["fill"][0, 0] * 0.6 + 20, look["fill"][0, 0] * 0.5, 99, lip=2), 0.8)
        write_png(image(look["fill"]), f"{name}_fill.png")
        write_png(top, f"{name}_top.png")
        write_png(side, f"{name}_side.png")
        write_png(bottom, f"{name}_bottom.png")
        write_png(cap_from(top), f"{name}_cap.png")
        hazard = look["kind"] is None
        fields = {
            "fillTexture": f"terrain/{name}/Fill",
            "fillScale": 4.0,
            "topTexture": f"terrain/{name}/Top",
            "leftTexture": f"terrain/{name}/Side",
            "rightTexture": f"terrain/{name}/Side",
            "bottomTexture": f"terrain/{name}/Bottom",
            "capTexture": f"terrain/{name}/Cap",
            "edgeThickness": look.get("thickness", 0.6),
            "edgeOffset": look.get("offset", 0.15),
        }
        with open(os.path.join(ASSETS, f"{name}.asset"), "w") as f:
            json.dump({"type": "TerrainMaterial", "name": name, "fields": fields}, f, indent=2)
            f.write("\n")
        components = [{
            "type": "TerrainPath2D",
            "points": [],
            "closed": True,
            "material": f"terrain/{name}",
            "isTrigger": hazard,
            "sortingLayer": "Props",
            "sortingOrder": 1 if hazard else -10,
        }]
        if hazard:
            # Its kills carry the material's name: no override.
            components.append({"type": "KillOnEnterTrigger", "overrideHazardID": ""})
        else:
            components.append({"type": look["kind"]})
        root = {"name": name, "layer": LAYER_HAZARD if hazard else LAYER_GROUND, "components": components}
        with open(os.path.join(TEMPLATES, f"{name}.json"), "w") as f:
            json.dump({"root": root}, f, indent=2)
            f.write("\n")
        rows += catalogue_rows(name)
    added = append_catalogue(rows)
    print(f"wrote {len(rows) // 6} materials; {added} catalogue rows added")


if __name__ == "__main__":
    main()
