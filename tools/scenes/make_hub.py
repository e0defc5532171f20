#!/usr/bin/env python3
"""Writes the hub scene (content/scenes/Hub.json) and its templates under
content/templates/Hub/: the level door, the elevator call button and the rack's bot figure.
Run from anywhere: python3 tools/scenes/make_hub.py

The hub is a tower of five floors, floor f at height 50 f, each with the six doors of its world
to the right of the elevator shaft at x = 0. Everything is drawn from vector shapes."""
import os
import json

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FLOORS = 5
DOORS = 6
FLOOR_SPACING = 50
DOOR_X0 = 13
DOOR_DX = 9
HALF_WIDTH = 64
SHAFT_HALF = 4
# Rescued bots each world's sixth door asks for (out of 40 in a world's first five levels).
BOT_REQUIREMENTS = [20, 60, 100, 140, 180]

TRIGGER, STATIC, IGNORE_CHARACTERS, WHIPPABLE = 10, 11, 14, 30
PROPS, BACK, FAR, FRONT = "Props", "Near Background", "Far Background", "Near Foreground"


def shape(kind, color, size=None, radius=None, corner=None, layer=PROPS, order=0):
    s = {"type": "ShapeRenderer", "shape": kind, "color": color, "sortingLayer": layer, "sortingOrder": order}
    if size is not None: s["size"] = list(size)
    if radius is not None: s["radius"] = radius
    if corner is not None: s["cornerRadius"] = corner
    return s


def rect(color, size, layer=PROPS, order=0):
    return shape(0, color, size=size, layer=layer, order=order)


def rounded(color, size, corner=0.2, layer=PROPS, order=0):
    return shape(1, color, size=size, corner=corner, layer=layer, order=order)


def circle(color, radius, layer=PROPS, order=0):
    return shape(2, color, radius=radius, layer=layer, order=order)


def text(value, size=5, color="#ECEFF4", bold=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": bold,
            "horizontalAlignment": 1, "verticalAlignment": 1, "wrapping": False, "richText": False}


def obj(name, components=None, children=None, pos=None, id=None, layer=None, active=True, tag=None, rotation=None):
    o = {"name": name}
    if id: o["id"] = id
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    if not active: o["active"] = False
    if pos is not None: o["position"] = list(pos)
    if rotation is not None: o["rotation"] = rotation
    o["components"] = components or []
    if children: o["children"] = children
    return o


def write(path, document):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def particles(color, count, order=12):
    return {"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
            "startLifetime": [0.4, 0.8], "startSpeed": [3, 7], "startSize": [0.1, 0.22], "startColor": color,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "emitShape": 1, "shapeRadius": 0.4,
            "sizeOverLifetime": [1, 0], "simulationSpace": 1, "sortingLayer": FRONT, "sortingOrder": order}


