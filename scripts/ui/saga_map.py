# The saga map menu: the zones' bands (one template per zone of defs/meta), the level button, the
# cloud bands, and the menu that scrolls them with the challenge event's button over it.
import json
import math
import os

from ui.style import *

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STEP, BOTTOM, WIDTH = 150, 150, 540  # between two levels, under the first, the drawn width
MENU = "/Menus/SagaMapMenu"


def ambiance(name):
    with open(os.path.join(ROOT, "content/defs/ambiances/%s.json" % name), encoding="utf-8") as fh:
        d = json.load(fh)
    d["special"] = {c["id"]: c["color"] for c in d.get("specialColors", [])}
    return d


def sprite(name, r, texture, color, comps=()):
    """A picture that only decorates: it never catches a touch."""
    return obj(name, [r, {"type": "Image", "texture": "textures/saga/" + texture, "color": color,
                          "raycastTarget": False}] + list(comps))


def at(x, y, w, h=None):
    """A box centred at (x, y) from the bottom centre of its parent."""
    return rect((0.5, 0), (0.5, 0), (0.5, 0.5), (x, y), (w, h if h is not None else w))


def path_x(n):
    # The road winds from side to side, a full swing every eight levels.
    return round(150 * math.sin(n * math.pi / 4 + 0.6))


# The zones of defs/meta in order: each a band in the colours of one of its ambiance's looks, the
# skin's name at its foot, and its own scenery on both sides of the road.
ZONES = [
    ("meadow", "skin_ambiance_nature", "Nature", "trees"),
    ("volcano", "skin_ambiance_elements", "Elements", "peaks"),
    ("temple", "skin_ambiance_wonders", "Wonders", "pillars"),
    ("space", "skin_ambiance_cosmos", "Cosmos", "stars"),
    ("autumn", "skin_ambiance_nature", "Nature", "trees"),
]


