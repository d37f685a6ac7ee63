#!/usr/bin/env python3
"""Authoring tool for the runner's levels.

Writes, under assets/:
  levels/level_<id>.json   every level id that a default level order names and that is not made by
                           hand, laid out with difficulty growing along the order;
  levels/index.json        the list of all level files (hand-made and generated);
  Templates/Level/Finish.json  the finish object with its authored ladder steps.
  Templates/Level/Guillotine.json  the guillotine's arm: where its blade hangs and how big it is
                           (the rest of that template is made by hand).

Hand-made levels (HANDMADE) are never overwritten. Run from the repository root:
    python3 tools/make_levels.py
"""

import json
import math
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "levels")
TEMPLATES = os.path.join(ROOT, "assets", "Templates", "Level")
REMOTE_KEYS = os.path.join(ROOT, "game", "core", "RemoteKeys.inc")

# Made by hand: the recovery level and the first ten of the default order.
HANDMADE = [2, 43, 45, 48, 140, 136, 185, 141, 82, 134, 184]

# Catalogue ids.
ROAD_COLLIDERS, ROAD_GROUP, ITEM_POINT, KEY_POINT = 1, 2, 3, 4
ROAD_SHORT, ROAD_LONG = 6, 7
RESPAWN_POINTS, FINISH, HAIR_PICKUP, ROTATION_PIVOT, PLAYER_START = 11, 29, 30, 32, 36
PASS_TOKEN, PASS_TOKEN_2 = 74, 75
# Track objects.
SAW, GUILLOTINE, BARRIER, DYNAMIC, STOP_SIGN, MOVING_BLOCK = 8, 9, 10, 12, 13, 14
MOVING_ROAD, MOVING_ROAD_INFO, PUZZLE_ROAD = 61, 62, 63
SWING, RAIL, ROTATER = 65, 66, 67
SPINNER_PROP, ANIMATED_PROP, GIFT_BOX, VEHICLE = 20, 21, 22, 23
REVERSE_AREA = 15
MAGNET_BOOSTER, X2_BOOSTER = 76, 77
ROAD_LENGTH = {ROAD_SHORT: 10.0, ROAD_LONG: 30.0, MOVING_ROAD: 10.0, MOVING_ROAD_INFO: 10.0, PUZZLE_ROAD: 10.0}
QUARTER_TURN = [0.0, 0.707107, 0.0, 0.707107]  # a quarter turn about the vertical axis, to the right
# From this position of the order on, generated levels carry obstacles.
OBSTACLES_FROM = 4
# The runner holds its line at x = 0 unless the player steers. On the levels that teach and on rest
# levels every hazard that ends the run keeps its near edge at least this far from the middle.
CLEAR_X = 1.3
LANES = [-1.5, 0.0, 1.5]
# Until this position of the order the levels teach (the hand-made first ten); after it obstacles stand
# on the line, except on a rest level now and then.
TEACH_UNTIL = 10
REST_EVERY = 5


def default_order(key):
    """The built-in default of a remote order string, read from the game's tunable table."""
    text = open(REMOTE_KEYS, encoding="utf-8").read()
    match = re.search(r'ZORVIK_REMOTE_KEY\(Text, \w+, "%s", ((?:"[^"]*"\s*)+)\)' % re.escape(key), text)
    if not match:
        sys.exit("no default for %s in %s" % (key, REMOTE_KEYS))
    joined = "".join(re.findall(r'"([^"]*)"', match.group(1)))
    return [int(part) for part in joined.split("-")]


def record(prefab, position=None, **blocks):
    r = {"PrefabID": prefab}
    if position is not None:
        r["TransformData"] = {"Position": [round(v, 3) for v in position]}
    r.update(blocks)
    return r


def control(kind, position, euler=(0, 0, 0), **values):
    """One obstacle-control block: the part's pattern and its resting place in the object."""
    block = {"type": kind, "defaultPosition": list(position), "defaultEuler": list(euler)}
    block.update(values)
    return block


def saw(x, z, speed=360):
    # The new saw model sits half a unit to the left of the stand.
    return record(SAW, (x, 0, z), ObstacleControlsData={"ObstacleControlDatas": [
        control(2, (0, 1, 0), (0, 90, 0), rotationSpeed=speed, movementTime=1)]})


# The guillotine's arm swings fore and aft about its pivot under the beam. Hanging straight down, its
# blade spans the height where the running character's hair trails behind the head (about 1.35 to 1.8
# above the road), so hair that passes while the blade is down is cut; at the ends of a 45 degree swing
# the blade is lifted over most of it, so passing at the wrong moment of the swing still saves the hair.
GUILLOTINE_PIVOT_Y = 3.1
GUILLOTINE_SWING = 45
BLADE_REACH = 1.35            # from the pivot down to the middle of the blade
BLADE_SIZE = (1.2, 0.75)      # width across the road, height
BLADE_THICKNESS = 0.15       # the blade's trigger, a little thicker than the drawn blade
DRAWN_BLADE_THICKNESS = 0.08


