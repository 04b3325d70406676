#!/usr/bin/env python3
"""The layer check fails on an include that runs upward or sideways, and names the file and include."""
import os
import subprocess
import sys
import tempfile

check = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "scripts", "check_layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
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
        failures.append(f"{name}: exit {rc}, output:\n{out}")


expect("downward includes pass",
       {"game/level/A.cpp": '#include "game/settings/S.h"\n#include "engine/core/World.h"\n#include "game/level/B.h"\n',
        "game/bootstrap/M.cpp": '#include "game/screens/P.h"\n'}, 0)
expect("an upward include fails and is named",
       {"game/level/GameLogicController.cpp": '#include "game/level/X.h"\n  #  include "game/screens/SettlementPanel.h"\n'},
       1, "game/level/GameLogicController.cpp:2", "game/screens/SettlementPanel.h")
expect("a sideways include against the order fails",
       {"game/features/F.cpp": '#include "game/items/EnemyItem.h"\n'}, 1, "game/features/F.cpp:1", "game/items/EnemyItem.h")
expect("the engine never includes the game",
       {"engine/core/W.cpp": '#include "game/data/Debuger.h"\n'}, 1, "engine/core/W.cpp:1")
expect("a folder outside the order fails",
       {"game/misc/M.cpp": "\n"}, 1, "game/misc")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("layer check: all cases behave")
