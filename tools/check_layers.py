#!/usr/bin/env python3
"""Checks that the includes of game/ follow the layers of tools/layers.txt and that engine/ never
includes game/.

    tools/check_layers.py                 fails naming every include that runs up (file:line: include)
    tools/check_layers.py --counts        prints the includes that run up, counted per pair of rooms
    tools/check_layers.py --new-home PATH prints where a moved file lives now (tools/layer_moves.txt)
    tools/check_layers.py --fix-moves FILE...  rewrites the include lines of FILEs that name moved files
    tools/check_layers.py --strike        strikes the lines of tools/layers_allow.txt that no longer run up

An include listed in tools/layers_allow.txt is a known exception still to be mended: it is counted but
does not fail the check; an entry that no longer occurs fails, so the list can only get shorter.
"""
import argparse
import collections
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = ROOT / "tools" / "layers.txt"
ALLOW = ROOT / "tools" / "layers_allow.txt"
MOVES = ROOT / "tools" / "layer_moves.txt"
DOC = ROOT / "docs" / "layers.md"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    """Returns {room: (rank, layer name, side_by_side)} from tools/layers.txt."""
    rooms = {}
    rank = 0
    for raw in LAYERS.read_text().splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        side = line.endswith("side by side")
        if side:
            line = line[: -len("side by side")].strip()
        name, *folders = line.split()
        for folder in folders:
            rooms[folder] = (rank, name, side)
        rank += 1
    return rooms


def room_of(path, rooms):
    """The longest room folder holding game/PATH (PATH relative to game/), or None."""
    parts = path.split("/")[:-1]
    while parts:
        folder = "/".join(parts)
        if folder in rooms:
            return folder
        parts.pop()
    return None


def doc_differs(rooms):
    """The layers of docs/layers.md's table ("| `layer` | `room/`, ... |") against tools/layers.txt."""
    want = []
    for room, (rank, name, _) in sorted(rooms.items(), key=lambda kv: kv[1][0]):
        if not want or want[-1][0] != name:
            want.append((name, []))
        want[-1][1].append(room)
    have = []
    for line in DOC.read_text().splitlines() if DOC.exists() else []:
        m = re.match(r"\| `([a-z]+)` \| ([^|]*)\|", line)
        if m:
            have.append((m.group(1), sorted(re.findall(r"`([a-z/]+)/`", m.group(2)))))
    want = [(name, sorted(folders)) for name, folders in want]
    if [(n, [f for f in fs if f in sum((w for _, w in want), [])]) for n, fs in have] != want:
        return f"docs/layers.md: its table of layers differs from tools/layers.txt ({want})"
    return None


def read_moves():
    moves = {}
    if MOVES.exists():
        for raw in MOVES.read_text().splitlines():
            line = raw.split("#", 1)[0].strip()
            if line:
                old, arrow, new = line.split()
                assert arrow == "->", raw
                moves[old] = new
    return moves


def sources(folder):
    out = subprocess.run(["git", "ls-files", folder], cwd=ROOT, capture_output=True, text=True, check=True)
    return [p for p in out.stdout.split() if p.endswith((".h", ".cpp", ".inc"))]


def includes(path):
    with open(ROOT / path, encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            m = INCLUDE.match(text)
            if m:
                yield number, m.group(1)


def find_violations(rooms):
    """Yields (file, line, include, from room, to room) for every include that runs up."""
    for path in sources("engine"):
        for number, inc in includes(path):
            if inc.startswith("game/"):
                yield path, number, inc, "engine", "game"
    for path in sources("game"):
        src = room_of(path[len("game/"):], rooms)
        if src is None:
            yield path, 0, "", "(no room)", "(no room)"
            continue
        for number, inc in includes(path):
            if not inc.startswith("game/"):
                continue
            dst = room_of(inc[len("game/"):], rooms)
            if dst is None:
                yield path, number, inc, src, "(no room)"
                continue
            (src_rank, _, side), (dst_rank, _, _) = rooms[src], rooms[dst]
            if dst_rank > src_rank or (dst_rank == src_rank and src != dst and not side):
                yield path, number, inc, src, dst


def read_allow():
    allow = collections.Counter()
    if ALLOW.exists():
        for raw in ALLOW.read_text().splitlines():
            line = raw.split("#", 1)[0].strip()
            if line:
                path, inc = line.split()
                allow[(path, inc)] += 1
    return allow


def fix_moves(files, moves):
    changed = 0
    for name in files:
        p = pathlib.Path(name)
        text = p.read_text()
        new = INCLUDE_ANY.sub(lambda m: m.group(1) + moves.get(m.group(2), m.group(2)) + '"', text)
        if new != text:
            p.write_text(new)
            changed += 1
            print(f"check_layers: mended the includes of {name}")
    return changed


INCLUDE_ANY = re.compile(r'(^\s*#\s*include\s+")([^"]+)"', re.M)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--counts", action="store_true", help="count the includes that run up per pair of rooms")
    ap.add_argument("--new-home", metavar="PATH", help="print where a moved file lives now")
    ap.add_argument("--fix-moves", nargs="+", metavar="FILE", help="rewrite includes of moved files")
    ap.add_argument("--strike", action="store_true", help="strike allowed includes that no longer run up")
    args = ap.parse_args()
    moves = read_moves()
    if args.new_home:
        print(moves.get(args.new_home, args.new_home))
        return 0
    if args.fix_moves:
        fix_moves(args.fix_moves, moves)
        return 0

    rooms = read_layers()
    allow = read_allow()
    found = list(find_violations(rooms))
    pairs = collections.Counter((v[3], v[4]) for v in found)
    if args.counts:
        for (src, dst), n in sorted(pairs.items(), key=lambda kv: (-kv[1], kv[0])):
            print(f"{n:4d}  {src} -> {dst}")
        print(f"{len(found):4d}  in {len(pairs)} pairs of rooms")
    seen = collections.Counter()
    failures = []
    for path, number, inc, src, dst in found:
        if allow[(path, inc)] > seen[(path, inc)]:
            seen[(path, inc)] += 1
            continue
        if src == "(no room)":
            failures.append(f"{path}: stands in no room of tools/layers.txt")
        else:
            failures.append(f"{path}:{number}: #include \"{inc}\" runs up ({src} -> {dst})")
    stale = [key for key, n in allow.items() if seen[key] < n]
    if args.strike and stale:
        keep, kept = [], collections.Counter()
        for raw in ALLOW.read_text().splitlines():
            line = raw.split("#", 1)[0].strip()
            if line:
                key = tuple(line.split())
                if kept[key] >= seen[key]:
                    continue
                kept[key] += 1
            keep.append(raw)
        ALLOW.write_text("\n".join(keep) + "\n")
        print(f"check_layers: struck {sum(allow[k] - seen[k] for k in stale)} lines of tools/layers_allow.txt")
        stale = []
    for path, inc in stale:
        failures.append(f"tools/layers_allow.txt: {path} {inc} no longer runs up: strike it out")
    doc = doc_differs(rooms)
    if doc:
        failures.append(doc)
    for line in failures:
        print(line)
    allowed = sum(seen.values())
    if failures:
        print(f"check_layers: {len(failures)} breaks of the layers of tools/layers.txt", file=sys.stderr)
        return 1
    print(f"check_layers: the includes follow tools/layers.txt ({allowed} known exceptions left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