def guillotine(x, z, swing_time):
    return record(GUILLOTINE, (x, 0, z), ObstacleControlsData={"ObstacleControlDatas": [
        control(3, (0, GUILLOTINE_PIVOT_Y, 0), maxDegree=GUILLOTINE_SWING, movementTime=swing_time,
                randomDelay=True)]})


def write_guillotine_template():
    """Sets the guillotine template's arm from the numbers above: the blade's place, size and trigger,
    the drawn blade of either model and the rope from the pivot to the blade."""
    path = os.path.join(TEMPLATES, "Guillotine.json")
    with open(path, encoding="utf-8") as f:
        root = json.load(f)
    width, height = BLADE_SIZE
    arm = next(c for c in root["children"] if c["name"] == "Arm")
    arm["position"] = [0, GUILLOTINE_PIVOT_Y, 0]
    arm["components"][0]["fields"]["maxDegree"] = GUILLOTINE_SWING
    rope = BLADE_REACH - height / 2
    for part in arm["children"]:
        if part["name"] == "GuillotineBlade":
            part["position"] = [0, -BLADE_REACH, 0]
            box = next(c for c in part["components"] if c["type"] == "BoxCollider")
            box["fields"]["size"] = [width, height, BLADE_THICKNESS]
        elif part["name"] in ("DefaultModel", "NewModel"):
            part["position"] = [0, -BLADE_REACH, 0]
            part["scale"] = [width, height, DRAWN_BLADE_THICKNESS]
        elif part["name"] == "Rope":
            part["position"] = [0, round(-rope / 2, 3), 0]
            part["scale"] = [0.05, round(rope, 3), 0.05]
    scale = next(c for c in root["components"] if c["type"] == "GuillotineScale")
    scale["fields"]["ColliderSizeValueCurve"] = [[0, width, 0, 0]]
    with open(path, "w", encoding="utf-8") as out:
        json.dump(root, out, indent=1)
        out.write("\n")


def moving_block(x, z, travel, time):
    return record(MOVING_BLOCK, (x, 0, z),
                  ObstacleControlsData={"ObstacleControlDatas": [
                      control(1, (0, 0.5, 0), movementRange=travel, movementTime=time, loopType=1)]},
                  FailColliderChildData={"position": [0, 0.5, 0], "rotation": [0, 0, 0]},
                  BoxColliderData={"Center": [0, 0, 0], "Size": [1, 1, 1]},
                  ContentData={"Activeness": [True, travel > 1.5]})


def stop_sign(x, z, kind):
    return record(STOP_SIGN, (x, 0, z), StopSignData={"sType": kind})


def barrier_gate(z, button_id, side, motion_time):
    """An electric barrier across the middle of the road and the floor button before it that slides it
    aside (motion 0 "Left" or 1 "Right"); the slide is as long as the record's x scale."""
    button = {"ButtonID": button_id, "Position": [0, 0, z - 14], "Scale": [1, 1, 1]}
    return [record(BARRIER, (0, 0, z), TransformData={"Position": [0, 0, z], "Scale": [2.2, 1, 1]},
                   MovingRoadData={"Delay": 0, "Duration": motion_time, "IsStopped": True,
                                   "MotionID": 0 if side < 0 else 1},
                   ButtonActivatorData=button)]


NO_BUTTON = {"ButtonID": 0, "Position": [0, 0, 0], "Scale": [1, 1, 1]}


def side_barrier(x, z):
    return record(BARRIER, (x, 0, z), MovingRoadData={"Delay": 0, "Duration": 1, "IsStopped": True,
                                                      "MotionID": 0}, ButtonActivatorData=NO_BUTTON)


def dynamic_charge(z, reach):
    """A charge that crosses the road from left to right once the runner is `reach` units away and then
    waits at the right edge."""
    return record(DYNAMIC, (0, 0, z), DynamicObstacleData={"range": reach},
                  MovingRoadData={"Delay": 0, "Duration": 0.8, "IsStopped": True, "MotionID": 0},
                  ButtonActivatorData=NO_BUTTON)


def hair(lane_x, z, group):
    return record(HAIR_PICKUP, (lane_x, 0.5, z), HairAddData={"normalHairName": group})


