#!/usr/bin/env python3
"""Writes the credits scene (content/scenes/Credits.json), the walking bot figure of the credits
(content/templates/Credits/CreditsBot.json) and the demo build's end screen
(content/templates/UI/DemoGameOverScreen.json). Run from anywhere: python3 tools/scenes/make_credits.py"""
import os
import json

from ui_nodes import ACT, SEL, STATE_COLORS, TINT, full, group, loc, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
GOLD = "#F5C542"
DIM = "#9AA3B5"
SLOT_OFF = "#FFFFFF40"
BOT_OFF = "sprites/ui/hud/bot_off.png"
BOT_ON = "sprites/ui/hud/bot_on.png"

# The web addresses the demo's buttons open: configuration, not code.
DEMO_LINKS = {"store": "https://velmora.example/store", "news": "https://velmora.example/news"}

# ---------------------------------------------------------------------------------------------
# The scrolling credits: a column of headings and names that rises from below the screen until
# its last line has left the top.

CREDIT_BLOCKS = [
    ("CREDITS_TITLE", None),
    ("CREDITS_BY_HEADING", "CREDITS_BY"),
    ("CREDITS_CODE_HEADING", "CREDITS_CODE"),
    ("CREDITS_ART_HEADING", "CREDITS_ART"),
    ("CREDITS_MUSIC_HEADING", "CREDITS_MUSIC"),
    ("CREDITS_TESTING_HEADING", "CREDITS_TESTING"),
    ("CREDITS_LIBRARIES_HEADING", "CREDITS_LIBRARIES"),
    ("CREDITS_THANKS_HEADING", "CREDITS_THANKS"),
]
COLUMN_WIDTH = 980
TITLE_HEIGHT = 200
HEADING_HEIGHT = 70
LINE_HEIGHT = 110
BLOCK_GAP = 90

def credit_lines():
    nodes, y = [], 0
    for heading, body in CREDIT_BLOCKS:
        if body is None:
            nodes.append(obj("Title", [rect((0, 1), (1, 1), (0, TITLE_HEIGHT), (0, -y), (0.5, 1)),
                                       text("", 120, GOLD, bold=True), loc(heading)]))
            y += TITLE_HEIGHT + BLOCK_GAP
            continue
        nodes.append(obj(heading.title().replace("_", ""), [
            rect((0, 1), (1, 1), (0, HEADING_HEIGHT), (0, -y), (0.5, 1)), text("", 40, DIM, bold=True), loc(heading)]))
        y += HEADING_HEIGHT
        nodes.append(obj(body.title().replace("_", ""), [
            rect((0, 1), (1, 1), (0, LINE_HEIGHT), (0, -y), (0.5, 1)), text("", 42), loc(body)]))
        y += LINE_HEIGHT + BLOCK_GAP
    return nodes, y

lines, column_height = credit_lines()
# Anchored to the top with its pivot at its bottom: it starts with its top at the bottom of the
# screen and ends (anchored y 0) with its bottom at the top.
scrolling = obj("ScrollingCredits", [rect((0.5, 1), (0.5, 1), (COLUMN_WIDTH, column_height),
                                          (-450, -(1080 + column_height)), (0.5, 0))], lines, id="scrolling")

# ---------------------------------------------------------------------------------------------
# The grid: one box per world, six rows (its levels) of eight slots (their bots). The box holds
# only its 48 slots, in level order, so that slot (level - 1) * 8 + bot is child of that index.

SLOT = 30
PITCH = 34
BOX_W, BOX_H = 8 * PITCH, 6 * PITCH
CELL_W, CELL_H = 310, 250

def world_box(world, x, y):
    slots = []
    for level in range(6):
        for bot in range(8):
            slots.append(obj("Slot %d-%d" % (level + 1, bot), [
                rect((0, 1), (0, 1), (SLOT, SLOT), (bot * PITCH + 2, -(level * PITCH + 2)), (0, 1)),
                {"type": "Image", "color": SLOT_OFF, "sprite": BOT_OFF, "preserveAspect": True, "raycastTarget": False}]))
    return obj("World%d" % world, [rect(size=(CELL_W, CELL_H), pos=(x, y))], [
        obj("Label", [rect((0, 1), (1, 1), (0, 36), (0, 0), (0.5, 1)), text("", 28, DIM, bold=True),
                      loc("CREDITS_WORLD_%d" % world)]),
        obj("Slots", [rect((0.5, 1), (0.5, 1), (BOX_W, BOX_H), (0, -40), (0.5, 1))], slots, id="world%d" % world),
    ])