# ---------------------------------------------------------------- the door ----------------------
def door_template():
    lights = [obj("Light%d" % i, [circle("#A3BE8C", 0.22, order=8)], pos=(-2.45 + 0.7 * i, 0), id="light%d" % i)
              for i in range(8)]
    sockets = [obj("Socket%d" % i, [circle("#2E3440", 0.27, order=7)], pos=(-2.45 + 0.7 * i, 0)) for i in range(8)]
    rack = obj("Rack", [{"type": "LevelDisplayRobotHolder",
                         "switchSprites": ["light%d" % i for i in range(8)]}],
               [obj("Bar", [rounded("#3B4252", (5.8, 0.8), 0.3, order=6)])] + sockets + lights,
               pos=(0, 14.5), id="rack")

    def stat(name, id, x, icon, icon_x=-0.55, value_x=0.25, size=4):
        return obj(name, [], [obj("Icon", [icon], pos=(icon_x, 0)),
                              obj("Value", [text("-", size)], pos=(value_x, 0), id=id)], pos=(x, -0.75))

    screen = obj("Screen", [rounded("#283044", (5.6, 3.6), 0.3, order=4)], [
        obj("Number", [text("1-1", 4, "#88C0D0", bold=True)], pos=(0, 1.3), id="number"),
        obj("Locked", [], [
            obj("Padlock", [rounded("#4C566A", (0.8, 0.6), 0.1, order=5)], pos=(0, 0.45)),
            obj("Shackle", [circle("#4C566A", 0.28, order=5)], pos=(0, 0.8)),
            obj("LevelsLine", [], [obj("Icon", [rounded("#5E81AC", (0.4, 0.55), 0.05, order=5)], pos=(-0.7, 0)),
                                   obj("Text", [text("+ 1", 4.5)], pos=(0.3, 0), id="reqLevelsText")],
                pos=(0, -0.35), id="reqLevels", active=False),
            obj("BotsLine", [], [obj("Icon", [circle("#EBCB8B", 0.25, order=5)], pos=(-0.7, 0)),
                                 obj("Text", [text("+ 0", 4.5)], pos=(0.3, 0), id="reqBotsText")],
                pos=(0, -1.1), id="reqBots", active=False),
        ], id="locked"),
        obj("Unlocked", [], [
            obj("Title", [text("", 5, bold=True), {"type": "LocalizedText", "table": "Level-Strings", "entry": ""}],
                pos=(0, 0.1), id="titleU"),
            obj("Arrow", [shape(3, "#A3BE8C", order=5) | {"points": [[-0.3, 0.2], [0.3, 0.2], [0, -0.25]]}],
                pos=(0, -1.1)),
        ], id="unlocked", active=False),
        obj("Complete", [], [
            obj("Title", [text("", 4.5, bold=True), {"type": "LocalizedText", "table": "Level-Strings", "entry": ""}],
                pos=(0, 0.45), id="titleC"),
            # A best time is the widest value: its icon sits further out, clear of the digits.
            stat("Time", "bestTime", -1.45, circle("#88C0D0", 0.18, order=5), icon_x=-1.05, value_x=0.1, size=3.4),
            stat("Deaths", "bestDeaths", 0.75, rounded("#BF616A", (0.3, 0.36), 0.08, order=5)),
            stat("Grapples", "bestGrapples", 2.0, circle("#EBCB8B", 0.14, order=5)),
        ], id="complete", active=False),
    ], pos=(0, 8.8))

    def leaf(name, id, x, dx):
        return obj(name, [], [obj("Leaf", [rect("#4C566A", (1.6, 4.5), order=3)], pos=(dx, -2.25))],
                   pos=(x, 4.5), id=id)

    root = obj("Door", [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 2.2], "offset": [0, 3.5]},
        {"type": "LevelDisplay", "scene": "", "frameSpriteRenderer": "frame",
         "frameLockedSprite": "#4C566A", "frameUnlockedSprite": "#5E81AC", "frameCompleteSprite": "#EBCB8B",
         "doorLeft": "doorL", "doorRight": "doorR", "doorCollider": "block", "glowSprite": "glow",
         "entryAnchor": "anchor",
         "doorsOpenSound": "event:/Props/Door", "doorsCloseSound": "event:/Props/Door",
         "unlockSound": "event:/Level Select/Level onUnlock",
         "screenLockedGroup": "locked", "screenUnlockedGroup": "unlocked", "screenCompleteGroup": "complete",
         "requirementsLevelsGroup": "reqLevels", "requirementsBotsGroup": "reqBots",
         "requirementsLevelsText": "reqLevelsText", "requirementsBotsText": "reqBotsText",
         "titleUnlocked": "titleU", "titleComplete": "titleC",
         "bestTimeText": "bestTime", "bestDeathsText": "bestDeaths", "bestGrapplesText": "bestGrapples",
         "robotHolder": "rack", "robotTube": "tube", "noRecord": "-"},
    ], [
        obj("Frame", [rounded("#4C566A", (4.4, 5.4), 0.3, order=0)], pos=(0, 2.6), id="frame"),
        obj("Inside", [rect("#0E1016", (3.2, 4.5), order=1)], pos=(0, 2.25)),
        obj("Glow", [rect("#FFE08A50", (3.2, 4.5), order=2)], pos=(0, 2.25), id="glow"),
        leaf("DoorLeft", "doorL", -1.6, 0.8),
        leaf("DoorRight", "doorR", 1.6, -0.8),
        obj("Threshold", [{"type": "BoxCollider2D", "size": [2.8, 0.6], "offset": [0, 0.5]}],
            layer=IGNORE_CHARACTERS, id="block"),
        screen,
        obj("AnchorMount", [], [obj("EntryAnchor", pos=(0, -7.5), id="anchor", layer=WHIPPABLE) |
                                {"template": "templates/Level/AnchorSwitch.json"}], pos=(0, 13.9)),
        rack,
        obj("RobotTube", [rounded("#88C0D060", (1.6, 3.2), 0.4, layer=FRONT, order=20)], pos=(0, 38.5), id="tube"),
    ], id="root", layer=TRIGGER)
    return {"root": root}


