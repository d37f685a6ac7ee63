#!/usr/bin/env python3
"""Writes the game's generated pictures under assets/Sprites from the placeholder models and colours the
other generators give the game: one picture per shop item (the skin's figure in its dress, the accessory's
shapes, the hair colour's lock in its gradient or rainbow colours, the hair style on a head) and its dark
silhouette, the story characters' portraits (their figures from the shoulders up), the ad mark that every
button starting a rewarded ad carries, the small icons of the HUD and menus, and the shop's event badges. Each model is drawn in
front view: its shapes (cube, sphere, capsule, cylinder, quad) flattened onto the picture, far ones first,
lit from above. Plain Python; deterministic.

    python3 tools/make_pictures.py
"""
import json
import math
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_shop_stage as stage  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
SPRITES = ROOT / "assets/Sprites"
SIZE = 64
SAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))


# ---- a small canvas ------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w=SIZE, h=SIZE):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, inside, colour, box, shade=None):
        """Blends `colour` (r, g, b, a in 0..255) where inside(x, y) holds, x and y in pixels; `shade`
        (x, y) -> factor darkens or lightens it."""
        x0, y0, x1, y1 = box
        for py in range(max(0, int(y0)), min(self.h, int(y1) + 2)):
            for px in range(max(0, int(x0)), min(self.w, int(x1) + 2)):
                cover = sum(inside(px + sx, py + sy) for sx, sy in SAMPLES) / len(SAMPLES)
                if cover == 0:
                    continue
                k = shade(px + 0.5, py + 0.5) if shade else 1.0
                r, g, b = (min(255.0, c * k) for c in colour[:3])
                a = cover * (colour[3] / 255 if len(colour) > 3 else 1.0)
                p = self.px[py * self.w + px]
                out = a + p[3] * (1 - a)
                if out <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    def write(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes((round(p[0]), round(p[1]), round(p[2]), round(p[3] * 255)))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(self.w, self.h, bytes(raw)))


