# The testers' debug panel, on a canvas of its own above every menu: a hidden corner toggle (four quick
# taps or a long press) asks the password, then opens a scrolling list of switches and buttons. Its
# first row opens the capture, progress and event sub-panels over it; lists of results (sections,
# cohorts, ambiances, capture looks) open over those. It is written as its own
# template (templates/ui/debug) which a scene instances beside the menus.
from ui.style import *

SORTING_ORDER = 100  # above the game's menus (0)
ROW = 60

def debug_call(method, arg=None):
    return call("/Panel/Content", "UIDebug", method, arg)

def touchable(o):
    """A panel that takes taps (the style's panels let them through)."""
    o["components"][1]["raycastTarget"] = True
    return o

def field(name, r, placeholder, limit, masked=False):
    """A one-line text entry on a panel."""
    entry = {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder", "characterLimit": limit}
    if masked:
        entry["masked"] = True
    return touchable(panel(name, r, [
        label("Text", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-24, 0)), None, "", 26, WHITE, False, "MIDDLE_LEFT"),
        label("Placeholder", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-24, 0)), None, placeholder, 26, MUTED, False,
              "MIDDLE_LEFT")], NAVY, [entry]))

def switch(name, text, method, on):
    """A whole-row toggle: its label on the left, the box on the right, the new value to the method."""
    return touchable(panel(name, rect(), [
        label("Label", rect((0, 0), (1, 1), (0, 0.5), (16, 0), (-110, 0)), None, text, 26, WHITE, False, "MIDDLE_LEFT"),
        panel("Box", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (44, 44)), [
            panel("Check", center(0, 0, 28, 28), color=GREEN)], color=NAVY)], PANEL, [
        {"type": "Toggle", "isOn": on, "graphic": "Box/Check", "onValueChanged": [debug_call(method)]},
        {"type": "LayoutElement", "preferredHeight": ROW}]))

def action(name, text, calls, color=BLUE):
    b = button(name, rect(), color, calls, None, text, 26)
    b["components"].append({"type": "LayoutElement", "preferredHeight": ROW})
    return b

def row(name, children):
    return obj(name, [rect(), {"type": "LayoutElement", "preferredHeight": ROW}], children)

def scroll_list(name, r, list_name, rows=()):
    """A vertical list that scrolls under its mask."""
    return touchable(panel(name, r, [
        obj(list_name, [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)),
                        {"type": "VerticalLayoutGroup", "spacing": 8, "childControlWidth": True, "childControlHeight": True,
                         "padding": {"left": 8, "right": 8, "top": 8, "bottom": 8}},
                        {"type": "ContentSizeFitter", "verticalFit": "PREFERRED_SIZE"}], list(rows))], NAVY, [
        {"type": "RectMask"},
        {"type": "ScrollRect", "content": list_name, "viewport": ".", "horizontal": False, "movementType": "CLAMPED"}]))

password = obj("Password", [full()], [
    panel("Box", center(0, 120, 460, 300), [
        label("Title", top(-20, 50), "debug_password_title", "Debug panel", 34, GOLD, True),
        label("Hint", top(-76, 40), "debug_password_hint", "Enter the password", 24, MUTED),
        field("Input", rect((0, 0), (1, 0), (0.5, 0), (0, 124), (-48, 64)), "", 32, True),
        button("Submit", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (220, 84)), GREEN,
               [call("/Toggle", "UIDebugToggle", "SubmitPassword")], "debug_password_submit", "Unlock", 30)])])

switches = [
    switch("Ui", "Game interface", "ToggleUi", True),
    switch("Progression", "Section progress", "ToggleUiProgression", True),
    switch("Popping", "Floating texts", "ToggleuiPopping", True),
    switch("BallCount", "Ball counter", "ToggleuiBallCount", True),
    switch("Cannon", "Cannon", "ToggleCannon", True),
    switch("Chests", "Ball chests", "ToggleChest", True),
    switch("FingerTracking", "Finger marker", "ToggleFingerTracking", True),
    switch("ToggleVisible", "Debug corner visible", "ToggleToggleVisible", True),
    switch("ForceFireMode", "Force fire mode", "ToggleForceFireMode", False),
    switch("CheatInfinite", "Infinite balls", "ToggleCheatInfinite", False),
    switch("CannonCharge", "Cannon charge pose", "ToggleCannonCharge", False),
]

