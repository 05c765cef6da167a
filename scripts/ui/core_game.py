# The in-game screen over a run, its overlays (banners, popping scores, congratulations), the section
# slots and the boss's health units, with the little animations they play.
from ui.style import *

NOT_DONE, DOING, DONE = CARD, GOLD, GREEN
# Under the fire-mode button's tutorial: the play area dimmed, the button standing out.
FIRE_DIM = [0.02, 0.03, 0.09, 0.35]
ANIM = "templates/ui/anim/"
SKIP_W = 150


# --- animation shorthands: clips are tracks of keyed curves, controllers small state machines
def keys(*pairs):
    return {"keys": [{"time": t, "value": v} for t, v in pairs]}
def track(prop, curve, path="", comp=""):
    t = {"path": path, "property": prop, "curve": curve}
    if comp: t["component"] = comp
    return t
def clip(tracks, loop=False):
    return {"type": "AnimationClip", "loop": loop, "tracks": tracks}
def scale(path, *pairs):
    return [track("localScale.x", keys(*pairs), path), track("localScale.y", keys(*pairs), path)]
def fade(path, comp, *pairs):
    return [track("alpha", keys(*pairs), path, comp)]
def rise(path, *pairs):
    return [track("anchoredPosition.y", keys(*pairs), path, "RectTransform")]
def slide(path, *pairs):
    return [track("anchoredPosition.x", keys(*pairs), path, "RectTransform")]
def controller(states, params=(), default=None, any_state=()):
    c = {"type": "AnimatorController", "parameters": list(params), "states": states,
         "defaultState": default or states[0]["name"]}
    if any_state: c["anyStateTransitions"] = list(any_state)
    return c
def state(name, motion=None, transitions=()):
    s = {"name": name, "transitions": list(transitions)}
    if motion: s["motion"] = ANIM + motion
    return s
def when(to, param, mode="IF", duration=0.0):
    return {"to": to, "duration": duration, "conditions": [{"parameter": param, "mode": mode}]}
def after(to):
    return {"to": to, "hasExitTime": True, "exitTime": 1, "duration": 0}
def animator(name):
    return {"type": "Animator", "controller": ANIM + name}


