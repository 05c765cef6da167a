# The local publisher's stand-in for a video advertisement: a full-screen "ad" that plays for a few
# seconds, filling its gauge and counting down, then offers its finish button (skip while it plays, when
# the ad allows it). On its own canvas above every menu; the scene wires the ads provider to its screens.
from ui.style import *

def crate(x, y, s, color):
    return obj("Crate", [center(x, y, s, s), image(color, "card", False)])

def screen(name, duration, can_skip, caption_key, caption, finish_key, finish):
    return obj(name, [full(), {"type":"Image","color":INK}, {"type":"UIInputBlocker"},
                      {"type":"UIFakeVideoAd","duration":duration,"canSkip":can_skip,"finishButton":"Finish",
                       "gaugeImage":"Video/Gauge/Fill","secondsLeft":"Clock/Seconds","skipButton":"Skip"}], [
        title_bar("AdMark", rect((0,1),(0,1),(0,1),(24,-28),(120,60)), "ad_label", "Ad", GOLD, 30),
        label("Caption", rect((1,1),(1,1),(1,1),(-128,-28),(240,60)), caption_key, caption, 26, MUTED, True, "MIDDLE_RIGHT"),
        obj("Clock", [rect((1,1),(1,1),(1,1),(-24,-20),(88,88)), image(CARD, "circle", False, imageType="SIMPLE")], [
            label("Seconds", full(), None, "5", 44, WHITE, True)]),
        panel("Video", rect((0.5,0.5),(0.5,0.5),(0.5,0.5),(0,40),(480,600)), [
            label("Pitch", top(-28,104,420), "ad_pitch", "Smash your way to the top!", 40, WHITE, True),
            crate(-100, -72, 96, ORANGE), crate(0, -72, 96, BLUE), crate(100, -72, 96, RED),
            crate(-50, 26, 96, GOLD), crate(50, 26, 96, GREEN), crate(0, 124, 96, SKY),
            obj("Play", [center(0,-196,100,100), image(WHITE, "circle", False, imageType="SIMPLE")], [
                label("Glyph", rect((0,0),(1,1),(0.5,0.5),(5,0),(0,0)), None, "\u25b6", 50, INK, True, fit=False)]),
            gauge("Gauge", rect((0,0),(1,0),(0.5,0),(0,28),(-56,28)), GOLD, INK)], CARD),
        button("Skip", rect((0,0),(0,0),(0,0),(24,40),(180,96)), PANEL, [call("/"+name,"UIFakeVideoAd","Skip")], "ad_skip", "Skip", 30),
        button("Finish", rect((1,0),(1,0),(1,0),(-24,40),(300,110)), GREEN, [call("/"+name,"UIFakeVideoAd","Finish")], finish_key, finish, 36),
    ], active=False)

fake_video = obj("Ads", [rect(), {"type":"Canvas","sortingOrder":50,"referenceResolution":[540,960],"matchWidthOrHeight":0.5}], [
    screen("Interstitial", 3, True, "ad_ends_in", "Ends in", "ad_close", "Close"),
    screen("Rewarded", 5, True, "ad_reward_in", "Reward in", "ad_collect", "Get reward"),
])

def menus(): return []
def templates(): return {"fake_video": fake_video}