boxes = []
for i in range(5):
    col, row = i % 2, i // 2
    boxes.append(world_box(i + 1, 230 + col * CELL_W, 360 - row * CELL_H))

def counter(name, label_entry, value_id, y):
    return obj(name, [rect(size=(CELL_W, 100), pos=(230 + CELL_W, y))], [
        obj("Label", [rect((0, 1), (1, 1), (0, 40), (0, 0), (0.5, 1)), text("", 28, DIM, bold=True), loc(label_entry)]),
        obj("Value", [rect((0, 0), (1, 0), (0, 60), (0, 0), (0.5, 0)), text("", 48, GOLD, bold=True)], id=value_id),
    ])

grid = obj("BotGrid", [full()], boxes + [
    counter("BotCount", "CREDITS_BOTS", "botCount", 360 - 2 * CELL_H + 50),
    counter("DeathCount", "CREDITS_DEATHS", "deathCount", 360 - 2 * CELL_H - 70),
])

# See-through, so that the drone crossing late in the show stays in sight.
thank_you = obj("ThankYou", [full(), {"type": "Image", "color": "#12141C99", "raycastTarget": False}, group(0.0)], [
    obj("Thanks", [rect(size=(1600, 200), pos=(0, 60)), text("", 110, GOLD, bold=True), loc("CREDITS_THANK_YOU")]),
    obj("Subline", [rect(size=(1600, 100), pos=(-0, -90)), text("", 44), loc("CREDITS_THANK_YOU_SUB")]),
], id="thankYou")

canvas = obj("CreditsCanvas", [full(), {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080],
                                        "matchWidthOrHeight": 0}], [scrolling, grid, thank_you])

# ---------------------------------------------------------------------------------------------
# The figures: the hero walking the bottom of the view, the three bot lines, the drone and the
# sparks of a slot that lights.

hero_figure = {"name": "HeroFigure", "id": "heroFigure", "position": [0, -18, 0], "scale": [2, 2, 1], "components": [
    {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/hero.json", "initialSkinName": "Normal",
     "animationName": "Run", "loop": True},
    {"type": "SkeletonRenderer", "sortingLayer": "Default", "sortingOrder": 0}], "children": [
    {"name": "MekraHoverEffect", "id": "mekraEffect", "active": False, "position": [0, 0.2, 0], "components": [
        {"type": "ShapeRenderer", "shape": 2, "color": "#B48EAD80", "radius": 1.2, "sortingLayer": "Default",
         "sortingOrder": -1}]}]}

# The drone's drawing flies high above the walkers; its object keeps to the bottom of the view.
drone = {"name": "DroneFigure", "id": "drone", "position": [-40, -18, 0], "components": [
    {"type": "Drone", "graphicsContainer": "droneGraphics"}], "children": [
    {"name": "Graphics", "id": "droneGraphics", "children": [
        {"name": "Body", "position": [0, 26, 0], "scale": [2.5, 2.5, 1], "components": [
            {"type": "ShapeRenderer", "shape": 1, "size": [1.3, 0.7], "cornerRadius": 0.3, "color": "#5E81AC",
             "sortingLayer": "Props", "sortingOrder": 3}], "children": [
            {"name": "Eye", "position": [0, -0.05], "components": [
                {"type": "ShapeRenderer", "shape": 2, "radius": 0.16, "color": "#BF616A", "sortingLayer": "Props",
                 "sortingOrder": 4}]},
            {"name": "Rotor", "position": [0, 0.45], "components": [
                {"type": "ShapeRenderer", "shape": 0, "size": [1.4, 0.08], "color": "#D8DEE9", "sortingLayer": "Props",
                 "sortingOrder": 4}]}]}]}]}

bot_lines = [{"name": "BotLine%d" % i, "id": "botLine%d" % i, "position": [-36, -18, 0]} for i in range(3)]

