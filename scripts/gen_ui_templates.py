# Writes the interface templates under content/templates/ui from the screen modules in scripts/ui (one
# look for every screen, in scripts/ui/style.py). Run from the repository root after editing; the JSON
# files are what the game loads, so commit them with the change.
import importlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui.style import full, obj, rect  # noqa: E402

# Children of the menus root, drawn in this order (a later menu covers an earlier one).
SCREENS = ["main_menu", "core_game", "end_of_run", "confirm"]

menus, files = [], {}
for name in SCREENS:
    module = importlib.import_module("ui." + name)
    menus += module.menus()
    for key, template in module.templates().items():
        assert key not in files, "two screens write templates/ui/%s" % key
        files[key] = template

files["menus"] = obj("UI", [rect(), {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [540, 960],
                                     "matchWidthOrHeight": 0.5}],
                     [obj("Menus", [full(), {"type": "UIMenusController"},
                                    {"type": "UIRootController", "mainMenu": "MainMenu", "coreGame": "CoreGame",
                                     "gameOver": "GameOver"}], menus)])
for name, template in files.items():
    with open("content/templates/ui/%s.json" % name, "w") as fh:
        json.dump(template, fh, ensure_ascii=False, indent=1)
        fh.write("\n")