def scenery(kind, amb, height, seed):
    """Decorations along both edges of a band, left clear in the middle for the road."""
    out, sp = [], amb["special"]
    rows = int(height // 260)
    for i in range(rows):
        for side in (-1, 1):
            k = i * 2 + (side > 0)
            x = side * (205 + (seed * 37 + k * 53) % 50)
            y = 130 + i * 260 + (seed * 71 + k * 29) % 90
            s = 60 + (seed * 13 + k * 17) % 40
            name = "%s%d" % (kind.capitalize()[:-1], k)
            if kind == "trees":
                out += [obj(name, [at(x, y, s, s * 1.6)], [
                    panel("Trunk", rect((0.42, 0), (0.58, 0.45)), color=sp["trunk"]),
                    sprite("Leaves", rect((0, 0.3), (1, 1)), "disk", sp["leaf"])])]
            elif kind == "peaks":
                out += [obj(name, [at(x, y, s * 1.6, s * 1.2)], [
                    sprite("Rock", rect((0, 0), (1, 1.0), (0.5, 0.5)), "disk", sp["rock"]),
                    sprite("Glow", rect((0.35, 0.7), (0.65, 1)), "disk", sp["glow"])])]
            elif kind == "pillars":
                out += [obj(name, [at(x, y, s * 0.7, s * 1.8)], [
                    panel("Shaft", rect((0.15, 0.1), (0.85, 0.9)), color=sp["rock"]),
                    panel("Base", rect((0, 0), (1, 0.12)), color=amb["wallColor"]),
                    panel("Capital", rect((0, 0.88), (1, 1)), color=amb["wallColor"])])]
            else:
                out += [sprite(name, at(x, y, s * 0.6), "star", sp["glow"] if k % 3 else GOLD),
                        sprite(name + "Planet", at(-x * 0.8, y + 120, s * 0.9), "disk", sp["leaf"] if k % 2 else sp["glow"])]
    return out


def zone(index):
    amb_name, key, fallback, kind = ZONES[index]
    amb = ambiance(amb_name)
    with open(os.path.join(ROOT, "content/defs/meta.json"), encoding="utf-8") as fh:
        levels = json.load(fh)["mapZones"][index]["levelCount"]
    height = BOTTOM + levels * STEP
    positions = [(path_x(n), BOTTOM + n * STEP) for n in range(levels)]
    # The road: dots between one level's place and the next's, and on to the next zone.
    dots = []
    for n in range(levels):
        (x0, y0), (x1, y1) = positions[n], positions[n + 1] if n + 1 < levels else (path_x(n + 1), height + BOTTOM)
        for t in (0.25, 0.5, 0.75):
            dots.append(sprite("Dot%d_%d" % (n, int(t * 4)), at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 16), "disk",
                               [1, 1, 1, 0.55]))
    hills = [sprite("Hill%d" % i, at(side * 300, 60 + i * 420, 300 + (i * 70) % 160), "disk",
                    amb["groundColor"] if i % 2 else amb["special"]["hills"])
             for i in range(int(height // 420) + 1) for side in ((-1,) if i % 2 else (1,))]
    children = ([panel("Land", full(), color=amb["horizonColor"])] + hills
                + scenery(kind, amb, height, index) + dots
                + [obj("Pos%d" % n, [at(x, y, 10)]) for n, (x, y) in enumerate(positions)]
                + [panel("NameBanner", at(0, 52, 300, 64), [label("Name", full(), key, fallback, 30, WHITE, True)],
                         color=NAVY)])
    zone_comp = {"type": "UISagaMapZone", "buttonsPositions": ["Pos%d" % n for n in range(levels)]}
    return obj("Zone_" + amb_name.capitalize(), [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (WIDTH, height)), zone_comp],
               children)


def level_button():
    """Round, with the level's number; its look (ahead, current, finished, just won) is its animator's."""
    return button("LevelButton", center(0, 0, 116, 116), [0, 0, 0, 0], [], None, "", 1, [
        sprite("Halo", center(0, 0, 150, 150), "ring", GOLD),
        sprite("Shadow", center(0, -7, 108, 108), "disk", [0, 0, 0, 0.35]),
        sprite("Disk", center(0, 0, 108, 108), "disk", MUTED),
        sprite("Rim", center(0, 0, 108, 108), "ring", [1, 1, 1, 0.8]),
        counter("Num", center(0, 0, 100, 60), 40, WHITE, None, 0.1),
        sprite("Star", center(38, 38, 44, 44), "star", GOLD),
    ])


def with_button_components(b):
    b["components"] += [{"type": "UISagaMapButton", "button": ".", "num": "Num", "anim": "."},
                        {"type": "Animator", "controller": "templates/ui/saga_map_button_anim"}]
    return b


def clouds():
    puffs = []
    for i in range(12):
        x = -300 + i * 55
        size = 130 + (i * 47) % 90
        puffs.append(sprite("Puff%d" % i, rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, ((i * 31) % 60) - 30), (size, size * 0.8)),
                            "disk", [1, 1, 1, 0.96]))
    return obj("Clouds", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (WIDTH + 140, 220))],
               [panel("Mist", rect((0, 0.25), (1, 0.75)), color=[1, 1, 1, 0.96])] + puffs)


