# Writes the interface templates under content/templates/ui from the screen modules in scripts/ui (one
# look for every screen, in scripts/ui/style.py). Run it after editing a module; the JSON
# files are what the game loads, so commit them with the change.
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from ui.style import ASSETS, TEXTURES, full, obj, rect  # noqa: E402

# Children of the menus root, drawn in this order (a later menu covers an earlier one).
SCREENS = ["main_menu", "core_game", "end_of_run", "skins", "social", "confirm", "debug", "fake_video"]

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
# Paths under content/ of every file written: the screens' templates, then the style's textures and
# animations.
written = {"templates/ui/%s" % name: template for name, template in files.items()}
written.update({"textures/ui/%s" % name: texture for name, texture in TEXTURES.items()})
written.update(ASSETS)
# --check (the test suite) says which written file no longer matches its module, and writes nothing.
check = "--check" in sys.argv[1:]
stale = []
for name, template in written.items():
    path = os.path.join(ROOT, "content/%s.json" % name)
    text = json.dumps(template, ensure_ascii=False, indent=1) + "\n"
    if check:
        try:
            with open(path, encoding="utf-8") as fh:
                if fh.read() != text:
                    stale.append(path)
        except OSError:
            stale.append(path)
    else:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
if stale:
    sys.exit("out of date, run scripts/gen_ui_templates.py: " + ", ".join(stale))
