#!/usr/bin/python3
"""Writes docs/audio/events.md: every event of content/audio/bank.json with the sound it plays and
where the game asks for it (code, templates, scenes). Needs nothing beyond Python.
Run: /usr/bin/python3 tools/audio/list_events.py
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(ROOT, "docs", "audio", "events.md")
CODE_DIRS = ["app", "engine", "flow", "foundation", "hero", "level", "services", "ui"]
# What the sound is, by the generator's name for it (tools/audio/effects.py, music.py).
DESCRIPTIONS = {
    "hook_throw": "whoosh and chirp of the hook leaving", "hook_flight": "whirr of the line reeling back",
    "hook_attach": "bright clink as the hook bites", "hook_bounce": "ping off a surface it cannot hold",
    "hook_detach": "falling chirp as the hook lets go", "step_dirt": "soft dull step", "step_grass": "brushing step",
    "step_leaves": "crackling step", "step_stone": "hard click step", "step_metal": "ringing metal step",
    "step_water": "splashing step", "jump": "rising hop", "land": "thud", "run_loop": "running patter (loop)",
    "slide_loop": "scraping slide (loop)", "hurt": "buzz and drop", "death": "falling power-down",
    "bot_freed": "rising blips", "bot_following": "two chirps", "bot_call": "beeping call for help (loop, near only)",
    "bot_banked": "cheerful arpeggio", "collect": "pick-up chime", "checkpoint": "tube chime", "exit": "exit fanfare",
    "reveal": "shimmer", "switch": "double click", "door": "motor, slide and clunk",
    "elevator": "gate clank, motor winding up, running and down", "elevator_arrive": "two-note bell",
    "hazard_hit": "impact", "hazard_spikes": "metal sting", "hazard_magma": "hiss and rumble",
    "hazard_acid": "fizz and bubbles", "hazard_crusher": "slam", "hazard_mine": "explosion",
    "hazard_electric": "zap and crackle", "hazard_tar": "gloopy squelch", "hazard_fire": "roar and crackle",
    "electric_loop": "mains buzz with crackles (loop)", "laser_loop": "beating laser hum (loop)",
    "laser_warmup": "rising whine", "quake": "ground rumble", "boss_hit": "heavy bell clang",
    "boss_defeated": "chain of explosions", "boss_swoop": "jet whoosh", "ui_select": "tick", "ui_submit": "confirm blip",
    "ui_back": "back blip", "ui_pause": "pause blip", "ui_unlock": "unlock chime",
}


def sound_text(bank, name):
    files = bank["sounds"].get(name, {}).get("file", "?")
    key = name[4:] if name.startswith("sfx_") else name
    what = DESCRIPTIONS.get(key)
    if name.startswith("ambience_"):
        what = "ambience of the " + name[len("ambience_"):]
    elif name.startswith("music_"):
        what = "music layer " + name.rsplit("_", 1)[1]
    elif name.startswith("sting_bot_"):
        what = "note %d of the rising bot phrase" % (int(name.rsplit("_", 1)[1]) + 1)
    return "`%s`%s" % (files, " (" + what + ")" if what else "")


def references():
    refs = {}
    literal = re.compile(r'"(event:/[^"]+)"')
    for d in CODE_DIRS:
        for base, _, files in os.walk(os.path.join(ROOT, d)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    path = os.path.join(base, f)
                    for m in literal.finditer(open(path, encoding="utf-8").read()):
                        refs.setdefault(m.group(1), set()).add(os.path.relpath(path, ROOT))

    def walk(node, where, key=None):
        if isinstance(node, dict):
            for k, v in node.items():
                walk(v, where, k)
        elif isinstance(node, list):
            for v in node:
                walk(v, where, key)
        elif isinstance(node, str) and node.startswith("event:/"):
            refs.setdefault(node, set()).add("%s (`%s`)" % (where, key) if key else where)

    for sub in ("templates", "scenes"):
        for base, _, files in os.walk(os.path.join(CONTENT, sub)):
            for f in sorted(files):
                if f.endswith(".json"):
                    path = os.path.join(base, f)
                    walk(json.load(open(path, encoding="utf-8")), os.path.relpath(path, CONTENT))
    return refs


def main():
    bank = json.load(open(os.path.join(CONTENT, "audio", "bank.json"), encoding="utf-8"))
    refs = references()
    lines = ["# Sound events", "",
             "Every event of `content/audio/bank.json`, the sound it plays and where the game asks for it.",
             "Made by `tools/audio/list_events.py` from the bank and the sources; run it again after a change.", "",
             "| event | bus | plays | asked for by |", "|---|---|---|---|"]
    for path in sorted(bank["events"]):
        e = bank["events"][path]
        if "sections" in e:
            parts = ["%s = %d: %s" % (e["sectionParameter"], i, sound_text(bank, s["sound"])) for i, s in enumerate(e["sections"])]
            plays = "; ".join(parts)
        else:
            plays = sound_text(bank, e["sound"])
        if e.get("loop"):
            plays += ", looped"
        used = refs.get(path, set())
        if not used and path.startswith("event:/Music/Stings/RobotUnlock/Bot"):
            used = refs.get("event:/Music/Stings/RobotUnlock/Bot", set())
        where = "<br>".join(sorted(used)) if used else "not asked for yet"
        lines.append("| `%s` | %s | %s | %s |" % (path, e.get("bus", "bus:/"), plays, where))
    lines += ["", "Snapshots:", ""]
    for path, s in sorted(bank.get("snapshots", {}).items()):
        ducks = ", ".join("%s to %d %%" % (b, round(v * 100)) for b, v in sorted(s.get("buses", {}).items()))
        lines.append("- `%s`: %s, in %.2f s, out %.2f s" % (path, ducks, s.get("fadeIn", 0), s.get("fadeOut", 0)))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