def event_button():
    """The challenge event's way in: its type's icon, the time left, the unseen mark, the tutorial hand."""
    b = button("EventButton", rect((1, 1), (1, 1), (1, 1), (-12, -10), (200, 132)), BLUE,
               [call(MENU + "/EventButton", "UIChallengeEventsButton", "StartEvent")], None, "", 1, [
                   label("Caption", rect((0, 1), (1, 1), (0, 1), (44, -6), (-52, 30)), "event_title", "Challenge event", 15, WHITE, True),
                   obj("Icon", [center(0, 4, 54, 54), {"type": "Image", "texture": "textures/challenges/low_balls",
                                                      "color": GOLD, "raycastTarget": False, "preserveAspect": True}]),
                   label("Timer", rect((0, 0), (1, 0), (0.5, 0), (0, 6), (0, 30)), None, "00h 00m 00s", 22, WHITE, True),
                   obj("DoneMark", [full()], [panel("Veil", full(), color=[0.05, 0.08, 0.2, 0.72]),
                                              label("Done", center(0, 0, 200, 60), "event_done", "Challenge won", 24, GREEN, True)]),
                   obj("Notif", [rect((0, 1), (0, 1), (0, 1), (6, -6), (36, 36))], [
                       sprite("Dot", full(), "disk", ORANGE), label("Mark", full(), None, "!", 30, WHITE, True)]),
                   obj("Tuto", [rect((0.5, 0), (0.5, 0), (0.5, 1), (0, -4), (84, 84))], [
                       sprite("Hand", full(), "hand", WHITE)]),
               ])
    b["components"] += [{"type": "UIChallengeEventsButton", "anim": ".", "timer": "Timer", "icon": "Icon",
                         "notif": "Notif", "confirmPopup": "/Menus/ChallengePopup", "tuto": "Tuto"},
                        {"type": "Animator", "controller": "templates/ui/challenge_button_anim"}]
    return b


saga_map_menu = menu("SagaMapMenu", {"type": "UISagaMapMenu", "hideOnBack": True, "map": "Viewport",
                                     "challengeEventButton": "EventButton"}, [
    # The map scrolls in the space under the top bar.
    obj("Viewport", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -76), (0, -152)), {"type": "Image", "color": NAVY},
                     {"type": "ScrollRect", "content": "Container", "viewport": ".", "horizontal": False,
                      "vertical": True, "movementType": "ELASTIC"},
                     {"type": "UISagaMap", "container": "Container", "levelsAfter": 3, "gotoDeltaY": -100,
                      "buttonPrefab": "templates/ui/saga_map_button", "clouds": "templates/ui/saga_map_clouds",
                      "topCloudsAnchor": [0, -110], "refWidth": WIDTH, "marginTop": 340}],
        [obj("Container", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (WIDTH, 0))])]),
    panel("TopBar", top(0, 152), [
        label("Title", rect((0, 0), (1, 1), (0, 0.5), (158, 0), (-380, 0)), "map_title", "Saga map", 34, GOLD, True),
        button("Back", rect((0, 0.5), (0, 0.5), (0, 0.5), (16, 0), (130, 96)), ORANGE, [call(MENU, "UISagaMapMenu", "Hide")],
               "back", "Back", 28)], color=PANEL, comps=[{"type": "UIInputBlocker"}]),
    event_button(),
])


