# The game-over screen and the level-cleared panel.
from ui.style import *

game_over = obj("GameOver",[full(),{"type":"Image","color":[0.02,0.03,0.09,0.72]},{"type":"UIInputBlocker"},{"type":"UIGameOver","scoreCounter":"Panel/Score","levelCounter":"Panel/Level",
        "continueBtn":"Panel/Continue","continueGauge":"Panel/Continue/Gauge","continueBallCount":"Panel/Continue/Balls",
        "continueTimer":"Panel/Continue/Timer","retryButton":"Panel/Retry"}],[
    obj("Panel",[center(0,40,480,620),{"type":"Image","color":PANEL}],[
        label("Title", top(-24,80), "gameover_title", "Game over", 52, ORANGE, True),
        label("ScoreCaption", top(-120,36), "game_score", "Score", 26, MUTED),
        counter("Score", top(-156,80), 68, GOLD, None, 0.8),
        label("LevelCaption", top(-250,36), "level_title", "LEVEL", 26, MUTED),
        counter("Level", top(-286,56), 44, WHITE),
        obj("Continue",[rect((0.5,0),(0.5,0),(0.5,0),(0,150),(400,120)),{"type":"Image","color":GREEN},{"type":"Button","onClick":[call("/Menus/GameOver","UIGameOver","Continue")]}],[
            obj("Gauge",[rect((0,0),(1,0),(0.5,0),(0,0),(0,12)),{"type":"Image","color":GOLD,"imageType":"FILLED","fillMethod":"HORIZONTAL","fillAmount":0,"raycastTarget":False}]),
            label("Label", rect((0,0.4),(0.75,1),(0.5,0.5),(0,0),(0,0)), "gameover_continue", "Second chance", 32, WHITE, True),
            counter("Balls", rect((0,0),(0.75,0.45),(0.5,0.5),(0,0),(0,0)), 26, NAVY, "+{0}", 0.1, True),
            counter("Timer", rect((0.75,0),(1,1),(0.5,0.5),(0,0),(0,0)), 56, WHITE, None, 0.01)]),
        button("Retry", rect((0.5,0),(0.5,0),(0.5,0),(0,30),(300,96)), ORANGE, [call("/Menus/GameOver","UIGameOver","Retry")], "gameover_retry", "Retry", 34),
    ]),
])
cleared = obj("LevelCleared",[full(),{"type":"Image","color":[0.02,0.03,0.09,0.72]},{"type":"UIInputBlocker"},{"type":"UILevelCleared","scoreCounter":"Panel/Score","newLevelCounter":"Panel/Level",
        "currencyWon":"Panel/Currency","doubleCurrencyButton":"Panel/Double","challengeName":"Panel/Challenge"}],[
    obj("Panel",[center(0,40,480,640),{"type":"Image","color":PANEL}],[
        label("Title", top(-24,80), "cleared_title", "Level cleared!", 48, GREEN, True),
        label("Challenge", top(-110,50), None, "", 32, WHITE, True),
        counter("Level", top(-110,60), 48, WHITE),
        label("ScoreCaption", top(-190,36), "game_score", "Score", 26, MUTED),
        counter("Score", top(-226,76), 64, GOLD, None, 0.8),
        label("CurrencyCaption", top(-320,36), "cleared_currency", "Coins won", 26, MUTED),
        counter("Currency", top(-356,64), 52, GOLD, "{0} \u25cf", 0.8),
        button("Double", rect((0.5,0),(0.5,0),(0.5,0),(0,150),(360,100)), GREEN, [call("/","UILevelCleared","DoubleDurrency")], "currency_double", "Double it!", 34),
        button("Continue", rect((0.5,0),(0.5,0),(0.5,0),(0,30),(300,96)), ORANGE, [call("/","UILevelCleared","Continue")], "cleared_continue", "Continue", 34)])])

def menus(): return [game_over]
def templates(): return {"level_cleared":cleared}
