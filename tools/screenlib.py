"""Building blocks of the canvas data: rect transforms, objects, texts and buttons, shared by
tools/make_screens.py and the feature screens under tools/screens/."""

W, H = 720, 1280
P = "Canvas/"
MAIN = P + "MainPanel/"
POPUPS = P + "Popups/"


def rect(pos=(0, 0), size=(200, 80), anchor=(0.5, 0.5), full=False):
    if full:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                    "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def text(name, value, pos, size=(520, 80), font=40, anchor=(0.5, 0.5), active=True):
    return node(name, [rect(pos, size, anchor), {"type": "Text", "fields": {"text": value, "fontSize": font}}],
                active=active)


def button(name, event, label, pos, size=(360, 110), extra=None, children=None, active=True, auto=True):
    comps = [rect(pos, size), {"type": "Image"}, {"type": "CanvasGroup", "fields": {"alpha": 1}},
             {"type": "ZorvikButton", "fields": {"EventName": event, "IsAutoEventActive": auto}}]
    comps += extra or []
    kids = [text("Label", label, (0, 0), size, 44)] + (children or [])
    return node(name, comps, kids, active)


def edge(top, height):
    """A bar across the whole width, held to the top (1) or the bottom (0) edge of the screen, so it stays
    on screen whatever the window's shape."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, top], "anchorMax": [1, top],
                                                "sizeDelta": [0, height],
                                                "anchoredPosition": [0, height / 2 if top == 0 else -height / 2]}}


def bottom(n, y=80):
    """A button held `y` above the bottom edge of the screen."""
    r = n["components"][0]["fields"]
    r["anchorMin"] = r["anchorMax"] = [0.5, 0]
    r["anchoredPosition"] = [r["anchoredPosition"][0], y]
    return n
