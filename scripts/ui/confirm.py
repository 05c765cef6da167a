# The leave-the-run question and every other yes/no popup.
from ui.style import *

confirm = menu("Confirm", {"type":"UIConfirmPopup","hideOnBack":True,"confirmButton":"Box/Yes","cancelButton":"Box/No"}, [
    panel("Box", center(0,0,472,380), [
        label("Question", top(-36,110,408), "game_quit_question", "Leave this level?", 40, WHITE, True),
        label("Detail", top(-146,70,408), "game_quit_detail", "", 26, MUTED),
        button("Yes", rect((0,0),(0,0),(0,0),(28,32),(200,104)), ORANGE, [], "confirm_yes", "Yes", 36),
        button("No", rect((1,0),(1,0),(1,0),(-28,32),(200,104)), BLUE, [], "confirm_no", "No", 36)])], dim=True)

def menus(): return [confirm]
def templates(): return {}
