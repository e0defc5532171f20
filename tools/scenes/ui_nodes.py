"""Builders for the UI nodes of scene and template documents, shared by the menu generators."""

UI = 5
SEL = "event:/UI/Button onSelect"
ACT = "event:/UI/Button onActivatePositive"
INK = "#F2F0E6"
# Menu rows and buttons are white pictures tinted by their state: the selected one stands out in blue.
TINT = "#FFFFFF"
STATE_COLORS = {"normalColor": "#2B3A55", "highlightedColor": "#3A5078", "pressedColor": "#22304A",
                "selectedColor": "#3F8FD6", "disabledColor": "#2B3A5580", "colorMultiplier": 1}


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rect((0, 0), (1, 1), (0, 0))


def obj(name, components, children=None, id=None, active=True):
    o = {"name": name, "layer": UI}
    if id: o["id"] = id
    if not active: o["active"] = False
    o["components"] = components
    if children: o["children"] = children
    return o


def text(value, size=36, color=INK, align=1, valign=1, bold=False, rich=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": bold,
            "horizontalAlignment": align, "verticalAlignment": valign, "wrapping": False, "richText": rich}


def loc(entry, table="UI-Strings"):
    return {"type": "LocalizedText", "table": table, "entry": entry}


def group(alpha=1.0):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": True, "blocksRaycasts": True}