anims = {
    # Overlays: a banner slides in, holds and slides out; a score pops and floats up; a message pops.
    "game_banner_clip": clip(slide("Band/Ribbon", (0, -620), (0.22, 0), (1.5, 0), (1.75, 620))
                              + fade("", "CanvasGroup", (0, 0), (0.15, 1), (1.55, 1), (1.75, 0))),
    "game_banner": controller([state("Play", "game_banner_clip")]),
    "game_score_pop_clip": clip(scale("Value", (0, 0.4), (0.1, 1.25), (0.2, 1)) + rise("Value", (0, 0), (0.8, 110))
                                + fade("", "CanvasGroup", (0, 1), (0.55, 1), (0.8, 0))),
    "game_score_bonus_clip": clip(scale("Value", (0, 0.6), (0.12, 1.7), (0.25, 1.4)) + rise("Value", (0, 0), (0.8, 150))
                                  + fade("", "CanvasGroup", (0, 1), (0.6, 1), (0.8, 0))),
    "game_score_pop": controller([state("Pop", "game_score_pop_clip", [when("Bonus", "Bonus")]),
                                  state("Bonus", "game_score_bonus_clip")],
                                 [{"name": "Bonus", "type": "BOOL"}]),
    "game_nice_clip": clip(scale("Box", (0, 0.3), (0.14, 1.15), (0.26, 1), (1.3, 1), (1.5, 0.8))
                           + fade("", "CanvasGroup", (0, 0), (0.1, 1), (1.3, 1), (1.5, 0))),
    "game_nice": controller([state("Play", "game_nice_clip")]),
    # The ball display beats at each section's start and moves to the side of the cannon.
    "game_balls_left_clip": clip(slide("", (0, 16))),
    "game_balls_right_clip": clip(slide("", (0, 324))),
    "game_balls_beat_clip": clip(scale("Box", (0, 1), (0.12, 1.25), (0.3, 1))),
    "game_balls": controller([state("Left", "game_balls_left_clip", [when("Right", "right")]),
                              state("Right", "game_balls_right_clip", [when("Left", "right", "IF_NOT")]),
                              state("Beat", "game_balls_beat_clip", [after("Left")])],
                             [{"name": "StartSession", "type": "TRIGGER"}, {"name": "count", "type": "INT"},
                              {"name": "right", "type": "BOOL"}],
                             any_state=[when("Beat", "StartSession")]),
    # A boss health unit lit or spent.
    # (The pip inside animates: the unit itself is scaled by its row to fit.)
    "game_hp_on_clip": clip(scale("Pip", (0, 1)) + [track("alpha", keys((0, 1)), "Pip", "Image")]),
    "game_hp_off_clip": clip(scale("Pip", (0, 1), (0.15, 0.7)) + [track("alpha", keys((0, 1), (0.15, 0.25)), "Pip", "Image")]),
    "game_hp_unit": controller([state("On", "game_hp_on_clip", [when("Off", "on", "IF_NOT")]),
                                state("Off", "game_hp_off_clip", [when("On", "on")])],
                               [{"name": "on", "type": "BOOL", "defaultBool": True}]),
    # A finger taps where to shoot; another points at the fire-mode button.
    "game_tap_clip": clip(rise("Hand", (0, -40), (0.35, -62), (0.55, -40), (1.2, -40))
                          + scale("Ring", (0, 0.2), (0.35, 0.2), (0.8, 1.4), (1.2, 1.4))
                          + fade("Ring", "CanvasGroup", (0, 0), (0.35, 0.9), (0.8, 0), (1.2, 0)), loop=True),
    "game_tap": controller([state("Loop", "game_tap_clip")]),
    "game_point_clip": clip(slide("Hand", (0, 0), (0.4, 24), (0.8, 0)), loop=True),
    "game_point": controller([state("Loop", "game_point_clip")]),
    "game_drop_clip": clip(rise("Hand", (0, 0), (0.4, -14), (0.8, 0)), loop=True),
    "game_drop": controller([state("Loop", "game_drop_clip")]),
    # The fire-mode button glows when ready and while the machine gun fires.
    "game_fire_ready_clip": clip(scale("", (0, 1), (0.4, 1.1), (0.8, 1)) + [track("alpha", keys((0, 0)), "Glow", "Image")], loop=True),
    "game_fire_on_clip": clip(scale("", (0, 1.12)) + [track("alpha", keys((0, 0), (0.15, 0.9)), "Glow", "Image")]),
    "game_fire_idle_clip": clip(scale("", (0, 1)) + [track("alpha", keys((0, 0)), "Glow", "Image")]),
    "game_fire": controller([state("Idle", "game_fire_idle_clip", [when("Ready", "Ready"), when("Fire", "Fire")]),
                             state("Ready", "game_fire_ready_clip", [when("Idle", "Ready", "IF_NOT"), when("Fire", "Fire")]),
                             state("Fire", "game_fire_on_clip", [when("Idle", "Fire", "IF_NOT")])],
                            [{"name": "Fire", "type": "BOOL"}, {"name": "Ready", "type": "BOOL"}]),
}


# Texts straight over the 3D scene: a dark outline and a soft shadow, so gold on a gold sky (or white
# on snow) still reads.
OUTLINE = [0.04, 0.05, 0.14, 0.95]
def outlined(o, width=3):
    for c in o["components"]:
        if c["type"] == "TextLabel":
            c.update({"outlineColor": OUTLINE, "outlineWidth": width, "shadowColor": [0, 0, 0, 0.45], "shadowOffset": [0, -width - 1]})
    for child in o.get("children", []):
        outlined(child, width)
    return o


def hidden(o):
    o["active"] = False
    return o
def group(alpha=1):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": False, "blocksRaycasts": False}
def mark(name, r, glyph, size, color, active=None):
    """A glyph drawn as text: icons come from the interface font."""
    return obj(name, [r, {"type": "TextLabel", "text": glyph, "fontSize": size, "color": color, "bold": True,
                          "alignment": "MIDDLE_CENTER", "raycastTarget": False}], None, active)
