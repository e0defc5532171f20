#!/usr/bin/env python3
"""Writes the hero, bot and boss skeletons (content/skeletons/*.json) from vector shapes.

Run from anywhere: python3 tools/skeletons/make_skeletons.py
Skeleton space: y up, +x is the way the figure faces, feet (or the centre, for the
flying boss) at the origin. Angles are degrees, counter-clockwise; animation keys are
offsets from the setup pose.
"""

import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "skeletons")
WHITE = [1, 1, 1, 1]


def r(v):
    return round(v, 4)


# ---- small builders -------------------------------------------------------------------------

def bone(name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if x:
        b["x"] = r(x)
    if y:
        b["y"] = r(y)
    if rotation:
        b["rotation"] = r(rotation)
    if length:
        b["length"] = r(length)
    return b


def slot(name, bone_name, attachment=None):
    s = {"name": name, "bone": bone_name, "color": WHITE}
    if attachment is not None:
        s["attachment"] = attachment
    return s


def rect(w, h, color, x=0.0, y=0.0, rotation=0.0):
    return {"type": "rectangle", "x": r(x), "y": r(y), "rotation": r(rotation), "width": r(w), "height": r(h), "color": color}


def rrect(w, h, radius, color, x=0.0, y=0.0, rotation=0.0):
    a = rect(w, h, color, x, y, rotation)
    a["type"] = "roundedRectangle"
    a["radius"] = r(radius)
    return a


def circle(radius, color, x=0.0, y=0.0):
    return {"type": "circle", "x": r(x), "y": r(y), "radius": r(radius), "color": color}


def poly(vertices, color, x=0.0, y=0.0):
    return {"type": "polygon", "x": r(x), "y": r(y), "vertices": [[r(a), r(b)] for a, b in vertices], "color": color}


def box(vertices):
    return {"type": "boundingBox", "vertices": [[r(a), r(b)] for a, b in vertices]}


def gear(outer, inner, teeth):
    pts = []
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        rad = outer if i % 2 == 0 else inner
        pts.append((rad * math.cos(a), rad * math.sin(a)))
    return pts


class Anim:
    """One animation: bone and slot timelines plus events."""

    def __init__(self, duration):
        self.data = {"duration": r(duration)}

    def _bone(self, name, kind, keys):
        self.data.setdefault("bones", {}).setdefault(name, {})[kind] = keys
        return self

    def rot(self, name, keys, stepped=False):
        out = [{"time": r(t), "angle": r(a)} for t, a in keys]
        if stepped:
            for k in out:
                k["curve"] = "stepped"
        return self._bone(name, "rotate", out)

    def move(self, name, keys):
        return self._bone(name, "translate", [{"time": r(t), "x": r(x), "y": r(y)} for t, x, y in keys])

    def scale(self, name, keys):
        return self._bone(name, "scale", [{"time": r(t), "x": r(x), "y": r(y)} for t, x, y in keys])

    def color(self, slot_name, keys):
        self.data.setdefault("slots", {}).setdefault(slot_name, {})["color"] = [
            {"time": r(t), "color": [r(c) for c in col]} for t, col in keys]
        return self

    def attach(self, slot_name, keys):
        self.data.setdefault("slots", {}).setdefault(slot_name, {})["attachment"] = [
            {"time": r(t), "name": n} for t, n in keys]
        return self

    def event(self, t, name):
        self.data.setdefault("events", []).append({"time": r(t), "name": name})
        return self


def wave(duration, amplitude, phase=0.0, steps=4, offset=0.0):
    """A looping sine as linear keys: (time, value) with the first and last equal."""
    return [(duration * i / steps, offset + amplitude * math.sin(2 * math.pi * i / steps + phase)) for i in range(steps + 1)]


def tint(color, k):
    return [r(color[0] * k), r(color[1] * k), r(color[2] * k), 1]


# ---- the hero -------------------------------------------------------------------------------

# primary shell, dark joints, visor glow, launcher metal
HERO_SKINS = {
    "Normal": ([0.93, 0.94, 0.96, 1], [0.30, 0.34, 0.42, 1], [0.30, 0.85, 1.00, 1], [0.55, 0.60, 0.68, 1]),
    "BotOfGold": ([0.98, 0.80, 0.25, 1], [0.60, 0.42, 0.10, 1], [1.00, 0.96, 0.70, 1], [0.85, 0.65, 0.20, 1]),
    "Nos4Bot2": ([0.24, 0.24, 0.28, 1], [0.12, 0.12, 0.14, 1], [0.95, 0.20, 0.25, 1], [0.40, 0.40, 0.45, 1]),
    "Pixel": ([0.55, 0.80, 0.35, 1], [0.20, 0.35, 0.20, 1], [0.95, 0.95, 0.40, 1], [0.35, 0.55, 0.30, 1]),
    "ToxicAssembler": ([0.65, 0.85, 0.15, 1], [0.35, 0.25, 0.45, 1], [0.75, 1.00, 0.20, 1], [0.45, 0.35, 0.55, 1]),
    "GrapOTron": ([0.95, 0.55, 0.20, 1], [0.35, 0.25, 0.22, 1], [0.40, 0.90, 1.00, 1], [0.60, 0.45, 0.35, 1]),
    "Protovesk": ([0.45, 0.40, 0.85, 1], [0.20, 0.18, 0.40, 1], [1.00, 0.50, 0.90, 1], [0.35, 0.32, 0.60, 1]),
    "TwinItMekra": ([0.85, 0.25, 0.25, 1], [0.30, 0.10, 0.12, 1], [1.00, 0.85, 0.30, 1], [0.50, 0.20, 0.22, 1]),
    "TarvoVolt": ([0.20, 0.70, 0.75, 1], [0.10, 0.25, 0.30, 1], [1.00, 0.95, 0.30, 1], [0.15, 0.45, 0.50, 1]),
}

HERO_BODY_SLOTS = ["legBack", "footBack", "armBack", "handBack", "legFront", "footFront", "body", "bodyPanel",
                   "head", "visor", "antenna", "antennaTip", "armFront", "handFront", "launcher"]


def hero_attachments(palette):
    shell, dark, glow, metal = palette
    return {
        "legBack": {"legBack": rect(0.62, 0.2, dark, x=0.31)},
        "footBack": {"footBack": rrect(0.14, 0.34, 0.06, tint(shell, 0.85), x=0.66, y=0.06)},
        "armBack": {"armBack": rect(0.46, 0.14, dark, x=0.23)},
        "handBack": {"handBack": circle(0.1, tint(shell, 0.85), x=0.48)},
        "legFront": {"legFront": rect(0.62, 0.2, dark, x=0.31)},
        "footFront": {"footFront": rrect(0.14, 0.34, 0.06, shell, x=0.66, y=0.06)},
        "body": {"body": rrect(0.74, 0.78, 0.16, shell, y=0.36)},
        "bodyPanel": {"bodyPanel": rrect(0.34, 0.26, 0.06, dark, x=0.06, y=0.42)},
        "head": {"head": rrect(0.8, 0.62, 0.2, shell, y=0.32)},
        "visor": {"visor": rrect(0.5, 0.22, 0.1, glow)},
        "antenna": {"antenna": rect(0.05, 0.14, dark, y=-0.05)},
        "antennaTip": {"antennaTip": circle(0.065, glow, y=0.03)},
        "armFront": {"armFront": rect(0.46, 0.14, dark, x=0.23)},
        "handFront": {"handFront": circle(0.1, shell, x=0.46)},
        "launcher": {"launcher": rrect(0.4, 0.22, 0.07, metal, x=0.14)},
    }


def hero():
    bones = [
        bone("root"),
        bone("bn_Hips", "root", y=0.72),
        bone("bn_Body", "bn_Hips", y=0.04, length=0.78),
        bone("bn_Head", "bn_Body", y=0.76, length=0.64),
        bone("bn_Visor", "bn_Head", x=0.1, y=0.34),
        bone("bn_HeadTop", "bn_Head", y=0.76),
        bone("bn_ArmBack", "bn_Body", x=-0.08, y=0.58, rotation=-90, length=0.5),
        bone("bn_LegBack", "bn_Hips", x=-0.14, rotation=-90, length=0.7),
        bone("bn_LegFront", "bn_Hips", x=0.14, rotation=-90, length=0.7),
        bone("bn_ArmFront", "bn_Body", x=0.08, y=0.58, rotation=-90, length=0.5),
        bone("bn_Launcher", "bn_ArmFront", x=0.46),
        bone("bn_HookBase", "bn_Launcher", x=0.36),
        bone("bn_HookOffset", "bn_HookBase", x=0.1),
    ]
    bone_of = {"legBack": "bn_LegBack", "footBack": "bn_LegBack", "armBack": "bn_ArmBack", "handBack": "bn_ArmBack",
               "legFront": "bn_LegFront", "footFront": "bn_LegFront", "body": "bn_Body", "bodyPanel": "bn_Body",
               "head": "bn_Head", "visor": "bn_Visor", "antenna": "bn_HeadTop", "antennaTip": "bn_HeadTop",
               "armFront": "bn_ArmFront", "handFront": "bn_ArmFront", "launcher": "bn_Launcher"}
    slots = [slot(s, bone_of[s], s) for s in HERO_BODY_SLOTS]
    slots += [slot("slot_hook_base", "bn_HookBase", "hook_base"), slot("slot_hookL", "bn_HookOffset", "hookL"),
              slot("slot_hookR", "bn_HookOffset", "hookR"), slot("hitbox", "bn_Launcher")]

    metal = HERO_SKINS["Normal"][3]
    default = hero_attachments(HERO_SKINS["Normal"])
    default["slot_hook_base"] = {"hook_base": circle(0.09, tint(metal, 0.8))}
    default["slot_hookL"] = {"hookL": poly([(-0.04, 0.02), (0.05, 0.13), (0.18, 0.1), (0.06, 0.06), (0.0, 0.0)], metal)}
    default["slot_hookR"] = {"hookR": poly([(-0.04, -0.02), (0.0, 0.0), (0.06, -0.06), (0.18, -0.1), (0.05, -0.13)], metal)}
    default["hitbox"] = {"hitbox": box([(0.2, -0.35), (1.2, -0.35), (1.2, 0.35), (0.2, 0.35)])}
    skins = {"default": default}
    for name, palette in HERO_SKINS.items():
        skins[name] = hero_attachments(palette)

    hurt = [1, 0.35, 0.35, 1]
    dim = [0.45, 0.45, 0.5, 1]
    a = {}

    a["Idle"] = (Anim(1.2).move("bn_Body", [(0, 0, 0), (0.6, 0, -0.025), (1.2, 0, 0)])
                 .rot("bn_Head", [(0, 0), (0.6, 2), (1.2, 0)])
                 .rot("bn_ArmBack", [(0, 0), (0.6, 4), (1.2, 0)])
                 .move("bn_HeadTop", [(0, 0, 0), (0.6, 0, 0.02), (1.2, 0, 0)]))
    a["Idle_Long"] = (Anim(3.0).rot("bn_Head", [(0, 0), (0.5, 10), (1.3, 10), (1.8, -8), (2.5, -8), (3.0, 0)])
                      .move("bn_Visor", [(0, 0, 0), (0.5, 0.04, 0.03), (1.3, 0.04, 0.03), (1.8, -0.12, 0), (2.5, -0.12, 0), (3.0, 0, 0)])
                      .move("bn_Body", [(0, 0, 0), (1.5, 0, -0.03), (3.0, 0, 0)])
                      .rot("bn_ArmBack", [(0, 0), (1.0, 20), (2.0, 0), (3.0, 0)])
                      .color("visor", [(0, WHITE), (2.0, WHITE), (2.1, dim), (2.2, WHITE), (3.0, WHITE)]))
    # Front foot plants at 0, back foot at 0.3: one footstep per contact.
    a["Run"] = (Anim(0.6).rot("bn_LegFront", [(0, 35), (0.3, -35), (0.6, 35)])
                .rot("bn_LegBack", [(0, -35), (0.3, 35), (0.6, -35)])
                .move("bn_Hips", [(0, 0, -0.05), (0.15, 0, 0.04), (0.3, 0, -0.05), (0.45, 0, 0.04), (0.6, 0, -0.05)])
                .rot("bn_Body", [(0, -8), (0.3, -8), (0.6, -8)])
                .rot("bn_ArmBack", [(0, -35), (0.3, 35), (0.6, -35)])
                .rot("bn_Head", [(0, 3), (0.15, 0), (0.3, 3), (0.45, 0), (0.6, 3)])
                .event(0.0, "footstep").event(0.3, "footstep"))
    a["Rise"] = (Anim(0.4).rot("bn_LegFront", [(0, 25), (0.2, 30), (0.4, 25)])
                 .rot("bn_LegBack", [(0, -10), (0.2, -5), (0.4, -10)])
                 .rot("bn_ArmBack", [(0, 40), (0.2, 48), (0.4, 40)])
                 .scale("bn_Body", [(0, 0.95, 1.05), (0.2, 0.96, 1.04), (0.4, 0.95, 1.05)]))
    a["Fall"] = (Anim(0.4).rot("bn_LegFront", [(0, -10), (0.2, -4), (0.4, -10)])
                 .rot("bn_LegBack", [(0, 12), (0.2, 6), (0.4, 12)])
                 .rot("bn_ArmBack", [(0, 125), (0.1, 140), (0.2, 125), (0.3, 140), (0.4, 125)])
                 .rot("bn_Head", [(0, 4), (0.4, 4)]))
    a["Slip"] = (Anim(0.5).rot("bn_Body", [(0, 12), (0.25, 9), (0.5, 12)])
                 .rot("bn_LegFront", [(0, 30), (0.5, 30)]).rot("bn_LegBack", [(0, 18), (0.5, 18)])
                 .rot("bn_ArmBack", [(0, 70), (0.25, 85), (0.5, 70)])
                 .move("bn_Hips", [(0, 0, -0.08), (0.5, 0, -0.08)]))
    a["Death"] = (Anim(0.8).move("bn_Hips", [(0, 0, 0), (0.15, 0, 0.12), (0.6, 0, -0.5), (0.8, 0, -0.52)])
                  .rot("bn_Body", [(0, 0), (0.6, -75), (0.8, -80)])
                  .rot("bn_Head", [(0, 0), (0.3, 20), (0.8, 10)])
                  .rot("bn_LegFront", [(0, 0), (0.6, 60)]).rot("bn_LegBack", [(0, 0), (0.6, 40)])
                  .color("visor", [(0, WHITE), (0.5, WHITE), (0.8, [0.2, 0.2, 0.25, 1])])
                  .color("antennaTip", [(0, WHITE), (0.5, WHITE), (0.8, [0.2, 0.2, 0.25, 1])]))
    zap = [0.55, 0.8, 1, 1]
    a["Electrocute"] = (Anim(0.2).rot("bn_Body", [(0, 0), (0.05, -6), (0.1, 6), (0.15, -4), (0.2, 0)])
                        .rot("bn_ArmBack", [(0, 60), (0.1, 100), (0.2, 60)])
                        .rot("bn_LegFront", [(0, 10), (0.1, -10), (0.2, 10)])
                        .color("body", [(0, WHITE), (0.05, zap), (0.1, WHITE), (0.15, zap), (0.2, WHITE)])
                        .color("head", [(0, WHITE), (0.05, zap), (0.1, WHITE), (0.15, zap), (0.2, WHITE)]))
    a["Stunned"] = (Anim(1.0).rot("bn_Head", wave(1.0, 10)).rot("bn_Body", wave(1.0, 4, math.pi / 2))
                    .color("visor", [(0, dim), (0.5, WHITE), (1.0, dim)])
                    .color("antennaTip", [(0, WHITE), (0.25, dim), (0.5, WHITE), (0.75, dim), (1.0, WHITE)]))
    a["Interact"] = (Anim(1.0).rot("bn_ArmBack", [(0, 80), (0.5, 95), (1.0, 80)])
                     .rot("bn_Body", [(0, -6), (0.5, -9), (1.0, -6)])
                     .rot("bn_Head", [(0, -6), (1.0, -6)]))
    a["Land"] = (Anim(0.35).move("bn_Hips", [(0, 0, 0), (0.08, 0, -0.12), (0.3, 0, 0)])
                 .rot("bn_LegFront", [(0, 0), (0.08, 18), (0.3, 0)]).rot("bn_LegBack", [(0, 0), (0.08, -18), (0.3, 0)])
                 .scale("bn_Body", [(0, 1, 1), (0.08, 1.08, 0.9), (0.3, 1, 1)]))
    a["Hurt"] = (Anim(0.4).rot("bn_Body", [(0, 10), (0.4, 0)]).rot("bn_Head", [(0, 8), (0.4, 0)])
                 .color("body", [(0, hurt), (0.1, WHITE), (0.2, hurt), (0.4, WHITE)])
                 .color("head", [(0, hurt), (0.1, WHITE), (0.2, hurt), (0.4, WHITE)]))
    a["Turn_Idle"] = (Anim(0.3).scale("bn_Body", [(0, 0.55, 1), (0.3, 1, 1)])
                      .move("bn_Visor", [(0, -0.1, 0), (0.3, 0, 0)]))

    # 60 poses, one per 6 degrees of aim counted counter-clockwise from straight up, at 30 per second.
    face_rot, face_move, hook_rot = [], [], []
    for k in range(60):
        t = k / 30.0
        theta = math.radians(90 + 6 * k)
        dx, dy = math.cos(theta), math.sin(theta)
        face_rot.append((t, (12 if dx >= 0 else -6) * dy))
        face_move.append((t, 0.06 * dx - (0.06 if dx < 0 else 0), 0.05 * dy))
        hook_rot.append((t, 6 * k - 180))  # the arm hangs down (pose 30) in the setup pose
    a["Aim_Face"] = Anim(2.0).rot("bn_Head", face_rot, stepped=True)
    a["Aim_Face"].data["bones"]["bn_Visor"] = {"translate": [
        {"time": r(t), "x": r(x), "y": r(y), "curve": "stepped"} for t, x, y in face_move]}
    a["Aim_Hook"] = Anim(2.0).rot("bn_ArmFront", hook_rot, stepped=True)

    a["Grapple_Throw"] = (Anim(0.35).rot("bn_Body", [(0, -6), (0.1, 4), (0.35, 0)])
                          .scale("bn_Launcher", [(0, 1.3, 0.8), (0.15, 1, 1)])
                          .rot("bn_ArmBack", [(0, 0), (0.1, -30), (0.35, 0)]))
    a["Grapple_Pull"] = (Anim(0.5).rot("bn_ArmFront", [(0, 180), (0.5, 180)])
                         .rot("bn_ArmBack", [(0, 165), (0.25, 172), (0.5, 165)])
                         .rot("bn_LegFront", [(0, -6), (0.25, 4), (0.5, -6)]).rot("bn_LegBack", [(0, 6), (0.25, -4), (0.5, 6)])
                         .scale("bn_Body", [(0, 0.94, 1.06), (0.5, 0.94, 1.06)]))
    a["Grapple_Pull_Object"] = (Anim(0.6).rot("bn_ArmFront", [(0, 90), (0.6, 90)])
                                .rot("bn_ArmBack", [(0, 80), (0.6, 80)]).rot("bn_Body", [(0, 12), (0.6, 12)])
                                .rot("bn_LegFront", [(0, 25), (0.3, -5), (0.6, 25)])
                                .rot("bn_LegBack", [(0, -5), (0.3, 25), (0.6, -5)])
                                .event(0.0, "footstep").event(0.3, "footstep"))
    a["Grapple_Hang"] = (Anim(1.0).rot("bn_ArmFront", [(0, 180), (1.0, 180)]).rot("bn_ArmBack", [(0, 175), (1.0, 175)])
                         .rot("bn_Body", wave(1.0, 4)).rot("bn_LegFront", wave(1.0, 6, math.pi / 2))
                         .rot("bn_LegBack", wave(1.0, 6, -math.pi / 2)))
    a["Grapple_Cog_Pull"] = (Anim(0.5).rot("bn_Body", [(0, 20), (0.1, 23), (0.2, 19), (0.3, 23), (0.5, 20)])
                             .rot("bn_ArmFront", [(0, 100), (0.5, 100)]).rot("bn_ArmBack", [(0, 82), (0.5, 82)])
                             .rot("bn_LegFront", [(0, 32), (0.5, 32)]).rot("bn_LegBack", [(0, -25), (0.5, -25)])
                             .move("bn_Hips", [(0, -0.05, -0.1), (0.25, -0.07, -0.11), (0.5, -0.05, -0.1)]))
    a["Celebrate"] = (Anim(1.2).move("bn_Hips", [(0, 0, 0), (0.1, 0, -0.1), (0.35, 0, 0.4), (0.6, 0, 0), (1.2, 0, 0)])
                      .rot("bn_ArmBack", [(0, 0), (0.3, 160), (0.8, 160), (0.9, 140), (1.0, 160), (1.2, 160)])
                      .rot("bn_ArmFront", [(0, 0), (0.3, 170), (1.2, 170)])
                      .rot("bn_LegFront", [(0, 0), (0.35, 20), (0.6, 0)]).rot("bn_LegBack", [(0, 0), (0.35, -20), (0.6, 0)])
                      .rot("bn_Head", [(0, 0), (0.35, 10), (0.8, 10), (1.2, 0)]))
    # Windmilling both arms to keep balance (also the flung-away pose of the boss fight).
    a["Edge"] = (Anim(0.6).rot("bn_ArmBack", [(0.15 * i, 90 * i) for i in range(5)])
                 .rot("bn_ArmFront", [(0.15 * i, 180 + 90 * i) for i in range(5)])
                 .rot("bn_Body", wave(0.6, 8)).rot("bn_Head", wave(0.6, 6, math.pi))
                 .rot("bn_LegFront", [(0, 15), (0.6, 15)]))
    a["Ending"] = (Anim(1.5).rot("bn_ArmBack", [(0, 150), (0.75, 170), (1.5, 150)])
                   .rot("bn_ArmFront", [(0, 170), (0.75, 150), (1.5, 170)])
                   .rot("bn_LegFront", wave(1.5, 15)).rot("bn_LegBack", wave(1.5, 15, math.pi))
                   .rot("bn_Head", wave(1.5, 6, math.pi / 2))
                   .move("bn_Hips", [(0, 0, 0), (0.75, 0, 0.1), (1.5, 0, 0)]))
    a["Attack"] = (Anim(0.5).rot("bn_ArmFront", [(0, 90), (0.5, 90)])
                   .scale("bn_Launcher", [(0, 1, 1), (0.15, 1.3, 0.8), (0.3, 1, 1)])
                   .rot("bn_Body", [(0, 0), (0.15, 6), (0.5, 0)])
                   .attach("hitbox", [(0, ""), (0.15, "hitbox"), (0.35, "")])
                   .event(0.15, "projectile").event(0.35, "recovery"))

    return {"name": "hero", "bones": bones, "slots": slots, "skins": skins,
            "events": {"footstep": {}, "projectile": {}, "recovery": {}},
            "animations": {k: v.data for k, v in a.items()}}


# ---- a rescuable bot ------------------------------------------------------------------------

BOT_SKINS = {
    # body, dark, eye, battery belly
    "Normal": ([0.35, 0.78, 0.82, 1], [0.22, 0.28, 0.36, 1], [1.0, 1.0, 1.0, 1], [1.0, 0.85, 0.25, 1]),
    "Pizza": ([0.98, 0.78, 0.36, 1], [0.62, 0.38, 0.16, 1], [1.0, 1.0, 0.9, 1], [0.95, 0.55, 0.2, 1]),
}


def bot_attachments(name, palette):
    body, dark, eye, belly = palette
    out = {
        "footL": {"footL": rrect(0.22, 0.12, 0.05, dark)},
        "footR": {"footR": rrect(0.22, 0.12, 0.05, dark)},
        "armL": {"armL": rrect(0.1, 0.26, 0.05, dark, y=-0.12)},
        "armR": {"armR": rrect(0.1, 0.26, 0.05, dark, y=-0.12)},
        "body": {"body": circle(0.36, body)},
        "belly": {"belly": rrect(0.26, 0.14, 0.05, belly, y=-0.16)},
        "eye": {"eye": circle(0.12, eye)},
        "pupil": {"pupil": circle(0.055, dark, x=0.02)},
        "antenna": {"antenna": rect(0.04, 0.16, dark, y=0.08)},
        "antennaTip": {"antennaTip": circle(0.05, belly, y=0.18)},
    }
    if name == "Pizza":
        pepperoni = [0.8, 0.18, 0.15, 1]
        out["spot1"] = {"spot1": circle(0.06, pepperoni, x=-0.18, y=0.12)}
        out["spot2"] = {"spot2": circle(0.05, pepperoni, x=0.22, y=-0.08)}
        out["spot3"] = {"spot3": circle(0.045, pepperoni, x=-0.12, y=-0.2)}
    return out


def bot():
    bones = [
        bone("root"),
        bone("bn_Body", "root", y=0.44),
        bone("bn_Eye", "bn_Body", x=0.12, y=0.06),
        bone("bn_Antenna", "bn_Body", y=0.34),
        bone("bn_ArmL", "bn_Body", x=-0.36, y=0.0),
        bone("bn_ArmR", "bn_Body", x=0.36, y=0.0),
        bone("bn_FootL", "root", x=-0.14, y=0.06),
        bone("bn_FootR", "root", x=0.14, y=0.06),
    ]
    bone_of = {"footL": "bn_FootL", "footR": "bn_FootR", "armL": "bn_ArmL", "body": "bn_Body", "belly": "bn_Body",
               "spot1": "bn_Body", "spot2": "bn_Body", "spot3": "bn_Body", "eye": "bn_Eye", "pupil": "bn_Eye",
               "antenna": "bn_Antenna", "antennaTip": "bn_Antenna", "armR": "bn_ArmR"}
    order = ["armL", "footL", "footR", "antenna", "antennaTip", "body", "spot1", "spot2", "spot3", "belly", "eye",
             "pupil", "armR"]
    slots = [slot(s, bone_of[s], s) for s in order]
    skins = {"default": bot_attachments("Normal", BOT_SKINS["Normal"])}
    for name, palette in BOT_SKINS.items():
        skins[name] = bot_attachments(name, palette)

    charge = WHITE
    low = [0.55, 0.55, 0.6, 1]
    a = {}
    a["Idle"] = (Anim(1.6).scale("bn_Body", [(0, 1, 1), (0.8, 1.03, 0.97), (1.6, 1, 1)])
                 .rot("bn_ArmL", wave(1.6, 6)).rot("bn_ArmR", wave(1.6, 6, math.pi))
                 .move("bn_Eye", [(0, 0, 0), (0.6, 0, 0), (0.7, -0.08, 0), (1.2, -0.08, 0), (1.3, 0, 0), (1.6, 0, 0)]))
    a["Celebrate"] = (Anim(1.0).move("bn_Body", [(0, 0, 0), (0.1, 0, -0.08), (0.35, 0, 0.35), (0.6, 0, 0), (1.0, 0, 0)])
                      .scale("bn_Body", [(0, 1, 1), (0.1, 1.12, 0.88), (0.35, 0.92, 1.08), (0.6, 1.1, 0.9), (0.75, 1, 1)])
                      .rot("bn_ArmL", [(0, 0), (0.3, -150), (0.8, -150), (1.0, 0)])
                      .rot("bn_ArmR", [(0, 0), (0.3, 150), (0.8, 150), (1.0, 0)])
                      .color("antennaTip", [(0, low), (0.35, WHITE), (0.6, low), (1.0, WHITE)]))
    a["Following"] = (Anim(0.6).move("bn_FootL", [(0, 0, 0.08), (0.3, 0, 0), (0.6, 0, 0.08)])
                      .move("bn_FootR", [(0, 0, 0), (0.3, 0, 0.08), (0.6, 0, 0)])
                      .rot("bn_ArmL", wave(0.6, 20)).rot("bn_ArmR", wave(0.6, 20, math.pi))
                      .rot("bn_Antenna", wave(0.6, 8, math.pi / 2))
                      .move("bn_Eye", [(0, 0.04, 0), (0.6, 0.04, 0)]))
    a["Fall"] = (Anim(0.5).rot("bn_ArmL", [(0, -120), (0.25, -160), (0.5, -120)])
                 .rot("bn_ArmR", [(0, 120), (0.25, 160), (0.5, 120)])
                 .move("bn_FootL", [(0, 0, 0.1), (0.5, 0, 0.1)]).move("bn_FootR", [(0, 0, 0.1), (0.5, 0, 0.1)])
                 .scale("bn_Eye", [(0, 1.2, 1.2), (0.5, 1.2, 1.2)]).move("bn_Eye", [(0, 0, 0.05), (0.5, 0, 0.05)]))
    a["Rescue"] = (Anim(1.0).rot("bn_ArmR", [(0, 140), (0.25, 170), (0.5, 140), (0.75, 170), (1.0, 140)])
                   .rot("bn_ArmL", [(0, -10), (1.0, -10)])
                   .move("bn_Body", [(0, 0, 0), (0.5, 0, 0.04), (1.0, 0, 0)]))
    a["Plugin_Start"] = (Anim(0.8).move("bn_Body", [(0, 0, 0), (0.2, 0, 0.25), (0.45, 0, -0.06), (0.6, 0, 0), (0.8, 0, 0)])
                         .scale("bn_Body", [(0, 1, 1), (0.45, 1.12, 0.88), (0.6, 1, 1)])
                         .rot("bn_Antenna", [(0, 0), (0.45, -15), (0.6, 0)])
                         .color("belly", [(0, low), (0.5, low), (0.8, charge)]))
    a["Plugin_Loop"] = (Anim(1.2).color("belly", [(0, charge), (0.6, low), (1.2, charge)])
                        .color("antennaTip", [(0, low), (0.6, charge), (1.2, low)])
                        .scale("bn_Body", [(0, 1, 1), (0.6, 1.02, 0.98), (1.2, 1, 1)])
                        .move("bn_Eye", [(0, 0, 0.03), (1.2, 0, 0.03)]))
    return {"name": "bot", "bones": bones, "slots": slots, "skins": skins, "events": {},
            "animations": {k: v.data for k, v in a.items()}}


# ---- the boss -------------------------------------------------------------------------------

def boss():
    hull, dark, core, lens, metal = ([0.42, 0.45, 0.55, 1], [0.18, 0.19, 0.24, 1], [1.0, 0.45, 0.2, 1],
                                     [1.0, 0.25, 0.3, 1], [0.62, 0.65, 0.72, 1])
    joint = [0.30, 0.32, 0.40, 1]
    bones = [
        bone("root"),
        bone("bn_Body", "root"),
        bone("bn_Core", "bn_Body", y=0.1),
        bone("bn_Cannon", "bn_Body", x=1.1, y=-1.2, rotation=-35, length=1.9),
        bone("bn_Eye", "bn_Cannon", x=1.9),
        bone("bn_ArmL", "bn_Body", x=-2.3, y=0.4, rotation=-110, length=1.6),
        bone("bn_HandL", "bn_ArmL", x=1.6),
        bone("bn_ArmR", "bn_Body", x=2.3, y=0.4, rotation=-70, length=1.6),
        bone("bn_HandR", "bn_ArmR", x=1.6),
        # Placed on the target by the game each frame; the cannon is aimed at it.
        bone("bn_EyeIK", "root", x=4.0, y=-3.0),
    ]
    order = [("armL", "bn_ArmL"), ("handL", "bn_HandL"), ("cannon", "bn_Cannon"), ("cannonRing", "bn_Cannon"),
             ("eye", "bn_Eye"), ("body", "bn_Body"), ("bodyTrim", "bn_Body"), ("coreSocket", "bn_Core"),
             ("core", "bn_Core"), ("coreGlow", "bn_Core"), ("armR", "bn_ArmR"), ("handR", "bn_HandR")]
    slots = [slot(s, b, s) for s, b in order]
    claw = [(0, 0.25), (0.55, 0.4), (0.75, 0.1), (0.75, -0.1), (0.55, -0.4), (0, -0.25)]
    default = {
        "armL": {"armL": rrect(1.6, 0.42, 0.18, joint, x=0.8)},
        "handL": {"handL": poly(claw, metal)},
        "armR": {"armR": rrect(1.6, 0.42, 0.18, joint, x=0.8)},
        "handR": {"handR": poly(claw, metal)},
        "cannon": {"cannon": rrect(2.0, 0.55, 0.18, metal, x=0.95)},
        "cannonRing": {"cannonRing": rect(0.2, 0.72, dark, x=1.75)},
        "eye": {"eye": circle(0.2, lens)},
        "body": {"body": rrect(4.6, 3.0, 0.7, hull)},
        "bodyTrim": {"bodyTrim": rrect(4.0, 0.3, 0.12, dark, y=1.1)},
        "coreSocket": {"coreSocket": circle(0.85, dark)},
        "core": {"core": poly(gear(0.72, 0.56, 10), core)},
        "coreGlow": {"coreGlow": circle(0.3, [1.0, 0.85, 0.5, 1])},
    }
    hot = WHITE
    warm = [0.7, 0.6, 0.55, 1]
    red = [1, 0.4, 0.4, 1]
    off = [0.25, 0.25, 0.3, 1]
    a = {}
    a["Idle"] = (Anim(2.0).rot("bn_Core", [(0, 0), (2.0, -72)])
                 .rot("bn_ArmL", wave(2.0, 6)).rot("bn_ArmR", wave(2.0, 6, math.pi))
                 .rot("bn_HandL", wave(2.0, 8, math.pi / 2)).rot("bn_HandR", wave(2.0, 8, -math.pi / 2))
                 .color("coreGlow", [(0, WHITE), (1.0, [0.8, 0.8, 0.8, 1]), (2.0, WHITE)]))
    a["Stunned"] = (Anim(1.0).rot("bn_Body", wave(1.0, 3)).rot("bn_ArmL", [(0, -25), (1.0, -25)])
                    .rot("bn_ArmR", [(0, 25), (1.0, 25)]).rot("bn_Cannon", [(0, -30), (1.0, -30)])
                    .color("eye", [(0, off), (0.1, WHITE), (0.2, off), (1.0, off)])
                    .color("coreGlow", [(0, warm), (0.05, hot), (0.1, warm), (0.5, warm), (0.55, hot), (0.6, warm), (1.0, warm)]))
    a["Hurt"] = (Anim(1.0).move("bn_Body", [(0, 0, 0), (0.1, -0.3, 0.15), (0.4, 0.1, -0.05), (1.0, 0, 0)])
                 .rot("bn_Body", [(0, 0), (0.1, 6), (0.4, -2), (1.0, 0)])
                 .rot("bn_ArmL", [(0, 0), (0.1, 30), (1.0, 0)]).rot("bn_ArmR", [(0, 0), (0.1, -30), (1.0, 0)])
                 .color("body", [(0, red), (0.15, WHITE), (0.3, red), (0.6, WHITE), (1.0, WHITE)])
                 .color("core", [(0, red), (0.3, red), (1.0, WHITE)]))
    a["Defeated"] = (Anim(2.5).move("bn_Body", [(0, 0, 0), (0.3, 0, 0.3), (2.0, 0, -1.5), (2.5, 0, -1.6)])
                     .rot("bn_Body", [(0, 0), (2.0, -12), (2.5, -14)])
                     .rot("bn_ArmL", [(0, 0), (1.5, -50), (2.5, -55)]).rot("bn_ArmR", [(0, 0), (1.5, 50), (2.5, 55)])
                     .rot("bn_Cannon", [(0, 0), (1.5, -45)])
                     .rot("bn_Core", [(0, 0), (2.5, -20)])
                     .color("eye", [(0, WHITE), (1.5, off), (2.5, off)])
                     .color("core", [(0, hot), (2.0, off), (2.5, off)])
                     .color("coreGlow", [(0, hot), (1.8, off), (2.5, off)]))
    a["Shields_Up"] = (Anim(1.0).rot("bn_ArmL", [(0, 0), (0.4, 70), (0.7, 60), (1.0, 0)])
                       .rot("bn_ArmR", [(0, 0), (0.4, -70), (0.7, -60), (1.0, 0)])
                       .color("coreGlow", [(0, warm), (0.4, hot), (1.0, warm)])
                       .scale("bn_Core", [(0, 1, 1), (0.4, 0.9, 0.9), (1.0, 1, 1)]))
    a["Laser_Warmup"] = (Anim(1.0).color("eye", [(0, warm), (1.0, hot)])
                         .scale("bn_Eye", [(0, 1, 1), (0.9, 1.5, 1.5), (1.0, 1.4, 1.4)])
                         .rot("bn_ArmL", [(0, 0), (1.0, 20)]).rot("bn_ArmR", [(0, 0), (1.0, -20)])
                         .move("bn_Body", [(0.1 * i, 0.03 * (i % 2), 0) for i in range(11)]))
    a["Laser_Fire"] = (Anim(0.5).move("bn_Cannon", [(0, 0, 0), (0.05, -0.25, 0.1), (0.5, 0, 0)])
                       .move("bn_Body", [(0, 0, 0), (0.05, -0.15, 0.05), (0.5, 0, 0)])
                       .color("eye", [(0, hot), (0.5, warm)]))
    for n, strength in ((1, 0.6), (2, 0.8), (3, 1.1)):
        jitter = [(0.1 * i, strength * (0.35 + 0.05 * (i % 2)), -strength * 0.2) for i in range(1, 20)]
        a["Cog Pull %d" % n] = (Anim(2.0).move("bn_Core", [(0, 0, 0)] + jitter + [(2.0, 0, 0)])
                                .rot("bn_Core", [(0, 0), (1.9, -30 * strength), (2.0, 0)])
                                .rot("bn_Body", [(0, 0), (0.3, 4 * strength), (1.9, 4 * strength), (2.0, 0)])
                                .rot("bn_ArmL", [(0, 0), (0.3, 40), (1.9, 40), (2.0, 0)])
                                .rot("bn_ArmR", [(0, 0), (0.3, -40), (1.9, -40), (2.0, 0)])
                                .color("coreGlow", [(0, warm), (0.2, hot), (1.8, hot), (2.0, warm)]))
    return {"name": "boss", "bones": bones, "slots": slots, "skins": {"default": default}, "events": {},
            "animations": {k: v.data for k, v in a.items()}}


def write(name, document):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    write("hero", hero())
    write("bot", bot())
    write("boss", boss())