# ---------------------------------------------------------------- elevator button ---------------
def button_template():
    root = obj("ElevatorButton", [
        {"type": "Rigidbody2D", "bodyType": 1},
        rounded("#A3BE8C", (0.9, 1.4), 0.2, order=6),
        {"type": "HubElevatorButton", "attachParticles": "sparks", "bottomPiece": "handle", "startEnabled": False,
         "sendResetEvents": True, "reverse": False, "isPermanent": True, "resetTime": 0.5,
         "activateSound": "event:/Props/Switch", "switchTriggered": [], "screenText": "label",
         "worldUnlockSound": "event:/Level Select/Level onUnlock", "offColor": "#808080"},
    ], [
        obj("UnlockParticles", [particles("#A3BE8C", 30)]),
        obj("Label", [text("1", 6, "#ECEFF4", bold=True)], pos=(0, 1.1), id="label"),
        obj("BottomPiece", [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5},
                            circle("#E06C4C", 0.4, order=7)],
            [obj("AttachSparks", [particles("#FFE08A", 12, 8)], id="sparks")],
            pos=(0, -1.3), id="handle", layer=WHIPPABLE),
    ], id="root", layer=WHIPPABLE)
    return {"root": root}


def rack_bot_template():
    root = obj("RackBot", [{"type": "CreditsBot"}], [
        obj("Graphics", [], [obj("Skeleton", [
            {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/bot.json", "initialSkinName": "Normal",
             "animationName": "Plugin_Loop", "loop": True},
            {"type": "SkeletonRenderer", "sortingLayer": FRONT, "sortingOrder": 0}])])
    ], id="root", active=False)
    return {"root": root}


# ---------------------------------------------------------------- the scene ---------------------
def door_instance(world, level):
    name = "%02d.%02d" % (world, level)
    return {"template": "templates/Hub/Door.json", "name": "Door %s" % name,
            "position": [DOOR_X0 + DOOR_DX * (level - 1), 0],
            "set": [{"path": "", "component": "LevelDisplay", "fields": {"scene": level_scene(world, level)}},
                    {"path": "Screen/Number", "component": "Text", "fields": {"text": "%d-%d" % (world, level)}}]}


def level_scene(world, level):
    """The scene path of a level door: the build list's scene of that world and level, or, for a
    level not made yet, "WW.LL Level" (run this again once the level is in the build list)."""
    prefix = "scenes/%02d.%02d " % (world, level)
    for path in BUILD:
        if path.startswith(prefix):
            return path
    return prefix + "Level.json"


# Each floor is paved with its world's ground and sounds like it underfoot.
FLOOR_GROUND = [("FactoryFloor", "Metal"), ("Slag", "Stone"), ("Grating", "Metal"), ("Planks", "Leaves"),
                ("Plate", "Metal")]


