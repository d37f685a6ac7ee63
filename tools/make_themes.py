#!/usr/bin/env python3
"""Writes the seasonal looks of the game from the tables below. Run it from the repository root after
changing them (deterministic; tools/regenerate_assets.sh runs it too):

  Data/Themes.json             every theme's sky, fog, ambient light and the shared materials it rewrites
                               (colour and texture of the road surface, the road's dark parts)
  Data/EventPanels.json        the seasonal events' screen looks (sprites, texts, text, outline and shadow
                               colours, preview clip) and their remote and preference keys
  Videos/<Event>Preview.json   the events' preview clips: frame rate and frame sprites
  Sprites/Themes/*.png         placeholder textures: road tiles, prop skins, particle shapes per theme
  Sprites/Events/*/*.png       placeholder artwork of each event's screen
  Sprites/Videos/*/*.png       the preview clips' frames
  Scenes/Main.json             the "Themes" object of the game scene (the theme manager, the props that
                               stand in one season only, the lanterns beside the start with their themed
                               glass and motes, the developer tool that previews a theme's materials)
  Templates/Level/AnimatedProp.json, Vehicle.json, SpinnerProp.json
                               the props' ThemeMaterialController (and the spinner's themed sparkles)
  Templates/Level/RoadShort.json, RoadLong.json
                               the roads' ThemeMaterialController of the reversed stretch's material
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SCENE = os.path.join(ASSETS, "Scenes", "Main.json")
THEMES_LINE = '    {"name": "Themes"'

THEMES = ["normal_theme", "halloween_theme", "christmas_theme", "valentines_theme", "spring_break_theme",
          "summer_theme"]
SHORT = {"normal_theme": "normal", "halloween_theme": "halloween", "christmas_theme": "christmas",
         "valentines_theme": "valentines", "spring_break_theme": "spring_break", "summer_theme": "summer"}

ROAD = "#E9E4F2"  # the road surface's shared material (its colour text in the road templates)
DARK = "#1B1F3B"

# Sky (top, bottom), fog, ambient light, road colour, road emission, colour grading of the road.
LOOKS = {
    "normal_theme": dict(fog="#9AD8FF", ambient="#8C93A8", road="#E9E4F2", dark="#1B1F3B",
                         tile=("#FFFFFF", "#D9D4E6", "#B9B2CC")),
    "halloween_theme": dict(sky=("#140A26", "#C4561A"), fog="#4A2A5E", ambient="#6A4A7C", road="#FF9A3C",
                            emission="#3A1200FF", dark="#2A0F3A", tile=("#FFFFFF", "#C9B8D6", "#5A3A6E")),
    "christmas_theme": dict(sky=("#1E3A6E", "#DCEBFF"), fog="#EAF4FF", ambient="#A8B8D0", road="#FFFFFF",
                            dark="#B3202F", tile=("#FFFFFF", "#DDEBFA", "#C62838")),
    "valentines_theme": dict(sky=("#FF6FA8", "#FFE0EC"), fog="#FFC2DA", ambient="#C88CA4", road="#FFB3CF",
                             dark="#8E1B4A", grading=(1.0, 1.1, 1.2, 1.0),
                             tile=("#FFFFFF", "#FFD6E6", "#E0306A")),
    "spring_break_theme": dict(sky=("#3FC1C9", "#FCE38A"), fog="#C8F4E0", ambient="#9CC7A8", road="#C9F2D0",
                               dark="#1F6F5C", tile=("#FFFFFF", "#E6F9D8", "#F26DA8")),
    "summer_theme": dict(sky=("#1E88E5", "#FFE0A3"), fog="#BFE6FF", ambient="#C9B28C", road="#FFE08A",
                         dark="#0E5A8A",
                         tile=("#FFFFFF", "#FFF1C9", "#2BB3E0")),
}

# The props that take their own look per theme: template file, the object's colour text, per theme
# (albedo colour, stripe colour of its skin texture).
PROP_SKINS = {
    "normal_theme": ("#FFFFFF", "#D0D0D0"),
    "halloween_theme": ("#FF8A2A", "#2A0F3A"),
    "christmas_theme": ("#E53935", "#FFFFFF"),
    "valentines_theme": ("#FF6FA8", "#FFFFFF"),
    "spring_break_theme": ("#7ED957", "#FFF176"),
    "summer_theme": ("#FFC93C", "#2BB3E0"),
}
PROPS = [("AnimatedProp", "AnimatedProp/Walker", "#8D6E63"), ("Vehicle", "Vehicle/Car", "#1E88E5"),
         ("SpinnerProp", "SpinnerProp/Blades", "#26A69A")]
# The stretch of road between two reverse gates: its own shared material, tinted per theme over the tile.
REVERSE_ROAD = "#B39DDB"
REVERSE_ROAD_LOOK = {
    "normal_theme": "#B39DDB", "halloween_theme": "#9B59B6", "christmas_theme": "#81D4FA",
    "valentines_theme": "#CE93D8", "spring_break_theme": "#A5D6A7", "summer_theme": "#80DEEA",
}
ROADS = ["RoadShort", "RoadLong"]
LANTERN_GLASS = "#FFF3C4"
LANTERN_GLASS_LOOK = {
    "normal_theme": "#FFF3C4", "halloween_theme": "#FF7A1A", "christmas_theme": "#CFE8FF",
    "valentines_theme": "#FF5FA2", "spring_break_theme": "#B9F6A0", "summer_theme": "#FFD54F",
}
# The motes' shape and colour per theme: leaf, bat, snowflake, heart, flower, sun.
MOTES = {
    "normal_theme": ("leaf", "#6CCB5F"), "halloween_theme": ("bat", "#2B1038"),
    "christmas_theme": ("snowflake", "#FFFFFF"), "valentines_theme": ("heart", "#FF3D7F"),
    "spring_break_theme": ("flower", "#FF8AD8"), "summer_theme": ("sun", "#FFB300"),
}

EVENTS = [
    dict(theme="halloween_theme", name="Halloween", title="HALLOWEEN", end="31/10/2022",
         description="A spooky look for the whole world!",
         rewards="Pumpkin roads, a night sky, bats and Halloween daily missions",
         base="#2A1240", header="#4A1F6E", accent="#FF7A1A", light="#FFD9A8", button="#B35C00",
         watch="#6A2A8C", text="#FFF4E6", outline="#1A0826", shadow="#00000099"),
    dict(theme="christmas_theme", name="Christmas", title="CHRISTMAS", end="05/01/2022",
         description="Snow on every road!", rewards="Snowy roads, a winter sky and snowflakes",
         base="#12305A", header="#1E4A80", accent="#C62838", light="#DCEBFF", button="#1E8E4A",
         watch="#C62838", text="#FFFFFF", outline="#0A1A33", shadow="#00000099"),
    dict(theme="valentines_theme", name="Valentines", title="VALENTINE'S DAY", end="21/02/2022",
         description="Hearts and pink skies!", rewards="Pink roads, floating hearts and the Valentine swing",
         base="#5A1230", header="#8E1B4A", accent="#FF6FA8", light="#FFE0EC", button="#C2185B",
         watch="#8E1B4A", text="#FFF0F6", outline="#33081A", shadow="#00000099"),
]
KEY = {"halloween_theme": "Halloween", "christmas_theme": "Christmas", "valentines_theme": "Valentines"}
CLIP_FRAMES = 12
CLIP_FPS = 8


# ---- pictures ------------------------------------------------------------------------------------------
def rgba(text):
    text = text.lstrip("#")
    if len(text) == 6:
        text += "FF"
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4, 6))


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) with y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shape_inside(kind, u, v):
    """u, v in -1..1 (v up): is the point inside the motif?"""
    r = math.hypot(u, v)
    if kind == "leaf":
        return abs(u) < 0.45 * math.cos(v * math.pi / 2) * 1.4 and abs(v) < 0.95
    if kind == "bat":
        body = r < 0.28
        wings = abs(v) < 0.35 - 0.25 * abs(u) and abs(u) < 0.95 and not (v > 0.1 and 0.4 < abs(u) < 0.7)
        return body or wings
    if kind == "snowflake":
        a = math.atan2(v, u)
        arm = min(abs(math.sin(a - k * math.pi / 3)) for k in range(3)) * r
        return r < 0.95 and (arm < 0.09 or r < 0.2)
    if kind == "heart":
        x, y = u * 1.2, v * 1.2 + 0.2
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0
    if kind == "flower":
        a = math.atan2(v, u)
        return r < 0.55 + 0.4 * abs(math.cos(2.5 * a))
    if kind == "play":
        return u > -0.5 and abs(v) < (0.6 - u) * 0.7 and u < 0.6
    if kind == "sun":
        a = math.atan2(v, u)
        return r < 0.5 or (r < 0.95 and abs(math.cos(4 * a)) > 0.8)
    return r < 0.9


def motif_png(path, kind, colour, size=64):
    c = rgba(colour)
    edge = mix(c, (0, 0, 0, 255), 0.35)

    def px(x, y):
        u, v = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2
        if shape_inside(kind, u * 1.1, v * 1.1):
            return c
        if shape_inside(kind, u, v):
            return edge
        return (c[0], c[1], c[2], 0)
    write_png(path, size, size, px)


def road_tile_png(path, tile, motif):
    """A road tile, drawn across a whole road piece: edge bands in the theme's accent with a row of its
    motif, grey lane lines and a light base (lines along the road stay lines however long the piece)."""
    base, joint, accent = (rgba(t) for t in tile)
    w, h = 64, 128

    def px(x, y):
        if x < 7 or x >= w - 7:
            u, v = ((x % (w - 7)) - 3) / 3.2, ((y % 16) - 8) / 6.0
            inner = x < 7 and x >= 1 or x >= w - 7 and x < w - 1
            return base if inner and abs(u) <= 1 and abs(v) <= 1 and shape_inside(motif, u, v) else accent
        if abs(x - 24) <= 1 or abs(x - 39) <= 1:
            return joint
        return base
    write_png(path, w, h, px)


def prop_skin_png(path, stripe):
    """A prop's skin: white with diagonal stripes (the theme's albedo colour tints it)."""
    s = rgba(stripe)

    def px(x, y):
        return s if ((x + y) // 8) % 2 == 0 else (255, 255, 255, 255)
    write_png(path, 32, 32, px)


def panel_png(path, top, bottom, width=128, height=256, border=None, motif=None, motif_colour=None, edge_px=3):
    """A vertical gradient, an optional border and an optional motif in the lower right."""
    a, b = rgba(top), rgba(bottom)
    edge = rgba(border) if border else None
    m = rgba(motif_colour) if motif_colour else None

    def px(x, y):
        if edge and (x < edge_px or y < edge_px or x >= width - edge_px or y >= height - edge_px):
            return edge
        if motif:
            cx, cy, r = width * 0.78, height * 0.8, min(width, height) * 0.16
            u, v = (x - cx) / r, (cy - y) / r
            if abs(u) <= 1 and abs(v) <= 1 and shape_inside(motif, u, v):
                return m
        return mix(a, b, y / max(height - 1, 1))
    write_png(path, width, height, px)


def clip_frame_png(path, event, frame, motif):
    """One frame of an event's preview: the event's sky with its motif sweeping across and a progress
    bar along the bottom, so each frame differs from the one before."""
    w, h = 160, 90
    sky_top, sky_bottom = rgba(LOOKS[event["theme"]]["sky"][0]), rgba(LOOKS[event["theme"]]["sky"][1])
    road = rgba(LOOKS[event["theme"]]["road"])
    accent = rgba(event["accent"])
    light = rgba(event["light"])
    t = frame / CLIP_FRAMES
    cx = 20 + t * 120
    cy = 34 + 10 * math.sin(t * 2 * math.pi)

    def px(x, y):
        if y >= h - 6:
            return accent if x < (frame + 1) * w // CLIP_FRAMES else (20, 20, 20, 255)
        # The road in perspective, its stripes moving toward the viewer.
        if y > 55:
            half = 10 + (y - 55) * 2.4
            if abs(x - 80) < half:
                stripe = int((y - 55) * 0.5 + frame * 2) % 6 < 3
                return light if stripe and abs(x - 80) < 3 else road
        u, v = (x - cx) / 14.0, (cy - y) / 14.0
        if abs(u) <= 1 and abs(v) <= 1 and shape_inside(motif, u, v):
            return accent
        return mix(sky_top, sky_bottom, y / 60.0 if y < 60 else 1.0)
    write_png(path, w, h, px)


# ---- data ----------------------------------------------------------------------------------------------
def theme_list():
    themes = []
    for theme in THEMES:
        look = LOOKS[theme]
        row = {"ThemeType": theme}
        if "sky" in look:
            row["SkyTopColor"], row["SkyBottomColor"] = look["sky"]
        row["FogColor"] = look["fog"]
        row["AmbientColor"] = look["ambient"]
        road = {"Material": ROAD, "AlbedoColor": look["road"], "AlbedoTexture": "Themes/Road_" + SHORT[theme]}
        if "emission" in look:
            road["EmissionColor"] = look["emission"]
        if "grading" in look:
            g = look["grading"]
            road.update({"ColorGrading": g[0], "Contrast": g[1], "Saturation": g[2], "Brightness": g[3]})
        row["MaterialDatas"] = [road, {"Material": DARK, "AlbedoColor": look["dark"]}]
        themes.append(row)
    return {"themes": themes}


def look_list(texture_of, colour_of):
    return [{"ThemeType": t, "ThemeMaterialDatas": [{"AlbedoTexture": texture_of(t), "AlbedoColor": colour_of(t),
                                                     "EmissionTexture": "", "EmissionColor": "#00000000"}]}
            for t in THEMES]


def prop_controller(colour):
    return {"type": "ThemeMaterialController", "fields": {
        "_sharedMaterial": colour,
        "_themeDatas": look_list(lambda t: "Themes/Prop_" + SHORT[t],
                                 lambda t: colour + "FF" if t == "normal_theme" else PROP_SKINS[t][0] + "FF")}}


def mote_particle_object():
    return {"type": "ThemeParticleObject", "fields": {
        "_themeDatas": look_list(lambda t: "Themes/Mote_" + SHORT[t], lambda t: "#FFFFFFFF")}}


def event_sprite(event, part):
    return "Events/%s/%s" % (event["name"], part)


def event_panels():
    rows = []
    for e in EVENTS:
        k = KEY[e["theme"]]
        key = k.lower()
        s = lambda part, e=e: event_sprite(e, part)
        rows.append({
            "ThemeType": e["theme"], "Background": s("Background"), "ExitButton": s("Exit"),
            "ExitButtonColor": "#FFFFFFFF", "DescriptionText": e["description"],
            "DescriptionTextColor": e["text"] + "FF", "DescriptionTextOutlineColor": e["outline"] + "FF",
            "HeaderBackground": s("Header"), "HeaderEventNameText": e["title"],
            "HeaderEventNameTextColor": e["light"] + "FF", "HeaderTimeTextColor": e["text"] + "FF",
            "HeaderUnlockedTextColor": e["light"] + "FF", "EnabledTextColor": e["text"] + "FF",
            "EnabledOnSprite": s("ToggleOn"), "EnabledOffSprite": s("ToggleOff"), "EnableOnOffButton": s("Knob"),
            "VideoPanelFrame": s("VideoFrame"), "VideoPanelClip": "Videos/%sPreview" % e["name"],
            "RewardsSprite": s("Rewards"), "RewardsText": e["rewards"], "RewardsTextColor": e["text"] + "FF",
            "ClaimButtonSprite": s("ClaimButton"), "ClaimButtonTextColor": "#FFFFFFFF",
            "ClaimButtonTextShadowColor": e["shadow"], "ClaimButtonTextOutlineColor": e["outline"] + "FF",
            "WatchButtonSprite": s("WatchButton"), "WatchButtonTextColor": "#FFFFFFFF",
            "WatchButtonTextShadowColor": e["shadow"], "WatchButtonTextOutlineColor": e["outline"] + "FF",
            # The watch button's picture is the game's ad mark: the button starts a rewarded ad.
            "WatchButtonWatchSprite": "AdIcon",
            "EndTime": key + "_end_time", "EndTimeDefaultValue": e["end"],
            "DailyMissionActive": key + "_daily_mission_active", "DailyMissionActiveDefaultValue": "true",
            "UnlockType": key + "_unlock_type", "UnlockTypeDefaultValue": "1",
            "UnlockDiamondAmount": key + "_unlock_diamond_amount", "UnlockDiamondAmountDefaultValue": "1500",
            "UnlockRewardedAmount": key + "_unlock_rw_amount", "UnlockRewardedAmountDefaultValue": "3",
            "ForceLanding": key + "_force_landing", "ForceLandingDefaultValue": "3",
            "IsEnded": "Is%sEventEnded" % k, "IsUnlocked": "Is%sThemeUnlocked" % k,
            "ForceLandingDone": "Is%sForceLandingDone" % k, "ForceLandingLevelCount": "%sForceLandingLevelCount" % k,
            "RewardedCount": "%sRwCount" % k})
    return {"events": rows}


def write_json(path, value, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(value, indent=indent) + "\n")


# ---- scene ---------------------------------------------------------------------------------------------
def shape(name, mesh, colour, position, scale, active=True, extra=None, children=None, rotation=None):
    n = {"name": name, "position": position}
    if rotation:
        n["rotation"] = rotation
    n["scale"] = scale
    n["components"] = [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                       {"type": "MeshRenderer", "fields": {"color": colour}}] + (extra or [])
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def seasonal_props():
    """Three of each season's props on both sides: pumpkins, fir trees, hearts, flower beds, parasols."""
    kids, objects, themes = [], [], []
    kinds = [("Pumpkin", "Sphere", "#FF7A1A", 0.5, 8, (1.2, 1.0, 1.2), "halloween_theme"),
             ("Tree", "Capsule", "#1E7F3C", 1.2, 15, (1.0, 1.6, 1.0), "christmas_theme"),
             ("Heart", "Cube", "#FF3D7F", 0.8, 11.5, (0.9, 0.9, 0.9), "valentines_theme"),
             ("Flowers", "Cylinder", "#F26DA8", 0.2, 10, (1.4, 0.2, 1.4), "spring_break_theme"),
             ("Parasol", "Cylinder", "#2BB3E0", 1.6, 13, (1.6, 0.08, 1.6), "summer_theme")]
    for side, x in (("L", -4.2), ("R", 4.2)):
        for i in range(3):
            for name, mesh, colour, y, z, scale, theme in kinds:
                label = "%s%d%s" % (name, i, side)
                kids.append(shape(label, mesh, colour, [x, y, z + 14 * i], list(scale), active=False))
                objects.append("Themes/SeasonalProps/" + label)
                themes.append(theme)
    return {"name": "SeasonalProps",
            "components": [{"type": "ThemeGameObjectController",
                            "fields": {"_objects": objects, "_objectThemes": themes}}],
            "children": kids}


