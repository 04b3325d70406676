#!/usr/bin/env python3
"""The layer check on small trees: each refused form fails and is named with its file and line, and
the allowed forms pass."""
import os
import subprocess
import sys
import tempfile

check = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "scripts", "check_layers.py")

LAYERS = """# lowest first
engine: core assets render
game_settings: settings
game_level: level
game_play: features items
game_screens: screens
"""

README_TABLE = """## Layout
| Layer | Folders | Holds |
|---|---|---|
| 0 | `engine/core/`, `engine/assets/`, `engine/render/` | the engine |
| 1 | `game/settings/` | settings |
| 2 | `game/level/` | the level |
| 3 | `game/features/`, `game/items/` | features and items |
| 4 | `game/screens/` | panels |
"""

# Present in every tree unless a case replaces it: headers that includes can name.
BASE = {
    "layers.txt": LAYERS,
    "engine/core/World.h": "#pragma once\n",
    "engine/render/Sprite.h": "#pragma once\n",
    "game/settings/S.h": "#pragma once\n",
    "game/level/Level.h": "#pragma once\n",
    "game/items/EnemyItem.h": "#pragma once\n",
    "game/screens/Hud.h": "#pragma once\n",
    "app/App.h": "#pragma once\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**BASE, **files}.items():
            if text is None:
                continue
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return p.returncode, p.stdout


failures = []


def expect(name, files, code, *texts):
    rc, out = run(files)
    if rc != code or any(t not in out for t in texts):
        failures.append(f"{name}: exit {rc}, expected {code} naming {texts}; output:\n{out}")


PASSING = [
    ("downward includes, the own folder, game over engine, system headers",
     {"game/level/A.cpp": '#include "game/level/Level.h"\n#include "game/settings/S.h"\n'
                          '#include "engine/render/Sprite.h"\n#include <vector>\n#include "sqlite3.h"\n',
      "game/screens/P.cpp": '#include "game/items/EnemyItem.h"\n#include "game/level/Level.h"\n',
      "engine/render/R.cpp": '#include "engine/core/World.h"\n#include "engine/render/Sprite.h"\n',
      "app/main.cpp": '#include "game/screens/Hud.h"\n#include "app/App.h"\n',
      "tests/unit/game/level/level_test.cpp": '#include "game/level/Level.h"\n#include "app/App.h"\n'}),
    ("a screen in a sub-folder including another one way",
     {"game/screens/menus/Main.h": "#pragma once\n",
      "game/screens/menus/Main.cpp": '#include "game/screens/menus/Main.h"\n#include "game/screens/Hud.h"\n'}),
    ("the files allowed right in game/ and a README that states the list",
     {"game/CMakeLists.txt": "", "game/README.md": "", "README.md": README_TABLE}),
]

FAILING = [
    # (case, files, texts the output must hold)
    ("an upward include",
     {"game/level/Controller.cpp": '#include "game/level/Level.h"\n  #  include "game/screens/Hud.h"\n'},
     ["game/level/Controller.cpp:2", "game/screens/Hud.h"]),
    ("a sideways include against the order within one library",
     {"game/items/I.cpp": '#include "game/features/F.h"\n', "game/features/F.cpp": '#include "game/items/EnemyItem.h"\n'},
     ["game/features/F.cpp:1", "game/items/EnemyItem.h"]),
    ("the engine including the game",
     {"engine/core/W.cpp": '#include "game/level/Level.h"\n'}, ["engine/core/W.cpp:1", "knows nothing of the game"]),
    ("an include against the engine's own order",
     {"engine/core/W.cpp": '#include "engine/render/Sprite.h"\n'}, ["engine/core/W.cpp:1", "engine/render/Sprite.h"]),
    ("a game layer including app/",
     {"game/screens/P.cpp": '#include "app/App.h"\n'}, ["game/screens/P.cpp:1", "app/App.h"]),
    ("the engine including tests/",
     {"engine/render/R.cpp": '#include "tests/unit/Support.h"\n'}, ["engine/render/R.cpp:1", "tests/unit/Support.h"]),
    ("a relative include upward",
     {"game/level/A.cpp": '#include "../settings/S.h"\n'}, ["game/level/A.cpp:1", "../settings/S.h", "relatively"]),
    ("a relative include of the own folder",
     {"tests/unit/engine/core/a_test.cpp": '#include "./Support.h"\n'}, ["tests/unit/engine/core/a_test.cpp:1", "relatively"]),
    ("a header beside the file, without its folder path",
     {"tests/unit/engine/render/r_test.cpp": '#include "RenderSupport.h"\n',
      "tests/unit/engine/render/RenderSupport.h": "#pragma once\n"},
     ["tests/unit/engine/render/r_test.cpp:1", "without its folder path"]),
    ("a project header elsewhere, by its bare name",
     {"app/main.cpp": '#include "Level.h"\n'}, ["app/main.cpp:1", "without its folder path"]),
    ("a game header between angle brackets",
     {"game/screens/P.cpp": "#include <game/level/Level.h>\n"}, ["game/screens/P.cpp:1", "<game/level/Level.h>"]),
    ("an engine header between angle brackets, in a test",
     {"tests/unit/engine/core/w_test.cpp": "#include <engine/core/World.h>\n"},
     ["tests/unit/engine/core/w_test.cpp:1", "<engine/core/World.h>"]),
    ("a .hpp header in a layer", {"game/level/Level2.hpp": "#pragma once\n"}, ["game/level/Level2.hpp", ".h"]),
    ("a .hpp header in the tests", {"tests/unit/game/level/Fixture.hpp": ""}, ["tests/unit/game/level/Fixture.hpp"]),
    ("a source file right in game/", {"game/Stray.cpp": "\n"}, ["game/Stray.cpp", "no layer"]),
    ("a header right in engine/", {"engine/Util.h": "\n"}, ["engine/Util.h"]),
    ("a folder outside the list", {"game/misc/M.cpp": "\n"}, ["game/misc"]),
    ("an include of a folder outside the list",
     {"game/screens/P.cpp": '#include "game/misc/M.h"\n'}, ["game/screens/P.cpp:1", "in no layer"]),
    ("a test folder that names no layer folder", {"tests/unit/game/misc/m_test.cpp": "\n"}, ["tests/unit/game/misc"]),
    ("a README whose table has drifted from the list",
     {"README.md": README_TABLE.replace("`game/features/`, `game/items/`", "`game/items/`, `game/features/`")},
     ["README.md", "Layout table"]),
    ("a README that lost a layer", {"README.md": README_TABLE.replace("| 4 | `game/screens/` | panels |\n", "")},
     ["README.md"]),
    ("a list line of an unknown top folder", {"layers.txt": LAYERS + "tools_x: a\n"}, ["layers.txt:7"]),
    ("no list at all", {"layers.txt": None}, ["layers.txt"]),
    ("two screens that include each other",
     {"game/screens/menus/Main.h": "#pragma once\n",
      "game/screens/menus/Main.cpp": '#include "game/screens/menus/Main.h"\n#include "game/screens/lessons/Lesson.h"\n',
      "game/screens/lessons/Lesson.h": "#pragma once\n",
      "game/screens/lessons/Lesson.cpp": '#include "game/screens/lessons/Lesson.h"\n#include "game/screens/menus/Main.h"\n'},
     ["game/screens/lessons/Lesson.* and game/screens/menus/Main.* include each other"]),
]

for name, files in PASSING:
    expect(name, files, 0)
for name, files, texts in FAILING:
    expect(name, files, 1, *texts)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"layer check: all {len(PASSING) + len(FAILING)} cases behave")
