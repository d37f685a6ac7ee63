#!/usr/bin/env python3
"""Writes the game's icon: packaging/hairrunner.svg and packaging/hairrunner-256.png from one list of
shapes (a runner with long hair on a track, and a diamond). Deterministic; run it again after a change:
    python3 tools/make_icon.py
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 256

# (kind, colour, geometry) in a 256 x 256 box, drawn in order.
SHAPES = [
    ("rect", "#3a2a6b", (0, 0, 256, 256, 48)),
    ("poly", "#5b4ba0", [(96, 120), (160, 120), (232, 256), (24, 256)]),
    ("poly", "#f2eefc", [(124, 140), (132, 140), (136, 256), (120, 256)]),
    ("poly", "#ffb52e", [(90, 86), (166, 86), (176, 150), (160, 214), (138, 246), (112, 246), (96, 200), (82, 140)]),
    ("circle", "#f5c9a0", (128, 92, 34)),
    ("poly", "#ffb52e", [(92, 88), (100, 62), (128, 52), (156, 62), (164, 88), (146, 74), (110, 74)]),
    ("poly", "#4fe3f0", [(196, 168), (222, 194), (196, 232), (170, 194)]),
    ("poly", "#bff6fb", [(196, 168), (206, 194), (196, 232), (186, 194)]),
]


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, geometry, x, y):
    if kind == "rect":
        x0, y0, x1, y1, r = geometry
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "circle":
        cx, cy, r = geometry
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    hit = False
    n = len(geometry)
    for i in range(n):
        (xa, ya), (xb, yb) = geometry[i], geometry[(i + 1) % n]
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            hit = not hit
    return hit


def bounds(kind, geometry):
    if kind == "rect":
        return geometry[0], geometry[1], geometry[2], geometry[3]
    if kind == "circle":
        cx, cy, r = geometry
        return cx - r, cy - r, cx + r, cy + r
    xs = [p[0] for p in geometry]
    ys = [p[1] for p in geometry]
    return min(xs), min(ys), max(xs), max(ys)


def write_png(path):
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]
    for kind, colour, geometry in SHAPES:
        r, g, b = rgb(colour)
        x0, y0, x1, y1 = bounds(kind, geometry)
        for py in range(max(0, int(y0)), min(SIZE, int(y1) + 1)):
            for px in range(max(0, int(x0)), min(SIZE, int(x1) + 1)):
                cover = sum(inside(kind, geometry, px + sx, py + sy) for sx, sy in samples) / 4
                if cover == 0:
                    continue
                p = pixels[py][px]
                # Straight "over" compositing.
                a = cover + p[3] * (1 - cover)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / a
                p[3] = a
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes((round(p[0]), round(p[1]), round(p[2]), round(p[3] * 255)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_svg(path):
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, colour, geometry in SHAPES:
        if kind == "rect":
            x0, y0, x1, y1, r = geometry
            lines.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{colour}"/>')
        elif kind == "circle":
            cx, cy, r = geometry
            lines.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>')
        else:
            points = " ".join(f"{x},{y}" for x, y in geometry)
            lines.append(f'  <polygon points="{points}" fill="{colour}"/>')
    lines.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    out = os.path.join(ROOT, "packaging")
    os.makedirs(out, exist_ok=True)
    write_svg(os.path.join(out, "hairrunner.svg"))
    write_png(os.path.join(out, "hairrunner-256.png"))