def sub_panel(name, title, rows, height):
    """A popup of buttons over the panel, closed by its button or by back."""
    return menu(name, {"type": "UIMenuBase", "hideOnBack": True}, [
        panel("Box", center(0, 0, 480, height), [
            label("Title", top(-14, 50), None, title, 32, GOLD, True),
            obj("List", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 10), (-32, -184)),
                         {"type": "VerticalLayoutGroup", "spacing": 10, "childControlWidth": True,
                          "childControlHeight": True}], rows),
            button("Close", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 16), (240, 76)), NAVY,
                   [call("/" + name, "UIMenuBase", "Hide")], None, "Close", 28)])], dim=True, active=False)

# The capture mode's lists; without it a line says so.
capture = sub_panel("Capture", "Capture", [
    obj("CreativeOn", [rect(), {"type": "VerticalLayoutGroup", "spacing": 10, "childControlWidth": True,
                                "childControlHeight": True},
                       {"type": "LayoutElement", "preferredHeight": 4 * ROW + 30}], [
        action("Balls", "Ball looks", [debug_call("OpenCABalls")], ORANGE),
        action("BallPrefabs", "Ball templates", [debug_call("OpenCABallsPrefabs")], ORANGE),
        action("TargetSkins", "Target looks", [debug_call("OpenCATargetTextures")], ORANGE),
        action("ShotSound", "Shot sound", [debug_call("OpenSfxOverride", "templates/fx/shot_flash")], ORANGE)]),
    obj("CreativeOff", [rect(), {"type": "LayoutElement", "preferredHeight": ROW}], [
        label("Label", full(), None, "Capture mode not available", 24, MUTED)])], 4 * ROW + 30 + 10 + 184)

# The player's progress, for testing the screens at any stage of a career.
progress = sub_panel("Progress", "Progress", [
    action("Rich", "Rich: +100000 coins", [debug_call("Rich")], GREEN),
    action("Poor", "Poor: no coins", [debug_call("Poor")]),
    action("NextLevel", "Next level", [debug_call("DebugNextLevel")]),
    action("Achievements", "Unlock every achievement", [debug_call("UnlockAllAchievements")]),
    # The video plays on the game's ad screen, below this canvas: the panel makes way for it.
    action("Rewarded", "Test a rewarded video", [call("/Toggle", "UIDebugToggle", "ToggleClicked"),
                                                 debug_call("TestRewarded")]),
    action("ResetData", "Reset all data", [debug_call("ResetData")], RED)], 6 * ROW + 5 * 10 + 184)

# The current challenge event's clock and done flag.
events = sub_panel("Events", "Challenge event", [
    action("Undone", "Set the event undone", [debug_call("SetCurrentEventUndone")]),
    action("ResetTimer", "Restart the event's timer", [debug_call("ResetCurrentEventTimer")]),
    row("NextIn", [
        field("Input", rect((0, 0), (1, 1), (0, 0.5), (0, 0), (-190, 0)), "Seconds", 9),
        button("Go", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (180, 0)), ORANGE, [debug_call("NextEventIn")], None,
               "Ends in", 26)])], 3 * ROW + 2 * 10 + 184)

# The panel's operations live with it: they wake when it first opens, with its labels shown.
debug_component = {"type": "UIDebug", "debugToggle": "/Toggle", "sectionInput": "/Panel/Content/Box/Scroll/List/Search/Input",
                   "bgHex": "/Panel/Content/Box/Scroll/List/BgColor/Input",
                   "bgColorImg": "/Panel/Content/Box/Scroll/List/BgColor/Preview",
                   "infos": "/Panel/Content/Box/Infos", "allAmbiances": "defs/ambiances",
                   "creativeAppOn": "/Capture/Box/List/CreativeOn",
                   "creativeAppOff": "/Capture/Box/List/CreativeOff",
                   "searchResultList": "/Results/Box/Scroll/List", "searchResultMenu": "/Results",
                   "searchResultButtonPrefab": "templates/ui/debug_result_button",
                   "nextEventSeconds": "/Events/Box/List/NextIn/Input"}