def png(w, h, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---- models flattened to the picture --------------------------------------------------------------------

def quat_euler(e):
    def axis(ax, deg):
        h = math.radians(deg) / 2
        return (math.cos(h),) + tuple(math.sin(h) * c for c in ax)
    return qmul(qmul(axis((0, 1, 0), e[1]), axis((1, 0, 0), e[0])), axis((0, 0, 1), e[2]))


def qmul(a, b):
    w1, x1, y1, z1 = a
    w2, x2, y2, z2 = b
    return (w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2)


def qrot(q, v):
    w, x, y, z = q
    r = qmul(qmul(q, (0,) + tuple(v)), (w, -x, -y, -z))
    return r[1:]


class Frame:
    """A node's placement in the model: origin, rotation and scale along the parent's axes."""
    def __init__(self, origin=(0, 0, 0), rot=(1, 0, 0, 0), scale=(1, 1, 1)):
        self.origin, self.rot, self.scale = origin, rot, scale

    def child(self, node):
        p = node.get("position", [0, 0, 0])
        s = node.get("scale", [1, 1, 1])
        local = tuple(p[i] * self.scale[i] for i in range(3))
        origin = tuple(self.origin[i] + qrot(self.rot, local)[i] for i in range(3))
        rot = qmul(self.rot, quat_euler(node.get("rotation", [0, 0, 0])))
        return Frame(origin, rot, tuple(self.scale[i] * s[i] for i in range(3)))

    def axis(self, i, length):
        v = [0, 0, 0]
        v[i] = length * self.scale[i]
        return qrot(self.rot, v)


def shapes(node, frame=None, out=None, skip=()):
    """(mesh, colour, frame) of every drawn shape under `node`, active ones only."""
    frame = frame or Frame()
    out = [] if out is None else out
    if node.get("active", True) is False or node.get("name") in skip:
        return out
    here = frame.child(node)
    comps = {c["type"]: c.get("fields", {}) for c in node.get("components", [])}
    if "MeshFilter" in comps and "MeshRenderer" in comps:
        out.append((comps["MeshFilter"].get("mesh", "Cube"), comps["MeshRenderer"].get("color", "#FFFFFF"), here))
    for child in node.get("children", []):
        shapes(child, here, out, skip)
    return out


def outline(mesh, f):
    """The shape's flattened form: centre, two half axes on the picture plane and whether it is round."""
    # Unit primitives: a cube and a quad are 1 across, a sphere 1 across, a capsule and a cylinder 1
    # across and 2 tall.
    half = {"Cube": (0.5, 0.5, 0.5), "Quad": (0.5, 0.5, 0.0), "Sphere": (0.5, 0.5, 0.5),
            "Capsule": (0.5, 1.0, 0.5), "Cylinder": (0.5, 1.0, 0.5)}.get(mesh, (0.5, 0.5, 0.5))
    axes = [f.axis(i, half[i]) for i in range(3)]
    flat = [(a[0], a[1]) for a in axes]
    # The two axes that span most of the picture plane.
    best = max(((i, j) for i in range(3) for j in range(i + 1, 3)),
               key=lambda ij: abs(flat[ij[0]][0] * flat[ij[1]][1] - flat[ij[0]][1] * flat[ij[1]][0]))
    u, v = flat[best[0]], flat[best[1]]
    round_ = mesh in ("Sphere",) or (mesh in ("Capsule", "Cylinder") and 1 not in best)
    return (f.origin[0], f.origin[1]), u, v, round_, mesh == "Capsule" and 1 in best, f.origin[2]


def draw_model(canvas, parts, focus=None, margin=0.1, dark=None):
    """Draws `parts` (from shapes()) fitted into the canvas; `focus` = (x0, y0, x1, y1) in model units to
    frame instead of the whole model. `dark` draws every shape in that one colour (a silhouette)."""
    forms = [(outline(mesh, f), colour) for mesh, colour, f in parts]
    if not forms:
        return
    if focus is None:
        xs, ys = [], []
        for (c, u, v, *_), _ in forms:
            ex, ey = abs(u[0]) + abs(v[0]), abs(u[1]) + abs(v[1])
            xs += [c[0] - ex, c[0] + ex]
            ys += [c[1] - ey, c[1] + ey]
        focus = (min(xs), min(ys), max(xs), max(ys))
    fx0, fy0, fx1, fy1 = focus
    span = max(fx1 - fx0, fy1 - fy0, 1e-3)
    scale = canvas.w * (1 - 2 * margin) / span
    cx, cy = (fx0 + fx1) / 2, (fy0 + fy1) / 2

    def to_px(x, y):
        return canvas.w / 2 + (x - cx) * scale, canvas.h / 2 - (y - cy) * scale

    # Far shapes first: the picture looks at the model's front (the side towards +Z).
    for (c, u, v, round_, capsule, depth), colour in sorted(forms, key=lambda fc: fc[0][5]):
        ox, oy = to_px(*c)
        ux, uy = u[0] * scale, -u[1] * scale
        vx, vy = v[0] * scale, -v[1] * scale
        det = ux * vy - uy * vx
        if abs(det) < 1e-6:
            continue

        def coords(x, y, ox=ox, oy=oy, ux=ux, uy=uy, vx=vx, vy=vy, det=det):
            dx, dy = x - ox, y - oy
            return (dx * vy - dy * vx) / det, (ux * dy - uy * dx) / det

        if round_:
            def inside(x, y):
                a, b = coords(x, y)
                return a * a + b * b <= 1
        elif capsule:
            # A capsule seen from the side: a bar with round ends along its long axis.
            long_u = math.hypot(ux, uy) > math.hypot(vx, vy)

            def inside(x, y, long_u=long_u):
                a, b = coords(x, y)
                l, s = (a, b) if long_u else (b, a)
                if abs(s) > 1:
                    return False
                r = 0.5
                return abs(l) <= 1 - r or (abs(l) - (1 - r)) ** 2 + (s * r) ** 2 <= r * r * 1.0001
        else:
            def inside(x, y):
                a, b = coords(x, y)
                return abs(a) <= 1 and abs(b) <= 1
        ex, ey = abs(ux) + abs(vx), abs(uy) + abs(vy)
        box = (ox - ex - 1, oy - ey - 1, ox + ex + 1, oy + ey + 1)
        top, bottom = oy - ey, oy + ey

        def shade(x, y, top=top, bottom=bottom):
            t = (y - top) / max(bottom - top, 1e-3)
            return 1.18 - 0.36 * t
        canvas.fill(inside, rgb(dark) if dark else rgb(colour), box, None if dark else shade)


# ---- the pictures ---------------------------------------------------------------------------------------

def figure(skin_id):
    """The dressed figure of a skin (the preview character's model with the skin's dress)."""
    sk = skin_record(skin_id)
    dresses = {"Female": stage.FEMALE_DRESSES, "Male": stage.MALE_DRESSES,
               "Mummy": [("#E8E1CF", "#CFC6AE")]}[sk["ModelType"]]
    m = stage.model(sk["ModelType"], sk["ModelType"], dresses, [], [])
    m["active"] = True
    for child in m["children"]:
        if child["name"].startswith("Dress"):
            child["active"] = child["name"] == "Dress%d" % sk["ID"]
    return m


SKINS = None


def skin_record(skin_id):
    global SKINS
    if SKINS is None:
        character = stage.stage()["children"][1]["children"][3]
        SKINS = {s["Name"]: s for s in character["components"][0]["fields"]["DressSkins"]}
    return SKINS.get(skin_id, {"ID": 1, "ModelType": "Female"})


def hair_tones(item_id, materials):
    """The colours of a hair colour item, root to tip."""
    for row in materials.get("showroomHairMaterials", []):
        m = row.get("hairMat", {})
        if m.get("name") == item_id:
            return [c for c in (m.get("color"), m.get("midColor"), m.get("tipColor")) if c]
    for row in materials.get("rainbowMaterials", []):
        if row.get("type") == item_id:
            return [m["color"] for m in row.get("rainbowMaterials", [])]
    return [stage.colour_of(item_id)]


def hair_lock(canvas, tones, dark=None):
    """A lock of hair: three waving strands that run through the colours from root to tip."""
    rainbow = len(tones) > 3
    for k in range(3):
        offset = (k - 1) * 13

        def centre(t, offset=offset, k=k):
            return 32 + offset * (1 - 0.35 * t) + 5 * math.sin(t * 5 + k), 6 + t * 52

        def inside(x, y, centre=centre):
            t = (y - 6) / 52
            if not 0 <= t <= 1:
                return False
            cx, _ = centre(t)
            return abs(x - cx) <= 6.5 * (1 - 0.75 * t) + 0.8

        def colour_at(t, k=k):
            if rainbow:
                return rgb(tones[(k * 2 + int(t * 2)) % len(tones)])
            stops = [rgb(c) for c in tones]
            if len(stops) == 1:
                return stops[0]
            pos = t * (len(stops) - 1)
            i = min(int(pos), len(stops) - 2)
            return mix(stops[i], stops[i + 1], pos - i)
        for band in range(13):
            t0, t1 = band / 13, (band + 1) / 13
            y0, y1 = 6 + t0 * 52, 6 + t1 * 52
            colour = rgb(dark) if dark else colour_at((t0 + t1) / 2)

            def in_band(x, y, y0=y0, y1=y1, inside=inside):
                return y0 <= y < y1 and inside(x, y)
            canvas.fill(in_band, colour, (0, y0, 64, y1),
                        None if dark else (lambda x, y, k=k: 1.1 - 0.08 * abs(k - 1)))


def style_head(style_name, style_type):
    head = {"name": "Head", "children": [stage.look("Face", "Sphere", stage.SKIN, [0, 0, 0], [0.46, 0.5, 0.46])]}
    hair = stage.showroom_hair(style_name, style_type)
    # Seen from behind, so that the style shows: strands in front of the head.
    for s in hair["children"]:
        s["position"] = [s["position"][0], s["position"][1], 0.3]
    head["children"].append({"name": "Hair", "children": [
        stage.look("Cap", "Sphere", "#FF8A1E", [0, 0.06, 0.05], [0.5, 0.48, 0.5])] + hair["children"]})
    return head


def item_picture(kind, item_id, materials, dark=None):
    canvas = Canvas()
    if kind == "Hair":
        hair_lock(canvas, hair_tones(item_id, materials), dark)
    elif kind == "Player":
        draw_model(canvas, shapes(figure(item_id)), margin=0.06, dark=dark)
    elif kind == "HairStyle":
        style = dict(stage.STYLES).get(item_id, "Straigth")
        draw_model(canvas, shapes(style_head(item_id, style)), margin=0.08, dark=dark)
    else:
        on_hand = kind == "HandAccessory" or item_id.startswith("Bag")
        draw_model(canvas, shapes(stage.accessory_template(item_id, on_hand)), margin=0.16, dark=dark)
    return canvas


def portrait(skin_id, hair_colour):
    """A story character from the shoulders up, on a round backdrop."""
    canvas = Canvas()
    canvas.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 31 ** 2, (255, 240, 214, 255), (0, 0, 64, 64))
    fig = figure(skin_id)
    for child in fig["children"]:
        if child["name"] == "Head":
            for part in child["children"]:
                if part["name"].startswith("BaseHair"):
                    part["components"][1]["fields"]["color"] = hair_colour
    draw_model(canvas, shapes(fig), focus=(-0.45, 0.95, 0.45, 2.05), margin=0.04)
    return canvas