def lanterns():
    """Two lanterns beside the start: their glass wears the theme's colour and the motes that drift up
    from them take the theme's shape."""
    kids = []
    for side, x in (("L", -3.3), ("R", 3.3)):
        motes = {"name": "Motes", "position": [0, 0.4, 0], "rotation": [-90, 0, 0],
                 "components": [{"type": "ParticleSystem", "fields": {
                     "loop": True, "duration": 4, "startLifetime": 3.0, "startSpeed": 0.8, "startSize": 0.7,
                     "rateOverTime": 4, "startColor": "#FFFFFF"}}, mote_particle_object()]}
        glass = shape("Glass", "Sphere", LANTERN_GLASS, [0, 2.3, 0], [0.6, 0.6, 0.6], children=[motes])
        pole = shape("Pole", "Cylinder", "#4A4E69", [0, 1.0, 0], [0.15, 1.0, 0.15])
        kids.append({"name": "Lantern" + side, "position": [x, 0, 18.5], "children": [pole, glass]})
    controller = {"type": "ThemeMaterialController", "fields": {
        "_sharedMaterial": LANTERN_GLASS,
        "_themeDatas": look_list(lambda t: "", lambda t: LANTERN_GLASS_LOOK[t] + "FF")}}
    return {"name": "Lanterns", "components": [controller], "children": kids}