def overlay(name, comps, children, anim, life):
    """A spawned overlay: full-screen, touch-transparent, animated, given back to its pool after `life` s."""
    return obj(name, [full(), group(0 if anim == "game_banner" else 1), animator(anim),
                      {"type": "DelayedDestroy", "delay": life}] + comps, children)


def banner(name, colour, key=None, text="", with_counter=False):
    ribbon = [panel("Ribbon", center(0, 0, 540, 110), [], colour)]
    body = counter("Title", full(), 56, WHITE, key, 0.01) if with_counter else label("Title", full(), key, text, 56, WHITE, True)
    if with_counter:
        body["components"][-1]["localized"] = True
    ribbon[0]["children"] = [body]
    if with_counter:
        # A challenge run is announced by the challenge's name in place of the level.
        ribbon[0]["children"].append(hidden(label("Name", full(), None, "", 48, WHITE, True)))
    root = overlay(name, [], [obj("Band", [center(0, 190, 540, 110)], ribbon)], "game_banner", 1.8)
    return root

level_start = banner("LevelStart", BLUE, "game_level_start", with_counter=True)
boss_banner = banner("BossBanner", RED, "game_boss", "Boss!")
bonus_banner = banner("BonusBanner", GOLD, "game_bonus_stage", "Bonus stage")
# The bonus banner is gold: dark letters read better on it.
bonus_banner["children"][0]["children"][0]["children"][0]["components"][1]["color"] = INK

score_pop = overlay("ScorePop", [], [
    obj("Value", [center(0, 0, 220, 70)], [outlined(counter("Counter", full(), 44, GOLD, "+{0}", 0.01))])], "game_score_pop", 0.85)
score_pop["components"][0] = center(0, 0, 220, 70)

nice = overlay("Nice", [], [
    obj("Box", [center(0, 120, 460, 150)], [
        outlined(label("Message", top(0, 90), None, "", 64, GOLD, True), 4),
        outlined(counter("Bonus", top(-86, 56), 40, WHITE, "+{0}", 0.01))])], "game_nice", 1.6)


def slot(name, colour, glyph=None):
    children = [mark("Icon", full(), glyph, 18, NAVY)] if glyph else []
    return obj(name, [rect((0, 0), (0, 0), (0.5, 0.5), (0, 0), (34, 22)), image(colour, "pill", False),
                      {"type": "UISectionSlot", "image": ".", "notDoneColor": NOT_DONE, "doingColor": DOING, "doneColor": DONE}], children)

hp_unit = obj("HpUnit", [rect((0, 0), (0, 0), (0.5, 0.5), (0, 0), (22, 18)), animator("game_hp_unit")],
              [obj("Pip", [full(), image(RED, "pill", False)])])


def fire_button(name, r):
    """The fire-mode button: its gauge fills as targets fall; a tap starts the machine gun when full."""
    comps = [r, image(PANEL, "circle"), {"type": "Button", "onClick": [call("/Menus/CoreGame/" + name, "FireModeButton", "Press")]}, press_feedback(),
             {"type": "FireModeButton", "anim": ".", "tuto": "Tuto", "blockingTuto": "../FireDim",
              "onProgress": [{"target": "Gauge", "component": "UIIncrementableGauge", "method": "SetTargetValue"}]},
             animator("game_fire")]
    return obj(name, comps, [
        obj("Glow", [full(), image(ORANGE + "00", "circle", False)]),
        # The gauge is a ring just inside the button's rim, filling clockwise from the top over a dark track.
        obj("Track", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 1), (-14, -14)),
                      {"type": "Image", "color": [0.02, 0.03, 0.09, 0.55], "texture": "textures/ui/ring", "raycastTarget": False}]),
        obj("Gauge", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 1), (-14, -14)),
                      {"type": "Image", "color": ORANGE, "texture": "textures/ui/ring", "imageType": "FILLED",
                       "fillMethod": "RADIAL_360", "fillOrigin": 2, "fillClockwise": True, "fillAmount": 0, "raycastTarget": False},
                      {"type": "UIIncrementableGauge", "gaugeImage": ".", "x": False, "incSpeed": 2, "decSpeed": 4}]),
        mark("Icon", rect((0, 0.3), (1, 1), (0.5, 0.5)), "\u26a1", 46, GOLD),
        label("Label", rect((0.15, 0.15), (0.85, 0.4), (0.5, 0.5)), "game_fire_mode", "Fire!", 19, WHITE, True),
        obj("Tuto", [rect((0.5, 1), (0.5, 1), (0.5, 0), (0, 8), (60, 60)), animator("game_point")], [
            outlined(mark("Hand", rect((0, 0), (1, 1), (0.5, 0.5)), "\u261d", 52, WHITE))], active=False)])


