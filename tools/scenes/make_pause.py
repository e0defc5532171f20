#!/usr/bin/env python3
"""Writes the pause menu and the options menu templates (content/templates/UI/PauseScreen.json and
OptionsScreen.json). Run from anywhere: python3 tools/scenes/make_pause.py"""
import os
import json

from ui_nodes import ACT, SEL, STATE_COLORS, TINT, full, group, loc, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
DIM = "#9AA3B5"
GOLD = "#F5C542"
BOARD = "Level-Strings"  # the leaderboard panel shares its texts with the results screen
PANEL = "#161C28F4"
ROW = TINT
COLORS = STATE_COLORS
NO_NAV = {"mode": 0}


def image(color, raycast=True, sprite=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite: c["sprite"] = sprite
    return c


def feedback():
    return {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT}


def height(h):
    return {"type": "LayoutElement", "preferredHeight": h}


def call(op, component, target, argument=None):
    listener = {"target": target, "component": component, "operation": op}
    if argument: listener["argument"] = argument
    return [listener]


def label(entry, size=38, align=1, color="#F2F0E6", amin=(0, 0), amax=(1, 1), sz=(0, 0), pos=(0, 0), pivot=(0.5, 0.5),
          id=None, bold=False):
    return obj("Label", [rect(amin, amax, sz, pos, pivot), text("", size, color, align=align, bold=bold), loc(entry)], id=id)


# ---------------------------------------------------------------------------------------------
# The pause menu.

PAUSE = "pause"


def pause_call(op, argument=None):
    return call(op, "PauseScreen", PAUSE, argument)


def menu_button(name, id, entry, op, children=None):
    kids = [label(entry, 36)]
    if children: kids += children
    return obj(name, [rect(size=(560, 76)), image(ROW), {"type": "Button", "colors": COLORS, "onClick": pause_call(op)},
                      feedback(), height(76)], kids, id=id)


def column(name, children, id=None, spacing=12):
    return obj(name, [rect(size=(560, 0)), {"type": "VerticalLayoutGroup", "spacing": spacing, "childAlignment": 1,
                                            "childControlWidth": True, "childControlHeight": True,
                                            "childForceExpandWidth": True, "childForceExpandHeight": False}],
               children, id=id)


skin_badge = obj("SkinBadge", [rect((1, 0.5), (1, 0.5), (56, 56), (-20, 0), (1, 0.5)),
                               image("#F5C542", raycast=False, sprite="sprites/ui/hud/bot_on.png")], [
    obj("Count", [full(), text("0", 30, "#161C28", bold=True)]),
], id="skinBadge")

leaderboard_toggle = obj("LeaderboardToggle", [
    rect(size=(560, 76)), image(ROW),
    {"type": "Toggle", "colors": COLORS, "graphic": "boardCheck", "isOn": False,
     "onValueChanged": pause_call("ToggleLeaderboard", "dynamic")},
    feedback(), height(76)], [
    label("PAUSE_LEADERBOARD", 36, align=0, sz=(-130, 0), pos=(-45, 0)),
    obj("Box", [rect((1, 0.5), (1, 0.5), (48, 48), (-24, 0), (1, 0.5)), image("#0E121A", raycast=False)], [
        obj("Check", [rect(size=(30, 30)), image(GOLD, raycast=False)], id="boardCheck"),
    ]),
], id="boardToggle")

buttons = column("Buttons", [
    menu_button("ResumeButton", "resume", "PAUSE_RESUME", "ResumeGame"),
    column("LevelButtons", [
        menu_button("RestartCheckpointButton", "restartCheckpoint", "PAUSE_RESTART_CHECKPOINT", "RestartSequence"),
        menu_button("RestartLevelButton", "restartLevel", "PAUSE_RESTART_LEVEL", "RestartLevel"),
        menu_button("ExitLevelButton", "exitLevel", "PAUSE_EXIT_LEVEL", "ExitLevel"),
    ], id="levelButtons"),
    menu_button("OptionsButton", "options", "OPTIONS", "OpenOptionsMenu"),
    menu_button("SkinsButton", "skins", "PAUSE_SKINS", "OpenSkinsMenu", [skin_badge]),
    menu_button("AchievementsButton", "achievements", "PAUSE_ACHIEVEMENTS", "OpenAchievementMenu"),
    leaderboard_toggle,
    menu_button("QuitToMenuButton", "quitToMenu", "PAUSE_QUIT_TO_TITLE", "QuitToMenu"),
    menu_button("QuitGameButton", "quitGame", "QUIT_GAME", "QuitGame"),
])
buttons["components"][0] = rect((0.5, 1), (0.5, 1), (560, 820), (0, -240), (0.5, 1))

bots = obj("Bots", [rect((0.5, 1), (0.5, 1), (520, 60), (0, -150), (0.5, 1)),
                    {"type": "HorizontalLayoutGroup", "spacing": 6, "childAlignment": 4, "childControlWidth": False,
                     "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
           [obj("Bot%d" % i, [rect(size=(56, 56)), image("#FFFFFF", raycast=False, sprite="sprites/ui/hud/bot_off.png")])
            for i in range(8)], id="bots")

panel = obj("SlidingPanel", [rect((0, 0), (0, 1), (640, 0), (0, 0), (0, 0.5)), image(PANEL)], [
    obj("Title", [rect((0.5, 1), (0.5, 1), (620, 100), (0, -36), (0.5, 1)), text("", 50, bold=True),
                  {"type": "LocalizedText", "table": "UI-Strings", "entry": "PAUSE_TITLE"}], id="title"),
    bots,
    buttons,
], id="panel")


def board_state(name, id, entry, extra=None):
    children = [obj("Message", [rect(size=(640, 120), pos=(0, 40)), text("", 34, DIM), loc(entry, BOARD)])]
    if extra: children += extra
    return obj(name, [rect((0, 0), (1, 1), (-40, -140), (0, -40)), group(0.0)], children, id=id, active=False)


board = obj("LeaderboardPanel", [
    rect((0, 0.5), (0, 0.5), (720, 660), (-140, 0), (0, 0.5)), image(PANEL), group(0.0), {
        "type": "LeaderboardUI",
        "fallbackSelectable": "boardToggle",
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
    obj("Header", [rect((0, 1), (1, 1), (0, 90), (0, -20), (0.5, 1)), text("", 44, bold=True), loc("LEADERBOARD_TITLE", BOARD)]),
    obj("HeaderLoader", [rect((1, 1), (1, 1), (80, 90), (-20, -20), (1, 1)), group(0.0)], [
        obj("Dots", [full(), text("...", 44, GOLD, align=2, bold=True)]),
    ], id="boardHeaderLoader"),
    obj("Online", [rect((0, 0), (1, 1), (-40, -140), (0, -40)), group(0.0)], [
        obj("Rows", [rect((0, 1), (1, 1), (0, 440), (0, 0), (0.5, 1)),
                     {"type": "VerticalLayoutGroup", "spacing": 2, "childAlignment": 1, "childControlWidth": True,
                      "childControlHeight": False, "childForceExpandWidth": True, "childForceExpandHeight": False}],
            id="boardRows"),
        obj("Total", [rect((0, 0), (1, 0), (0, 50), (0, 0), (0.5, 0)), text("", 30, DIM), loc("LEADERBOARD_TOTAL_ENTRIES", BOARD)],
            id="boardTotal", active=False),
    ], id="boardOnline", active=False),
    board_state("Loading", "boardLoading", "LEADERBOARD_LOADING"),
    board_state("Offline", "boardOffline", "LEADERBOARD_OFFLINE"),
    board_state("Disconnected", "boardDisconnected", "LEADERBOARD_SIGNED_OUT", [
        obj("ConnectButton", [rect(size=(380, 90), pos=(0, -100)), image(ROW), {"type": "Button", "colors": COLORS},
                              feedback()], [obj("Label", [full(), text("", 38), loc("LEADERBOARD_SIGN_IN", BOARD)])],
            id="boardConnect"),
    ]),
    board_state("NoEntries", "boardNoEntries", "LEADERBOARD_NO_ENTRIES"),
], id="board")

overlay = obj("Overlay", [full(), image("#05070CA8"), group(0.0),
                          {"type": "Button", "transition": 0, "navigation": NO_NAV}], [
    obj("Hint", [rect((1, 0), (1, 0), (700, 80), (-40, 40), (1, 0)), text("", 34, DIM, align=2), loc("TAP_TO_RESUME")]),
], id="overlay")

pause_screen = {"root": obj("PauseScreen", [full(), group(1.0), {
    "type": "PauseScreen",
    "backgroundOverlay": "overlay",
    "slidingPanel": "panel",
    "firstSelectedButton": "resume",
    "levelNameText": "title",
    "botContainer": "bots",
    "levelButtonsContainer": "levelButtons",
    "leaderboardGroup": "board",
    "leaderboardUI": "board",
    "leaderboardToggle": "boardToggle",
    "quitGameButton": "quitGame",
    "skinsButton": "skins",
    "skinBadge": "skinBadge",
    "pauseLocalization": {"table": "UI-Strings", "entry": "PAUSE_TITLE"},
    "botOffIcon": "sprites/ui/hud/bot_off.png",
    "botOnIcon": "sprites/ui/hud/bot_on.png",
}], [overlay, board, panel], id=PAUSE, active=False)}

# ---------------------------------------------------------------------------------------------
# The options menu.

OPTIONS = "options"
ROW_W = 1000
ROW_H = 66
HEADER_H = 52
ROW_TEXT = 34


def options_call(op, argument=None):
    return call(op, "OptionsScreen", OPTIONS, argument)


def header(entry):
    return obj("Header", [rect(size=(ROW_W, HEADER_H)), text("", 32, GOLD, align=0, bold=True), loc(entry), height(HEADER_H)])


def toggle_row(name, id, entry, op):
    check = id + "Check"
    return obj(name, [rect(size=(ROW_W, ROW_H)), image(ROW),
                      {"type": "Toggle", "colors": COLORS, "graphic": check, "isOn": False,
                       "onValueChanged": options_call(op, "dynamic")}, feedback(), height(ROW_H)], [
        label(entry, ROW_TEXT, align=0, amin=(0, 0), amax=(1, 1), sz=(-160, 0), pos=(-50, 0)),
        obj("Box", [rect((1, 0.5), (1, 0.5), (52, 52), (-30, 0), (1, 0.5)), image("#0E121A", raycast=False)], [
            obj("Check", [rect(size=(32, 32)), image(GOLD, raycast=False)], id=check),
        ]),
    ], id=id)


def value_row(name, id, entry, value_id, control, control_children):
    """A row with its label on the left, a control in the middle and a value on the right; the
    control tints the whole row, as the other rows are tinted."""
    return obj(name, [rect(size=(ROW_W, ROW_H)), image(ROW, raycast=False), height(ROW_H)], [
        label(entry, ROW_TEXT, align=0, amin=(0, 0), amax=(0, 1), sz=(420, 0), pos=(30, 0), pivot=(0, 0.5)),
        obj("Control", control, control_children, id=id),
        obj("Value", [rect((1, 0.5), (1, 0.5), (110, ROW_H), (-24, 0), (1, 0.5)), text("", ROW_TEXT, bold=True, align=2)],
            id=value_id),
    ], id=id + "Row")


def slider_row(name, id, entry, value_id):
    fill = id + "Fill"
    handle = id + "Handle"
    control = [rect((0, 0.5), (0, 0.5), (370, 28), (470, 0), (0, 0.5)), image("#0E121A"),
               {"type": "Slider", "colors": COLORS, "targetGraphic": id + "Row", "fillRect": fill, "handleRect": handle,
                "minValue": 0, "maxValue": 1, "value": 1}, feedback()]
    children = [
        obj("FillArea", [full()], [obj("Fill", [full(), image(GOLD, raycast=False)], id=fill)]),
        obj("HandleArea", [full()], [obj("Handle", [rect((1, 0), (1, 1), (28, 24), (0, 0)), image("#F2F0E6", raycast=False)],
                                         id=handle)]),
    ]
    return value_row(name, id, entry, value_id, control, children)


def arrow(name, id, glyph, x, pivot_x):
    return obj(name, [rect((pivot_x, 0.5), (pivot_x, 0.5), (60, 56), (x, 0), (pivot_x, 0.5)), image("#0E121A"),
                      {"type": "Button", "navigation": NO_NAV}], [
        obj("Glyph", [full(), text(glyph, 40, GOLD, bold=True)]),
    ], id=id)


def select_row(name, id, entry, options=None):
    value = id + "Value"
    row = obj(name, [rect(size=(ROW_W, ROW_H)), image(ROW),
                     {"type": "SelectUI", "colors": COLORS, "options": options or [], "selectionText": value,
                      "leftButton": id + "Left", "rightButton": id + "Right"}, feedback(), height(ROW_H)], [
        label(entry, ROW_TEXT, align=0, amin=(0, 0), amax=(0, 1), sz=(380, 0), pos=(30, 0), pivot=(0, 0.5)),
        arrow("Left", id + "Left", "<", 430, 0),
        obj("Value", [rect((0, 0.5), (0, 0.5), (360, ROW_H), (510, 0), (0, 0.5)), text("", ROW_TEXT, bold=True)], id=value),
        arrow("Right", id + "Right", ">", 880, 0),
    ], id=id)
    return row


def controls_row():
    return obj("ControlsButton", [rect(size=(ROW_W, ROW_H)), image(ROW),
                                  {"type": "Button", "colors": COLORS, "onClick": options_call("OpenControlMapper")},
                                  feedback(), height(ROW_H)], [
        label("CONTROLS", ROW_TEXT, align=0, amin=(0, 0), amax=(1, 1), sz=(-60, 0), pos=(0, 0)),
        obj("Glyph", [rect((1, 0.5), (1, 0.5), (70, 70), (-30, 0), (1, 0.5)), text(">", 40, GOLD, bold=True)]),
    ], id="controls")


video = obj("VideoPanel", [rect(size=(ROW_W, 0)),
                           {"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": 1, "childControlWidth": True,
                            "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False}], [
    toggle_row("FpsCounterToggle", "fpsToggle", "OPTIONS_FPS", "ToggleFPSCounter"),
    toggle_row("VSyncToggle", "vsyncToggle", "OPTIONS_VSYNC", "SetVSync"),
    toggle_row("FullScreenToggle", "fullScreenToggle", "OPTIONS_FULL_SCREEN", "SetFullscreen"),
    select_row("ResolutionSelect", "resolutionSelect", "OPTIONS_RESOLUTION"),
], id="video", active=False)

content = obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                          {"type": "VerticalLayoutGroup", "spacing": 6, "childAlignment": 1, "childControlWidth": True,
                           "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False,
                           "padding": {"left": 40, "right": 40, "top": 6, "bottom": 6}},
                          {"type": "ContentSizeFitter", "horizontalFit": 0, "verticalFit": 2}], [
    header("OPTIONS_GAMEPLAY"),
    toggle_row("TimerToggle", "timerToggle", "OPTIONS_TIMER", "ToggleTimer"),
    toggle_row("RumbleToggle", "rumbleToggle", "OPTIONS_RUMBLE", "SetControllerRumble"),
    toggle_row("ScreenShakeToggle", "shakeToggle", "OPTIONS_SCREEN_SHAKE", "SetScreenShake"),
    toggle_row("LeftStickFixedToggle", "leftStickToggle", "OPTIONS_LEFT_STICK_FIXED", "SetLeftTouchJoystickFixed"),
    toggle_row("RightStickFixedToggle", "rightStickToggle", "OPTIONS_RIGHT_STICK_FIXED", "SetRightTouchJoystickFixed"),
    controls_row(),
    select_row("LanguageSelect", "languageSelect", "OPTIONS_LANGUAGE"),
    video,
    header("OPTIONS_SOUND"),
    slider_row("MasterVolume", "masterSlider", "OPTIONS_MASTER_VOLUME", "masterValue"),
    slider_row("MusicVolume", "musicSlider", "OPTIONS_MUSIC_VOLUME", "musicValue"),
    slider_row("EffectsVolume", "sfxSlider", "OPTIONS_SFX_VOLUME", "sfxValue"),
    select_row("AudioDeviceSelect", "audioDeviceSelect", "OPTIONS_AUDIO_DEVICE"),
], id="content")

# Every row fits without scrolling; the scroll view is there for taller languages and devices.
scroll = obj("Scroll", [rect((0, 0), (1, 1), (0, -230), (0, 5)), image("#00000000"), {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": "content", "horizontal": False, "vertical": True,
                         "movementType": 2}], [content], id="scroll")

back = obj("BackButton", [rect((0.5, 0), (0.5, 0), (420, 84), (0, 24), (0.5, 0)), image(ROW),
                          {"type": "Button", "colors": COLORS}, feedback()], [label("BACK", 40)], id="back")

options_panel = obj("Panel", [rect(size=(1100, 1040)), image(PANEL)], [
    obj("Title", [rect((0.5, 1), (0.5, 1), (1000, 90), (0, -14), (0.5, 1)), text("", 60, bold=True), loc("OPTIONS")]),
    scroll,
    back,
])

options_screen = {"root": obj("OptionsScreen", [full(), image("#05070CD0"), {
    "type": "OptionsScreen",
    "MasterVolSlider": "masterSlider", "MasterVolValue": "masterValue",
    "MusicVolSlider": "musicSlider", "MusicVolValue": "musicValue",
    "SFXVolSlider": "sfxSlider", "SFXVolValue": "sfxValue",
    "audioDeviceSelect": "audioDeviceSelect",
    "videoPanel": "video",
    "fpsCounterToggle": "fpsToggle",
    "vSyncToggle": "vsyncToggle",
    "fullScreenToggle": "fullScreenToggle",
    "resolutionSelect": "resolutionSelect",
    "timerToggle": "timerToggle",
    "languageSelect": "languageSelect",
    "ControllerRumbleToggle": "rumbleToggle",
    "ScreenshakeToggle": "shakeToggle",
    "controlsButton": "controls",
    "touchJoystickLeftFixedToggle": "leftStickToggle",
    "touchJoystickRightFixedToggle": "rightStickToggle",
    "firstSelectedButton": "back",
    "contentPanel": "content",
    "scrollRect": "scroll",
    "backButton": "back",
}], [options_panel], id=OPTIONS, active=False)}


def write(path, document):
    with open(os.path.join(CONTENT, path), "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")


write("templates/UI/PauseScreen.json", pause_screen)
write("templates/UI/OptionsScreen.json", options_screen)
