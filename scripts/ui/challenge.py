# The challenge event's popup over the saga map: what the challenge asks, and the button that plays it.
from ui.style import *

POPUP = "/Menus/ChallengePopup"

challenge_popup = menu("ChallengePopup", {"type": "UIChallengeEventsPopup", "hideOnBack": True, "title": "Box/Title",
                                          "description": "Box/Description", "icon": "Box/Icon",
                                          "playButton": "Box/Play"}, [
    panel("Box", center(0, 0, 480, 660), [
        label("Caption", top(-22, 40), "event_title", "Challenge event", 26, MUTED, True),
        label("Title", top(-66, 70), "challenge_low_balls_title", "Low Balls", 46, GOLD, True),
        obj("Icon", [top(-150, 150, 150), {"type": "Image", "texture": "textures/challenges/low_balls", "color": WHITE,
                                             "raycastTarget": False, "preserveAspect": True}]),
        obj("Description", [top(-304, 118, 420), {"type": "TextLabel", "text": "", "fontSize": 28, "color": WHITE,
                                                  "wrap": True, "bestFit": True, "minSize": 18, "maxSize": 28,
                                                  "alignment": "MIDDLE_CENTER", "raycastTarget": False},
                            {"type": "TextWrapper"}, {"type": "LocalizedText", "key": "challenge_low_balls_desc"}]),
        button("Play", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 132), (300, 100)), GREEN, [], "event_play", "Play", 40),
        button("Close", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 20), (220, 96)), BLUE, [call(POPUP, "UIChallengeEventsPopup", "Hide")],
               "close", "Close", 26),
    ]),
], dim=True)


def menus():
    return [challenge_popup]


def templates():
    return {}