class Layout:
    """A level under construction: roads laid end to end from z = 0, then the objects on them."""

    def __init__(self, level_id, name):
        self.level_id = level_id
        self.name = name
        self.records = [record(ROAD_COLLIDERS, (0, 0, 0)), record(PLAYER_START, (0, 0.3, 2))]
        self.end = 0.0
        self.x = 0.0  # the road's middle line after a jog

    def road(self, prefab=ROAD_SHORT, **blocks):
        length = ROAD_LENGTH[prefab]
        self.records.append(record(prefab, (0, 0, self.end + length / 2), **blocks))
        self.end += length

    def roads(self, count, prefab=ROAD_SHORT):
        for _ in range(count):
            self.road(prefab)

    def add(self, r):
        self.records.append(r)

    def jog(self, across):
        """A turn to the right, `across` units of road to the right and a turn back: two rotaters turn
        the level round the runner where it meets the trigger (0.5 deep), so each stands a quarter
        past the middle line of the road it turns onto: the runner, wherever across the road it comes,
        runs on along that middle line. The road to the right starts at the corner road's right edge,
        so there is no gap before it."""
        corner = self.end
        mid = corner + 2.5
        self.add(record(ROAD_SHORT, (0, 0, corner + 5)))
        self.add(record(ROTATER, (0, 0, mid + 0.25), RotationPointData={"direction": -1}))
        x = 2.5
        while x < across:
            self.add(record(ROAD_SHORT, None, TransformData={"Position": [x + 5, 0, mid],
                                                             "Rotation": QUARTER_TURN}))
            x += 10
        self.add(record(ROTATER, None, RotationPointData={"direction": 0},
                        TransformData={"Position": [x + 0.25, 0, mid], "Rotation": QUARTER_TURN}))
        self.x = x
        self.end = corner + 10
        self.add(record(ROAD_SHORT, (self.x, 0, corner + 5)))

    def finish(self, with_tokens=True, jog=0, track=None, item_x=0.0):
        length = self.end

        def clear(z):
            """The nearest z to `z` that no obstacle takes, so what is placed there can be taken."""
            if track is None:
                return z
            for d in range(0, int(length)):
                for zz in (z + d, z - d):
                    if 8 < zz < length - 4 and track.free(zz, 2.5):
                        track.take(zz - 0.5, zz + 0.5)
                        return zz
            return z

        self.add(record(ITEM_POINT, (item_x, 0.5, clear(length * 0.5))))
        self.add(record(KEY_POINT, (LANES[2], 0.5, clear(length * 0.7))))
        self.add(record(RESPAWN_POINTS, (0, 0, length * 0.5)))
        if with_tokens:
            self.add(record(PASS_TOKEN, (LANES[0], 0.5, clear(length * 0.3))))
            self.add(record(PASS_TOKEN_2, (LANES[2], 0.5, clear(length * 0.6))))
        self.add(record(ROTATION_PIVOT, (0, 0, length)))
        if jog:
            self.jog(jog)
        self.records.append(record(ROAD_SHORT, (self.x, 0, self.end + 5)))  # the run-up to the finish
        self.end += 10
        self.add(record(FINISH, (self.x, 0, self.end)))
        return {
            "Name": self.name,
            "LevelID": self.level_id,
            "levelBorder": [-2.5, 2.5],
            "isKeyLevel": False,
            "CapturedDatas": self.records,
            "progressItemName": 0,
            "progressStartValue": 0,
            "progressEndValue": 0,
        }


def post(x, z, width=1.0):
    """A still electric barrier standing on the road; its kill trigger is 1.2 times `width` wide."""
    return record(BARRIER, None, TransformData={"Position": [x, 0, z], "Scale": [width, 1, 1]},
                  MovingRoadData={"Delay": 0, "Duration": 1, "IsStopped": True, "MotionID": 0},
                  ButtonActivatorData=NO_BUTTON)


def crossing_block(x, z, travel, time):
    """A moving block with a quarter turn on its record. In play it still slides `travel` back and forth
    along the road (the turn does not turn its motion), so it stands between x - 0.4 and x + 0.4."""
    r = moving_block(x, z, travel, time)
    r["TransformData"]["Rotation"] = QUARTER_TURN
    return r


def blade_saw(blade_x, z, speed):
    """A saw whose blade (half a unit left of its stand) stands at `blade_x`."""
    return saw(blade_x + 0.5, z, speed)


def booster(kind, x, z):
    return record(kind, (x, 0.5, z))


def pickup(x, z, group, kind=0, mega=False):
    r = hair(x, z, group)
    if kind:
        r["HairAddData"]["colorType"] = kind
    if mega:
        r["TransformData"]["Scale"] = [1.6, 1.6, 1.6]
    return r


