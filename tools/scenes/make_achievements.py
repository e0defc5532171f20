#!/usr/bin/env python3
"""Writes the achievements screen (content/templates/UI/AchievementScreen.json) and its row
(content/templates/UI/AchievementListItem.json). Run from anywhere:
python3 tools/scenes/make_achievements.py"""
import json
import os

import ui_nodes
from ui_nodes import ACT, SEL, full, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
DIM = "#B4BCCB"
GOLD = "#F5C542"
PANEL = "#1B2230F2"
ROW = "#44608F"  # the selected row; the others are tinted darker
BUTTON = "#2B3A55"
ROW_WIDTH = 1040
ROW_HEIGHT = 112


def loc(entry, table="UI-Strings"):
    return ui_nodes.loc(entry, table)


def image(color, raycast=False, sprite=None, preserve=False):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if preserve:
        i["preserveAspect"] = True
    return i


screen_ref = "root"

back_button = obj("BackButton", [
    rect((0.5, 0), (0.5, 0), (340, 90), (0, 40), (0.5, 0)), image(BUTTON, True),
    {"type": "Button", "onClick": [{"target": screen_ref, "component": "AchievementScreen", "operation": "Close"}]},
    {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT},
], [obj("Label", [full(), text("", 40), loc("BACK")])], id="backButton")

rows = obj("Rows", [
    rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
    {"type": "VerticalLayoutGroup", "spacing": 14, "childAlignment": 1,
     "padding": {"left": 0, "right": 0, "top": 16, "bottom": 16},
     "childControlWidth": False, "childControlHeight": False,
     "childForceExpandWidth": False, "childForceExpandHeight": False},
    {"type": "ContentSizeFitter", "verticalFit": 2},
], id="rows")

list_view = obj("List", [
    rect((0.5, 1), (0.5, 1), (1180, 700), (0, -140), (0.5, 1)),
    # Clear, but it catches a drag that starts between rows.
    image("#00000001", True),
    {"type": "RectMask2D"},
    {"type": "ScrollRect", "content": "rows", "horizontal": False, "vertical": True, "movementType": 2,
     "inertia": True},
], [rows], id="list")

panel = obj("Panel", [rect(size=(1280, 1000)), image(PANEL)], [
    obj("Counter", [rect((0.5, 1), (0.5, 1), (1200, 90), (0, -30), (0.5, 1)), text("", 56, GOLD, bold=True),
                    loc("ACHIEVEMENTS_TOTAL")], id="counter"),
    list_view,
    back_button,
])

screen = {
    "root": obj("AchievementScreen", [
        full(), image("#07090EE6", True),
        {"type": "AchievementScreen", "contentPanel": "rows", "achievementListTransform": "rows",
         "scrollRect": "list", "listItemTemplate": "templates/UI/AchievementListItem.json",
         "backButton": "backButton", "totalAchievementsText": "counter"},
    # Made closed: the rows are built when it is made, and it first opens from the pause screen.
    ], [panel], id=screen_ref, active=False),
}

row = {
    "root": obj("AchievementListItem", [
        rect(size=(ROW_WIDTH, ROW_HEIGHT)),
        {"type": "LayoutElement", "preferredWidth": ROW_WIDTH, "preferredHeight": ROW_HEIGHT},
        image(ROW, True),
        {"type": "AchievementListItem", "targetGraphic": "root", "iconHolder": "icon", "completedCheck": "check",
         "titleLocalized": "title", "descriptionLocalized": "description", "navigation": {"mode": 2},
         "colors": {"normalColor": "#A0A0A0", "highlightedColor": "#C8C8C8", "pressedColor": "#E0E0E0",
                    "selectedColor": "#FFFFFF", "disabledColor": "#A0A0A080"}},
    ], [
        # The title comes first: the row takes the first localized text among its children.
        obj("Title", [rect((0, 1), (0, 1), (780, 52), (128, -10), (0, 1)), text("", 36, bold=True, align=0),
                      {"type": "LocalizedText"}], id="title"),
        obj("Description", [rect((0, 1), (0, 1), (800, 44), (128, -60), (0, 1)), text("", 28, DIM, align=0),
                            {"type": "LocalizedText"}], id="description"),
        obj("Icon", [rect((0, 0.5), (0, 0.5), (96, 96), (14, 0), (0, 0.5)), image("#FFFFFF", preserve=True)],
            id="icon"),
        obj("Check", [rect((1, 0.5), (1, 0.5), (60, 60), (-26, 0), (1, 0.5)),
                      image("#FFFFFF", sprite="sprites/ui/achievement_check.png", preserve=True)],
            id="check", active=False),
    ], id="root"),
}


def write(path, document):
    with open(os.path.join(CONTENT, path), "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")


write("templates/UI/AchievementScreen.json", screen)
write("templates/UI/AchievementListItem.json", row)
