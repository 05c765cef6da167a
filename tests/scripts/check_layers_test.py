#!/usr/bin/env python3
"""The layering check on a small tree of its own: each case is one include in one file."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "../../scripts/check-layers.py"))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

TARGETS = {
    "engine_base": {"kind": "module", "dir": "engine/base", "dirs": ["engine/base"], "externals": []},
    "engine_render": {"kind": "module", "dir": "engine/render", "dirs": ["engine/render", "engine/base"],
                      "externals": []},
    "engine_backends_sdl": {"kind": "module", "dir": "engine/backends/sdl",
                            "dirs": ["engine/backends/sdl", "engine/base"], "externals": ["SDL2::SDL2"]},
    "sb_core": {"kind": "module", "dir": "src/core", "dirs": ["src/core", "engine/base"], "externals": []},
    "sb_meta": {"kind": "module", "dir": "src/meta", "dirs": ["src/meta", "src/core", "engine/base"],
                "externals": []},
    "sb_testing": {"kind": "fixtures", "dir": "tests/support", "dirs": ["tests/support", "engine/base"],
                   "externals": []},
    "sb_app": {"kind": "program", "dir": "app", "dirs": ["app", "src/core", "engine/backends/sdl", "engine/base"],
               "externals": ["SDL2::SDL2"]},
}

# (file, include line, the problem's words or None when the include is fine)
CASES = [
    ("engine/render/A.cpp", '#include "engine/base/Log.h"', None),
    ("engine/render/A.cpp", '#include "src/core/Core.h"', "the engine may not include the game"),
    ("engine/base/A.h", '#include "app/Game.h"', "the engine may not include the game"),
    ("engine/base/A.h", '#include "engine/render/Mesh.h"', "engine_base does not link the module in engine/render"),
    ("engine/render/A.cpp", "#include <SDL.h>", "engine_render does not link SDL2::SDL2"),
    ("engine/backends/sdl/A.cpp", "#include <SDL.h>", None),
    ("src/core/A.cpp", '#include "engine/backends/sdl/SdlInput.h"', "the game may not include a device backend"),
    ("src/core/A.cpp", "#include <SDL.h>", "the game may not include a device library"),
    ("src/core/A.cpp", "#  include <epoxy/gl.h>", "the game may not include a device library"),
    ("src/core/A.cpp", '#include "src/meta/Meta.h"', "sb_core does not link the module in src/meta"),
    ("src/meta/A.cpp", '#include "src/core/Core.h"', None),
    ("src/core/A.cpp", '#include "app/Game.h"', "the game's systems may not include the programs"),
    ("app/main.cpp", '#include "engine/backends/sdl/SdlInput.h"', None),
    ("app/main.cpp", "#include <vector>", None),
    ("src/core/A.cpp", '#include "generated/BuildVersion.h"', None),
    ("tests/support/UiFixture.h", '#include "engine/render/Mesh.h"', None),
    ("tests/support/Main.cpp", '#include "engine/render/Mesh.h"', "sb_testing does not link the module in engine/render"),
    ("tests/support/UiFixture.h", '#include "src/core/Core.h"', None),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for path, line, expected in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                for t in TARGETS.values():
                    os.makedirs(os.path.join(root, t["dir"]), exist_ok=True)
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write("#pragma once\n\n" + line + "\n")
                problems = check_layers.check(root, TARGETS)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(f"{path}:3: ", problems[0])
                    self.assertIn(expected, problems[0])

    def test_a_file_outside_every_target_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine/base"))
            os.makedirs(os.path.join(root, "tests/stray"))
            with open(os.path.join(root, "tests/stray/T.cpp"), "w") as f:
                f.write('#include "engine/base/Log.h"\n')
            problems = check_layers.check(root, TARGETS)
            self.assertEqual(len(problems), 1)
            self.assertIn("belongs to no declared module or program", problems[0])


class Cycles(unittest.TestCase):
    @staticmethod
    def modules(**deps):
        return {n: {"kind": "module", "dir": "src/" + n, "deps": d, "dirs": [], "externals": []}
                for n, d in deps.items()}

    def test_a_circle_is_named_from_its_first_module(self):
        targets = self.modules(core=["services", "meta"], meta=["ambiance"], ambiance=["core"], services=[])
        self.assertEqual(check_layers.cycles(targets),
                         ["the modules link each other in a circle: ambiance -> core -> meta -> ambiance"])

    def test_each_circle_once_and_a_module_linking_itself(self):
        targets = self.modules(a=["b"], b=["a"], c=["d"], d=["c", "a"], e=["e"])
        self.assertEqual(check_layers.cycles(targets), [
            "the modules link each other in a circle: a -> b -> a",
            "the modules link each other in a circle: c -> d -> c",
            "the modules link each other in a circle: e -> e",
        ])

    def test_layers_pointing_down_pass(self):
        targets = self.modules(ui=["meta", "core"], meta=["core", "services"], core=["services"], services=[])
        # Programs link everything and are linked by nothing: never part of a circle.
        targets["app"] = {"kind": "program", "dir": "app", "deps": ["ui"], "dirs": [], "externals": []}
        self.assertEqual(check_layers.cycles(targets), [])
        self.assertEqual(check_layers.cycles(TARGETS), [])

    def test_the_command_fails_on_a_circle(self):
        targets = self.modules(core=["meta"], meta=["core"])
        with tempfile.TemporaryDirectory() as root:
            graph = os.path.join(root, "layers.json")
            with open(graph, "w") as f:
                json.dump(targets, f)
            run = subprocess.run([sys.executable, os.path.join(HERE, "../../scripts/check-layers.py"), graph, root],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("the modules link each other in a circle: core -> meta -> core", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-q"])