class Track:
    """Free and taken stretches of a level's length: what ends the run or cuts is placed in slots, the
    pickups in the stretches between them."""

    def __init__(self, layout):
        self.layout = layout
        self.busy = []  # z ranges the obstacles take; no loose pickups there

    def take(self, lo, hi):
        self.busy.append((lo, hi))

    def free(self, z, pad=0.0):
        return not any(lo - pad <= z <= hi + pad for lo, hi in self.busy)

    def add(self, r):
        self.layout.add(r)


# Obstacles on the runner's line, with the pickups that make the way round them pay. Each returns the
# z range it takes. `x` is the side the way round lies on (-1 left, 1 right).
def on_line(track, kind, z, side, t, rng, group, button_id):
    lane = LANES[1 + side]
    if kind == "post":
        # A barrier in the middle; the pickups go round it on one side, a mega pickup right behind it.
        track.add(post(0.0, z))
        for k in range(4):
            track.add(pickup(lane, z - 4.5 + 1.5 * k, group))
        track.add(pickup(0.0, z + 3.0, group, mega=True))
        return (z - 6, z + 4)
    if kind == "gate":
        # A wide barrier across the middle, opened by a floor button on one side of the road.
        track.add(stop_sign(2.2 * side, z - 17, 2))
        r = barrier_gate(z, button_id, side, 1 - 0.4 * t)[0]
        r["ButtonActivatorData"]["Position"] = [lane, 0, z - 14]
        track.add(r)
        for k in range(3):
            track.add(pickup(lane, z - 11 + 1.5 * k, group))
        return (z - 17, z + 2)
    if kind == "block":
        # A block sliding to and fro over the middle line, just off it to one side; the other side stays
        # clear.
        travel = 0.6 + 0.2 * t
        track.add(crossing_block(-side * 0.5, z, travel, 1.4 - 0.5 * t))
        for k in range(3):
            track.add(pickup(LANES[1 + side], z - 1.5 + 1.5 * k, group))
        return (z - 3, z + 3)
    if kind == "saw":
        # A saw on the middle line; the pickups weave past it.
        track.add(blade_saw(0.0, z, 300 + int(200 * t)))
        for k in range(3):
            track.add(pickup(lane * 0.8, z - 1.5 + 1.5 * k, group))
        return (z - 2, z + 2)
    if kind == "wall":
        # Two saws across the road, one on the runner's line: the way through is the wide gap on one
        # side (wide enough for the hair swinging after a lane change), two pickups in it.
        speed = 300 + int(200 * t)
        for bx in (-1.9 * side, 0.0):
            track.add(blade_saw(bx, z, speed))
        track.add(pickup(1.3 * side, z, group, kind=1))
        track.add(pickup(1.3 * side, z + 1.2, group))
        return (z - 2, z + 2)
    if kind == "guillotine":
        track.add(guillotine(0.0, z, 1.2 - 0.5 * t))
        track.add(pickup(lane, z, group, kind=2))
        track.add(pickup(lane, z + 1.5, group))
        return (z - 2.5, z + 3)
    raise ValueError(kind)


def choice_row(track, z, group):
    """The three colours side by side: plain on one lane, gradient and rainbow on the others, and not
    as many of each."""
    order = [0, 1, 2]
    random.Random(int(z * 10) + group).shuffle(order)
    for lane, kind in zip(LANES, order):
        for k in range(1 + kind):
            track.add(pickup(lane, z + 1.2 * k, group, kind=kind))


def curve(track, z, group, length, rng):
    """Pickups along an S from one side of the road to the other."""
    sign = rng.choice([-1, 1])
    n = int(length / 1.4)
    for k in range(n):
        zk = z + k * 1.4
        if track.free(zk, 1.0):
            x = sign * 1.6 * math.sin(math.pi * (k / max(1, n - 1) - 0.5))
            track.add(pickup(round(x, 2), zk, group))


