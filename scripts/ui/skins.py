# The skins screen (a tab of cannons, a tab of worlds), the locked-skin popup, the new-skin toast, the
# privacy screen of the title, and the animators of their slots and tabs.
from ui.style import *

MENU, LOCKED = "/Menus/Skins", "/Menus/LockedSkin"
SHADE = NAVY + "A0"       # over a locked skin's picture
ANIM = "templates/ui/skins/"


def sized(o, w, h):
    o["components"].append({"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h})
    return o


# --- animators: states are which parts of a slot, a tab or the toast are shown
def keys(*pairs):
    return {"keys": [{"time": t, "value": v} for t, v in pairs]}
def shown(path, on):
    return {"path": path, "property": "active", "curve": keys((0, 1 if on else 0))}
def clip(tracks, length=0.1):
    return {"type": "AnimationClip", "length": length, "tracks": tracks}
def when(param, on):
    return {"parameter": param, "mode": "IF" if on else "IF_NOT"}

slot_states = {"locked": (True, True, False), "unlocked": (False, False, False), "current": (False, False, True)}
def slot_clip(state):
    lock, gauge, frame = slot_states[state]
    return clip([shown("Lock", lock), shown("Shade", lock), shown("Gauge", gauge), shown("Frame", frame)])
slot_anim = {"type": "AnimatorController",
             "parameters": [{"name": "Unlocked", "type": "BOOL"}, {"name": "Current", "type": "BOOL"}],
             "defaultState": "Unlocked",
             "states": [{"name": n.capitalize(), "motion": ANIM + "slot_" + n} for n in slot_states],
             "anyStateTransitions": [
                 {"to": "Locked", "conditions": [when("Unlocked", False)]},
                 {"to": "Current", "conditions": [when("Unlocked", True), when("Current", True)]},
                 {"to": "Unlocked", "conditions": [when("Unlocked", True), when("Current", False)]}]}

tab_anim = {"type": "AnimatorController", "parameters": [{"name": "On", "type": "BOOL"}], "defaultState": "Off",
            "states": [{"name": "Off", "motion": ANIM + "tab_off"}, {"name": "On", "motion": ANIM + "tab_on"}],
            "anyStateTransitions": [{"to": "On", "conditions": [when("On", True)]},
                                    {"to": "Off", "conditions": [when("On", False)]}]}

# The toast pops in, stays a moment and shrinks away; a new "Show" starts it again.
toast_anim = {"type": "AnimatorController", "parameters": [{"name": "Show", "type": "TRIGGER"}],
              "defaultState": "Hidden",
              "states": [{"name": "Hidden", "motion": ANIM + "toast_hidden"},
                         {"name": "Shown", "motion": ANIM + "toast_shown",
                          "transitions": [{"to": "Hidden", "hasExitTime": True, "exitTime": 1}]}],
              "anyStateTransitions": [{"to": "Shown", "conditions": [when("Show", True)], "canTransitionToSelf": True}]}
def scale(path, *pairs):
    return [{"path": path, "property": "localScale." + axis, "curve": keys(*pairs)} for axis in "xy"]
toast_shown = clip([shown("Box", True)] + scale("Box", (0, 0.2), (0.18, 1.08), (0.26, 1), (2.4, 1), (2.6, 0.2)), 2.6)


# --- the slots
# A slot is a button of the "button" texture: its face is the rectangle less 6 units on the sides and
# the top and 12 at the bottom (shadow and lip), and everything drawn on it stays on that face.
FACE_POS, FACE_SIZE = (0, 3), (-12, -18)

def lock_icon():
    """A padlock over the shaded picture: a silver shackle above a gold body with its keyhole."""
    return obj("Lock", [rect((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -78), (56, 56))], [
        icon("Shackle", full(), "textures/icons/lock_shackle", WHITE),
        icon("Body", full(), "textures/icons/lock_body", GOLD)])

def frame():
    """The current skin's frame: one gold ring around the slot's face, its check badge in the corner."""
    return obj("Frame", [rect((0, 0), (1, 1), (0.5, 0.5), FACE_POS, FACE_SIZE),
                         {"type": "Image", "color": GOLD, "texture": "textures/ui/frame", "imageType": "SLICED",
                          "raycastTarget": False}], [
        obj("Check", [rect((0, 1), (0, 1), (0.5, 0.5), (14, -14), (36, 36)), image(GOLD, "circle", False)], [
            label("Label", rect((0, 0), (1, 1), (0.5, 0.5), (0, 2), (0, -4)), None, "\u2713", 22, NAVY, True)])])

def gauge_meter():
    """How far a locked skin is from unlocking: a gold level rising in a dark tube beside the picture."""
    return obj("Gauge", [rect((0, 1), (0, 1), (0, 1), (12, -16), (14, 124)), image(WHITE + "40", "bar", False)], [
        obj("Tube", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-4, -4))], [
            obj("Fill", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)), image(GOLD, "bar", False)])])])

