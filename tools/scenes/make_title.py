#!/usr/bin/env python3
"""Writes the title scene (content/scenes/Title.json) and its save-slot button template
(content/templates/Title/SaveSlotButton.json). Run from anywhere: python3 tools/scenes/make_title.py"""
import os
import json

from ui_nodes import ACT, SEL, STATE_COLORS, TINT, full, group, loc, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

def label(entry, size=40, id=None, name="Label"):
    return obj(name, [full(), text("", size), loc(entry)], id=id)

def button(name, id, pos, entry, size=(420, 90), onclick=None, label_id=None):
    b = {"type": "Button", "colors": STATE_COLORS}
    if onclick: b["onClick"] = onclick
    return obj(name, [rect(size=size, pos=pos), {"type": "Image", "color": TINT}, b,
                      {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT}],
               [label(entry, id=label_id)], id=id)

screen_ref = "titleScreen"
def call(op):
    return [{"target": screen_ref, "component": "StartScreen", "operation": op}]

slots = []
for i in range(3):
    slots.append({"template": "templates/Title/SaveSlotButton.json", "id": "slot%d" % i, "name": "Slot %d" % (i + 1),
                  "set": [{"path": "", "component": "RectTransform", "fields": {"anchoredPosition": [0, 260 - 260 * i]}}]})

press_page = obj("PressStartPage", [full(), group(0.0)], [
    obj("Logo", [rect(size=(1200, 240), pos=(0, 200)), text("VELMORA", 160, bold=True)]),
    obj("Prompt", [rect(size=(1200, 100), pos=(0, -260)), text("", 56), loc("PRESS_ANY_BUTTON")], id="prompt"),
], id="pressStart")

file_info = obj("FileInfo", [rect((0.5, 0), (1, 1), (0, 0)), group(0.0)], [
    obj("FileName", [rect(size=(800, 100), pos=(0, 300)), text("", 64, bold=True), {"type": "LocalizedText"}], id="fileName"),
    button("StartButton", "startButton", (0, 80), "START_GAME"),
    button("DeleteButton", "deleteButton", (0, -40), "DELETE_SAVE"),
    button("BackButton", "backButton", (0, -160), "BACK"),
], id="fileInfo")

delete_confirm = obj("DeleteConfirm", [rect(size=(1000, 420)), {"type": "Image", "color": "#12141CF0"}, group(0.0)], [
    obj("Question", [rect(size=(900, 160), pos=(0, 90)), text("", 44), loc("DELETE_SAVE_CONFIRM")]),
    button("YesButton", "yesButton", (-220, -110), "YES", size=(360, 90)),
    button("NoButton", "noButton", (220, -110), "NO", size=(360, 90)),
], id="deleteConfirm")

save_page = obj("SaveManagement", [full(), group(0.0)], [
    obj("Illustration", [rect((0.5, 0), (1, 1), (0, 0)), {"type": "Image", "color": "#3FA7D655"}, group(0.0)], [
        obj("Hero", [rect(size=(640, 640)), {"type": "Image", "color": "#FFFFFF", "sprite": "sprites/ui/hero_illustration.png", "raycastTarget": False}]),
    ], id="illustration"),
    obj("SlotList", [rect((0, 0), (0.5, 1), (0, 0)), group(0.0)], slots, id="slotList"),
    file_info,
    delete_confirm,
    button("OptionsButton", "optionsButton", (-760, -470), "OPTIONS", size=(300, 70), onclick=call("OpenOptions")),
], id="saveManagement")

def reminder_group(name, id, entry):
    return obj(name, [rect(size=(900, 120), pos=(0, 120)), text("", 44), loc(entry)], id=id)

reminder = obj("ControllerReminder", [rect(size=(1100, 600)), {"type": "Image", "color": "#12141CF0"},
                                      group(0.0),
                                      {"type": "ControllerReminder", "backButton": "reminderBack",
                                       "openControllerMapperButton": "reminderRemap", "startGameButton": "reminderStart",
                                       "touchControls": "reminderTouch", "bestWithControllerGroup": "reminderBest",
                                       "unknownControllerGroup": "reminderUnknown", "knownControllerGroup": "reminderKnown",
                                       "controllerNameText": "reminderName"}], [
    reminder_group("TouchControls", "reminderTouch", "TOUCH_CONTROLS"),
    reminder_group("BestWithController", "reminderBest", "BEST_WITH_CONTROLLER"),
    reminder_group("UnknownController", "reminderUnknown", "UNKNOWN_CONTROLLER"),
    reminder_group("KnownController", "reminderKnown", "KNOWN_CONTROLLER"),
    obj("ControllerName", [rect(size=(900, 80), pos=(0, 10)), text("", 36)], id="reminderName"),
    button("RemapButton", "reminderRemap", (0, -110), "CONTROLS", size=(360, 80)),
    button("StartButton", "reminderStart", (-380, -220), "START_GAME", size=(320, 80)),
    button("BackButton", "reminderBack", (380, -220), "BACK", size=(320, 80)),
], id="reminder")