core_game = menu("CoreGame", {"type": "UICoreGame",
        "maxBallCount": "Balls/Box/Max", "ballCount": "Balls/Box/Count", "extraBallCount": "Balls/Box/Extra",
        "unlimitedBalls": "Balls/Box/Unlimited", "score": "Top/Score", "ballCountAnimator": "Balls",
        "playerLevel": "Top/Level", "playerLevelNext": "Top/Row/Next/Value", "challengeTitle": "Top/Challenge",
        "challengeComplete": "Top/Row/ChallengeMark", "bossHP": "Boss", "spawnContainer": "Spawn", "sectionCont": "Top/Row/Slots",
        "sectionSlotPrefab": "templates/ui/section_slot", "bossSectionSlotPrefab": "templates/ui/section_slot_boss",
        "bonusSectionSlotPrefab": "templates/ui/section_slot_bonus",
        "levelClearedPrefab": "templates/ui/level_cleared", "levelClearedCurrencyPrefab": "templates/ui/level_cleared",
        "outOfBallsLbl": "OutOfBalls", "bossPrefab": "templates/ui/game_boss_banner", "bonusStagePrefab": "templates/ui/game_bonus_banner",
        "niceMessages": ["nice_0", "nice_1", "nice_2", "nice_3", "nice_4"],
        "nicePrefab": "templates/ui/game_nice", "levelStartPrefab": "templates/ui/game_level_start", "scorePrefab": "templates/ui/game_score_pop",
        "poppingScoreDelta": 0.85, "sectionTimer": "Timer/Text", "levelTitle": "Top/LevelTitle", "defaultLevelTitleLoc": "level_title",
        "backNotif": "Top/Back/Notif", "confirmBack": "../Confirm", "shootTuto": "ShootTuto", "shootTutoReappearDelay": 2.5,
        "machineGunTuto": "MachineGunTuto", "endGameTimer": "EndTimer", "endGameMask": "EndMask", "endGameMaskFullSize": 1200,
        "maskImage": "EndMask/Outside", "maskEndColor": [0.35, 0.02, 0.05, 0], "maskStartColor": [0.35, 0.02, 0.05, 0.75],
        "fireModeButtonA": "FireA", "fireModeButtonNoExtra": "FireNoExtra", "skipButton": "Skip", "bestScorePanel": "Best"}, [
    # The closing mask darkens everything outside a square that shrinks as the last ball's time runs out.
    obj("EndMask", [center(0, 40, 1200, 1200), {"type": "Image", "color": WHITE, "raycastTarget": False},
                    {"type": "Mask", "showMaskGraphic": False}], [
        obj("Outside", [center(0, 0, 4000, 4000), {"type": "InvertedMaskImage", "color": [0.35, 0.02, 0.05, 0], "raycastTarget": False}])],
        active=False),
    panel("Top", top(14, 182), color=INK, comps=[{"type": "UIInputBlocker"}], children=[
        button("Back", rect((0, 1), (0, 1), (0, 1), (12, -26), (92, 92)), PANEL, [call("/Menus/CoreGame", "UICoreGame", "QuitGame")],
               None, "\u2190", 44, [obj("Notif", [rect((1, 1), (1, 1), (0.5, 0.5), (-8, -8), (26, 26)), image(RED, "circle", False)],
                                        [mark("Bang", full(), "!", 18, WHITE)], active=False)]),
        label("LevelTitle", rect((0.2, 1), (0.44, 1), (0.5, 1), (0, -24), (0, 34)), "level_title", "LEVEL", 22, MUTED),
        counter("Level", rect((0.2, 1), (0.44, 1), (0.5, 1), (0, -56), (0, 58)), 48, WHITE),
        label("Challenge", rect((0.2, 1), (0.44, 1), (0.5, 1), (0, -56), (0, 58)), None, "", 24, WHITE, True),
        label("ScoreCaption", rect((0.44, 1), (0.7, 1), (0.5, 1), (0, -24), (0, 34)), "game_score", "Score", 22, MUTED),
        counter("Score", rect((0.44, 1), (0.7, 1), (0.5, 1), (0, -56), (0, 58)), 48, GOLD, None, 0.4),
        # The section row: one slot per section, then the level that comes next (or the challenge's mark).
        obj("Row", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -134), (420, 40))], [
            # However many sections (many, from about level 40), their slots shrink and wrap to stay
            # clear of the next level's badge.
            obj("Slots", [rect((0, 0), (1, 1), (0.5, 0.5), (-24, 0), (-56, 0)),
                          {"type": "UIFitRow", "cellSize": [34, 22], "spacing": 6, "maxRows": 2, "childAlignment": "MIDDLE_CENTER"}]),
            obj("Next", [rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (44, 44)), image(NOT_DONE, "circle", False)],
                [counter("Value", full(), 24, WHITE, None, 0.3)]),
            mark("ChallengeMark", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (44, 40)), "\u2605", 34, GOLD, active=False)]),
    ]),
    # The boss's health, left of the skip button: a big boss's many units shrink and wrap to keep there.
    obj("Boss", [rect((0, 1), (1, 1), (0, 1), (16, -182), (-16 - SKIP_W - 24, 40)),
                 {"type": "UIBossHp", "slotsCont": "Units", "hpUnitPrefab": "templates/ui/game_hp_unit"}], [
        outlined(mark("Skull", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (34, 0)), "\u2620", 26, RED), 2),
        obj("Units", [rect((0, 0), (1, 1), (0.5, 0.5), (19, 0), (-38, 0)),
                      {"type": "UIFitRow", "cellSize": [22, 18], "spacing": 4, "maxRows": 2, "childAlignment": "MIDDLE_LEFT"}])],
        active=False),
    # Under the boss's health; then the out-of-balls word and the last ball's countdown, one below the other.
    hidden(panel("Timer", top(-230, 48, 180), color=INK, texture="pill", children=[
        label("Text", full(), None, "0.0s", 34, WHITE, True)])),
    # Balls left, beside the cannon: the count, the section's supply, extra balls, or the unlimited mark.
    obj("Balls", [rect((0, 0), (0, 0), (0, 0), (16, 24), (200, 72)), animator("game_balls")], [
        panel("Box", full(), color=INK, children=[
            mark("Ball", rect((0, 0), (0, 1), (0, 0.5), (6, 0), (44, 0)), "\u25cf", 40, WHITE),
            counter("Count", rect((0, 0), (0, 1), (0, 0.5), (50, 0), (84, 0)), 44, WHITE, None, 0.2, True, "MIDDLE_LEFT"),
            counter("Max", rect((1, 0), (1, 0.55), (1, 0.5), (-6, 0), (64, 0)), 22, MUTED, "/{0}", 0.2),
            counter("Extra", rect((1, 0.45), (1, 1), (1, 0.5), (-6, 0), (64, 0)), 22, GREEN, "+{0}", 0.2),
            mark("Unlimited", rect((0, 0), (1, 1), (0.5, 0.5), (20, 0), (-40, 0)), "\u221e", 56, GOLD, active=False)])]),
    outlined(label("OutOfBalls", center(0, 166, 500, 60), "game_out_of_balls", "Out of balls!", 44, ORANGE, True), 4),
    outlined(label("EndTimer", center(0, 92, 300, 80), None, "", 64, WHITE, True), 4),
    obj("FireDim", [full(), {"type": "Image", "color": FIRE_DIM, "raycastTarget": False}], active=False),
    fire_button("FireA", rect((1, 0), (1, 0), (1, 0), (-16, 250), (112, 112))),
    fire_button("FireNoExtra", rect((1, 0), (1, 0), (1, 0), (-16, 24), (112, 112))),
    button("Skip", rect((1, 1), (1, 1), (1, 1), (-12, -184), (SKIP_W, 70)), BLUE, [call("/Menus/CoreGame", "UICoreGame", "Skip")],
           "game_skip", "Skip", 28, [mark("Video", rect((0, 0), (0, 1), (0, 0.5), (6, 0), (34, 0)), "\u25b6", 22, GOLD)]),
    obj("ShootTuto", [center(0, 20, 300, 260), group(), animator("game_tap")], [
        obj("Ring", [center(0, 40, 120, 120), image(WHITE, "circle", False), group(0)]),
        outlined(mark("Hand", center(20, -40, 120, 120), "\u261d", 96, WHITE)),
        outlined(label("Text", rect((0, 0), (1, 0), (0.5, 0), (0, -40), (0, 44)), "game_shoot_tuto", "", 26, WHITE, True))], active=False),
    # Above the fire-mode button: its text, and a hand pointing down at it.
    obj("MachineGunTuto", [rect((1, 0), (1, 0), (1, 0), (-16, 366), (300, 110)), group(), animator("game_drop")], [
        outlined(label("Text", rect((0, 0.5), (1, 1), (0.5, 0.5)), "game_machine_gun_tuto", "", 24, GOLD, True)),
        outlined(mark("Hand", rect((1, 0), (1, 0.5), (1, 0.5), (-26, 0), (60, 0)), "\u261f", 44, WHITE))], active=False),
    # The record to beat, over the cannon, until the run beats it.
    obj("Best", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0), (0, 0), (200, 40)), {"type": "UIBestScorePanel", "scoreCounter": "Value"}], [
        outlined(obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 30), (0, 0)), {"type": "TextLabel", "text": "", "fontSize": 24, "color": GOLD, "bold": True,
                      "alignment": "MIDDLE_CENTER", "raycastTarget": False}, {"type": "TextWrapper"},
                      {"type": "UIIncrementableCounter", "text": ".", "incDuration": 0.01, "localized": True, "strFormat": "game_best"}]), 2)],
        active=False),
    obj("Spawn", [full()]),
])

