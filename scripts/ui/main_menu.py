# The title screen shown between runs: play area, best score and level, the skins, map and ranking
# buttons, and the folding settings panel with the sound and haptics switches and the privacy button.
# The settings gear takes the top-left corner: the hidden debug toggle has the top-right one.
import importlib.util

from ui.style import *

MENU = "/Menus/MainMenu"
ANIM = "templates/ui/main_menu/"
# The saga map menu comes with its own screen module; the map button opens it when it is there.
HAS_SAGA_MAP = importlib.util.find_spec("ui.saga_map") is not None


def keys(*pairs):
    return {"keys": [{"time": t, "value": v} for t, v in pairs]}
def fold(*pairs):
    return {"path": "Body", "property": "localScale.y", "curve": keys(*pairs)}
def body_shown(*pairs):
    return {"path": "Body", "property": "active", "curve": keys(*pairs)}
def clip(tracks, length):
    return {"type": "AnimationClip", "length": length, "tracks": tracks}
def when(on):
    return {"parameter": "visible", "mode": "IF" if on else "IF_NOT"}

# The settings panel unfolds downwards from the gear and folds back up.
settings_anim = {"type": "AnimatorController", "parameters": [{"name": "visible", "type": "BOOL"}],
                 "defaultState": "Closed", "states": [
    {"name": "Closed", "motion": ANIM + "settings_closed", "transitions": [{"to": "Opening", "conditions": [when(True)]}]},
    {"name": "Opening", "motion": ANIM + "settings_opening", "transitions": [
        {"to": "Closing", "conditions": [when(False)]}, {"to": "Open", "hasExitTime": True, "exitTime": 1}]},
    {"name": "Open", "motion": ANIM + "settings_open", "transitions": [{"to": "Closing", "conditions": [when(False)]}]},
    {"name": "Closing", "motion": ANIM + "settings_closing", "transitions": [
        {"to": "Opening", "conditions": [when(True)]}, {"to": "Closed", "hasExitTime": True, "exitTime": 1}]}]}
settings_clips = {
    "settings_closed": clip([body_shown((0, 0)), fold((0, 0.1))], 0.1),
    "settings_opening": clip([body_shown((0, 1)), fold((0, 0.1), (0.16, 1))], 0.16),
    "settings_open": clip([body_shown((0, 1)), fold((0, 1))], 0.1),
    "settings_closing": clip([body_shown((0, 1), (0.12, 0)), fold((0, 1), (0.12, 0.1))], 0.12),
}


def fit(o):
    """Lets the labels of a control shrink so long translations stay on one line inside it."""
    for child in o.get("children", []):
        for c in child["components"]:
            if c["type"] == "TextLabel":
                c.update({"wrap": False, "bestFit": True, "minSize": 14, "maxSize": c["fontSize"]})
    return o

def mark(name="Mark"):
    """The round badge telling that something new waits behind a button."""
    return panel(name, rect((1, 1), (1, 1), (0.5, 0.5), (-10, -10), (30, 30)), [
        label("Label", full(), None, "!", 22, WHITE, True)], color=ORANGE)

def switch(name, y, key, text, method):
    """A row of the settings panel: its name and an on/off switch bound to the menu."""
    return obj(name, [rect((0, 1), (1, 1), (0.5, 1), (0, y), (-32, 84)),
                      {"type": "Image", "color": NAVY},
                      {"type": "Toggle", "isOn": True, "graphic": "Switch/On", "onValueChanged": [call(MENU, "UIMainMenu", method)]},
                      {"type": "UIToggleOffGraphic", "offGraphic": "Switch/Off"}], [
        label("Label", rect((0, 0), (1, 1), (0, 0.5), (20, 0), (-150, 0)), key, text, 30, WHITE, True, "MIDDLE_LEFT"),
        panel("Switch", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 0), (104, 52)), [
            panel("On", rect((0.5, 0), (1, 1), (0.5, 0.5), (0, 0), (-6, -6)), color=GREEN),
            panel("Off", rect((0, 0), (0.5, 1), (0.5, 0.5), (0, 0), (-6, -6)), color=MUTED)], color=PANEL)])

