# The desktop social service's own screens: the local leaderboard and the platform achievements, as
# popups over whatever is shown, each a scrolled list with a line for an empty one and a close button.
from ui.style import *

def row():
    """One line of a list: a rank or mark, a name and a value, on a card; Mark lights the best one."""
    return obj("SocialRow", [rect((0,1),(1,1),(0.5,1),(0,0),(0,76)), {"type":"LayoutElement","preferredHeight":76}], [
        panel("Card", rect((0,0),(1,1),(0.5,0.5),(0,0),(0,-6)), [], CARD, texture="card"),
        panel("Mark", rect((0,0),(1,1),(0.5,0.5),(0,0),(0,-6)), [
            panel("Inside", rect((0,0),(1,1),(0.5,0.5),(0,0),(-8,-8)), [], CARD, texture="card")], GOLD, texture="card"),
        label("Rank", rect((0,0),(0,1),(0,0.5),(14,0),(64,-10)), None, "", 32, GOLD, True),
        label("Name", rect((0,0),(1,1),(0,0.5),(86,0),(-236,-10)), None, "", 28, WHITE, False, "MIDDLE_LEFT", wrap=False),
        label("Value", rect((1,0),(1,1),(1,0.5),(-16,0),(136,-10)), None, "", 28, GOLD, True, "MIDDLE_RIGHT", wrap=False),
    ], active=False)

def popup(name, component, title_key, title, headers, empty_key, empty):
    path = "/Menus/" + name
    comp = dict(component, hideOnBack=True, rowsContainer="Panel/List/Rows", rowPrefab="templates/ui/social_row",
                emptyLabel="Panel/Empty", scroll="Panel/List")
    caption = [label(n, r, k, t, 22, MUTED, True, a) for n, r, k, t, a in headers]
    return menu(name, comp, [
        panel("Panel", center(0,0,480,800), [
            title_bar("Title", top(-26,88,428), title_key, title, GOLD, 44),
            obj("Header", [top(-124,36,436)], caption),
            obj("List", [rect((0,0),(1,1),(0.5,0.5),(0,-8),(-56,-316)), {"type":"Image","color":[0,0,0,0.18]},
                         {"type":"RectMask"},
                         {"type":"ScrollRect","content":"Rows","viewport":".","horizontal":False,"vertical":True,"movementType":"ELASTIC"}], [
                obj("Rows", [rect((0,1),(1,1),(0.5,1),(0,0),(0,0)),
                             {"type":"VerticalLayoutGroup","spacing":6,"childControlWidth":True,"childControlHeight":True,
                              "padding":{"left":6,"right":6,"top":6,"bottom":6}},
                             {"type":"ContentSizeFitter","verticalFit":"PREFERRED_SIZE"}])]),
            label("Empty", center(0,10,400,200), empty_key, empty, 30, MUTED, False),
            button("Close", rect((0.5,0),(0.5,0),(0.5,0),(0,32),(300,104)), ORANGE, [call(path, component["type"], "Close")], "close", "Close", 36),
        ])], dim=True)

leaderboard = popup("Leaderboard", {"type":"UILeaderboardPopup"}, "social_leaderboard", "Leaderboard",
    [("RankCaption", rect((0,0),(0,1),(0,0.5),(20,0),(64,0)), "social_rank", "Rank", "MIDDLE_CENTER"),
     ("ScoreCaption", rect((1,0),(1,1),(1,0.5),(-22,0),(180,0)), "social_score", "Score", "MIDDLE_RIGHT")],
    "social_no_scores", "No scores yet. Finish a run to set one!")
achievements = popup("Achievements", {"type":"UIAchievementsPopup","achievementsDef":"defs/achievements"},
    "achievements_title", "Achievements", [], "social_no_achievements", "No achievements to show yet.")

def menus(): return [leaderboard, achievements]
def templates(): return {"social_row": row()}