def slot(kind):
    thumb_rect = rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -8), (140, 140))
    s = button("Slot", rect(), NAVY, [], None, "", 1, children=[
        obj("Thumb", [thumb_rect, {"type": "Image", "color": WHITE, "raycastTarget": False}]),
        obj("Shade", [thumb_rect, image(SHADE, "card", False)]),
        lock_icon(),
        gauge_meter(),
        obj("Random", [full()], [
            label("Mark", thumb_rect, None, "?", 96, GOLD, True),
            # On the face, above the frame's ring and the lip.
            label("Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 18), (-24, 24)), "skin_random_ambiance", "Random", 20, MUTED)]),
        frame(),
        panel("New", rect((1, 1), (1, 1), (1, 1), (-6, -6), (78, 30)), [
            label("Label", full(), "skin_new", "New!", 18, WHITE, True)], color=ORANGE),
    ])
    s["components"] += [{"type": "Animator", "controller": ANIM + "slot"},
                        {"type": kind, "thumbnails": ["Thumb"], "animator": ".", "gauge": "Gauge/Tube/Fill",
                         "notif": "New", "randomMark": "Random"}]
    return s


# --- the skins screen
def tab(name, index, key, text, x):
    t = button(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (x, -166), (246, 88)), BLUE,
               [call(MENU, "UISkinsSelection", "OpenPanel", index)], key, text, 30, children=[
        panel("Selected", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 8)), color=GOLD),
        panel("Mark", rect((1, 1), (1, 1), (0.5, 0.5), (-14, -14), (22, 22)), color=ORANGE)])
    t["components"].append({"type": "Animator", "controller": ANIM + "tab"})
    return t

def sub_panel(name, kind, tab_name, slot_template, extra):
    component = dict({"type": kind, "slotPrefab": "templates/ui/" + slot_template, "cont": "Scroll/Grid",
                      "lockedSkinPopup": LOCKED, "buttonNotif": "../Tabs/" + tab_name + "/Mark",
                      "buttonAnim": "../Tabs/" + tab_name, "countText": "Count", "countLocKey": "skins_count"},
                     **extra)
    # The grid scrolls inside the panel's face: its window ends where the panel's shadow begins, so no
    # row peeks out under the panel.
    return panel(name, rect((0, 0), (1, 1), (0.5, 0.5), (0, -123), (-24, -294)), [
        label("Count", rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-32, 44)), None, "", 28, GOLD, True, "MIDDLE_RIGHT"),
        obj("Scroll", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -22), (-8, -84)), {"type": "Image", "color": [0, 0, 0, 0]},
                       {"type": "RectMask"},
                       {"type": "ScrollRect", "content": "Grid", "viewport": ".", "horizontal": False,
                        "movementType": "ELASTIC"}], [
            obj("Grid", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)),
                         {"type": "GridLayoutGroup", "cellSize": [156, 176], "spacing": [14, 14],
                          "constraint": "FIXED_COLUMN_COUNT", "constraintCount": 3, "childAlignment": "UPPER_CENTER",
                          "padding": {"left": 0, "right": 0, "top": 6, "bottom": 6}},
                         {"type": "ContentSizeFitter", "verticalFit": "PREFERRED_SIZE"}])])],
        comps=[component])

skins = menu("Skins", {"type": "UISkinsSelection", "hideOnBack": True, "ambianceSkinsButton": "Tabs/Ambiances"}, [
    panel("Background", full(), color=NAVY),
    panel("TopBar", top(0, 152), [
        label("Title", rect((0, 0), (1, 1), (0, 0.5), (158, 0), (-316, 0)), "skins_title", "Skins", 40, GOLD, True),
        button("Back", rect((0, 0.5), (0, 0.5), (0, 0.5), (16, 0), (130, 96)), ORANGE, [call(MENU, "UISkinsSelection", "Hide")],
               "back", "Back", 28)]),
    obj("Tabs", [full()], [tab("Cannons", 0, "skins_cannons", "Cannons", -128),
                           tab("Ambiances", 1, "skins_worlds", "Worlds", 128)]),
    sub_panel("Cannons", "UICannonSkinsPanel", "Cannons", "skin_slot_cannon", {"addEmptySlots": 2}),
    sub_panel("Ambiances", "UIAmbiancesSkinsPanel", "Ambiances", "skin_slot_ambiance",
              {"addRandomSlot": True, "addEmptySlots": 1}),
], dim=True)


# --- the locked-skin popup
descriptions = [("TOTAL_GAME_COUNT", "skin_unlock_total_game_count"),
                ("TOTAL_BALLS_LAUNCHED", "skin_unlock_total_balls_launched"),
                ("TOTAL_EXTRA_BALLS_LAUNCHED", "skin_unlock_total_extra_balls_launched"),
                ("BEST_LEVEL", "skin_unlock_best_level"), ("SECOND_CHANCES_USED", "skin_unlock_second_chances_used"),
                ("CONSECUTIVE_DAYS_OF_PLAY", "skin_unlock_consecutive_days_of_play"),
                ("BEST_SCORE", "skin_unlock_best_score"), ("CHALLENGE_EVENT_COUNT", "skin_unlock_challenge_event_count")]