sparks = {"name": "OpenParticles", "id": "openParticles", "components": [{
    "type": "ParticleSystem", "duration": 0.1, "looping": False, "playOnAwake": False,
    "startLifetime": [0.3, 0.6], "startSpeed": [2, 5], "startSize": [0.15, 0.35],
    "startColor": [0.83, 0.98, 0.54, 1], "gravityModifier": 0, "maxParticles": 80, "rateOverTime": 0,
    "bursts": [{"time": 0, "count": 14}], "emitShape": 1, "shapeRadius": 0.3, "simulationSpace": 1,
    "stopAction": 0, "sortingLayer": "Near Foreground", "sortingOrder": 10}]}

controller = {"name": "Credits", "id": "credits", "components": [
    {"type": "CreditsController",
     "botTemplate": "templates/Credits/CreditsBot.json",
     "botIconOn": BOT_ON,
     "heroRenderer": "heroFigure",
     "scanitMekra": "drone",
     "mekraSkinHoverEffect": "mekraEffect",
     "scrollingContainer": "scrolling",
     "botLines": ["botLine0", "botLine1", "botLine2"],
     "worldBoxes": ["world1", "world2", "world3", "world4", "world5"],
     "thankYouCanvasGroup": "thankYou",
     "botCountText": "botCount",
     "deathsCountText": "deathCount",
     "openParticles": "openParticles"},
    {"type": "MusicTrigger", "loopIndex": 1},
    {"type": "LevelAudio", "music": "event:/Music/Credits"},
]}

scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 18, "backgroundColor": "#12141C"}]},
    controller,
    hero_figure,
    drone,
] + bot_lines + [sparks, canvas]}

# The figure's drawing stands on the bottom of the view: the line walks along that edge.
credits_bot = {"root": {"name": "CreditsBot", "id": "root", "scale": [2, 2, 1], "components": [{"type": "CreditsBot"}],
                        "children": [{"name": "Graphics", "position": [0, 0.55, 0], "children": [
                            {"name": "Skeleton", "components": [
                                {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/bot.json",
                                 "initialSkinName": "Normal", "animationName": "Following", "loop": True},
                                {"type": "SkeletonRenderer", "sortingLayer": "Default", "sortingOrder": 4}]}]}]}}

# ---------------------------------------------------------------------------------------------
# The demo end screen: a canvas to place in a demo build's last scene.

demo_ref = "demoScreen"
def demo_call(op, argument=None, value=None):
    listener = {"target": demo_ref, "component": "DemoGameOverScreen", "operation": op}
    if argument:
        listener["argument"] = argument
        listener["value"] = value
    return [listener]

def demo_button(name, id, pos, entry, onclick):
    return obj(name, [rect(size=(460, 90), pos=pos), {"type": "Image", "color": TINT},
                      {"type": "Button", "colors": STATE_COLORS, "onClick": onclick},
                      {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT}],
               [obj("Label", [full(), text("", 40), loc(entry)])], id=id)

demo = {"root": obj("DemoGameOverScreen", [
    full(), {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0},
    {"type": "Image", "color": "#12141C", "raycastTarget": False},
    {"type": "DemoGameOverScreen", "thanksText": "thanks", "firstSelectedButton": "storeButton"}], [
    obj("Thanks", [rect(size=(1600, 200), pos=(0, 280)), text("", 100, GOLD, bold=True), loc("DEMO_THANKS")], id="thanks"),
    obj("Subline", [rect(size=(1600, 90), pos=(0, 150)), text("", 40, DIM), loc("DEMO_SUBLINE")]),
    demo_button("StoreButton", "storeButton", (0, 10), "DEMO_STORE", demo_call("OpenLink", "string", DEMO_LINKS["store"])),
    demo_button("NewsButton", "newsButton", (0, -100), "DEMO_NEWS", demo_call("OpenLink", "string", DEMO_LINKS["news"])),
    demo_button("HubButton", "hubButton", (0, -210), "DEMO_HUB", demo_call("GoToHub")),
    demo_button("QuitButton", "quitButton", (0, -320), "DEMO_QUIT", demo_call("QuitApplication")),
], id=demo_ref)}

def write(path, document):
    os.makedirs(os.path.dirname(os.path.join(CONTENT, path)), exist_ok=True)
    with open(os.path.join(CONTENT, path), "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")

write("scenes/Credits.json", scene)
write("templates/Credits/CreditsBot.json", credits_bot)
write("templates/UI/DemoGameOverScreen.json", demo)