# The currency counter over the title and the runs (top right, clear of the in-game bar's numbers),
# and the layer its banked coins fly in.
hud = obj("Hud", [full(), {"type": "UIHud", "currencies": "Currency/Value", "currencyCont": "Currency", "coinPrefab": "templates/ui/game_coin",
                          "coinsCont": "Coins", "coinTarget": "Coins/Landing", "coinSound": {"clip": "audio/sfx/coin", "group": "audio/mixer/sfx"}}], [
    panel("Currency", rect((1, 1), (1, 1), (1, 1), (-12, -24), (150, 56)), color=INK, texture="pill", children=[
        mark("Coin", rect((0, 0), (0, 1), (0, 0.5), (8, 0), (40, 0)), "\u25cf", 36, GOLD),
        counter("Value", rect((0, 0), (1, 1), (0, 0.5), (50, 0), (-58, 0)), 30, WHITE, None, 0.8, True, "MIDDLE_RIGHT")]),
    obj("Coins", [full()], [obj("Landing", [center(0, 0, 10, 10)])]),
])
coin = obj("Coin", [center(0, 0, 40, 40), {"type": "TextLabel", "text": "\u25cf", "fontSize": 40, "color": GOLD, "bold": True,
                                            "alignment": "MIDDLE_CENTER", "raycastTarget": False},
                    {"type": "UIMoveToTarget", "animDuration": 0.6, "autoStart": False, "destroyOnEnd": True,
                     "xCurve": keys((0, 0), (0.5, 0.35), (1, 1)), "yCurve": keys((0, 0), (0.3, -0.12), (1, 1))}])


def menus(): return [core_game, hud]
def templates():
    t = {"section_slot": slot("SectionSlot", NOT_DONE), "section_slot_boss": slot("BossSectionSlot", NOT_DONE, "\u2620"),
         "section_slot_bonus": slot("BonusSectionSlot", NOT_DONE, "\u2605"), "game_hp_unit": hp_unit,
         "game_level_start": level_start, "game_boss_banner": boss_banner, "game_bonus_banner": bonus_banner,
         "game_score_pop": score_pop, "game_nice": nice, "game_coin": coin}
    t.update({"anim/" + k: v for k, v in anims.items()})
    return t