caption = label("Caption", top(-4, 80, 400), None, "", 28, WHITE, False)
caption["components"][1].update({"wrap": True, "bestFit": True, "minSize": 18, "maxSize": 28})
locked = menu("LockedSkin", {"type": "UILockedSkin", "hideOnBack": True, "thumb": "Box/Thumb", "caption": "Box/Achievement/Caption",
                             "ratio": "Box/Achievement/Ratio", "achievementCont": "Box/Achievement",
                             "purchaseCont": "Box/Purchase", "purchaseCost": "Box/Purchase/Buy/Cost/Price",
                             "descByType": [{"type": t, "locKey": k} for t, k in descriptions]}, [
    panel("Box", center(0, 20, 470, 680), [
        label("Title", top(-20, 60), "skins_locked", "Locked", 40, ORANGE, True),
        button("Close", rect((1, 1), (1, 1), (1, 1), (-12, -12), (96, 96)), BLUE, [call(LOCKED, "UILockedSkin", "Hide")],
               None, "\u2715", 36),
        obj("Thumb", [top(-100, 220, 220), {"type": "Image", "color": WHITE, "raycastTarget": False}]),
        obj("Achievement", [top(-336, 150)], [
            caption,
            label("Ratio", top(-88, 56), None, "0/0", 44, GOLD, True)]),
        obj("Purchase", [rect((0, 0), (1, 0), (0.5, 0), (0, 24), (0, 170))], [
            label("Or", top(0, 40), "skin_or_buy", "or buy it now", 26, MUTED),
            button("Buy", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (340, 110)), GREEN,
                   [call(LOCKED, "UILockedSkin", "Purchase")], None, "", 1, children=[
                label("Caption", rect((0, 0.5), (1, 1), (0.5, 0.5), (0, -4), (0, 0)), "skin_buy", "Buy", 32, WHITE, True),
                # The price and the coin side by side, centred together whatever the number's width.
                obj("Cost", [rect((0, 0), (1, 0.5), (0.5, 0.5), (0, 10), (0, -8)),
                             {"type": "HorizontalLayoutGroup", "childAlignment": "MIDDLE_CENTER", "spacing": 8,
                              "childControlWidth": True}], [
                    counter("Price", rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (120, 0)), 34, NAVY, None, 0.1),
                    sized(coin("Coin", rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (36, 0)), 36), 36, 44)])])]),
    ]),
], dim=True)


# --- the new-skin toast, over every screen
notif = obj("SkinNotif", [full(), {"type": "UISkinNotif", "cannonTitle": "Box/CannonTitle", "ambianceTitle": "Box/AmbianceTitle",
                                   "thumb": "Box/Thumb", "animator": "."},
                          {"type": "Animator", "controller": ANIM + "toast"}], [
    # Below the title's name and stats, which it would hide while it shows.
    panel("Box", top(-362, 128, 460), [
        obj("Thumb", [rect((0, 0.5), (0, 0.5), (0, 0.5), (14, 0), (104, 104)), {"type": "Image", "color": WHITE, "raycastTarget": False}]),
        label("CannonTitle", rect((0, 0), (1, 1), (0, 0.5), (132, 0), (-146, 0)), "skin_new_cannon", "New cannon!", 36, GOLD, True),
        label("AmbianceTitle", rect((0, 0), (1, 1), (0, 0.5), (132, 0), (-146, 0)), "skin_new_world", "New world!", 36, GOLD, True)],
        color=BLUE)], active=True)


# --- the privacy screen the local publisher SDK shows from the title's settings
body = label("Body", top(-110, 300, 400), "menu_privacy_body", "", 28, WHITE, False)
body["components"][1].update({"wrap": True, "bestFit": True, "minSize": 18, "maxSize": 28})
privacy = menu("Privacy", {"type": "UIPrivacyScreen", "hideOnBack": True}, [
    panel("Box", center(0, 0, 460, 560), [
        label("Title", top(-24, 64), "menu_privacy_title", "Your privacy", 40, GOLD, True),
        body,
        button("Close", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (300, 96)), ORANGE,
               [call("/Menus/Privacy", "UIPrivacyScreen", "Close")], "close", "Close", 32)])], dim=True)

# Gives every skin without a picture a swatch of its look on the first frame.
thumbnails = obj("SkinThumbnails", [rect(), {"type": "UISkinThumbnails"}])


def menus(): return [skins, locked, privacy, notif, thumbnails]
def templates():
    out = {"skin_slot_cannon": slot("UICannonSkinSlot"), "skin_slot_ambiance": slot("UIAmbiancesSkinSlot"),
           "skins/slot": slot_anim, "skins/tab": tab_anim, "skins/toast": toast_anim,
           "skins/tab_on": clip([shown("Selected", True)]), "skins/tab_off": clip([shown("Selected", False)]),
           "skins/toast_hidden": clip([shown("Box", False)]), "skins/toast_shown": toast_shown}
    for state in slot_states:
        out["skins/slot_" + state] = slot_clip(state)
    return out