content = obj("Content", [full(), debug_component], [
    panel("Box", center(0, -44, 508, 860), [
        label("Title", top(-14, 44), None, "Debug", 34, GOLD, True),
        label("Infos", top(-60, 70), None, "", 22, MUTED),
        scroll_list("Scroll", rect((0, 0), (1, 1), (0.5, 0.5), (0, -9), (-24, -226)), "List", [
            row("Groups", [
                button("Capture", rect((0, 0), (1 / 3, 1), (0.5, 0.5), (0, 0), (-8, 0)), ORANGE,
                       [debug_call("OpenMenu", "/Capture")], None, "Capture", 26),
                button("Progress", rect((1 / 3, 0), (2 / 3, 1), (0.5, 0.5), (0, 0), (-8, 0)), GREEN,
                       [debug_call("OpenMenu", "/Progress")], None, "Progress", 26),
                button("Events", rect((2 / 3, 0), (1, 1), (0.5, 0.5), (0, 0), (-8, 0)), BLUE,
                       [debug_call("OpenMenu", "/Events")], None, "Event", 26)]),
            row("Search", [
                field("Input", rect((0, 0), (1, 1), (0, 0.5), (0, 0), (-150, 0)), "Section name", 48),
                button("Go", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (140, 0)), ORANGE, [debug_call("SearchSection")], None,
                       "Search", 26)]),
            row("BgColor", [
                field("Input", rect((0, 0), (1, 1), (0, 0.5), (0, 0), (-80, 0)), "#RRGGBB or a name", 32),
                swatch("Preview", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (70, 0)), NAVY)]),
            switch("HideBg", "Hide background", "ToggleHideBg", False),
        ] + switches + [
            action("Cohorts", "A/B cohorts", [debug_call("OpenAbCohorts")]),
            action("Ambiances", "Ambiances", [debug_call("OpenAmbiances")]),
        ]),
        button("Close", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 16), (240, 76)), NAVY,
               [call("/Toggle", "UIDebugToggle", "ToggleClicked")], None, "Close", 28)])])

# The panel both the password and the switches sit in: shown while the toggle is open, closed by back.
debug_panel = obj("Panel", [full()] + backdrop() + [{"type": "UIDebugPanel", "hideOnBack": True, "debugToggle": "/Toggle"}],
                  [password, content], active=False)

results = menu("Results", {"type": "UIMenuBase", "hideOnBack": True}, [
    panel("Box", center(0, 0, 480, 820), [
        label("Title", top(-14, 50), None, "Results", 32, GOLD, True),
        scroll_list("Scroll", rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-24, -184)), "List"),
        button("Close", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 16), (240, 76)), NAVY, [call("/Results", "UIMenuBase", "Hide")],
               None, "Close", 28)])], dim=True, active=False)

# The hidden corner: invisible until the panel opens, then the way to close it.
# The hold button comes before the button: the press goes to the first handler on the object.
toggle = touchable(panel("Toggle", rect((1, 1), (1, 1), (1, 1), (0, 0), (88, 88)), [
    label("Label", full(), None, "\u2699", 48, WHITE, True)], PANEL, [
                        {"type": "CanvasGroup", "alpha": 0}, {"type": "UIHoldButton", "holdDuration": 1.5}, {"type": "Button"},
                        {"type": "UIDebugToggle", "debugToggle": ".", "nonLockedPanel": "/Panel", "lockedPanel": "/Panel/Content",
                         "passwordPanel": "/Panel/Password", "holdUnlockButton": ".", "passInput": "/Panel/Password/Box/Input",
                         "passSumbitButton": "/Panel/Password/Box/Submit",
                         "passWaitText": "/Panel/Password/Box/Input/Placeholder"}]))

root = obj("Debug", [full(), {"type": "Canvas", "sortingOrder": SORTING_ORDER, "referenceResolution": [540, 960],
                              "matchWidthOrHeight": 0.5},
                     {"type": "UIMenusController"}],
           [debug_panel, capture, progress, events, results, toggle])

result_button = button("Result", rect(), BLUE, [], None, "", 26)
result_button["components"].append({"type": "LayoutElement", "preferredHeight": ROW})

def menus(): return []
def templates(): return {"debug": root, "debug_result_button": result_button}
