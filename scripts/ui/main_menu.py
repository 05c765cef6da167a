# The title screen shown between runs.
from ui.style import *

main_menu = obj("MainMenu",[full(),{"type":"UIMainMenu","level":"Stats/Level","bestScore":"Stats/Best","leaderboardButton":"Leaderboard",
        "gdprButton":"Privacy","sagaMapBtn":"MapButton"}],[
    button("PlayArea", rect((0,0),(1,1),(0.5,0.5),(0,0),(0,0)), [0,0,0,0], [call("/Menus/MainMenu","UIMainMenu","StartGame")]),
    obj("Banner",[top(-90,170,480),{"type":"Image","color":PANEL,"raycastTarget":False}],[
        label("Title", top(-12,90), None, "Shatterbox", 72, GOLD, True),
        label("Tagline", top(-104,50), "menu_tap_to_play", "Tap to play", 30, WHITE, False)]),
    obj("Stats",[center(0,-200,440,150),{"type":"Image","color":PANEL,"raycastTarget":False}],[
        label("LevelCaption", rect((0,1),(0.5,1),(0.5,1),(0,-14),(0,40)), "level_title", "LEVEL", 26, MUTED),
        counter("Level", rect((0,1),(0.5,1),(0.5,1),(0,-58),(0,72)), 60, WHITE),
        label("BestCaption", rect((0.5,1),(1,1),(0.5,1),(0,-14),(0,40)), "menu_best_score", "Best", 26, MUTED),
        counter("Best", rect((0.5,1),(1,1),(0.5,1),(0,-58),(0,72)), 60, GOLD)]),
    button("Leaderboard", rect((0,0),(0,0),(0,0),(24,24),(150,96)), BLUE, [call("/Menus/MainMenu","UIMainMenu","ShowLeaderboard")], "menu_leaderboard", "", 22),
    button("MapButton", rect((0.5,0),(0.5,0),(0.5,0),(0,24),(150,96)), BLUE, [call("/Menus/MainMenu","UIMainMenu","OpenSagaMenu")], "menu_map", "", 24),
    button("Privacy", rect((1,0),(1,0),(1,0),(-24,24),(150,96)), BLUE, [call("/Menus/MainMenu","UIMainMenu","ShowGdpr")], "menu_privacy", "", 20),
])

def menus(): return [main_menu]
def templates(): return {}