def material_preview():
    """The developer tool's swatch: a renderer drawn with the road's shared materials (kept hidden)."""
    swatch = shape("Swatch", "Cube", ROAD, [0, -20, 0], [1, 1, 1], active=False)
    return {"name": "MaterialPreview",
            "components": [{"type": "ThemeMaterialDataEditor", "fields": {
                "_renderer": "Themes/MaterialPreview/Swatch", "_themeListFile": "Data/Themes",
                "_shownThemeType": "normal_theme", "_newThemeType": "valentines_theme"}}],
            "children": [swatch]}


def themes_object():
    return {"name": "Themes",
            "components": [{"type": "ThemeManager", "fields": {
                "_defaultFogColor": LOOKS["normal_theme"]["fog"],
                "_defaultAmbientColor": LOOKS["normal_theme"]["ambient"], "_themeListFile": "Data/Themes"}}],
            "children": [seasonal_props(), lanterns(), material_preview()]}


def write_scene():
    with open(SCENE) as f:
        lines = f.read().split("\n")
    at = next(i for i, l in enumerate(lines) if l.startswith(THEMES_LINE))
    lines[at] = "    " + json.dumps(themes_object()) + ","
    with open(SCENE, "w") as f:
        f.write("\n".join(lines))


def write_templates():
    for template, path, colour in PROPS:
        file = os.path.join(ASSETS, "Templates", "Level", template + ".json")
        with open(file) as f:
            root = json.load(f)
        # The controller sits on the object drawn with the material.
        name = path.split("/")[1]
        target = next(c for c in root["children"] if c["name"] == name)
        target["components"] = [c for c in target["components"] if c["type"] != "ThemeMaterialController"]
        target["components"].append(prop_controller(colour))
        if template == "SpinnerProp":
            root["children"] = [c for c in root["children"] if c["name"] != "Sparkles"]
            root["children"].append({"name": "Sparkles", "position": [0, 2.2, 0], "rotation": [-90, 0, 0],
                                     "components": [{"type": "ParticleSystem", "fields": {
                                         "loop": True, "duration": 3, "startLifetime": 1.5, "startSpeed": 1.2,
                                         "startSize": 0.35, "rateOverTime": 6, "startColor": "#FFFFFF"}},
                                         mote_particle_object()]})
        write_json(file, root)
    for template in ROADS:
        file = os.path.join(ASSETS, "Templates", "Level", template + ".json")
        with open(file) as f:
            root = json.load(f)
        root["components"] = [c for c in root["components"] if c["type"] != "ThemeMaterialController"]
        root["components"].append({"type": "ThemeMaterialController", "fields": {
            "_sharedMaterial": REVERSE_ROAD,
            "_themeDatas": look_list(lambda t: "Themes/Road_" + SHORT[t], lambda t: REVERSE_ROAD_LOOK[t] + "FF")}})
        write_json(file, root)