def generated(level_id, position, count, teach_until=0, rest=False):
    """A level for funnel position `position` (0-based) of `count`: longer, with more lane changes and
    fewer pickups on the middle line the further along the order it is; from OBSTACLES_FROM on, with
    more and harder obstacles. From `teach_until` on (and unless `rest`), obstacles stand on the
    runner's line and the pickups lie off it, so a held finger loses hair or the run."""
    t = position / max(1, count - 1)
    rng = random.Random(level_id * 7919)
    layout = Layout(level_id, "Generated %d" % level_id)
    track = Track(layout)
    roads = 6 + int(t * 10)
    hard = position >= OBSTACLES_FROM
    steer = position >= teach_until and not rest
    # Special road pieces: puzzle tiles somewhere in the middle, a moving road as the last stretch
    # (it carries the runner sideways, so nothing that ends the run comes after it).
    puzzle_at = rng.randrange(2, roads - 2) if hard and t > 0.15 and rng.random() < 0.6 else -1
    moving_last = hard and t > 0.3 and rng.random() < 0.5
    pieces = []
    for i in range(roads):
        if i == puzzle_at:
            cracked = [k % 2 == (i % 2) for k in range(4)]
            layout.road(PUZZLE_ROAD, PuzzleRoadData={"IsTriggeringDownList": cracked})
            pieces.append((PUZZLE_ROAD, layout.end - 10))
        else:
            layout.road(ROAD_LONG if rng.random() < 0.25 + 0.35 * t else ROAD_SHORT)
    if moving_last:
        prefab = MOVING_ROAD_INFO if rng.random() < 0.3 else MOVING_ROAD
        layout.road(prefab, MovingRoadData={"Delay": 0, "Duration": 4 - 1.5 * t, "IsStopped": False,
                                            "MotionID": 0},
                    ButtonActivatorData=NO_BUTTON)
        pieces.append((MOVING_ROAD, layout.end - 10))

    group = rng.randrange(5)
    if hard:
        for prefab, start in pieces:
            layout.add(stop_sign(-2.2, start - 3, 0 if prefab == PUZZLE_ROAD else 1))
            track.take(start - 4, start + 10)
        obstacle_end = (pieces[-1][1] - 6) if moving_last else layout.end - 8
        slots = 2 + int(t * 9)
        first = 26.0
        gap = (obstacle_end - first) / max(1, slots)
        button_id = 1
        # Some levels only cut on the line (a held finger keeps the run and loses hair); on the others
        # a growing share of the obstacles on the line ends the run, at least one of them.
        lethal_level = rng.random() < 0.5 + 0.2 * t
        lethal_share = (0.35 + 0.4 * t) if lethal_level else 0.0
        lethal_done = not lethal_level
        for k in range(slots):
            z = first + gap * (k + 0.5)
            if not track.free(z, 3):
                continue
            side = rng.choice([-1, 1])
            group = rng.randrange(5)
            if steer and gap >= 9 and (rng.random() < 0.75 or k == slots - 1 and not lethal_done):
                lethal = rng.random() < lethal_share or (k == slots - 1 and not lethal_done)
                if lethal:
                    kinds = ["post", "block"] + (["gate"] if gap > 20 else [])
                    lethal_done = True
                else:
                    kinds = ["saw", "wall"] + (["guillotine"] if t > 0.05 else [])
                lo, hi = on_line(track, rng.choice(kinds), z, side, t, rng, group, button_id)
                button_id += 1
                track.take(lo, hi)
                continue
            kinds = ["saw"]
            if t > 0.05:
                kinds.append("guillotine")
            if t > 0.12:
                kinds.append("block")
            if t > 0.3 and gap > 12:
                kinds.append("charge")
            if t > 0.35 and gap > 26:
                kinds += ["swing", "rail"]
            kind = rng.choice(kinds)
            if kind in ("saw", "guillotine"):
                # A cutter on a side lane guards the hair right behind it: a player who goes for the
                # hair meets the blade, one who steers in late (or leaves the hair) keeps its own.
                if kind == "saw":
                    layout.add(blade_saw(LANES[1 + side], z, 240 + int(240 * t)))
                else:
                    layout.add(guillotine(1.8 * side, z, 1.2 - 0.5 * t))
                for k in range(3):
                    track.add(pickup(LANES[1 + side], z + 1.6 + 0.8 * k, group))
                track.take(z - 2, z + 4)
            elif kind == "block":
                layout.add(moving_block(1.9 * side, z, 1 + 2 * t, 1.6 - 0.6 * t))
                track.take(z - 3 - 2 * t, z + 3 + 2 * t)
            elif kind == "charge":
                layout.add(stop_sign(-2.2 * side, z - 6, 2))
                layout.add(dynamic_charge(z, 24))
                track.take(z - 6, z + 2)
            elif kind == "swing":
                # The seat carries the runner 20 units on; it is thrown off and runs on.
                layout.add(record(SWING, (0, 0, z - 10)))
                track.take(z - 11, z + 14)
            else:
                # The runner hangs by its hair under the rail for its 20 units.
                layout.add(record(RAIL, (0, 0, z - 10)))
                track.take(z - 11, z + 12)
        if rng.random() < 0.5:
            layout.add(record(SPINNER_PROP, (-3.5 if rng.random() < 0.5 else 3.5, 0, layout.end * 0.4)))

    # Loose pickups in the free stretches: rows on a lane, S curves, the three colours side by side.
    z = 8.0
    lane = 1
    change_chance = 0.15 + 0.6 * t
    spacing = 2.5 - 0.8 * t
    off_line = 0.7 if steer else 0.0  # how often a row leaves the middle lane
    while z < layout.end - 6:
        group = rng.randrange(5)
        roll = rng.random()
        if steer and roll < 0.2 and all(track.free(z + d, 1) for d in range(0, 12, 2)):
            curve(track, z, group, 11, rng)
            z += 14
            continue
        if steer and roll < 0.35 and all(track.free(z + d, 1) for d in range(0, 5)):
            choice_row(track, z, group)
            z += 7
            continue
        if rng.random() < (change_chance if steer else 0.3):
            lane = rng.choice([l for l in range(3) if l != lane])
        if lane == 1 and rng.random() < off_line:
            lane = rng.choice([0, 2])
        row = 3 if rng.random() < 0.8 - 0.4 * t else 1
        for k in range(row):
            zk = z + k * 0.8
            if track.free(zk):
                layout.add(hair(LANES[lane], zk, group))
        z += spacing * row + 1.5 + 2.0 * t * rng.random()

    # A booster on a side lane, in a free stretch, on most levels from the sixth of the order on.
    if position >= 5 and rng.random() < 0.65:
        spots = [zb for zb in range(16, int(layout.end) - 12, 2) if track.free(zb, 4)]
        if spots:
            zb = rng.choice(spots)
            layout.add(booster(rng.choice([MAGNET_BOOSTER, X2_BOOSTER]), rng.choice([LANES[0], LANES[2]]), zb))
            track.take(zb - 1, zb + 1)
    # Props beside the road and reverse areas come from a draw of their own, so that adding them left
    # every other object of the level where it was.
    scenery(layout, level_id, position, t, steer)
    jog = 20 if hard and t > 0.55 and rng.random() < 0.4 else 0
    return layout.finish(jog=jog, track=track, item_x=LANES[rng.choice([0, 2])] if steer else 0.0)


