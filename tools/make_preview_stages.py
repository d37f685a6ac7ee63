#!/usr/bin/env python3
"""Writes the 3D stages of the screens that show a dressed character inside the UI:
assets/Templates/LeaderboardCharacterStage.json (the player's own character beside the win screen's mini
leaderboard) and assets/Templates/ShowroomStage.json (the prize showroom's turning platform and stand).

Each stage stands far from the track and from the shop's stage, with its own camera that draws only the
stage's layers into a named render target; a RawImage of the same name shows it on the screen. The preview
character is the shop stage's one (tools/make_shop_stage.py), so every skin, hair style and accessory the
shop knows can be dressed on it. Run it from the repository root after make_shop_stage.py."""

import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import make_shop_stage  # noqa: E402

TEMPLATES = ROOT / "assets/Templates"
UI_LAYER = 5
SHOWROOM_LAYER = 8  # named in assets/settings/layers.json


def preview_character(path):
    """The shop stage's preview character, its references rebased to `path` (its own object path)."""
    stage = make_shop_stage.stage()
    character = next(c for c in stage["children"][1]["children"] if c["name"] == "Character")
    text = json.dumps(character).replace("ShopStage/PlatformRoot/Character", path)
    return json.loads(text)


def on_layer(node, layer):
    node = copy.deepcopy(node)

    def walk(n):
        n["layer"] = layer
        for child in n.get("children", []):
            walk(child)
    walk(node)
    return node


def camera(target, size, mask, position, rotation, fov):
    return {"name": "Camera", "position": position, "rotation": rotation, "components": [
        {"type": "Camera", "fields": {
            "fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": 30, "depth": 6,
            "clearFlags": "Depth", "cullingMask": mask,
            "targetTexture": target, "targetWidth": size[0], "targetHeight": size[1]}}]}


def leaderboard_stage():
    """The player's character on a small round stand, seen from the front."""
    name = "LeaderboardCharacterStage"
    character = preview_character(name + "/Character")
    character["position"] = [0, 0.1, 0]
    character["rotation"] = [0, 20, 0]
    stand = make_shop_stage.look("Platform", "Cylinder", "#FFD166", [0, 0, 0], [1.6, 0.1, 1.6])
    stage = {"name": name, "position": [-3000, -300, 0], "children": [
        camera("LeaderboardCharacter", [200, 340], 1 << UI_LAYER, [0, 1.1, 4.6], [4, 180, 0], 32),
        stand, character]}
    return on_layer(stage, UI_LAYER)


def showroom_stage():
    """The showroom's turning platform (its content stands along its local z, as the platform is laid
    on its back and turns about that axis) and the stand that turns hair styles and accessories."""
    name = "ShowroomStage"
    character = preview_character(name + "/Platform/Character")
    # Upright on the laid-back platform; the showroom moves it to (0, 0, 0.069) when it dresses it.
    character["position"] = [0, 0, 0.069]
    character["rotation"] = [90, 0, 0]
    character["active"] = False
    disc = make_shop_stage.look("Disc", "Cylinder", "#8FD3FF", [0, 0, -0.05], [1.4, 0.1, 1.4], rotation=[90, 0, 0])
    platform = {"name": "Platform", "rotation": [-90, 0, 0], "children": [disc, character]}
    # The stand's scale is the size what it shows is fitted to.
    stand = {"name": "Stand", "position": [0, 0.95, 0], "rotation": [-90, 0, 0], "scale": [1.8, 1.8, 1.8],
             "active": False}
    stage = {"name": name, "position": [3000, -300, 0], "children": [
        camera("Showroom", [448, 368], (1 << SHOWROOM_LAYER) | (1 << UI_LAYER), [0, 1.2, 5.2], [4, 180, 0], 34),
        platform, stand]}
    return on_layer(stage, SHOWROOM_LAYER)


def main():
    for stage in (leaderboard_stage(), showroom_stage()):
        (TEMPLATES / (stage["name"] + ".json")).write_text(json.dumps(stage, indent=1) + "\n")
    print("wrote the leaderboard character's stage and the showroom's stage")


if __name__ == "__main__":
    main()
