#!/usr/bin/env python3
"""Writes the section templates that are laid out by formula (rows, stacks, grids) rather than by
hand, plus the placement sets their Randomizers draw from. Run from the repository root; it only
rewrites the files it names, so hand-made sections beside them are left alone."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def target(kind, name, x, y, z=0.0, scale=None, components=None):
    node = {"template": f"templates/targets/{kind}", "name": name, "position": [round(x, 3), round(y, 3), z]}
    if scale:
        node["scale"] = scale
    if components:
        node["components"] = components
    return node


def tough(kind, name, x, y, hits, z=0.0):
    # Glass that sheds a piece on every hit and needs several to go.
    return target(kind, name, x, y, z, components=[{"type": "HitCountOverride", "hitCount": hits}])


def group(name, pos, children, components=None):
    comps = [{"type": "TargetsGroup"}] + (components or [])
    return {"name": name, "position": pos, "components": comps, "children": children}


def platform(name, pos, scale):
    return {"template": "templates/structures/platform", "name": name, "position": pos, "scale": scale}


def wall(name, pos, scale):
    return {"template": "templates/structures/wall", "name": name, "position": pos, "scale": scale}


def fall(z=15.0):
    # Far wider than the lane: a block blown over the canyon walls still falls through it instead
    # of landing on the floor outside, where it would stand for ever and hold the section open.
    return FALL_ZONE


def mover(name, pos, deck, delta=(0, 0, 0), duration=0.0, spin=0.0, curve="linear"):
    keys = [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
            {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]
    if curve == "ease":
        keys = [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]
    return {"template": "templates/structures/moving_platform", "name": name, "position": pos,
            "overrides": [{"components": {"MovingPlatform": {"moveDelta": list(delta), "moveDuration": duration,
                                                              "rotationSpeed": spin, "moveCurve": {"keys": keys}}}},
                          {"path": "Deck", "scale": deck}]}


def randomized(node, def_path):
    node.setdefault("components", []).append({"type": "Randomizer", "def": def_path})
    return node


def section(name, children, **fields):
    comp = {"type": "Section"}
    comp.update(fields)
    return {"name": name, "components": [comp], "children": children}


def row(kind, prefix, n, y=0.5, gap=1.1, x0=None):
    x0 = -(n - 1) * gap / 2 if x0 is None else x0
    return [target(kind, f"{prefix}_{i}", x0 + i * gap, y) for i in range(n)]


def stack(kind, prefix, x, n, y0=0.5):
    return [target(kind, f"{prefix}_{i}", x, y0 + i) for i in range(n)]


def pyramid(kind, prefix, base, gap=1.05, top=None):
    out = []
    for level in range(base):
        n = base - level
        for i in range(n):
            k = top if (top and level == base - 1) else kind
            out.append(target(k, f"{prefix}{level}_{i}", -(n - 1) * gap / 2 + i * gap, 0.5 + level))
    return out


def heads(n, spacing=1.8, y=1.0, hits=None):
    out = []
    for i in range(n):
        h = target("boss_head", f"Head_{i}", -(n - 1) * spacing / 2 + i * spacing, y, scale=[1.6, 1.6, 1.6])
        if hits:
            h["components"] = [{"type": "HitCountOverride", "hitCount": hits}]
        out.append(h)
    return out


def boss_group(pos, children):
    return group("Heads", pos, children, [{"type": "Boss", "deathExplosion": "defs/explosions/boss"}])


def armour(pos, scale):
    return {"template": "templates/structures/boss_armour", "name": "Armour", "position": pos, "scale": scale}


def spawner(z=13.0):
    return {"name": "CurrencySpawner", "position": [0, 1.5, z], "rotation": [-35, 180, 0],
            "components": [{"type": "CurrencySpawner", "minSpeed": 4, "maxSpeed": 8, "initDelay": 0.2,
                            "spawnDelay": 0.03, "randomDeltaMax": [1.0, 0.3, 0.3],
                            "randomAddRotMax": [15, 35, 0]}]}


FALL_ZONE = {"template": "templates/structures/fall_zone", "name": "FallZone", "position": [0, -5, 30],
             "scale": [120, 8, 120]}

RANDOM = {
    # Where a lone tower may stand: left, centre or right of the lane.
    "defs/random/tower_spot": {"possiblePositions": [[-2.5, 0, 16], [0, 0, 16], [2.5, 0, 16]]},
    "defs/random/scatter_spot": {"possiblePositions": [[-2.8, 0.5, 15], [-1.4, 0.5, 16], [0, 0.5, 14.5],
                                                       [1.4, 0.5, 16], [2.8, 0.5, 15], [0, 0.5, 17]]},
    "defs/random/quarter_turn": {"possibleRotations": [[0, 0, 0], [0, 90, 0], [0, 45, 0], [0, -45, 0]]},
    "defs/random/boss_spot": {"possiblePositions": [[-1.5, 2, 17], [0, 2, 17], [1.5, 2, 17]]},
}

S = {}

# --- basic sections: glass towers
S["basic/glass_spire"] = section("Glass Spire", [
    group("Spire", [0, 0, 16], stack("glass", "Glass", 0, 6)),
    platform("Plinth", [0, -0.25, 16], [2, 0.5, 2]), fall(16)], ballCount=6)
S["basic/glass_gate"] = section("Glass Gate", [
    group("Gate", [0, 0, 15], stack("glass", "Left", -1.5, 3) + stack("glass", "Right", 1.5, 3) +
          [target("glass_pane", "Lintel_0", -1.0, 3.5), target("glass_pane", "Lintel_1", 0, 3.5),
           target("glass_pane", "Lintel_2", 1.0, 3.5)]),
    platform("Platform", [0, -0.25, 15], [5, 0.5, 2]), fall(15)], ballCount=9)
S["basic/glass_forest"] = section("Glass Forest", [
    group("Front", [0, 0, 14], stack("glass", "A", -2.4, 2) + stack("glass", "B", 0, 3) + stack("glass", "C", 2.4, 2)),
    group("Back", [0, 0, 18], stack("glass", "D", -1.2, 4) + stack("glass", "E", 1.2, 4)),
    platform("FrontDeck", [0, -0.25, 14], [7, 0.5, 2]), platform("BackDeck", [0, -0.25, 18], [4.5, 0.5, 2]),
    fall(16)], ballCount=12)
S["basic/glass_pyramid"] = section("Glass Pyramid", [
    group("Pyramid", [0, 0, 16], pyramid("glass", "Glass", 4)),
    platform("Platform", [0, -0.25, 16], [5, 0.5, 2]), fall(16)], ballCount=10)
S["basic/tower_roulette"] = section("Tower Roulette", [
    randomized(group("Tower", [0, 0, 16], stack("glass", "Glass", 0, 4) ), "defs/random/tower_spot"),
    platform("Platform", [0, -0.25, 16], [7, 0.5, 2]), fall(16)], ballCount=5)
S["basic/glass_steps"] = section("Glass Steps", [
    group("Steps", [0, 0, 15], [target("glass", f"Glass_{i}", -3 + i * 1.5, 0.5 + i) for i in range(5)]),
    ] + [platform(f"Step_{i}", [-3 + i * 1.5, -0.25 + i, 15], [1.4, 0.5, 1.6]) for i in range(5)] + [fall(15)],
    ballCount=7)

# --- stacked solid blocks to knock into the fall zones
S["basic/crate_stack"] = section("Crate Stack", [
    group("Stacks", [0, 0, 15], stack("crate", "L", -1.2, 3) + stack("crate", "R", 1.2, 3)),
    platform("Platform", [0, -0.25, 15], [4, 0.5, 1.6]), fall(15)], ballCount=9)
S["basic/crate_pyramid_big"] = section("Great Pyramid", [
    group("Pyramid", [0, 0, 16], pyramid("crate", "Crate", 5)),
    platform("Platform", [0, -0.25, 16], [6, 0.5, 1.6]), fall(16)], ballCount=12)
S["basic/pillars"] = section("Pillars", [
    group("Tops", [0, 3, 15], [target("crate", f"Crate_{i}", -3 + i * 2, 0.5) for i in range(4)]),
    ] + [platform(f"Pillar_{i}", [-3 + i * 2, 1.4, 15], [0.9, 3.3, 0.9]) for i in range(4)] + [fall(15)],
    ballCount=8)
S["basic/ledges"] = section("Ledges", [
    group("Left", [-2.2, 1, 15], stack("crate", "L", 0, 2)), group("Right", [2.2, 2.5, 15], stack("crate", "R", 0, 2)),
    platform("LeftLedge", [-2.2, 0.75, 15], [1.4, 0.5, 1.4]), platform("RightLedge", [2.2, 2.25, 15], [1.4, 0.5, 1.4]),
    fall(15)], ballCount=7)
S["basic/brick_wall"] = section("Brick Wall", [
    # Rows of four, three and two, each brick on the two below it.
    group("Bricks", [0, 0, 16], [target("crate", f"Brick{r}_{c}", -1.65 + c * 1.1 + 0.55 * r, 0.5 + r)
                                 for r in range(3) for c in range(4 - r)]),
    platform("Platform", [0, -0.25, 16], [5.2, 0.5, 1.4]), fall(16)], ballCount=11)
S["basic/seesaw_stacks"] = section("Three Stacks", [
    group("Stacks", [0, 0, 15], stack("crate", "A", -2.4, 2) + stack("crate", "B", 0, 4) + stack("crate", "C", 2.4, 2)),
    platform("Platform", [0, -0.25, 15], [6.2, 0.5, 1.4]), fall(15)], ballCount=10)

# --- bombs placed for chain reactions
S["basic/bomb_chain"] = section("Bomb Chain", [
    group("Chain", [0, 0, 15], [target("bomb" if i % 2 == 0 else "crate", f"Link_{i}", -3 + i, 0.5) for i in range(7)]),
    platform("Platform", [0, -0.25, 15], [7.4, 0.5, 1.4]), fall(15)], ballCount=5)
S["basic/powder_keg"] = section("Powder Keg", [
    group("Keg", [0, 0, 16], pyramid("crate", "Crate", 4, top="bomb") + [target("bomb", "Core", 0, 0.5, -1.2)]),
    platform("Platform", [0, -0.25, 15.5], [5, 0.5, 3]), fall(16)], ballCount=6)
S["basic/bomb_towers"] = section("Bomb Towers", [
    group("Towers", [0, 0, 16], stack("glass", "L", -2, 3) + stack("glass", "R", 2, 3) +
          [target("bomb", "BombL", -1, 0.5), target("bomb", "BombR", 1, 0.5)]),
    platform("Platform", [0, -0.25, 16], [5.5, 0.5, 1.6]), fall(16)], ballCount=6)
S["basic/bomb_shelf"] = section("Bomb Shelf", [
    group("Shelf", [0, 2.5, 15], [target("bomb", f"Bomb_{i}", -1.5 + i * 1.5, 0.5) for i in range(3)]),
    group("Floor", [0, 0, 15.5], row("crate", "Crate", 5)),
    platform("HighShelf", [0, 2.25, 15], [4.6, 0.5, 1.0]), platform("Floor", [0, -0.25, 15.5], [6, 0.5, 1.6]),
    fall(15)], ballCount=6)

# --- walls to shoot around
S["basic/behind_the_wall"] = section("Behind the Wall", [
    group("Hidden", [0, 0, 17], row("crate", "Crate", 3, gap=1.3)),
    wall("Wall", [0, 1.5, 13.5], [2.4, 3, 0.4]),
    platform("Platform", [0, -0.25, 17], [4.5, 0.5, 1.6]), fall(16)], ballCount=7)
S["basic/gap_in_the_wall"] = section("Gap in the Wall", [
    group("Hidden", [0, 0, 17.5], stack("glass", "Glass", 0, 3) + row("crate", "Crate", 2, gap=3)),
    wall("WallL", [-2.2, 2, 14], [3, 4, 0.4]), wall("WallR", [2.2, 2, 14], [3, 4, 0.4]),
    platform("Platform", [0, -0.25, 17.5], [4.5, 0.5, 1.6]), fall(16)], ballCount=8)
S["basic/over_the_wall"] = section("Over the Wall", [
    group("Hidden", [0, 1, 18], row("glass", "Glass", 4, gap=1.2)),
    wall("Wall", [0, 0.6, 14.5], [6, 1.2, 0.4]),
    platform("Platform", [0, 0.75, 18], [5.4, 0.5, 1.6]), platform("Stand", [0, 0, 18], [2, 1.0, 1]), fall(16)],
    ballCount=8)
S["basic/wall_maze"] = section("Wall Maze", [
    group("Left", [-2.6, 0, 17], stack("crate", "L", 0, 2)), group("Right", [2.6, 0, 17], stack("crate", "R", 0, 2)),
    group("Middle", [0, 0, 18], stack("glass", "M", 0, 3)),
    wall("Front", [0, 1.5, 14], [2.2, 3, 0.4]), wall("Side", [-1.3, 1.2, 16.5], [0.4, 2.4, 2]),
    platform("Deck", [0, -0.25, 17.5], [7, 0.5, 2.4]), fall(16)], ballCount=9)

# --- moving and spinning platforms
S["basic/shuttle"] = section("Shuttle", [
    group("Riders", [-1.5, 0, 15], stack("crate", "Crate", 0, 2)),
    mover("Shuttle", [-1.5, -0.25, 15], [1.6, 0.5, 1.6], delta=(3, 0, 0), duration=2.0),
    fall(15)], ballCount=6)
S["basic/crossing_decks"] = section("Crossing Decks", [
    group("Front", [-2, 0, 14], [target("glass", "Glass_0", 0, 0.5)]),
    group("Back", [2, 1.5, 17], stack("crate", "Crate", 0, 2)),
    mover("FrontDeck", [-2, -0.25, 14], [1.4, 0.5, 1.4], delta=(4, 0, 0), duration=1.8, curve="ease"),
    mover("BackDeck", [2, 1.25, 17], [1.4, 0.5, 1.4], delta=(-4, 0, 0), duration=2.4, curve="ease"),
    fall(15.5)], ballCount=8)
S["basic/lift"] = section("Lift", [
    group("Riders", [0, 0, 15], row("crate", "Crate", 2, gap=1.2)),
    mover("Lift", [0, -0.25, 15], [3, 0.5, 1.6], delta=(0, 3, 0), duration=2.2, curve="ease"),
    fall(15)], ballCount=7)
S["basic/turntable"] = section("Turntable", [
    group("Ring", [0, 0, 16], [target("crate", f"Crate_{i}", x, 0.5, z) for i, (x, z) in
                               enumerate([(-2, 0), (2, 0), (0, -2), (0, 2), (-1.4, 1.4), (1.4, -1.4)])]),
    mover("Turntable", [0, -0.25, 16], [5.5, 0.5, 5.5], spin=40), fall(16)], ballCount=8)
S["basic/glass_carousel"] = section("Glass Carousel", [
    group("Towers", [0, 0, 16], stack("glass", "A", -1.8, 2) + stack("glass", "B", 1.8, 2) + stack("glass", "C", 0, 3)),
    mover("Carousel", [0, -0.25, 16], [4.5, 0.5, 4.5], spin=25), fall(16)], ballCount=8)
S["basic/swing_towers"] = section("Swinging Towers", [
    group("Tower", [-2, 0, 16], stack("crate", "Crate", 0, 3)),
    mover("Deck", [-2, -0.25, 16], [1.6, 0.5, 1.6], delta=(4, 0, 0), duration=2.6, spin=20, curve="ease"),
    fall(16)], ballCount=7)

# --- timed and auto-fire sections
S["basic/glass_sprint"] = section("Glass Sprint", [
    group("Glass", [0, 0, 15], row("glass", "Low", 5) + row("glass", "High", 3, y=2.5)),
    platform("Low", [0, -0.25, 15], [6, 0.5, 1.4]), platform("High", [0, 1.75, 15], [3.6, 0.5, 1.2]),
    fall(15)], ballCount=-1, durationMax=14, winOnTimeout=False)
S["basic/countdown_crates"] = section("Countdown", [
    group("Crates", [0, 0, 15], stack("crate", "L", -2, 2) + stack("crate", "M", 0, 2) + stack("crate", "R", 2, 2)),
    platform("Platform", [0, -0.25, 15], [5.6, 0.5, 1.4]), fall(15)], ballCount=14, durationMax=16,
    winOnTimeout=False)
S["basic/storm"] = section("Storm", [
    group("Wall", [0, 0, 16], [target("glass" if (r + c) % 2 else "crate", f"Block{r}_{c}", -2.2 + c * 1.1, 0.5 + r)
                               for r in range(3) for c in range(5)]),
    platform("Platform", [0, -0.25, 16], [6, 0.5, 1.4]), fall(16)], ballCount=32, autoFire=True)
S["basic/hail"] = section("Hail", [
    group("Moving", [-1.5, 0, 15], row("glass", "Glass", 2, gap=1.1)),
    mover("Deck", [-1.5, -0.25, 15], [2.6, 0.5, 1.5], delta=(3, 0, 0), duration=2.0, curve="ease"),
    fall(15)], ballCount=20, autoFire=True)

# --- partially breakable targets
S["basic/tough_glass"] = section("Tough Glass", [
    group("Row", [0, 0, 15], [tough("glass", f"Glass_{i}", -2.4 + i * 1.6, 0.5, 3) for i in range(4)]),
    platform("Platform", [0, -0.25, 15], [6, 0.5, 1.4]), fall(15)], ballCount=14)
S["basic/cracked_tower"] = section("Cracked Tower", [
    group("Tower", [0, 0, 16], [tough("glass", f"Glass_{i}", 0, 0.5 + i, 2) for i in range(4)] +
          stack("glass_tough", "Side", 1.6, 2)),
    platform("Platform", [0, -0.25, 16], [4, 0.5, 1.6]), fall(16)], ballCount=12)
S["basic/panes"] = section("Panes", [
    group("Panes", [0, 0, 15], [target("glass_pane", f"Pane{r}_{c}", -1.5 + c, 0.5 + r) for r in range(2) for c in range(4)]),
    platform("Platform", [0, -0.25, 15], [4.6, 0.5, 1.2]), fall(15)], ballCount=9)

# --- layouts that vary between plays
S["basic/scattered_crates"] = section("Scattered Crates", [
    group("Crates", [0, 0, 0], [randomized(target("crate", f"Crate_{i}", 0, 0.5, 15), "defs/random/scatter_spot")
                                for i in range(1)] + [target("crate", "Anchor", 0, 0.5, 16)]),
    platform("Platform", [0, -0.25, 15.75], [7, 0.5, 3.5]), fall(16)], ballCount=4)
S["basic/twisted_stack"] = section("Twisted Stack", [
    randomized(group("Stack", [0, 0, 16], stack("crate", "Crate", 0, 3) + stack("glass", "Glass", 1.2, 2)),
               "defs/random/quarter_turn"),
    platform("Platform", [0, -0.25, 16], [4, 0.5, 4]), fall(16)], ballCount=7)
S["basic/mixed_fort"] = section("Mixed Fort", [
    group("Keep", [0, 1, 17], stack("glass", "Keep", 0, 3) + [target("bomb", "Bomb", 0, 3.5)]),
    platform("Plinth", [0, 0.5, 17], [1.4, 1, 1.4]),
    group("Walls", [0, 0, 15], stack("crate", "L", -2, 2) + stack("crate", "R", 2, 2)),
    wall("Rampart", [0, 0.6, 15], [2.4, 1.2, 0.4]),
    platform("Yard", [0, -0.25, 16], [5.6, 0.5, 3.5]), fall(16)], ballCount=12)

# --- bosses with several heads
S["boss/hydra"] = section("Hydra", [
    boss_group([0, 2, 17], heads(3, spacing=1.9)),
    group("Guards", [0, 0, 15], row("crate", "Crate", 4, gap=1.6)),
    platform("Throne", [0, 1.75, 17], [6.2, 0.5, 2]), platform("Floor", [0, -0.25, 15], [7, 0.5, 2]), fall(16)],
    ballCount=13, addPostDelay=0.5)
S["boss/sentinel"] = section("Sentinel", [
    boss_group([0, 2, 18], heads(2, spacing=2.6) + [armour([0, 0.9, 1.2], [1.6, 2.0, 0.6])]),
    wall("Shield", [0, 1.2, 14.5], [1.6, 2.4, 0.4]),
    platform("Throne", [0, 1.75, 18], [5, 0.5, 2]), fall(16)], ballCount=10, addPostDelay=0.5)
S["boss/bomb_lord"] = section("Bomb Lord", [
    boss_group([0, 2, 17], heads(2, spacing=2.0)),
    group("Bombs", [0, 0, 15.5], [target("bomb", f"Bomb_{i}", -2.4 + i * 1.6, 0.5) for i in range(4)]),
    platform("Throne", [0, 1.75, 17], [5, 0.5, 2]), platform("Floor", [0, -0.25, 15.5], [6, 0.5, 1.4]), fall(16)],
    ballCount=10, addPostDelay=0.5)
S["boss/glass_queen"] = section("Glass Queen", [
    boss_group([0, 3, 17], heads(1, y=1.0, hits=5)),
    group("Court", [0, 0, 15.5], stack("glass", "L", -2.2, 2) + stack("glass", "R", 2.2, 2)),
    platform("Throne", [0, 2.75, 17], [2.4, 0.5, 2]), platform("Pedestal", [0, 1.25, 17], [1.2, 2.5, 1.2]),
    platform("Floor", [0, -0.25, 15.5], [5.5, 0.5, 1.4]), fall(16)], ballCount=11, addPostDelay=0.5)
S["boss/wanderer"] = section("Wanderer", [
    randomized(boss_group([0, 2, 17], heads(2, spacing=1.8)), "defs/random/boss_spot"),
    group("Guards", [0, 0, 15], row("glass", "Glass", 3, gap=2.0)),
    platform("Throne", [0, 1.75, 17], [7.5, 0.5, 2]), platform("Floor", [0, -0.25, 15], [6, 0.5, 1.4]), fall(16)],
    ballCount=11, addPostDelay=0.5)

# --- big bosses
S["big_boss/hydra_king"] = section("Hydra King", [
    boss_group([0, 2, 17.5], heads(5, spacing=1.75) + [armour([0, 0.9, 1.2], [3.0, 1.6, 0.6])]),
    group("Guards", [0, 0, 15], row("crate", "Crate", 3, gap=2.2) + [target("bomb", "Bomb", 0, 1.5)]),
    platform("Throne", [0, 1.75, 17.5], [9, 0.5, 2]), platform("Floor", [0, -0.25, 15], [6, 0.5, 1.4]),
    fall(16)], ballCount=22, addPostDelay=1.0)

# --- bonus sections
S["bonus/chest_shelves"] = section("Chest Shelves", [
    group("Low", [0, 0, 15], row("chest", "Chest", 3, gap=1.6)),
    group("High", [0, 2, 16], row("chest", "HighChest", 2, gap=2.0)),
    platform("LowShelf", [0, -0.25, 15], [5.2, 0.5, 1.6]), platform("HighShelf", [0, 1.75, 16], [3.6, 0.5, 1.4]),
    fall(15.5), spawner(13.5)], ballCount=15, durationMax=12, winOnTimeout=True)
S["bonus/diamond_carousel"] = section("Diamond Carousel", [
    group("Gems", [0, 0, 16], [target("gem", f"Gem_{i}", x, 0.5, z) for i, (x, z) in
                               enumerate([(-1.8, 0), (1.8, 0), (0, -1.8), (0, 1.8)])]),
    mover("Carousel", [0, -0.25, 16], [4.5, 0.5, 4.5], spin=30), fall(16), spawner(13.5)],
    ballCount=15, durationMax=12, winOnTimeout=True)


def widen_fall_zones():
    # Sections laid out by hand get the same lane-wide fall zone.
    base = os.path.join(ROOT, "templates", "sections")
    for folder, _, files in os.walk(base):
        for name in files:
            full = os.path.join(folder, name)
            with open(full) as f:
                data = json.load(f)
            changed = False
            for child in data.get("children", []):
                if child.get("template") == FALL_ZONE["template"]:
                    changed |= child.get("position") != FALL_ZONE["position"] or child.get("scale") != FALL_ZONE["scale"]
                    child["position"], child["scale"] = FALL_ZONE["position"], FALL_ZONE["scale"]
            if changed:
                with open(full, "w") as f:
                    json.dump(data, f, indent=1)
                    f.write("\n")


def main():
    for path, data in RANDOM.items():
        write(path, dict({"type": "RandomDef"}, **data))
    for path, data in S.items():
        write("templates/sections/" + path, with_coins(data))
    widen_fall_zones()


def with_coins(data):
    # Every section pays a few coins when cleared, thrown from just past the cannon.
    data["children"].append({"name": "CurrencySpawner", "position": [0, 1.5, 11.0], "rotation": [-35, 180, 0],
                             "components": [{"type": "CurrencySpawner", "minSpeed": 4, "maxSpeed": 8,
                                             "initDelay": 0.2, "spawnDelay": 0.03,
                                             "randomDeltaMax": [1.0, 0.3, 0.3], "randomAddRotMax": [15, 35, 0]}]})
    return data


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