# From this share of the order on, some levels steer backwards for a stretch.
REVERSE_FROM = 0.5
REVERSE_CHANCE = 0.3


def scenery(layout, level_id, position, t, steer):
    """Props beside the road (a walker, a gift box, a car on its round) and, on some late levels, a
    reverse area: two gates, steering reversed between them."""
    rng = random.Random(level_id * 7919 + 17)
    if position >= OBSTACLES_FROM and rng.random() < 0.6:
        side = rng.choice([-1, 1])
        z = rng.uniform(0.2, 0.7) * layout.end
        kind = rng.choice([ANIMATED_PROP, GIFT_BOX, VEHICLE])
        # Clear of the road (half width 2.5): the walker paces a unit either way, the car's round
        # reaches four units from its middle.
        x = {ANIMATED_PROP: 4.5, GIFT_BOX: 3.6, VEHICLE: 9.0}[kind]
        layout.add(record(kind, (side * x, 0, z)))
    if steer and t >= REVERSE_FROM and rng.random() < REVERSE_CHANCE and layout.end >= 60:
        start = rng.uniform(0.25, 0.45) * layout.end
        length = rng.uniform(18, 28)
        layout.add(record(REVERSE_AREA, (0, 0, round(start, 1))))
        layout.add(record(REVERSE_AREA, (0, 0, round(start + length, 1))))


def write_level(level):
    path = os.path.join(LEVELS, "level_%d.json" % level["LevelID"])
    with open(path, "w", encoding="utf-8") as out:
        head = {k: v for k, v in level.items() if k != "CapturedDatas"}
        out.write("{\n")
        keys = list(level.keys())
        for key in keys:
            if key == "CapturedDatas":
                out.write('  "CapturedDatas": [\n')
                out.write(",\n".join("    " + json.dumps(r, separators=(", ", ": ")) for r in level[key]))
                out.write("\n  ]")
            else:
                out.write('  %s: %s' % (json.dumps(key), json.dumps(head[key])))
            out.write(",\n" if key != keys[-1] else "\n")
        out.write("}\n")


# The ledge the character stands on at the end is level with the road and lies just past the road's end
# (the last road piece ends at the finish's trigger), so the runner steps off the road onto it instead of
# walking up into the sky; the wall of steps hangs in the gap between the road's end and the ledge.
PODIUM = 0.0
LEDGE_Z = 1.6
LADDER_SCALE = 4.0
LABEL_SCALE = 0.07
# A step's label is authored at font size 120 (and the diamond text at 40), drawn at the size of the
# default 13 through its character size: the label fitting sets 110 or 100 for long numbers (35 for the
# diamonds), which then draws them a little smaller rather than eight times larger.
LABEL_FONT = {"fontSize": 120, "characterSize": round(13 / 120, 5)}
DIAMOND_FONT = {"fontSize": 40, "characterSize": round(13 / 40, 5)}
STEP_COLOURS = ["#FFFFFF", "#FF5FA2"]


