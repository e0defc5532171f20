#!/usr/bin/env python3
"""Writes the level-complete scene (content/scenes/Level Complete.json) and the leaderboard
row and divider templates (content/templates/Results/). Run from anywhere:
python3 tools/scenes/make_results.py"""
import os
import json

import ui_nodes
from ui_nodes import ACT, INK, SEL, full, group, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
LEVEL = "Level-Strings"
DIM = "#9AA3B5"
GOLD = "#F5C542"
PANEL = "#1B2230E6"
BUTTON = "#2B3A55"

def loc(entry, table=LEVEL):
    return ui_nodes.loc(entry, table)

def image(color, raycast=False):
    return {"type": "Image", "color": color, "raycastTarget": raycast}

screen_ref = "results"
def call(op, component="GameOverScreen", target=screen_ref):
    return [{"target": target, "component": component, "operation": op}]

def button(name, id, pos, entry, size=(320, 90), onclick=None):
    b = {"type": "Button"}
    if onclick: b["onClick"] = onclick
    return obj(name, [rect(size=size, pos=pos), {"type": "Image", "color": BUTTON}, b,
                      {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT}],
               [obj("Label", [full(), text("", 40), loc(entry)])], id=id)

def result_row(name, id, y, entry, value_id, mark_id=None):
    children = [
        obj("Label", [rect((0, 0.5), (0, 0.5), (240, 80), (40, 0), (0, 0.5)), text("", 34, DIM, align=0), loc(entry)]),
        # Label, value and mark each keep their own third of the row, in both languages.
        obj("Value", [rect((0, 0.5), (0, 0.5), (240, 80), (290, 0), (0, 0.5)), text("", 44, bold=True, align=0)],
            id=value_id),
    ]
    if mark_id:
        children.append(obj("NewRecord", [rect((1, 0.5), (1, 0.5), (200, 80), (-24, 0), (1, 0.5)),
                                          text("", 24, GOLD, align=2, bold=True), loc("RESULTS_NEW_RECORD")],
                            id=mark_id, active=False))
    return obj(name, [rect((0, 1), (1, 1), (0, 100), (0, y), (0.5, 1)), group(1.0)], children, id=id)

results_panel = obj("ResultsPanel", [rect(size=(760, 640), pos=(-450, 30)), image(PANEL)], [
    result_row("TimeRow", "timeRow", -30, "RESULTS_TIME", "timeText", "timeRecord"),
    result_row("GrapplesRow", "grapplesRow", -140, "RESULTS_GRAPPLES", "grapplesText", "grapplesRecord"),
    result_row("DeathsRow", "deathsRow", -250, "RESULTS_DEATHS", "deathsText", "deathsRecord"),
    result_row("BotsRow", "botsRow", -360, "RESULTS_BOTS", "botsText"),
    button("ContinueButton", "continueButton", (-190, -240), "RESULTS_CONTINUE", onclick=call("ContinueToHub")),
    button("ReplayButton", "replayButton", (190, -240), "RESULTS_REPLAY", onclick=call("ReplayLevel")),
])

def state(name, id, entry, extra=None):
    children = [obj("Message", [rect(size=(680, 120), pos=(0, 40)), text("", 38, DIM), loc(entry)])]
    if extra: children += extra
    return obj(name, [rect((0, 0), (1, 1), (-40, -140), (0, -40)), group(0.0)], children, id=id, active=False)

board_panel = obj("LeaderboardPanel", [rect(size=(760, 640), pos=(450, 30)), image(PANEL), {
    "type": "LeaderboardUI",
    "fallbackSelectable": "continueButton",
    "leaderboardLoadingGroup": "boardLoading",
    "leaderboardOnlineGroup": "boardOnline",
    "leaderboardOfflineGroup": "boardOffline",
    "leaderboardAccountDisconnectedGroup": "boardDisconnected",
    "noEntriesGroup": "boardNoEntries",
    "headerLoader": "boardHeaderLoader",
    "connectAccountButton": "boardConnect",
    "leaderboardEntriesContainer": "boardRows",
    "dividerThickTemplate": "templates/Results/DividerThick.json",
    "dividerThinTemplate": "templates/Results/DividerThin.json",
    "leaderboardTotalEntries": "boardTotal",
    "leaderboardEntryTemplate": "templates/Results/LeaderboardEntry.json",
}], [
    obj("Header", [rect((0, 1), (1, 1), (0, 90), (0, -20), (0.5, 1)), text("", 44, bold=True), loc("LEADERBOARD_TITLE")]),
    obj("HeaderLoader", [rect((1, 1), (1, 1), (80, 90), (-20, -20), (1, 1)), group(0.0)], [
        obj("Dots", [full(), text("...", 44, GOLD, align=2, bold=True)]),
    ], id="boardHeaderLoader"),
    obj("Online", [rect((0, 0), (1, 1), (-40, -140), (0, -40)), group(0.0)], [
        obj("Rows", [rect((0, 1), (1, 1), (0, 440), (0, 0), (0.5, 1)),
                     {"type": "VerticalLayoutGroup", "spacing": 2, "childAlignment": 1, "childControlWidth": True,
                      "childControlHeight": False, "childForceExpandWidth": True, "childForceExpandHeight": False}],
            id="boardRows"),
        obj("Total", [rect((0, 0), (1, 0), (0, 50), (0, 0), (0.5, 0)), text("", 30, DIM), loc("LEADERBOARD_TOTAL_ENTRIES")],
            id="boardTotal", active=False),
    ], id="boardOnline", active=False),
    state("Loading", "boardLoading", "LEADERBOARD_LOADING"),
    state("Offline", "boardOffline", "LEADERBOARD_OFFLINE"),
    state("Disconnected", "boardDisconnected", "LEADERBOARD_SIGNED_OUT", [
        button("ConnectButton", "boardConnect", (0, -100), "LEADERBOARD_SIGN_IN", size=(380, 90)),
    ]),
    state("NoEntries", "boardNoEntries", "LEADERBOARD_NO_ENTRIES"),
], id="leaderboard")