def ad_mark():
    """The ad mark: a film camera's play badge, yellow on a dark ring."""
    c = Canvas()
    c.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 30 ** 2, (27, 31, 59, 255), (0, 0, 64, 64))
    c.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 25 ** 2, (255, 217, 59, 255), (0, 0, 64, 64))

    def play(x, y):
        # A triangle pointing right.
        return x >= 24 and x <= 46 and abs(y - 32) <= (46 - x) * 0.62
    c.fill(play, (27, 31, 59, 255), (20, 16, 48, 48))
    return c


def icon(kind):
    c = Canvas()
    if kind == "shield":
        c.fill(lambda x, y: abs(x - 32) <= 24 * (1 - max(0, (y - 30) / 30) ** 1.5) and 6 <= y <= 58,
               (63, 167, 255, 255), (0, 0, 64, 64), lambda x, y: 1.15 - 0.3 * y / 64)
        c.fill(lambda x, y: abs(x - 32) <= 14 * (1 - max(0, (y - 30) / 22) ** 1.5) and 14 <= y <= 50,
               (220, 240, 255, 255), (0, 0, 64, 64))
    elif kind == "magnet":
        def horseshoe(x, y):
            d = math.hypot(x - 32, y - 30)
            return (y <= 30 and 10 <= d <= 24) or (y > 30 and (8 <= x <= 22 or 42 <= x <= 56) and y <= 52)
        c.fill(horseshoe, (232, 50, 74, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: y > 44 and y <= 54 and (8 <= x <= 22 or 42 <= x <= 56), (236, 236, 240, 255),
               (0, 40, 64, 56))
    elif kind == "x2":
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 29 ** 2, (60, 203, 107, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: abs((x - 22) - (y - 32)) <= 3 and abs(x - 22) <= 8 or
               abs((x - 22) + (y - 32)) <= 3 and abs(x - 22) <= 8, (255, 255, 255, 255), (10, 20, 34, 44))

        def two(x, y):
            return ((x - 42) ** 2 + (y - 28) ** 2 <= 64 and (x - 42) ** 2 + (y - 28) ** 2 >= 20 and y <= 30) or \
                   (abs((x - 42) + (y - 30) - 4) <= 2.6 and 30 <= y <= 40) or (34 <= x <= 50 and 38 <= y <= 42)
        c.fill(two, (255, 255, 255, 255), (30, 16, 54, 46))
    elif kind == "shell":
        # A scallop: a fan of ribs over a small hinge.
        def fan(x, y):
            d = math.hypot(x - 32, y - 52)
            a = math.atan2(52 - y, x - 32)
            return d <= 42 and 0.35 <= a <= math.pi - 0.35
        c.fill(fan, (255, 160, 122, 255), (0, 0, 64, 56), lambda x, y: 1.12 - 0.25 * y / 56)
        for k in range(1, 6):
            a = 0.35 + k * (math.pi - 0.7) / 6
            c.fill(lambda x, y, a=a: math.hypot(x - 32, y - 52) <= 41 and
                   abs(math.sin(math.atan2(52 - y, x - 32) - a)) * math.hypot(x - 32, y - 52) <= 1.2,
                   (214, 102, 74, 255), (0, 0, 64, 56))
        c.fill(lambda x, y: abs(x - 32) <= 9 and 50 <= y <= 60, (214, 102, 74, 255), (20, 48, 44, 62))
    elif kind == "pumpkin":
        # The Halloween badge: a ribbed pumpkin with its stem.
        c.fill(lambda x, y: ((x - 32) / 1.25) ** 2 + (y - 36) ** 2 <= 21 ** 2, (255, 127, 17, 255), (0, 8, 64, 60),
               lambda x, y: 1.15 - 0.3 * y / 64)
        c.fill(lambda x, y: abs(x - 32) <= 1.5 and ((x - 32) / 1.25) ** 2 + (y - 36) ** 2 <= 20 ** 2 or
               abs(abs(x - 32) - 13) <= 1.5 and ((x - 32) / 1.25) ** 2 + (y - 36) ** 2 <= 19 ** 2,
               (196, 82, 0, 255), (0, 8, 64, 60))
        c.fill(lambda x, y: abs(x - 33) <= 3 and 6 <= y <= 17, (60, 110, 40, 255), (26, 4, 40, 20))
    elif kind == "tree":
        # The Christmas badge: a fir in three tiers with a star on top.
        for top, half, bottom in ((10, 12, 28), (20, 18, 42), (32, 24, 54)):
            c.fill(lambda x, y, top=top, half=half, bottom=bottom:
                   top <= y <= bottom and abs(x - 32) <= half * (y - top) / (bottom - top),
                   (30, 142, 74, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: abs(x - 32) <= 4 and 54 <= y <= 61, (122, 72, 30, 255), (24, 52, 40, 62))
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 8) ** 2 <= 25, (255, 217, 59, 255), (24, 0, 40, 16))
        for bx, by in ((26, 38), (38, 46), (30, 50)):
            c.fill(lambda x, y, bx=bx, by=by: (x - bx) ** 2 + (y - by) ** 2 <= 9, (232, 50, 74, 255),
                   (bx - 4, by - 4, bx + 4, by + 4))
    elif kind == "heart":
        # The Valentines badge: a heart.
        def heart(x, y):
            u, v = (x - 32) / 26, (30 - y) / 26
            return (u * u + v * v - 0.55) ** 3 - u * u * v ** 3 * 0.9 <= 0
        c.fill(heart, (232, 30, 90, 255), (0, 0, 64, 64), lambda x, y: 1.15 - 0.3 * y / 64)
    elif kind == "flower":
        # The spring-break badge: five petals around a yellow heart.
        for k in range(5):
            a = k * 2 * math.pi / 5 - math.pi / 2
            px, py = 32 + 15 * math.cos(a), 32 + 15 * math.sin(a)
            c.fill(lambda x, y, px=px, py=py: (x - px) ** 2 + (y - py) ** 2 <= 11 ** 2, (255, 120, 190, 255),
                   (0, 0, 64, 64))
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 9 ** 2, (255, 217, 59, 255), (0, 0, 64, 64))
    elif kind == "sun":
        # The summer badge: a sun with its rays.
        for k in range(8):
            a = k * math.pi / 4
            c.fill(lambda x, y, a=a: 18 <= (x - 32) * math.cos(a) + (y - 32) * math.sin(a) <= 29 and
                   abs(-(x - 32) * math.sin(a) + (y - 32) * math.cos(a)) <= 3.5, (255, 160, 0, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 <= 15 ** 2, (255, 210, 40, 255), (0, 0, 64, 64))
    elif kind == "diamond":
        # The diamonds the game pays in: a cut gem, its crown over the girdle and the pavilion to a point,
        # the facets in three shades of cyan and a dark rim round it.
        def gem(x, y, grow=0.0):
            if 12 - grow <= y <= 26:
                half = 14 + (y - 12) * 12 / 14 + grow
                return abs(x - 32) <= half
            if 26 < y <= 58 + grow:
                return abs(x - 32) <= (58 - y) * 26 / 32 + grow
            return False
        c.fill(lambda x, y: gem(x, y, 2.5), (20, 60, 110, 255), (0, 0, 64, 64))
        c.fill(gem, (92, 225, 255, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: gem(x, y) and y <= 26 and abs(x - 32) <= 7 + (y - 12) * 4 / 14, (190, 248, 255, 255),
               (0, 0, 64, 64))
        c.fill(lambda x, y: gem(x, y) and y > 26 and x > 32 - (y - 26) * 0.2, (40, 170, 225, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: gem(x, y) and abs(y - 26) <= 1, (230, 252, 255, 255), (0, 0, 64, 64))
    elif kind == "padlock":
        # A locked item: a gold padlock, its shackle over the body and a dark keyhole.
        c.fill(lambda x, y: y <= 30 and 9 <= math.hypot(x - 32, y - 26) <= 15, (150, 150, 165, 255), (0, 0, 64, 34))
        c.fill(lambda x, y: 12 <= x <= 52 and 28 <= y <= 58, (255, 193, 7, 255), (8, 24, 56, 60),
               lambda x, y: 1.12 - 0.25 * (y - 28) / 30)
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 40) ** 2 <= 25 or (abs(x - 32) <= 2 and 40 <= y <= 50),
               (60, 40, 10, 255), (24, 32, 40, 52))
    elif kind == "key":
        # A chest key: a gold ring, its shaft and two teeth.
        c.fill(lambda x, y: 5 <= math.hypot(x - 18, y - 32) <= 12, (255, 193, 7, 255), (0, 16, 34, 48))
        c.fill(lambda x, y: 29 <= x <= 58 and 29 <= y <= 35 or 44 <= x <= 48 and 35 <= y <= 44 or
               52 <= x <= 57 and 35 <= y <= 46, (255, 193, 7, 255), (26, 26, 60, 48),
               lambda x, y: 1.1 - 0.2 * (y - 29) / 17)
    elif kind == "shopbag":
        # The shop: a shopping bag with its two handles and a fold under them.
        c.fill(lambda x, y: y <= 24 and 8 <= math.hypot(x - 32, y - 24) <= 12, (255, 255, 255, 255), (0, 8, 64, 26))
        c.fill(lambda x, y: 22 <= y <= 58 and abs(x - 32) <= 18 + (y - 22) * 4 / 36, (255, 95, 162, 255),
               (0, 20, 64, 60), lambda x, y: 1.1 - 0.2 * (y - 22) / 36)
        c.fill(lambda x, y: 22 <= y <= 29 and abs(x - 32) <= 19, (214, 60, 130, 255), (0, 20, 64, 30))
        c.fill(lambda x, y: (x - 24) ** 2 + (y - 26) ** 2 <= 5 or (x - 40) ** 2 + (y - 26) ** 2 <= 5,
               (255, 255, 255, 255), (18, 22, 46, 30))
    elif kind == "hair":
        # The hair the game pays in: a lock of the runner's own orange hair.
        hair_lock(c, ["#FFB35C", "#FF8A1E", "#D9640A"])
    elif kind == "timer":
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 34) ** 2 <= 27 ** 2, (255, 59, 107, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: (x - 32) ** 2 + (y - 34) ** 2 <= 21 ** 2, (255, 255, 255, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: abs(x - 32) <= 2 and 18 <= y <= 35 or abs(y - 34) <= 2 and 31 <= x <= 44,
               (27, 31, 59, 255), (0, 0, 64, 64))
        c.fill(lambda x, y: abs(x - 32) <= 6 and 2 <= y <= 7, (255, 59, 107, 255), (0, 0, 64, 64))
    return c


def event_preview():
    """The seasonal event's world: a road into a night under the moon, pumpkins beside it."""
    c = Canvas(112, 60)
    c.fill(lambda x, y: True, (38, 16, 70, 255), (0, 0, 112, 60), lambda x, y: 0.7 + 0.6 * y / 60)
    c.fill(lambda x, y: (x - 84) ** 2 + (y - 14) ** 2 <= 64, (255, 236, 170, 255), (70, 0, 100, 30))
    c.fill(lambda x, y: y >= 34, (24, 48, 30, 255), (0, 30, 112, 60))
    c.fill(lambda x, y: y >= 30 and abs(x - 56) <= 4 + (y - 30) * 1.1, (120, 110, 140, 255), (0, 28, 112, 60))
    for px, py, r in ((22, 46, 6), (88, 48, 7), (36, 40, 4), (76, 41, 4)):
        c.fill(lambda x, y, px=px, py=py, r=r: ((x - px) / 1.25) ** 2 + (y - py) ** 2 <= r * r,
               (255, 127, 17, 255), (px - 2 * r, py - r - 2, px + 2 * r, py + r + 2),
               lambda x, y, py=py: 1.15 - 0.2 * (y - py + 6) / 12)
        c.fill(lambda x, y, px=px, py=py, r=r: abs(x - px) <= 1 and py - r - 2 <= y <= py - r + 1,
               (60, 110, 40, 255), (px - 2, py - r - 3, px + 2, py - r + 2))
    return c


def main():
    materials = json.loads((ROOT / "assets/Tables/Materials.json").read_text())
    sprites = json.loads((ROOT / "assets/Shop/ShopSprites.json").read_text())
    shop = SPRITES / "Shop"
    kinds = [("Hair", "hairType", "hairSilhouetteType"), ("Player", "playerType", "playerSilhouetteType"),
             ("Accessory", "accessoryType", "accessorySilhouetteType"), ("HairStyle", "hairStyleType", None)]
    written = 0
    for kind, field, silhouette in kinds:
        for item_id in sprites[field]:
            item_picture(kind, item_id, materials).write(shop / (item_id + ".png"))
            written += 1
            if silhouette and item_id in sprites[silhouette]:
                item_picture(kind, item_id, materials, dark="#28283C").write(shop / "Silhouette" / (item_id + ".png"))
    # Items whose pictures the lists above leave out (head and hand accessories).
    for file, kind in (("HeadAccessoryItems", "HeadAccessory"), ("HandAccessoryItems", "HandAccessory")):
        for item in json.loads((ROOT / "assets/Shop" / (file + ".json")).read_text())["ShopItemDatas"]:
            path = SPRITES / (item["ItemImage"] + ".png")
            if not any(item["ItemId"] in sprites[f] for _, f, _ in kinds):
                item_picture(kind, item["ItemId"], materials).write(path)
                written += 1
    ad_mark().write(SPRITES / "AdIcon.png")
    event_preview().write(SPRITES / "Event/EventPreview.png")
    for name, kind in (("diamond", "diamond"), ("padlock", "padlock"), ("key", "key"), ("hair", "hair"),
                       ("shopbag", "shopbag"),
                       ("shield", "shield"), ("magnet", "magnet"), ("x2", "x2"), ("shell", "shell"),
                       ("Shop/DiscountTimerBadge", "timer"), ("Shop/HalloweenBadge", "pumpkin"),
                       ("Shop/ChristmasBadge", "tree"), ("Shop/ValentinesBadge", "heart"),
                       ("Shop/SpringBreakBadge", "flower"), ("Shop/SummerBadge", "sun")):
        icon(kind).write(SPRITES / (name + ".png"))
    # The story's speakers as the story area dresses them, and the player in the area's plain look.
    portraits = story_speakers(materials) + [("PortraitPlayer", "Player0", "#FF8A1E")]
    for name, skin, hair in portraits:
        portrait(skin, hair).write(SPRITES / "Story" / (name + ".png"))
    print("wrote %d item pictures, %d portraits, the ad mark and 15 icons" % (written, len(portraits)))


def story_speakers(materials):
    """(portrait name, skin, hair colour) of each story character the story area places
    (tools/screens/story.py): "Portrait" + the speaker's name."""
    import re
    source = (ROOT / "tools/screens/story.py").read_text()
    hair = {row["hairMaterial"]["name"]: row["hairMaterial"]["color"] for row in materials.get("normalHairs", [])}
    out = []
    for name, _id, skin, _style, colour in re.findall(
            r'character\("(\w+)", (-?\d+), \[[^\]]*\], "(\w+)", "(\w+)", "(\w+)"', source):
        out.append(("Portrait" + name, skin, hair.get(colour, stage.colour_of(colour))))
    return out

if __name__ == "__main__":
    main()
