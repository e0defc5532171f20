#!/usr/bin/env python3
"""Writes the control-remapping screen's template (content/templates/UI/ControlMapper.json) and
the row templates it builds its rows from (content/templates/UI/ControlMapper/). Run from
anywhere: python3 tools/scenes/make_control_mapper.py"""
import json
import os

from ui_nodes import ACT, INK, SEL, STATE_COLORS, TINT, full, group, loc, obj, rect, text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ROW_DIR = "templates/UI/ControlMapper"
DIM = "#9AA3B5"
GOLD = "#F5C542"
PANEL = "#1B2230F0"
SCREEN = "#141A26"  # opaque: the screen it opens over does not show through
BUTTON = "#2B3A55"
ROW_HEIGHT = 76
SPACING = 14
COLUMN_HEIGHT = 7 * ROW_HEIGHT + 6 * SPACING


def image(color, raycast=True, sprite=None):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite: i["sprite"] = sprite
    return i


def feedback():
    return {"type": "ButtonEvents", "mouseHoverSound": "", "selectSound": SEL, "clickSound": ACT}


def column(name, id, x, width):
    return obj(name, [rect((0.5, 1), (0.5, 1), (width, COLUMN_HEIGHT), (x, -250), (0, 1)),
                      {"type": "VerticalLayoutGroup", "spacing": SPACING, "childAlignment": 0,
                       "childControlWidth": True, "childControlHeight": False,
                       "childForceExpandWidth": True, "childForceExpandHeight": False}], id=id)


def call(op):
    return [{"target": "root", "component": "ControlMapper", "operation": op}]


def button(name, id, anchor, pos, entry, size=(300, 84), onclick=None):
    b = {"type": "Button", "colors": STATE_COLORS}
    if onclick: b["onClick"] = onclick
    return obj(name, [rect(anchor, anchor, size, pos), image(TINT), b, feedback()],
               [obj("Label", [full(), text("", 36), loc(entry)])], id=id)


def tab_toggle(name, id, pos, entry):
    return obj(name, [rect(size=(360, 72), pos=pos), image(TINT),
                      {"type": "Toggle", "colors": STATE_COLORS, "graphic": id + "On", "group": "tabs"}, feedback()], [
        obj("On", [rect((0, 0), (1, 0), (0, 8), (0, 0), (0.5, 0)), image(GOLD, False)], id=id + "On"),
        obj("Label", [full(), text("", 32), loc(entry)]),
    ], id=id)


def tab(name, id, label_id, button_id):
    return obj(name, [full(), group(1.0)], [
        column("Labels", label_id, -560, 440),
        column("Buttons", button_id, -60, 420),
    ], id=id)


def row_templates():
    row = obj("RowButton", [rect(size=(420, ROW_HEIGHT)), image(TINT), {"type": "Button", "colors": STATE_COLORS},
                            feedback()], [
        obj("Glyph", [full(), text("", 34, rich=True)]),
    ])
    toggle = obj("InvertToggle", [rect(size=(300, ROW_HEIGHT)), {"type": "Toggle", "colors": STATE_COLORS,
                                                                   "targetGraphic": "box", "graphic": "check"},
                                  feedback()], [
        obj("Box", [rect((0, 0.5), (0, 0.5), (56, 56), (0, 0), (0, 0.5)), image(TINT)], [
            obj("Check", [rect(size=(34, 34)), image(GOLD, False)], id="check"),
        ], id="box"),
        obj("Label", [rect((0, 0), (1, 1), (-72, 0), (36, 0)), text("", 30, DIM, align=0), loc("INVERT_AXIS")]),
    ])
    container = obj("AxisContainer", [rect(size=(420, ROW_HEIGHT)),
                                      {"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": 4,
                                       "childControlWidth": True, "childControlHeight": True,
                                       "childForceExpandWidth": True, "childForceExpandHeight": True}])
    label = obj("RowLabel", [rect(size=(440, ROW_HEIGHT)), text("", 34, INK, align=0)])
    return {"RowButton": row, "InvertToggle": toggle, "AxisContainer": container, "RowLabel": label}


def screen():
    mapper = {
        "type": "ControlMapper",
        "buttonTemplate": ROW_DIR + "/RowButton.json",
        "toggleTemplate": ROW_DIR + "/InvertToggle.json",
        "axisContainerTemplate": ROW_DIR + "/AxisContainer.json",
        "textTemplate": ROW_DIR + "/RowLabel.json",
        "keyboardTab": "keyboardTab",
        "joystickTab": "joystickTab",
        "keyboardLabelGroup": "keyboardLabels",
        "keyboardButtonGroup": "keyboardButtons",
        "joystickLabelGroup": "joystickLabels",
        "joystickButtonGroup": "joystickButtons",
        "joystickTabToggle": "joystickTabToggle",
        "keyboardTabToggle": "keyboardTabToggle",
        "assignWindowBG": "assignWindowBG",
        "assignWindowRect": "assignWindow",
        "assignWindowText": "assignWindowText",
        "backButton": "backButton",
        "controllerNameUIText": "controllerName",
        "invertAxisLocString": {"table": "UI-Strings", "entry": "INVERT_AXIS"},
        "assignButtonText": {"table": "UI-Strings", "entry": "ASSIGN_BUTTON"},
        "assignJoystickText": {"table": "UI-Strings", "entry": "ASSIGN_JOYSTICK"},
        "keyboardMouseLocString": {"table": "UI-Strings", "entry": "KEYBOARD_MOUSE"},
        "glyphSpriteAsset": "UI/ControllerGlyphSprites",
    }
    return obj("ControlMapper", [full(), image(SCREEN), mapper], [
        obj("Title", [rect((0.5, 1), (0.5, 1), (900, 80), (0, -40), (0.5, 1)), text("", 52, GOLD, bold=True),
                      loc("CONTROLS")]),
        button("BackButton", "backButton", (0, 1), (200, -80), "BACK"),
        obj("Tabs", [rect((0.5, 1), (0.5, 1), (760, 72), (0, -150)), {"type": "ToggleGroup", "allowSwitchOff": False}], [
            tab_toggle("JoystickTabToggle", "joystickTabToggle", (-190, 0), "CONTROLLER"),
            tab_toggle("KeyboardTabToggle", "keyboardTabToggle", (190, 0), "KEYBOARD_MOUSE"),
        ], id="tabs"),
        obj("ControllerName", [rect((0.5, 1), (0.5, 1), (900, 40), (0, -210)), text("", 28, DIM)], id="controllerName"),
        tab("JoystickTab", "joystickTab", "joystickLabels", "joystickButtons"),
        tab("KeyboardTab", "keyboardTab", "keyboardLabels", "keyboardButtons"),
        button("RestoreDefaultsButton", "restoreDefaultsButton", (0.5, 0), (0, 80), "RESTORE_DEFAULTS", (440, 84),
               call("RestoreDefaultControls")),
        obj("AssignWindowBG", [full(), image("#000000B0"), group(0.0)], [
            obj("AssignWindow", [rect(size=(960, 320)), image(PANEL)], [
                obj("Text", [rect((0, 0), (1, 1), (-80, -60)), text("", 40, rich=True)], id="assignWindowText"),
            ], id="assignWindow"),
        ], id="assignWindowBG", active=False),
    ], id="root")


def write(rel, root):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"root": root}, f, indent=2)
        f.write("\n")


def main():
    write("templates/UI/ControlMapper.json", screen())
    for name, root in row_templates().items():
        write(ROW_DIR + "/" + name + ".json", root)


if __name__ == "__main__":
    main()