screen = {
    "type": "GameOverScreen",
    "firstSelectedButton": "continueButton",
    "levelTitle": "levelTitle",
    "botTemplate": "templates/Level/Bot.json",
    "heroRenderer": "heroFigure",
    "mekraSkinHoverEffect": "mekraEffect",
    "leaderboardUI": "leaderboard",
    "CreditsScene": "scenes/Outro Cinematic.json",
    "objectsToAnimate": ["timeRow", "grapplesRow", "deathsRow", "botsRow"],
    "timeText": "timeText",
    "grappleCountText": "grapplesText",
    "deathsText": "deathsText",
    "robotsSavedText": "botsText",
    "timeRecordText": "timeRecord",
    "grappleRecordText": "grapplesRecord",
    "deathsRecordText": "deathsRecord",
}

canvas = obj("ResultsCanvas", [full(), {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080],
                                        "matchWidthOrHeight": 0}, group(1.0), screen], [
    obj("Heading", [rect((0.5, 1), (0.5, 1), (1200, 60), (0, -40), (0.5, 1)), text("", 36, GOLD, bold=True),
                    loc("RESULTS_HEADING")]),
    obj("LevelTitle", [rect((0.5, 1), (0.5, 1), (1400, 100), (0, -100), (0.5, 1)), text("", 72, bold=True),
                       {"type": "LocalizedText"}], id="levelTitle"),
    results_panel,
    board_panel,
], id=screen_ref)

hero_figure = {"name": "HeroFigure", "id": "heroFigure", "position": [0, -7.5, 0], "components": [
    {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/hero.json", "initialSkinName": "Normal",
     "animationName": "Run", "loop": True},
    {"type": "SkeletonRenderer", "sortingLayer": "Default", "sortingOrder": 0}], "children": [
    {"name": "MekraHoverEffect", "id": "mekraEffect", "active": False, "position": [0, 0.2, 0], "components": [
        {"type": "ShapeRenderer", "shape": 2, "color": "#B48EAD80", "radius": 1.2, "sortingLayer": "Default",
         "sortingOrder": -1}]}]}

scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 9, "backgroundColor": "#12141C"}]},
    hero_figure,
    canvas,
]}

entry = {"root": obj("LeaderboardEntry", [rect(size=(680, 50)), {"type": "LayoutElement", "preferredHeight": 50},
                                          {"type": "LeaderBoardEntryUI", "usernameText": "name", "scoreText": "score",
                                           "highlight": "highlight"}], [
    obj("Highlight", [full(), image("#3FA7D655")], id="highlight"),
    # Names are escaped before they reach the text, so markup in them shows as written.
    obj("Name", [rect((0, 0), (1, 1), (-220, 0), (-100, 0)), text("", 32, align=0, rich=True)], id="name"),
    obj("Score", [rect((1, 0), (1, 1), (200, 0), (-10, 0), (1, 0.5)), text("", 32, align=2)], id="score"),
], id="root")}

def divider(name, height, color):
    return {"root": obj(name, [rect(size=(680, height)), {"type": "LayoutElement", "preferredHeight": height},
                               image(color)], id="root")}

def write(path, document):
    with open(os.path.join(CONTENT, path), "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")

os.makedirs(os.path.join(CONTENT, "templates", "Results"), exist_ok=True)
write("scenes/Level Complete.json", scene)
write("templates/Results/LeaderboardEntry.json", entry)
write("templates/Results/DividerThin.json", divider("DividerThin", 2, "#9AA3B580"))
write("templates/Results/DividerThick.json", divider("DividerThick", 6, "#F5C542"))