def step(index, value, position):
    """One ladder step: its trigger, the hair contact below it and its two looks."""
    # The wall of bodies and labels stands behind the hair's fall line (the ledge's back edge), so the
    # hair hangs in front of the steps it reaches instead of behind them.
    def look(name, board):
        children = [{"name": "Body", "position": [0, 0, -0.3], "scale": [1.5, 0.07, 0.04],
                     "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                    {"type": "MeshRenderer", "fields": {"color": STEP_COLOURS[index % 2]}}]},
                    {"name": "Label", "position": [0.55, 0.01, -0.27], "rotation": [0, 180, 0],
                     "scale": [LABEL_SCALE, LABEL_SCALE, LABEL_SCALE],
                     "components": [{"type": "TextMesh", "fields": dict(text="", color="#1B1F3B", **LABEL_FONT)}]},
                    {"name": "Arrow", "active": False},
                    {"name": "ParticlePoint", "position": [0, 0.1, -0.2]}]
        fields = {"MyTextMesh": None, "arrow": None, "particlePoint": None, "myRenderer": None}
        if board:
            # The group's diamonds, as small as the step's label and on the other side of the step (a
            # text left at the step's own scale stood as tall as the wall over the ladder).
            children.append({"name": "Diamond", "active": False, "position": [-0.55, 0.01, -0.27],
                             "rotation": [0, 180, 0], "scale": [LABEL_SCALE, LABEL_SCALE, LABEL_SCALE],
                             "components": [{"type": "TextMesh", "fields": dict(text="", color="#0D47A1", **DIAMOND_FONT)}]})
            children.append({"name": "Cube"})
        return {"name": name, "children": children,
                "components": [{"type": "FinishMultiplierIdentityData", "fields": fields}]}

    return {"name": "Step%d" % index, "position": position,
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.5, 0.07, 0.5],
                                                              "center": [0, 0, -0.1]}},
                           {"type": "FinishMultiplierIdentity", "fields": {"multiplierIndex": value}}],
            "children": [{"name": "Contact", "tag": "HairContact", "position": [0, 0, -0.25],
                          "components": [{"type": "BoxCollider", "fields": {"size": [1.5, 0.07, 0.06]}}]},
                         look("VisualA", False), look("VisualB", True)]}


def link_step(root, path):
    """Points the step's references at its own children (paths from the template's root)."""
    node = root
    for part in path.split("/")[1:]:
        node = next(c for c in node["children"] if c["name"] == part)
    comps = {c["type"]: c for c in node["components"]}
    comps["FinishMultiplierIdentity"]["fields"].update(
        {"VisualA": path + "/VisualA", "VisualB": path + "/VisualB", "Collider": path})
    for look in ("VisualA", "VisualB"):
        child = next(c for c in node["children"] if c["name"] == look)
        fields = child["components"][0]["fields"]
        fields["MyTextMesh"] = "%s/%s/Label" % (path, look)
        fields["arrow"] = "%s/%s/Arrow" % (path, look)
        fields["particlePoint"] = "%s/%s/ParticlePoint" % (path, look)
        fields["myRenderer"] = "%s/%s/Body" % (path, look)
        if look == "VisualB":
            fields["DiamondText"] = "%s/%s/Diamond" % (path, look)
            fields["DiamondCubeArea"] = "%s/%s/Cube" % (path, look)


AUDIENCE_SHIRTS = ["#E63946", "#2A9D8F", "#F4A261", "#6A4C93", "#1982C4"]


def audience():
    """The spectators beside the finish: simple figures, each cheering on its own beat."""
    people = []
    for i, shirt in enumerate(AUDIENCE_SHIRTS):
        people.append({
            "name": "Spectator%d" % i, "position": [(i % 2) * 1.1, 0, -1.6 + 0.9 * i], "rotation": [0, -90, 0],
            "components": [{"type": "Animator", "fields": {"controller": "Audience"}},
                           {"type": "AudienceController", "fields": {
                               "animator": "Finish/Audience/Spectator%d" % i}}],
            "children": [
                {"name": "Body", "position": [0, 0.75, 0], "scale": [0.5, 0.75, 0.4],
                 "components": [{"type": "MeshFilter", "fields": {"mesh": "Capsule"}},
                                {"type": "MeshRenderer", "fields": {"color": shirt}}]},
                {"name": "Head", "position": [0, 1.7, 0], "scale": [0.4, 0.4, 0.4],
                 "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
                                {"type": "MeshRenderer", "fields": {"color": "#F2C7A5"}}]}]})
    return people