def write_pictures():
    sprites = os.path.join(ASSETS, "Sprites")
    for theme in THEMES:
        s = SHORT[theme]
        kind, colour = MOTES[theme]
        road_tile_png(os.path.join(sprites, "Themes", "Road_%s.png" % s), LOOKS[theme]["tile"], kind)
        prop_skin_png(os.path.join(sprites, "Themes", "Prop_%s.png" % s), PROP_SKINS[theme][1])
        motif_png(os.path.join(sprites, "Themes", "Mote_%s.png" % s), kind, colour)
    for e in EVENTS:
        folder = os.path.join(sprites, "Events", e["name"])
        kind = MOTES[e["theme"]][0]
        p = lambda part: os.path.join(folder, part + ".png")
        panel_png(p("Background"), e["header"], e["base"], border=e["accent"])
        panel_png(p("Header"), e["header"], e["base"], width=256, height=64, border=e["accent"])
        panel_png(p("Exit"), "#E0303F", "#9A1522", width=48, height=48, border="#FFFFFF")
        panel_png(p("ToggleOn"), "#2ECC71", "#1E8E4A", width=128, height=48, border="#FFFFFF")
        panel_png(p("ToggleOff"), "#7A7A96", "#4A4A66", width=128, height=48, border="#FFFFFF")
        motif_png(p("Knob"), "circle", "#FFFFFF", size=32)
        panel_png(p("VideoFrame"), e["accent"], e["header"], width=128, height=72)
        panel_png(p("Rewards"), e["header"], e["base"], width=256, height=64, border=e["light"])
        panel_png(p("ClaimButton"), "#FFB547", "#B35C00", width=128, height=40, border="#FFE3B0")
        panel_png(p("WatchButton"), e["watch"], mix_hex(e["watch"], "#000000", 0.4), width=128, height=40,
                  border=e["light"])
        frames = []
        for i in range(CLIP_FRAMES):
            name = "Videos/%s/%02d" % (e["name"], i)
            clip_frame_png(os.path.join(sprites, name + ".png"), e, i, kind)
            frames.append(name)
        write_json(os.path.join(ASSETS, "Videos", "%sPreview.json" % e["name"]), {"fps": CLIP_FPS, "frames": frames})


def mix_hex(a, b, t):
    c = mix(rgba(a), rgba(b), t)
    return "#%02X%02X%02X" % c[:3]


def main():
    write_json(os.path.join(ASSETS, "Data", "Themes.json"), theme_list())
    write_json(os.path.join(ASSETS, "Data", "EventPanels.json"), event_panels())
    write_pictures()
    write_scene()
    write_templates()
    print("wrote %d themes, %d events with their clips, the Themes object and %d prop and road templates"
          % (len(THEMES), len(EVENTS), len(PROPS) + len(ROADS)))


if __name__ == "__main__":
    main()
