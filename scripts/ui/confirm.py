# The leave-the-run question and every other yes/no popup.
from ui.style import *

confirm = obj("Confirm",[full(),{"type":"Image","color":[0,0,0,0.6]},{"type":"UIInputBlocker"},{"type":"UIConfirmPopup","hideOnBack":True,"confirmButton":"Box/Yes","cancelButton":"Box/No"}],[
    obj("Box",[center(0,0,460,320),{"type":"Image","color":PANEL}],[
        label("Question", top(-24,70), "game_quit_question", "Leave this level?", 36, WHITE, True),
        label("Detail", top(-100,80), "game_quit_detail", "", 24, MUTED),
        button("Yes", rect((0,0),(0,0),(0,0),(24,24),(196,96)), ORANGE, [], "confirm_yes", "Yes", 32),
        button("No", rect((1,0),(1,0),(1,0),(-24,24),(196,96)), BLUE, [], "confirm_no", "No", 32)])])

def menus(): return [confirm]
def templates(): return {}