settings = obj("Settings", [rect((0, 1), (0, 1), (0, 1), (12, -6), (380, 96)),
                            {"type": "Animator", "controller": ANIM + "settings"}], [
    button("Gear", rect((0, 1), (0, 1), (0, 1), (0, 0), (96, 96)), BLUE, [call(MENU, "UIMainMenu", "ToggleMenu")],
           None, "\u2699", 46),
    panel("Body", rect((0, 1), (1, 1), (0.5, 1), (0, -106), (0, 352)), [
        label("Title", top(-10, 44), "menu_settings", "Settings", 28, GOLD, True),
        switch("Sound", -60, "settings_sound", "Sound", "ToggleAudio"),
        switch("Haptics", -152, "settings_vibrations", "Vibrations", "ToggleVibrate"),
        fit(button("Privacy", rect((0, 1), (1, 1), (0.5, 1), (0, -248), (-32, 88)), BLUE, [call(MENU, "UIMainMenu", "ShowGdpr")],
                   "menu_privacy", "Privacy", 26))], comps=[{"type": "UIInputBlocker"}]),
])

skins_button = button("Skins", rect((1, 0), (1, 0), (1, 0), (-24, 24), (150, 110)), BLUE,
                      [call(MENU, "UIMainMenu", "OpenSkins")], None, "", 1, children=[
    label("Caption", rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (0, -16)), "menu_skins", "Skins", 26, WHITE, True),
    panel("Gauge", rect((0, 0), (1, 0), (0.5, 0), (0, 10), (-28, 12)), [
        obj("Fill", [full(), {"type": "Image", "color": GOLD, "imageType": "FILLED", "fillMethod": "HORIZONTAL",
                              "fillAmount": 0, "raycastTarget": False}])], color=NAVY),
    mark()])

component = {"type": "UIMainMenu", "level": "Stats/Level", "bestScore": "Stats/Best", "leaderboardButton": "Leaderboard",
             "version": "Version", "versionData": "defs/version",
             "vibrationToggle": "Settings/Body/Haptics", "soundsToggle": "Settings/Body/Sound",
             "gdprButton": "Settings/Body/Privacy", "settingsMenuAnim": "Settings",
             "skinsSelection": "../Skins", "skinButtonGauge": "Skins/Gauge/Fill", "skinButtonNotif": "Skins/Mark",
             "sagaMapBtn": "MapButton", "sagaMapNotif": "MapButton/Mark"}
if HAS_SAGA_MAP:
    component["sagaMapMenu"] = "../SagaMapMenu"

main_menu = menu("MainMenu", component, [
    button("PlayArea", rect((0,0),(1,1),(0.5,0.5),(0,0),(0,0)), [0,0,0,0], [call(MENU,"UIMainMenu","StartGame")]),
    panel("Banner", top(-90,170,480), [
        label("Title", top(-12,90), None, "Shatterbox", 72, GOLD, True),
        label("Tagline", top(-104,50), "menu_tap_to_play", "Tap to play", 30, WHITE, False)]),
    panel("Stats", center(0,-200,440,150), [
        label("LevelCaption", rect((0,1),(0.5,1),(0.5,1),(0,-14),(0,40)), "level_title", "LEVEL", 26, MUTED),
        counter("Level", rect((0,1),(0.5,1),(0.5,1),(0,-58),(0,72)), 60, WHITE),
        label("BestCaption", rect((0.5,1),(1,1),(0.5,1),(0,-14),(0,40)), "menu_best_score", "Best", 26, MUTED),
        counter("Best", rect((0.5,1),(1,1),(0.5,1),(0,-58),(0,72)), 60, GOLD)]),
    fit(button("Leaderboard", rect((0,0),(0,0),(0,0),(24,24),(150,110)), BLUE, [call(MENU,"UIMainMenu","ShowLeaderboard")], "menu_leaderboard", "", 22)),
    fit(button("MapButton", rect((0.5,0),(0.5,0),(0.5,0),(0,24),(150,110)), BLUE, [call(MENU,"UIMainMenu","OpenSagaMenu")], "menu_map", "", 24,
               children=[mark()])),
    fit(skins_button),
    label("Version", rect((0,0),(1,0),(0.5,0),(0,140),(0,30)), None, "", 20, MUTED),
    settings,
])

def menus(): return [main_menu]
def templates():
    out = {"main_menu/settings": settings_anim}
    for name, c in settings_clips.items():
        out["main_menu/" + name] = c
    return out
