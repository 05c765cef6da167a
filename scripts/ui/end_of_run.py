# The game-over screen and the level-cleared panel.
from ui.style import *

def stat(name, y, key, caption, size, color, fmt=None, dur=0.6, h=76):
    """A caption over its counting number, on a darker card."""
    return [label(name+"Caption", top(y,34,400), key, caption, 24, MUTED, True),
            counter(name, top(y-34,h,400), size, color, fmt, dur)]

game_over = menu("GameOver", {"type":"UIGameOver","scoreCounter":"Panel/Score","levelCounter":"Panel/Level",
        "continueBtn":"Panel/Continue","continueGauge":"Panel/Continue/Gauge/Fill","continueBallCount":"Panel/Continue/Balls",
        "continueTimer":"Panel/Continue/Clock/Timer","retryButton":"Panel/Retry"}, [
    panel("Panel", center(0,20,484,660), [
        title_bar("Title", top(-28,92,420), "gameover_title", "Game over", ORANGE, 50),
        panel("Card", top(-140,252,424), [], INK, texture="card"),
        *stat("Score", -154, "game_score", "Score", 72, GOLD, None, 0.8, 90),
        *stat("Level", -286, "level_title", "LEVEL", 46, WHITE, None, 0.6, 58),
        # The offer and the retry button take the same place: one or the other is shown.
        obj("Continue",[rect((0.5,0),(0.5,0),(0.5,0),(0,36),(424,176)),image(GREEN,"button"),
                        {"type":"Button","onClick":[call("/Menus/GameOver","UIGameOver","Continue")]},press_feedback()],[
            label("Label", rect((0,1),(1,1),(0,1),(28,-18),(-164,56)), "gameover_continue", "Second chance", 36, WHITE, True, "MIDDLE_LEFT"),
            counter("Balls", rect((0,1),(1,1),(0,1),(28,-76),(-164,40)), 30, INK, "+{0} \u25cf", 0.1, True, "MIDDLE_LEFT"),
            gauge("Gauge", rect((0,0),(1,0),(0,0),(24,22),(-172,24)), GOLD, INK),
            obj("Clock",[rect((1,0.5),(1,0.5),(1,0.5),(-20,4),(112,112)),image(INK,"circle",False,imageType="SIMPLE")],[
                counter("Timer", full(), 54, WHITE, None, 0.01)])]),
        button("Retry", rect((0.5,0),(0.5,0),(0.5,0),(0,60),(340,110)), BLUE, [call("/Menus/GameOver","UIGameOver","Retry")], "gameover_retry", "Retry", 38),
    ]),
], dim=True)

cleared = obj("LevelCleared",[full()]+backdrop()+popped()+[{"type":"UILevelCleared","scoreCounter":"Panel/Score","newLevelCounter":"Panel/Level",
        "currencyWon":"Panel/Coins/Currency","doubleCurrencyButton":"Panel/Buttons/Double","challengeName":"Panel/Challenge","animator":"."}],[
    panel("Panel", center(0,10,484,740), [
        title_bar("Title", top(-28,92,420), "cleared_title", "Level cleared!", GREEN, 46),
        label("Challenge", top(-136,64,420), None, "", 36, WHITE, True),
        counter("Level", top(-132,70,420), 52, WHITE, "cleared_level", localized=True),
        panel("Card", top(-212,144,424), [], INK, texture="card"),
        *stat("Score", -220, "game_score", "Score", 66, GOLD, None, 0.8, 80),
        panel("Coins", top(-368,108,424), [
            label("CurrencyCaption", rect((0,1),(1,1),(0.5,1),(0,-8),(-32,32)), "cleared_currency", "Coins won", 24, MUTED, True),
            counter("Currency", rect((0,0),(1,1),(0.5,0.5),(0,-14),(-32,-44)), 56, GOLD, "{0} \u25cf", 0.8)], INK, texture="card"),
        # The offer to double stands over Continue; with nothing to double, Continue alone takes the middle.
        obj("Buttons", [rect((0.5,0),(0.5,0),(0.5,0),(0,30),(400,222)),
                        {"type":"VerticalLayoutGroup","spacing":14,"childAlignment":"MIDDLE_CENTER"}], [
            button("Double", rect((0.5,0.5),(0.5,0.5),(0.5,0.5),(0,0),(400,104)), GREEN, [call("/","UILevelCleared","DoubleDurrency")], "currency_double", "Double it!", 38),
            button("Continue", rect((0.5,0.5),(0.5,0.5),(0.5,0.5),(0,0),(320,104)), ORANGE, [call("/","UILevelCleared","Continue")], "cleared_continue", "Continue", 38)])])])

def menus(): return [game_over]
def templates(): return {"level_cleared":cleared}
