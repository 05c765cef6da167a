# The in-game screen and its section slots.
from ui.style import *

core_game = obj("CoreGame",[full(),{"type":"UICoreGame","score":"Top/Score","ballCount":"Top/Balls","playerLevel":"Top/Level",
        "spawnContainer":"Spawn","sectionCont":"Slots","sectionSlotPrefab":"templates/ui/section_slot",
        "bossSectionSlotPrefab":"templates/ui/section_slot_boss","bonusSectionSlotPrefab":"templates/ui/section_slot_boss",
        "levelClearedPrefab":"templates/ui/level_cleared","levelClearedCurrencyPrefab":"templates/ui/level_cleared",
        "outOfBallsLbl":"OutOfBalls","confirmBack":"../Confirm","niceMessages":["nice_0","nice_1","nice_2","nice_3","nice_4"],
        "defaultLevelTitleLoc":"level_title","levelTitle":"Top/LevelTitle"}],[
    obj("Top",[top(0,120),{"type":"Image","color":[0.055,0.08,0.19,0.85]},{"type":"UIInputBlocker"}],[
        label("LevelTitle", rect((0.2,1),(0.45,1),(0.5,1),(0,-8),(0,36)), "level_title", "LEVEL", 22, MUTED),
        counter("Level", rect((0.2,1),(0.45,1),(0.5,1),(0,-44),(0,60)), 48, WHITE),
        label("ScoreCaption", rect((0.45,1),(0.72,1),(0.5,1),(0,-8),(0,36)), "game_score", "Score", 22, MUTED),
        counter("Score", rect((0.45,1),(0.72,1),(0.5,1),(0,-44),(0,60)), 48, GOLD, None, 0.4),
        label("BallsCaption", rect((0.72,1),(1,1),(0.5,1),(0,-8),(0,36)), "game_balls", "Balls", 22, MUTED),
        counter("Balls", rect((0.72,1),(1,1),(0.5,1),(0,-44),(0,60)), 48, WHITE, None, 0.2),
        button("Back", rect((0,1),(0,1),(0,1),(12,-12),(96,96)), PANEL, [call("/Menus/CoreGame","UICoreGame","QuitGame")], None, "\u2190", 44)]),
    obj("Slots",[rect((0.5,1),(0.5,1),(0.5,1),(0,-132),(360,24)),{"type":"HorizontalLayoutGroup","spacing":8,"childControlWidth":False,"childControlHeight":True}]),
    label("OutOfBalls", center(0,120,480,60), "game_out_of_balls", "Out of balls!", 40, ORANGE, True),
    obj("Spawn",[full()]),
])
def slot(name, color):
    return obj(name,[rect((0,0),(0,0),(0.5,0.5),(0,0),(40,24)),{"type":"Image","color":color},{"type":"LayoutElement","preferredWidth":40},{"type":"UISectionSlot","image":".","notDoneColor":[0.25,0.28,0.4,1],"doingColor":[1,0.84,0.29,1],"doneColor":[0.29,0.82,0.49,1]}])

def menus(): return [core_game]
def templates(): return {"section_slot":slot("SectionSlot",[0.25,0.28,0.4,1]),"section_slot_boss":slot("BossSectionSlot",[0.9,0.3,0.3,1])}
