#!/usr/bin/env python3
"""Writes the decor templates of the ambiances whose decor is made in code (AmbianceDecorField):
one child per shape part, so each part of a field is one merged mesh and one draw call.

Fields stand in two bands either side of the line of fire (slopes of the view, so the targets and
the sky behind them stay clear) and a few landmarks stand on the skyline. Run from the repo root."""
import json
import os

MATERIALS = {"leaf": "decor_leaf", "trunk": "decor_trunk", "rock": "decor_rock", "glow": "decor_glow"}
PARTS = {
    "pine": ["trunk", "leaf"], "broadleaf": ["trunk", "leaf"], "flowers": ["leaf", "glow"],
    "palm": ["trunk", "leaf", "rock"], "parasol": ["trunk", "glow", "rock"],
    "lava_rock": ["rock", "glow"], "volcano": ["rock", "glow"], "tower": ["rock", "trunk", "glow"],
    "dead_tree": ["trunk", "leaf"], "glow_mushroom": ["trunk", "glow"], "reeds": ["leaf", "trunk"],
    "column": ["trunk", "rock", "glow"], "pyramid": ["rock", "trunk", "glow"],
    "lollipop": ["trunk", "leaf", "glow"], "candy_cane": ["leaf", "trunk"], "gumdrops": ["rock", "glow"],
    "crystals": ["rock", "glow"], "asteroid": ["rock"], "ringed_planet": ["leaf", "glow"],
    "moon": ["glow"], "star": ["glow"], "lantern": ["trunk", "rock", "glow"],
    "pumpkins": ["glow", "trunk"], "hay_bale": ["trunk", "leaf"],
}

# The middle band (beside and behind the targets, above the walls) and the far band.
MID = {"nearZ": 50, "farZ": 105, "minSlope": 0.19, "maxSlope": 0.42, "y": -10}
# Low things keep further out: near the middle they would show in the gap below the targets.
LOW = dict(MID, nearZ=50, farZ=85, minSlope=0.26, maxSlope=0.38)
FAR = {"nearZ": 120, "farZ": 200, "minSlope": 0.2, "maxSlope": 0.5, "y": -12}


def field(shape, seed, count, area, **extra):
    return {"shape": shape, "seed": seed, "count": count, "area": dict(area, **extra)}


def landmark(shape, position, scale, rotation=(0, 0, 0)):
    return {"shape": shape, "count": 0, "position": list(position), "scale": scale,
            "rotation": list(rotation)}


AMBIANCES = {
    "meadow": [
        field("broadleaf", 11, 10, MID, minScale=2.2, maxScale=3.0),
        field("flowers", 12, 10, LOW, minScale=2.4, maxScale=3.2),
        field("pine", 13, 10, FAR, minScale=3.5, maxScale=5.0),
    ],
    "beach": [
        field("palm", 21, 10, MID, minScale=2.3, maxScale=3.0),
        field("parasol", 22, 6, LOW, minScale=2.2, maxScale=2.6),
        field("palm", 23, 8, FAR, minScale=3.8, maxScale=5.0),
    ],
    "volcano": [
        field("lava_rock", 31, 12, MID, minScale=2.0, maxScale=3.2),
        landmark("volcano", (-62, -14, 230), 1.8),
        landmark("volcano", (72, -14, 285), 1.4),
    ],
    "city": [
        field("tower", 41, 10, MID, minScale=1.4, maxScale=1.8, maxYaw=20),
        field("tower", 42, 14, FAR, minScale=2.4, maxScale=3.2, maxYaw=20),
    ],
    "swamp": [
        field("dead_tree", 51, 8, MID, minScale=2.4, maxScale=3.2),
        field("glow_mushroom", 52, 8, MID, nearZ=75, farZ=110, maxSlope=0.34, minScale=4.0, maxScale=5.0),
        field("reeds", 53, 10, LOW, minScale=4.0, maxScale=5.0),
        field("dead_tree", 54, 8, FAR, minScale=4.0, maxScale=5.5),
    ],
    "temple": [
        field("column", 61, 12, MID, minScale=2.0, maxScale=2.6, maxYaw=10),
        field("broadleaf", 62, 10, FAR, minScale=3.5, maxScale=4.5),
        landmark("pyramid", (-54, -14, 240), 1.6),
        landmark("pyramid", (66, -14, 290), 1.3),
    ],
    "candy": [
        field("lollipop", 71, 8, MID, minScale=2.2, maxScale=2.9, maxYaw=15),
        field("candy_cane", 72, 8, MID, minScale=2.0, maxScale=2.8, maxYaw=60),
        field("gumdrops", 73, 8, LOW, minScale=2.4, maxScale=3.2),
        field("lollipop", 74, 8, FAR, minScale=4.0, maxScale=5.2, maxYaw=15),
    ],
    "space": [
        field("crystals", 81, 10, MID, minScale=2.0, maxScale=2.8),
        field("asteroid", 82, 12, FAR, minScale=2.0, maxScale=4.0, y=10, riseY=40),
        field("star", 83, 70, FAR, nearZ=220, farZ=320, minSlope=0.17, maxSlope=0.6, y=30, riseY=150,
              minScale=0.9, maxScale=1.6),
        landmark("ringed_planet", (-70, 70, 260), 36, (0, 0, 0)),
    ],
    "autumn": [
        field("broadleaf", 91, 10, MID, minScale=2.2, maxScale=3.0),
        field("pumpkins", 92, 8, LOW, minScale=2.2, maxScale=3.0),
        field("hay_bale", 93, 6, LOW, minScale=2.2, maxScale=2.8),
        field("pine", 94, 10, FAR, minScale=3.5, maxScale=5.0),
    ],
    "night": [
        field("lantern", 101, 10, MID, minScale=2.0, maxScale=2.6),
        field("pine", 102, 12, FAR, minScale=3.5, maxScale=5.0),
        field("star", 103, 80, FAR, nearZ=220, farZ=320, minSlope=0.17, maxSlope=0.6, y=30, riseY=150,
              minScale=0.8, maxScale=1.5),
        landmark("moon", (-60, 75, 260), 24),
    ],
}


def children(entries):
    out = []
    for i, e in enumerate(entries):
        for part in PARTS[e["shape"]]:
            comp = {"type": "AmbianceDecorField", "shape": e["shape"], "part": part,
                    "seed": e.get("seed", 0), "count": e["count"]}
            comp.update(e.get("area", {}))
            # Background only: the debug panel's plain background hides it with the horizon.
            child = {"name": f"{e['shape']}_{i}_{part}", "layer": "BG"}
            if "position" in e:
                child["position"] = e["position"]
                child["rotation"] = e["rotation"]
                child["scale"] = [e["scale"]] * 3
            child["components"] = [
                {"type": "MeshRenderer", "sharedMaterial": f"materials/ambiance/{MATERIALS[part]}",
                 "castShadows": False, "receiveShadows": False},
                {"type": "AmbianceSpecialColor", "id": part},
                comp,
            ]
            out.append(child)
    return out


def main():
    for name, entries in AMBIANCES.items():
        doc = {"name": f"Decor_{name}", "components": [{"type": "PooledObject"}], "children": children(entries)}
        path = os.path.join("content", "templates", "ambiance", "decor", name + ".json")
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
