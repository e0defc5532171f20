#!/usr/bin/env python3
"""Writes the two cut-scene scenes (content/scenes/00.01 Intro Cinematic.json and
content/scenes/Outro Cinematic.json): a black camera, the player object with its soundtrack and
the hold-to-skip prompt. Run from anywhere: python3 tools/video/make_cinematic_scenes.py"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from ui_nodes import INK, full, group, loc, obj, rect, text  # noqa: E402

CONTENT = os.path.join(HERE, "..", "..", "content")

CUT_SCENES = [
    # file, video, soundtrack, next scene
    ("00.01 Intro Cinematic", "Intro", "event:/Music/Cinematic/Intro", "scenes/01.01 Assembly Line.json"),
    # After the last boss: results, this outro, then the credits.
    ("Outro Cinematic", "Outro", "event:/Music/Cinematic/Outro", "scenes/Credits.json"),
]


def skip_prompt():
    """Top right, clear of the videos' captions: the label over a bar that fills while the skip
    action is held. Invisible until the hold starts (the prompt fades itself in and out)."""
    fill = {"type": "Image", "color": "#3F8FD6", "raycastTarget": False}
    return obj("SkipPrompt", [
        rect((1, 1), (1, 1), (460, 84), (-60, -60), (1, 1)),
        {"type": "Image", "color": "#0E121ACC", "raycastTarget": False},
        group(0.0),
        {"type": "Slider", "fillRect": "skipFill", "minValue": 0, "maxValue": 1, "value": 0, "interactable": False},
        {"type": "HoldButton", "labelText": "skipLabel"},
    ], [
        obj("FillArea", [rect((0, 0), (1, 0), (-16, 8), (0, 8), (0.5, 0))], [
            obj("Fill", [full(), fill], id="skipFill"),
        ]),
        obj("Label", [full(), text("", 40, INK), loc("HOLD_TO_SKIP")], id="skipLabel"),
    ], id="skipPrompt")


def scene(video, soundtrack, next_scene):
    camera = {"name": "Main Camera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographicSize": 9, "backgroundColor": "#000000"}]}
    player = {"name": "Cinematic", "components": [
        {"type": "AudioEventEmitter", "eventPath": soundtrack, "playOnStart": False},
        {"type": "Cinematic", "videoAssetName": video, "transitionTime": 2, "exitTime": -1, "nextScene": next_scene,
         "holdButton": "skipPrompt", "holdToSkipText": {"table": "UI-Strings", "entry": "HOLD_TO_SKIP"}},
    ]}
    canvas = obj("CinematicCanvas", [
        full(),
        {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0},
    ], [skip_prompt()])
    return {"objects": [camera, player, canvas]}


def main():
    for name, video, soundtrack, next_scene in CUT_SCENES:
        path = os.path.join(CONTENT, "scenes", name + ".json")
        with open(path, "w") as f:
            json.dump(scene(video, soundtrack, next_scene), f, indent=2)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
