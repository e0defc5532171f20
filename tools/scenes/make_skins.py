#!/usr/bin/env python3
"""Writes the skins screen (content/templates/UI/SkinsScreen.json), its card
(content/templates/UI/SkinCard.json) and the hub's new-skin reminder
(content/templates/UI/SkinReminder.json). Run from anywhere: python3 tools/scenes/make_skins.py"""
import os
import json

import ui_nodes
from ui_nodes import ACT, INK, SEL, full, group, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SKINS = "Skins-Strings"
DIM = "#B9C1D3"
GOLD = "#F5C542"
BACKDROP = "#0B1018F0"
PANEL = "#1B2230"
CARD = "#7FA3E0"  # tinted down while not selected: the selected card stands out bright
BUTTON = "#2B3A55"


def image(color, raycast=False, sprite=None, preserve=False):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if preserve:
        i["preserveAspect"] = True
    return i


def loc(entry, table="UI-Strings"):
    return ui_nodes.loc(entry, table)


def wrapped(value, size, color=INK, bold=False):
    t = text(value, size, color, bold=bold)
    t["wrapping"] = True
    return t


# A card: the bar under it that marks the skin worn (the toggle's graphic), then the skin's icon,
# which must stay the second child.
card = {"root": obj("SkinCard", [
    rect(size=(200, 200)),
    image(CARD, raycast=True),
    {"type": "ToggleSkinButton", "graphic": "cardWorn", "targetGraphic": "root", "navigation": {"mode": 3},
     "colors": {"normalColor": [0.36, 0.4, 0.48, 1], "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.85, 0.85, 0.85, 1],
                "selectedColor": [1, 1, 1, 1], "disabledColor": [0.36, 0.4, 0.48, 1]}},
], [
    obj("Worn", [rect((0, 0), (1, 0), (0, 12), (0, -16), (0.5, 1)), image(GOLD)], id="cardWorn"),
    obj("Icon", [rect((0, 0), (1, 1), (-36, -36)), image("#FFFFFF", preserve=True)]),
], id="root")}

back = obj("BackButton", [
    rect((0, 1), (0, 1), (260, 90), (60, -50), (0, 1)), image(BUTTON, raycast=True),
    {"type": "Button", "onClick": [{"target": "root", "component": "SkinsScreen", "operation": "Close"}]},
    {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT},
], [obj("Label", [full(), text("", 40), loc("BACK")])], id="backButton")

cards = obj("Cards", [
    rect(size=(720, 720), pos=(-420, -40)),
    {"type": "ScrollRect", "content": "cardContent", "viewport": "cardViewport", "horizontal": False,
     "vertical": True, "movementType": 2},
], [
    obj("Viewport", [full(), {"type": "RectMask2D"}], [
        obj("Content", [
            rect((0, 1), (1, 1), (0, 720), (0, 0), (0.5, 1)),
            {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [40, 40], "constraint": 1,
             "constraintCount": 3, "padding": {"left": 20, "right": 20, "top": 20, "bottom": 20}},
            {"type": "ToggleGroup", "allowSwitchOff": False},
        ], id="cardContent"),
    ], id="cardViewport"),
])

preview = obj("PreviewPanel", [rect(size=(640, 820), pos=(440, -20)), image(PANEL)], [
    obj("MekraGlow", [rect(size=(420, 420), pos=(0, 150)), image("#7FE0FF40")], id="mekraGlow", active=False),
    obj("Hero", [
        rect(size=(560, 520), pos=(0, 130)),
        {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/hero.json", "initialSkinName": "Normal",
         "animationName": "Idle", "loop": True, "useUnscaledTime": True},
        {"type": "SkeletonRenderer", "enabled": False},
        {"type": "SkinPreviewGraphic", "unitsToCanvas": 180, "bottomMargin": 30, "raycastTarget": False},
    ], id="heroPreview"),
    obj("SkinName", [rect(size=(600, 80), pos=(0, -200)), text("", 52, GOLD, bold=True), loc("SKIN_LOCKED")],
        id="skinName"),
    obj("SkinText", [rect(size=(580, 150), pos=(0, -320)), wrapped("", 34, DIM), loc("Normal_Desc", SKINS)],
        id="skinText"),
])

screen = {"root": obj("SkinsScreen", [
    full(),
    image(BACKDROP, raycast=True),
    group(1.0),
    {"type": "SkinsScreen",
     "backButton": "backButton",
     "contentPanel": "cardContent",
     "scrollRect": "cards",
     "toggleGroup": "cardContent",
     "titleLocalized": "skinName",
     "descriptionLocalized": "skinText",
     "lockedLocalizedString": {"table": "UI-Strings", "entry": "SKIN_LOCKED"},
     "toggleTemplate": "templates/UI/SkinCard.json",
     "heroPreview": "heroPreview",
     "mekraHoverEffect": "mekraGlow",
     "unlockSound": "event:/Level Select/Level onUnlock"},
], [
    obj("Title", [rect((0.5, 1), (0.5, 1), (800, 100), (0, -45), (0.5, 1)), text("", 64, bold=True),
                  loc("SKINS_TITLE")]),
    back,
    dict(cards, id="cards"),
    preview,
], id="root")}

reminder = {"root": obj("SkinReminder", [
    rect((0.5, 1), (0.5, 1), (820, 90), (0, -40), (0.5, 1)),
    image("#1B2230E0"),
    group(0.0),
    {"type": "SkinReminderUI", "skinReminderText": "reminderText", "newSkinGroup": "root", "newSkinRect": "root"},
], [
    obj("Text", [full(), text("", 38, GOLD, bold=True), loc("SKIN_REMINDER")], id="reminderText"),
], id="root")}


def write(relative, document):
    path = os.path.join(CONTENT, relative)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")


write("templates/UI/SkinCard.json", card)
write("templates/UI/SkinsScreen.json", screen)
write("templates/UI/SkinReminder.json", reminder)