start_screen = {
    "type": "StartScreen",
    "newGameFirstLevel": "scenes/00.01 Intro Cinematic.json",
    "pressStartGroup": "pressStart", "saveManagementGroup": "saveManagement", "leftPageSubGroup": "slotList",
    "fileInfoSubGroup": "fileInfo", "deleteSaveSubGroup": "deleteConfirm", "veskIllustration": "illustration",
    "controllerReminder": "reminder", "pressStartText": "prompt", "saveButtons": ["slot0", "slot1", "slot2"],
    "fileNameText": "fileName", "startGameButton": "startButton", "backButton": "backButton",
    "deleteSaveButton": "deleteButton", "confirmDeleteYesButton": "yesButton", "confirmDeleteNoButton": "noButton",
    "quitGameButton": "quitButton", "pressStartSound": ACT, "versionLocalizedString": "version",
    "veskSmallLogo": "smallLogo",
    "startGameLoc": {"table": "UI-Strings", "entry": "START_GAME"},
    "continueGameLoc": {"table": "UI-Strings", "entry": "CONTINUE_GAME"},
    "newGameLoc": {"table": "UI-Strings", "entry": "NEW_GAME_SLOT"},
    "fileLoc": {"table": "UI-Strings", "entry": "FILE_SLOT"},
    "tapToStart": {"table": "UI-Strings", "entry": "TAP_TO_START"},
    "pressAnyButtonText": "prompt",
}

canvas = obj("TitleCanvas", [full(), {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0}, group(1.0), start_screen], [
    # A veil over the works' skyline, dark enough for the text, light enough to show the place.
    obj("Background", [full(), {"type": "Image", "color": "#1B2230B0", "raycastTarget": False}]),
    press_page,
    save_page,
    obj("Version", [rect((1, 0), (1, 0), (600, 60), (-20, 20), (1, 0)), text("", 28, "#9AA3B5", align=2), loc("VERSION")], id="version"),
    obj("SmallLogo", [rect((0, 1), (0, 1), (300, 60), (20, -20), (0, 1)), text("VELMORA", 32, "#9AA3B5", align=0, bold=True)], id="smallLogo"),
    button("QuitButton", "quitButton", (760, -470), "QUIT_GAME", size=(300, 70), onclick=call("QuitApplication")),
    reminder,
], id=screen_ref)

scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 9, "backgroundColor": "#12141C"}]},
    # World 1's backdrop behind the menus, its layers held where the hub holds them.
    {"template": "templates/Backdrops/World1.json", "name": "Backdrop", "position": [0, -7]},
    canvas,
    {"name": "Title Audio",
     "components": [{"type": "LevelAudio", "music": "event:/Music/Title", "ambient": "", "restartMusicOnDeath": False}]},
]}

slot_template = {"root": obj("SaveSlotButton", [
    rect(size=(760, 220)), {"type": "Image", "color": TINT}, {"type": "Button", "colors": STATE_COLORS}, group(1.0),
    {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT},
    {"type": "ButtonFileSelect", "filenameText": "name", "lastSaveText": "lastSave", "botNumText": "bots",
     "gameCompletedStar": "star", "levelCompleteIcons": ["world1", "world2", "world3", "world4", "world5"],
     "fileDetailsCanvasGroup": "details",
     "newGameLoc": {"table": "UI-Strings", "entry": "NEW_GAME_SLOT"},
     "fileLoc": {"table": "UI-Strings", "entry": "FILE_SLOT"}, "loadingGroup": "loading"},
], [
    obj("Name", [rect((0, 0.5), (1, 1), (-40, 0), (0, 0)), text("", 48, bold=True), {"type": "LocalizedText"}], id="name"),
    obj("Details", [rect((0, 0), (1, 0.5), (0, 0)), group(0.0)], [
        obj("LastSave", [rect((0, 0), (0.45, 1), (0, 0)), text("", 28, "#C8CEDA")], id="lastSave"),
        obj("Bots", [rect((0.45, 0), (0.6, 1), (0, 0)), text("0", 32)], id="bots"),
        obj("Star", [rect((1, 1), (1, 1), (48, 48), (-40, 80)), {"type": "Image", "color": "#FFD24A"}], id="star"),
    ] + [obj("World%d" % w, [rect((0.6, 0.5), (0.6, 0.5), (36, 36), (30 + 52 * (w - 1), 0)),
                             {"type": "Image", "color": "#55607A"}], id="world%d" % w) for w in range(1, 6)],
        id="details"),
    obj("Loading", [rect((0, 0), (1, 0.5), (0, 0)), text("", 32, "#C8CEDA"), loc("LOADING")], id="loading"),
], id="root")}

json.dump(scene, open(os.path.join(CONTENT, "scenes/Title.json"), "w"), indent=2, ensure_ascii=False)
json.dump(slot_template, open(os.path.join(CONTENT, "templates/Title/SaveSlotButton.json"), "w"), indent=2, ensure_ascii=False)