def ground(name, f, width, x):
    """A floor's ground beside the shaft: a box the hero stands on, drawn by its world's terrain
    material. The box stays the collider, so the hub plays exactly as before."""
    material, footstep = FLOOR_GROUND[f]
    half = width / 2
    paving = {"template": "templates/Terrain/%s.json" % material, "name": "Paving",
              "set": [{"component": "TerrainPath2D", "fields": {
                  "points": [[-half, -1], [half, -1], [half, 1], [-half, 1]], "generateCollider": False}}]}
    return obj(name, [{"type": "BoxCollider2D", "size": [width, 2]}, {"type": footstep}], [paving],
               pos=(x, -1), layer=STATIC)


def floor(f):
    y = FLOOR_SPACING * f
    ground_w = HALF_WIDTH + 2 - SHAFT_HALF
    ground_x = SHAFT_HALF + ground_w / 2
    return obj("Floor %d" % (f + 1), [], [
        # See-through, so that the works' backdrop shows behind the tower like a view through glass.
        obj("Wall", [rect("#1E2230A0" if f % 2 == 0 else "#21232FA0", (2 * HALF_WIDTH + 8, FLOOR_SPACING - 2),
                          layer=FAR, order=0)], pos=(0, FLOOR_SPACING / 2 - 1)),
        obj("Stripe", [rect("#2A3042", (2 * HALF_WIDTH + 8, 1.2), layer=FAR, order=1)], pos=(0, 24)),
        obj("Sign", [text("%d" % (f + 1), 30, "#3B4252", bold=True)], pos=(-30, 12)),
        ground("GroundLeft", f, ground_w, -ground_x),
        ground("GroundRight", f, ground_w, ground_x),
        obj("WallLeft", [{"type": "BoxCollider2D", "size": [2, 40]}, rect("#2E3440", (2, 40), order=10)],
            pos=(-HALF_WIDTH - 1, 19), layer=STATIC),
        obj("WallRight", [{"type": "BoxCollider2D", "size": [2, 40]}, rect("#2E3440", (2, 40), order=10)],
            pos=(HALF_WIDTH + 1, 19), layer=STATIC),
    ], pos=(0, y))


def elevator():
    buttons = []
    for f in range(FLOORS):
        buttons.append({"template": "templates/Hub/ElevatorButton.json", "id": "button%d" % f,
                        "name": "CallButton %d" % (f + 1), "position": [-3 + 1.5 * f, 7.4],
                        "set": [{"path": "Label", "component": "Text", "fields": {"text": "%d" % (f + 1)}}]})

    def car_door(name, id, x, dx):
        return obj(name, [], [obj("Leaf", [rect("#81A1C1", (4, 0.3), layer=FRONT, order=2)], pos=(dx, 0))],
                   pos=(x, 9.0), id=id)

    return obj("Elevator", [
        {"type": "BoxCollider2D", "size": [2 * SHAFT_HALF, 1], "offset": [0, -0.5]},
        {"type": "KinematicPlatform"},
        {"type": "HubElevator", "gate": "gate", "doorRight": "carDoorR", "doorLeft": "carDoorL",
         "botCountText": "botCount", "activateSound": "event:/Props/Elevator",
         "callButtons": ["button%d" % f for f in range(FLOORS)],
         "doorCloseRotation": [0, 0, 90], "doorOpenRotation": [0, 0, 0],
         "gateOpenPos": [0, -3.5, 0], "gateClosePos": [0, -0.5, 0], "animDuration": 0.75, "animEase": 3},
    ], [
        obj("Floor", [rect("#4C566A", (2 * SHAFT_HALF, 1), order=9)], pos=(0, -0.5)),
        # The machinery under the floor hides the open gate.
        obj("Underside", [rect("#2E3440", (2 * SHAFT_HALF, 3), order=9)], pos=(0, -2.5)),
        obj("Back", [rect("#262B38", (2 * SHAFT_HALF, 10), layer=BACK, order=0)], pos=(0, 5)),
        obj("Roof", [rect("#4C566A", (2 * SHAFT_HALF + 1, 0.6), order=9)], pos=(0, 10.3)),
        obj("PillarLeft", [rect("#434C5E", (0.4, 10.6), order=9)], pos=(-SHAFT_HALF - 0.2, 5)),
        obj("PillarRight", [rect("#434C5E", (0.4, 10.6), order=9)], pos=(SHAFT_HALF + 0.2, 5)),
        obj("Counter", [rounded("#1B2130", (2.6, 1.2), 0.2, order=10)],
            [obj("Digits", [text("000", 6, "#EBCB8B", bold=True)], pos=(0.3, 0), id="botCount"),
             obj("Icon", [circle("#EBCB8B", 0.25, order=11)], pos=(-0.85, 0))], pos=(0, 11.4)),
        car_door("DoorLeft", "carDoorL", -SHAFT_HALF, 2),
        car_door("DoorRight", "carDoorR", SHAFT_HALF, -2),
        obj("Gate", [], [obj("Bars", [rect("#88C0D060", (2 * SHAFT_HALF, 3), layer=BACK, order=1)], pos=(0, 1.5))],
            pos=(0, -3.5), id="gate"),
    ] + buttons, id="car")