def write_finish_template():
    values = [0, 10, 15, 20, 25, 30]
    # The character stands on a ledge at the end; its hair is stretched down a wall of steps behind it,
    # and the lowest step it reaches counts.
    ladder = {"name": "Ladder", "active": False, "position": [0, PODIUM + 1.45, LEDGE_Z - 0.05],
              "scale": [LADDER_SCALE, LADDER_SCALE, LADDER_SCALE],
              "children": [step(i, v, [0, -0.078 * i, 0]) for i, v in enumerate(values)]}
    template = step(0, 10, [0, 0, 0])
    template["name"] = "StepTemplate"
    template["active"] = False
    root = {"name": "Finish", "tag": "Finish",
            "components": [
                {"type": "DataCapturePrefabInfo", "fields": {"PrefabId": FINISH}},
                {"type": "TransformDataCapture"},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 3, 1], "center": [0, 1.5, 0]}},
                {"type": "FinishController", "fields": {}}],
            "children": [ladder, {"name": "Holder", "active": False, "children": [template]},
                         {"name": "CameraPoint", "position": [0, PODIUM + 2, LEDGE_Z - 4]},
                         {"name": "LookAtPoint", "position": [0, PODIUM, LEDGE_Z]},
                         # The runner turns to the wall on the ledge, so the hair on her back runs down
                         # in front of the steps, in view of the camera that turns round to her.
                         {"name": "CharacterPoint", "position": [0, PODIUM, LEDGE_Z], "rotation": [0, 180, 0]},
                         # A ledge at the top of the wall, so the hair hangs in front of the steps. It
                         # shows once the runner reaches the finish.
                         {"name": "Podium", "active": False, "children": [
                             {"name": "Ledge", "position": [0, PODIUM - 0.1, LEDGE_Z - 0.15], "scale": [2.4, 0.2, 0.6],
                              "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                             {"type": "MeshRenderer", "fields": {"color": "#F5F0E6"}}]},
                             # The ledge's edge under the runner's heels: the hair falls past it instead of
                             # through it.
                             {"name": "LedgeEdge", "tag": "HairContact", "position": [0, PODIUM - 0.1, LEDGE_Z + 0.15],
                              "components": [{"type": "SpringCollider", "fields": {"radius": 0.12}}]}]},
                         {"name": "Confetti", "active": False},
                         {"name": "FinalTexture", "position": [0, 0, 6]},
                         {"name": "Audience", "position": [5, 0, 6], "children": audience()}]}
    for i in range(len(values)):
        link_step(root, "Finish/Ladder/Step%d" % i)
    link_step(root, "Finish/Holder/StepTemplate")
    root["components"][3]["fields"] = {
        "finishMultiplierIdentities": ["Finish/Ladder/Step%d" % i for i in range(len(values))],
        "FinishCameraPoint": "Finish/CameraPoint", "FinishLookAtPoint": "Finish/LookAtPoint",
        "FinishCharacterPoint": "Finish/CharacterPoint", "Confetti": "Finish/Confetti",
        "FinalTexture": "Finish/FinalTexture", "Collider": "Finish", "audience": "Finish/Audience",
        "FinishMultiplierPrefab": "Finish/Holder/StepTemplate", "FinishMultipliersBaseObject": "Finish/Ladder",
        "podium": "Finish/Podium"}
    with open(os.path.join(TEMPLATES, "Finish.json"), "w", encoding="utf-8") as out:
        json.dump(root, out, indent=1)
        out.write("\n")


def main():
    os.makedirs(LEVELS, exist_ok=True)
    write_finish_template()
    # Each order with the position from which its levels ask for a finger.
    orders = [(default_order("level_funnel_v3"), TEACH_UNTIL), (default_order("level_funnel_v2_1"), 3)]
    done = set(HANDMADE)
    made = 0
    for order, teach_until in orders:
        for position, level_id in enumerate(order):
            if level_id in done:
                continue
            done.add(level_id)
            # Every REST_EVERY-th generated level is a rest: its obstacles keep off the middle line.
            made += 1
            write_level(generated(level_id, position, len(order), teach_until=teach_until,
                                  rest=made % REST_EVERY == 0))
    names = sorted(f[:-5] for f in os.listdir(LEVELS) if f.startswith("level_") and f.endswith(".json"))
    names.sort(key=lambda n: int(n.split("_")[1]))
    missing = [i for i in HANDMADE if "level_%d" % i not in names]
    if missing:
        print("hand-made levels missing: %s" % missing, file=sys.stderr)
    with open(os.path.join(LEVELS, "index.json"), "w", encoding="utf-8") as out:
        json.dump({"levels": names}, out, indent=1)
        out.write("\n")
    write_guillotine_template()
    print("%d level files, %d generated" % (len(names), len(done) - len(HANDMADE)))


if __name__ == "__main__":
    main()