def clip(tracks, loop=False, events=None, length=None):
    c = {"type": "AnimationClip", "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    if length:
        c["length"] = length
    return c


def key(t, v):
    return {"time": t, "value": v}


def track(path, prop, keys, component=None):
    t = {"path": path, "property": prop, "curve": {"keys": keys}}
    if component:
        t["component"] = component
    return t


def rgba(hexa):
    h = hexa.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def disk_colour(c, t=0):
    return [track("Disk", "color." + ch, [key(t, v)], "Image") for ch, v in zip("rgb", rgba(c))]


def taps(on):
    # Every tap plays the current level, so only the current level's button answers one.
    return [track("", "interactable", [key(0, 1 if on else 0)], "Button")]


def look(disk, star, halo):
    return (disk_colour(disk) + [track("Star", "active", [key(0, star)]), track("Halo", "active", [key(0, halo)]),
                                 track("", "localScale.x", [key(0, 1)]), track("", "localScale.y", [key(0, 1)])]
            + taps(False))


def pulse(path, lo, hi, period):
    return [track(path, "localScale." + a, [key(0, lo), key(period / 2, hi), key(period, lo)]) for a in "xy"]


ANIMS = {
    "saga_map_button_ahead": clip(look("#5A6694", 0, 0)),
    "saga_map_button_current": clip(disk_colour(ORANGE) + [track("Star", "active", [key(0, 0)]),
                                                          track("Halo", "active", [key(0, 1)])] + taps(True)
                                     + pulse("", 1, 1.08, 1.2) + pulse("Halo", 0.85, 1.1, 1.2), loop=True),
    "saga_map_button_finished": clip(look(GOLD, 1, 0)),
    # The level just won: from the current look to the finished one, with a hop; then frozen there.
    "saga_map_button_won": clip([track("Disk", "color." + ch, [key(0, a), key(0.5, b)], "Image")
                                  for ch, a, b in zip("rgb", rgba(ORANGE), rgba(GOLD))]
                                 + [track("Halo", "active", [key(0, 0)]), track("Star", "active", [key(0, 0), key(0.45, 1)])]
                                 + taps(False)
                                 + [track("", "localScale." + a, [key(0, 1), key(0.3, 1.3), key(0.6, 1)]) for a in "xy"]
                                 + [track("Star", "localScale." + a, [key(0.45, 0.2), key(0.65, 1.3), key(0.8, 1)]) for a in "xy"],
                                 events=[{"time": 0.8, "function": "StopAnim"}], length=0.8),
    "saga_map_button_anim": {"type": "AnimatorController",
                         "parameters": [{"name": "Transition", "type": "TRIGGER"}, {"name": "Current", "type": "BOOL"},
                                        {"name": "Finished", "type": "BOOL"}],
                         "defaultState": "Ahead",
                         "states": [
                             {"name": "Ahead", "motion": "templates/ui/saga_map_button_ahead", "transitions": [
                                 {"to": "Won", "conditions": [{"parameter": "Transition", "mode": "IF"}]},
                                 {"to": "Current", "conditions": [{"parameter": "Current", "mode": "IF"}]},
                                 {"to": "Finished", "conditions": [{"parameter": "Finished", "mode": "IF"}]}]},
                             {"name": "Current", "motion": "templates/ui/saga_map_button_current", "transitions": [
                                 {"to": "Ahead", "conditions": [{"parameter": "Current", "mode": "IF_NOT"}]}]},
                             {"name": "Finished", "motion": "templates/ui/saga_map_button_finished", "transitions": [
                                 {"to": "Ahead", "conditions": [{"parameter": "Finished", "mode": "IF_NOT"}]}]},
                             {"name": "Won", "motion": "templates/ui/saga_map_button_won"}]},
    "challenge_button_live": clip([track("DoneMark", "active", [key(0, 0)])] + pulse("Icon", 1, 1.12, 1.4)
                                       + pulse("Tuto", 1, 1.2, 0.8), loop=True),
    "challenge_button_done": clip([track("DoneMark", "active", [key(0, 1)])]
                                       + [track("Icon", "localScale." + a, [key(0, 1)]) for a in "xy"]),
    "challenge_button_anim": {"type": "AnimatorController", "parameters": [{"name": "Done", "type": "BOOL"}],
                              "defaultState": "Live",
                              "states": [
                                  {"name": "Live", "motion": "templates/ui/challenge_button_live", "transitions": [
                                      {"to": "Done", "conditions": [{"parameter": "Done", "mode": "IF"}]}]},
                                  {"name": "Done", "motion": "templates/ui/challenge_button_done", "transitions": [
                                      {"to": "Live", "conditions": [{"parameter": "Done", "mode": "IF_NOT"}]}]}]},
}


def menus():
    return [saga_map_menu]


def templates():
    out = {"saga_map_button": with_button_components(level_button()), "saga_map_clouds": clouds()}
    for i, (amb_name, _, _, _) in enumerate(ZONES):
        out["saga_zone_" + amb_name] = zone(i)
    out.update(ANIMS)
    return out