def backdrop():
    """World 1's backdrop. Its layers keep their height on the screen (a vertical factor of 1), so
    every floor looks out on the same skyline, set lower for the hub's camera, which looks at its
    floor from higher up than a level's does."""
    def level(name, factor_x):
        return {"path": name, "component": "ParallaxLayer", "fields": {"factor": [factor_x, 1.0]}}
    return {"template": "templates/Backdrops/World1.json", "name": "Backdrop", "position": [0, -7],
            "set": [level("Far", 0.85), level("Mid", 0.65), level("Near", 0.4)]}


def hub_scene():
    rooms = [{"id": "Floor %d" % (f + 1), "dimensions": [-HALF_WIDTH - 2, FLOOR_SPACING * f - 2, 2 * HALF_WIDTH + 4, 30],
              "transitionDuration": 0.5} for f in range(FLOORS)]
    worlds = [obj("World %d" % (w + 1), [], [door_instance(w + 1, l + 1) for l in range(DOORS)],
                  pos=(0, FLOOR_SPACING * w)) for w in range(FLOORS)]
    return {"objects": [
        obj("Main Camera", [
            {"type": "Camera", "orthographicSize": 9, "backgroundColor": "#12141C"},
            {"type": "CameraRig", "horizontalFollowSmoothness": 0.15, "verticalFollowSmoothness": 0.15},
            {"type": "ForwardFocus"},
            {"type": "CameraRooms", "rooms": rooms, "automaticRoomActivation": False},
            {"type": "CameraCinematics", "endDuration": 1.0, "endEaseType": 3},
        ], pos=(7, 4, -10)),
        backdrop(),
        obj("Tower", [], [floor(f) for f in range(FLOORS)]),
        obj("LevelManager", [{"type": "EffectsStore"}, {
            "type": "LevelManager",
            "Checkpoints": [{"index": 0, "position": [7, 0], "trigger": [0, 1, 2, 2], "tubeHeight": 10}],
            "Robots": [], "checkpoint": None, "levelExits": []}]),
        obj("WorldManager", [{"type": "WorldManager", "elevator": "car", "worldRobotRequirements": BOT_REQUIREMENTS,
                              "robotTemplate": "templates/Hub/RackBot.json"}], worlds),
        elevator(),
        obj("Hub Audio", [{"type": "LevelAudio", "music": "event:/Music/Hub", "ambient": "event:/Ambience/Hub",
                           "restartMusicOnDeath": False}]),
    ]}


with open(os.path.join(CONTENT, "scenes", "build.json")) as f:
    BUILD = json.load(f)["scenes"]

write("templates/Hub/Door.json", door_template())
write("templates/Hub/ElevatorButton.json", button_template())
write("templates/Hub/RackBot.json", rack_bot_template())
write("scenes/Hub.json", hub_scene())
