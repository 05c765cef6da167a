# The title screen shown between runs: play area, best score and level, the skins, map, achievements
# and ranking buttons, and the folding settings panel with the sound and haptics switches and the privacy button.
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
# The panel unfolds where the title and the level and best score stand: they step aside while it is
# open and come back once it has folded.
def title_shown(*pairs):
    return [{"path": "../" + part, "property": "active", "curve": keys(*pairs)} for part in ("Banner", "Stats")]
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
    "settings_closed": clip([body_shown((0, 0)), fold((0, 0.1))] + title_shown((0, 1)), 0.1),
    "settings_opening": clip([body_shown((0, 1)), fold((0, 0.1), (0.16, 1))] + title_shown((0, 0)), 0.16),
    "settings_open": clip([body_shown((0, 1)), fold((0, 1))] + title_shown((0, 0)), 0.1),
    "settings_closing": clip([body_shown((0, 1), (0.12, 0)), fold((0, 1), (0.12, 0.1))] + title_shown((0, 0), (0.12, 1)), 0.12),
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

def sized(o, w, h):
    o["components"].append({"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h})
    return o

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
    # Its rows stack from the top and its height follows them: no empty foot when the privacy button
    # is hidden.
    panel("Body", rect((0, 1), (1, 1), (0.5, 1), (0, -106), (0, 352)), [
        sized(label("Title", top(-10, 44, 348), "menu_settings", "Settings", 28, GOLD, True), 348, 44),
        switch("Sound", -60, "settings_sound", "Sound", "ToggleAudio"),
        switch("Haptics", -152, "settings_vibrations", "Vibrations", "ToggleVibrate"),
        fit(button("Privacy", rect((0, 1), (1, 1), (0.5, 1), (0, -248), (-32, 88)), BLUE, [call(MENU, "UIMainMenu", "ShowGdpr")],
                   "menu_privacy", "Privacy", 26))],
          comps=[{"type": "UIInputBlocker"},
                 {"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": "UPPER_CENTER",
                  "padding": {"left": 16, "right": 16, "top": 6, "bottom": 28}},
                 {"type": "ContentSizeFitter", "verticalFit": "PREFERRED_SIZE"}]),
])

# The buttons' row along the bottom: each button is BUTTON wide, the row centred by the menu's own
# layout, so a hidden button (the map's, the ranking's) closes its gap.
BUTTON, ROW_HEIGHT = 120, 110
def bottom(): return rect((0, 0), (0, 0), (0, 0), (0, 0), (BUTTON, ROW_HEIGHT))
def aside(o):
    """Keeps an element of the title out of the buttons' row."""
    o["components"].append({"type": "LayoutElement", "ignoreLayout": True})
    return o

# Every button of the row has the same face: its icon at the top and its caption under it, one size
# for all (long translations shrink a little, never to a different style); the skins' gauge sits
# under its caption, on the face above its lip and shadow (the "button" texture's bottom 12 units).
def row_button(name, calls, key, text, icon_texture, children=()):
    return fit(button(name, bottom(), BLUE, calls, None, "", 1, children=[
        icon("Icon", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -8), (46, 46)), icon_texture, GOLD),
        label("Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 30), (-14, 26)), key, text, 20, WHITE, True)] + list(children)))

skins_button = row_button("Skins", [call(MENU, "UIMainMenu", "OpenSkins")], "menu_skins", "Skins", "textures/icons/palette", [
    obj("Gauge", [rect((0, 0), (1, 0), (0.5, 0), (0, 17), (-44, 11)), image(INK, "bar", False)], [
        obj("Fill", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-4, -4)),
                     {"type": "Image", "color": GOLD, "imageType": "FILLED", "fillMethod": "HORIZONTAL",
                      "fillAmount": 0, "raycastTarget": False}])]),
    mark()])
achievements_button = row_button("Achievements", [call(MENU, "UIMainMenu", "ShowAchievements")], "menu_achievements",
                                 "Achievements", "textures/icons/trophy")

component = {"type": "UIMainMenu", "level": "Stats/Level", "bestScore": "Stats/Best", "leaderboardButton": "Leaderboard",
             "achievementsButton": "Achievements",
             "version": "Version", "versionData": "defs/version",
             "vibrationToggle": "Settings/Body/Haptics", "soundsToggle": "Settings/Body/Sound",
             "gdprButton": "Settings/Body/Privacy", "settingsMenuAnim": "Settings",
             "skinsSelection": "../Skins", "skinButtonGauge": "Skins/Gauge/Fill", "skinButtonNotif": "Skins/Mark",
             "sagaMapBtn": "MapButton", "sagaMapNotif": "MapButton/Mark"}
if HAS_SAGA_MAP:
    component["sagaMapMenu"] = "../SagaMapMenu"

# Top down: the gear and the coins, the game's name, the level and best score, then the scene with the
# cannon in its lower half (the play area over all of it), and the buttons' row with the version under it.
# The name and the stats stay in the top third even on a short, wide window, clear of the cannon.
main_menu = menu("MainMenu", component, [
    aside(button("PlayArea", rect((0,0),(1,1),(0.5,0.5),(0,0),(0,0)), [0,0,0,0], [call(MENU,"UIMainMenu","StartGame")])),
    aside(panel("Banner", top(-104,136,480), [
        label("Title", top(-6,84), None, "Shatterbox", 72, GOLD, True),
        label("Tagline", top(-86,42), "menu_tap_to_play", "Tap to play", 30, WHITE, False)])),
    # Texts stay on the panel's face, above its shadow (the "panel" texture's bottom 20 units).
    aside(panel("Stats", top(-246,100,400), [
        label("LevelCaption", rect((0,1),(0.5,1),(0.5,1),(0,-14),(-24,26)), "level_title", "LEVEL", 26, MUTED),
        counter("Level", rect((0,1),(0.5,1),(0.5,1),(0,-38),(-24,44)), 44, WHITE),
        label("BestCaption", rect((0.5,1),(1,1),(0.5,1),(0,-14),(-24,26)), "menu_best_score", "Best", 26, MUTED),
        counter("Best", rect((0.5,1),(1,1),(0.5,1),(0,-38),(-24,44)), 44, GOLD)])),
    row_button("Leaderboard", [call(MENU,"UIMainMenu","ShowLeaderboard")], "menu_leaderboard", "Ranking", "textures/icons/podium"),
    row_button("MapButton", [call(MENU,"UIMainMenu","OpenSagaMenu")], "menu_map", "Map", "textures/icons/flag", [mark()]),
    achievements_button,
    skins_button,
    # A dim pill under the version keeps it legible over a bright ground.
    aside(panel("VersionBack", rect((0.5,0),(0.5,0),(0.5,0),(0,1),(96,22)), color=INK+"A0", texture="pill")),
    aside(label("Version", rect((0.5,0),(0.5,0),(0.5,0),(0,1),(96,22)), None, "", 20, MUTED)),
    aside(settings),
])
main_menu["components"].append({"type": "HorizontalLayoutGroup", "childAlignment": "LOWER_CENTER", "spacing": 10,
                                "padding": {"left": 0, "right": 0, "top": 0, "bottom": 24}})

def menus(): return [main_menu]
def templates():
    out = {"main_menu/settings": settings_anim}
    for name, c in settings_clips.items():
        out["main_menu/" + name] = c
    return out
