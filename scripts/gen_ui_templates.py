# Writes the menu templates under content/templates/ui (one palette for every screen). Run from the
# repository root after editing; the JSON files are what the game loads.
import json
NAVY, PANEL, GOLD, ORANGE, BLUE, WHITE, MUTED, GREEN = "#0E1430", "#1B2450", "#FFD54A", "#FF8A3D", "#5B6CFF", "#FFFFFF", "#AAB4D0", "#49D17D"

def rect(amin=(0,0), amax=(1,1), pivot=(0.5,0.5), pos=(0,0), size=(0,0)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"pivot":list(pivot),"anchoredPosition":list(pos),"sizeDelta":list(size)}
def full(): return rect()
def top(y, h, w=0, x=0): return rect((0.5 if w else 0,1),(0.5 if w else 1,1),(0.5,1),(x,y),(w,h))
def center(x, y, w, h): return rect((0.5,0.5),(0.5,0.5),(0.5,0.5),(x,y),(w,h))
def obj(name, comps, children=None, active=None):
    o={"name":name,"components":comps}
    if children: o["children"]=children
    if active is not None: o["active"]=active
    return o
def label(name, r, key=None, text="", size=32, color=WHITE, bold=False, align="MIDDLE_CENTER"):
    comps=[r,{"type":"TextLabel","text":text,"fontSize":size,"color":color,"bold":bold,"alignment":align,"raycastTarget":False},{"type":"TextWrapper"}]
    if key: comps.append({"type":"LocalizedText","key":key})
    return obj(name, comps)
def counter(name, r, size=40, color=WHITE, fmt=None, dur=0.6, bold=True, align="MIDDLE_CENTER"):
    c={"type":"UIIncrementableCounter","text":".","incDuration":dur}
    if fmt: c["strFormat"]=fmt
    return obj(name,[r,{"type":"TextLabel","text":"0","fontSize":size,"color":color,"bold":bold,"alignment":align,"raycastTarget":False},{"type":"TextWrapper"},c])
def button(name, r, color, calls, key=None, text="", size=34, children=()):
    return obj(name,[r,{"type":"Image","color":color},{"type":"Button","onClick":calls}],
               [label("Label", full(), key, text, size, WHITE, True)]+list(children))
def call(target, comp, method, arg=None):
    c={"target":target,"component":comp,"method":method}
    if arg is not None: c["argument"]=arg
    return c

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
core_game = obj("CoreGame",[full(),{"type":"UICoreGame","score":"Top/Score","ballCount":"Top/Balls","playerLevel":"Top/Level",
        "spawnContainer":"Spawn","sectionCont":"Slots","sectionSlotPrefab":"templates/ui/section_slot",
        "bossSectionSlotPrefab":"templates/ui/section_slot_boss","bonusSectionSlotPrefab":"templates/ui/section_slot_boss",
        "levelClearedPrefab":"templates/ui/level_cleared","levelClearedCurrencyPrefab":"templates/ui/level_cleared",
        "outOfBallsLbl":"OutOfBalls","confirmBack":"../Confirm","niceMessages":["nice_0","nice_1","nice_2","nice_3","nice_4"],
        "defaultLevelTitleLoc":"level_title","levelTitle":"Top/LevelTitle"}],[
    obj("Top",[top(0,120),{"type":"Image","color":[0.055,0.08,0.19,0.85]},{"type":"UIInputBlocker"}],[
        label("LevelTitle", rect((0,1),(0.33,1),(0.5,1),(0,-8),(0,36)), "level_title", "LEVEL", 22, MUTED),
        counter("Level", rect((0,1),(0.33,1),(0.5,1),(0,-44),(0,60)), 48, WHITE),
        label("ScoreCaption", rect((0.33,1),(0.67,1),(0.5,1),(0,-8),(0,36)), "game_score", "Score", 22, MUTED),
        counter("Score", rect((0.33,1),(0.67,1),(0.5,1),(0,-44),(0,60)), 48, GOLD, None, 0.4),
        label("BallsCaption", rect((0.67,1),(1,1),(0.5,1),(0,-8),(0,36)), "game_balls", "Balls", 22, MUTED),
        counter("Balls", rect((0.67,1),(1,1),(0.5,1),(0,-44),(0,60)), 48, WHITE, None, 0.2)]),
    obj("Slots",[rect((0.5,1),(0.5,1),(0.5,1),(0,-132),(360,24)),{"type":"HorizontalLayoutGroup","spacing":8,"childControlWidth":False,"childControlHeight":True}]),
    label("OutOfBalls", center(0,120,480,60), "game_out_of_balls", "Out of balls!", 40, ORANGE, True),
    obj("Spawn",[full()]),
    button("Back", rect((0,1),(0,1),(0,1),(16,-170),(96,96)), PANEL, [call("/Menus/CoreGame","UICoreGame","QuitGame")], None, "\u2190", 44,
           [obj("Blocker",[full(),{"type":"UIInputBlocker"}])]),
])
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
confirm = obj("Confirm",[full(),{"type":"Image","color":[0,0,0,0.6]},{"type":"UIInputBlocker"},{"type":"UIConfirmPopup","hideOnBack":True,"confirmButton":"Box/Yes","cancelButton":"Box/No"}],[
    obj("Box",[center(0,0,460,320),{"type":"Image","color":PANEL}],[
        label("Question", top(-24,70), "game_quit_question", "Leave this level?", 36, WHITE, True),
        label("Detail", top(-100,80), "game_quit_detail", "", 24, MUTED),
        button("Yes", rect((0,0),(0,0),(0,0),(24,24),(196,96)), ORANGE, [], "confirm_yes", "Yes", 32),
        button("No", rect((1,0),(1,0),(1,0),(-24,24),(196,96)), BLUE, [], "confirm_no", "No", 32)])])
menus = obj("UI",[rect(),{"type":"Canvas","sortingOrder":0,"referenceResolution":[540,960],"matchWidthOrHeight":0.5}],[
    obj("Menus",[full(),{"type":"UIMenusController"},{"type":"UIRootController","mainMenu":"MainMenu","coreGame":"CoreGame","gameOver":"GameOver"}],
        [main_menu, core_game, game_over, confirm])])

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
def slot(name, color):
    return obj(name,[rect((0,0),(0,0),(0.5,0.5),(0,0),(40,24)),{"type":"Image","color":color},{"type":"LayoutElement","preferredWidth":40},{"type":"UISectionSlot","image":".","notDoneColor":[0.25,0.28,0.4,1],"doingColor":[1,0.84,0.29,1],"doneColor":[0.29,0.82,0.49,1]}])
out = {"menus":menus,"level_cleared":cleared,"section_slot":slot("SectionSlot",[0.25,0.28,0.4,1]),"section_slot_boss":slot("BossSectionSlot",[0.9,0.3,0.3,1])}
for n,o in out.items():
    with open("content/templates/ui/%s.json"%n,"w") as fh:
        json.dump(o, fh, ensure_ascii=False, indent=1); fh.write("\n")
