#!/usr/bin/env python3
"""The include-rules checker on scratch trees: a tree that keeps the table passes; each tree with
one broken rule fails with the fault named. Uses the real table (cmake/include_rules.txt)."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_include_rules.py")
RULES = os.path.join(HERE, "..", "cmake", "include_rules.txt")
MODULE = "src/plugins/trovialplugin"

# A tree that keeps every rule: each layer includes what it may.
CLEAN = {
    "core/ztcontext.h": '#include <memory>\n#include "win32/types.h"\n',
    "core/plugin/trovialplugin.cpp": "".join(
        f'#include "{p}"\n'
        for p in ["core/ztcontext.h", "contactlist/panel.h", "search/box.h", "contactcard/card.h", "import/job.h"]),
    "contactlist/panel.h": '#include "core/ztcontext.h"\n#include "contactcard/icontactcardcontroller.h"\n',
    "contactcard/icontactcardcontroller.h": "#pragma once\n",
    "contactcard/card.h": '#include "contactlist/panel.h"\n',
    "search/box.h": '#include "contactlist/panel.h"\n',
    "import/job.h": '#include "core/ztcontext.h"\n#include "tuvi/tuvi.h"\n',
}
PLATFORM = ["win32", "host", "ondra", "tuvi", "plexa", "quilloutils", "peltocoreutils", "rasmo"]


def make_tree(root, files):
    for layer in PLATFORM:
        os.makedirs(os.path.join(root, "platform", layer, "include", layer))
    for path, text in files.items():
        full = os.path.join(root, MODULE, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(root):
    done = subprocess.run([sys.executable, CHECKER, "--root", root, "--rules", RULES], capture_output=True, text=True)
    return done.returncode, done.stdout


def changed(**edits):
    files = dict(CLEAN)
    files.update(edits)
    return files


# (name, files, a step on the made tree, the text the fault must contain)
CASES = [
    ("core reaches up", changed(**{"core/bad.h": '#include "contactlist/panel.h"\n'}), None,
     "'core' may not include 'contactlist/panel.h'"),
    ("core reaches the composition root", changed(**{"core/bad.h": '#include "core/plugin/trovialplugin.cpp"\n'}), None,
     "layer 'core/plugin'"),
    ("the list reaches the card's body",
     changed(**{"contactcard/contactcardcontroller.h": "#pragma once\n",
                "contactlist/bad.cpp": '#include "contactcard/contactcardcontroller.h"\n'}), None,
     "'contactlist' may not include 'contactcard/contactcardcontroller.h'"),
    ("search reaches the card", changed(**{"search/bad.cpp": '#include "contactcard/card.h"\n'}), None,
     "'search' may not include"),
    ("the module reaches the host sim", changed(**{"import/bad.cpp": '#include "hostsim/simhost.h"\n'}), None,
     "hostsim/ is forbidden"),
    ("the module reaches the framework sim", changed(**{"core/plugin/bad.cpp": '#include <ondra/sim/simservices.h>\n'}),
     None, "ondra/sim/ is forbidden"),
    ("an unknown header", changed(**{"core/bad.cpp": '#include "glintview/browser.h"\n'}), None,
     "neither the module's nor a listed platform layer's"),
    ("a folder under no rule", changed(**{"extras/a.cpp": "int a;\n"}), None, "under no layer"),
    ("a listed layer is missing", {k: v for k, v in CLEAN.items() if not k.startswith("search/")}, None,
     "layer 'search' is listed"),
    ("a listed platform layer is missing", CLEAN,
     lambda root: shutil.rmtree(os.path.join(root, "platform", "plexa")), "platform layer 'plexa' is listed"),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "clean")
        make_tree(root, CLEAN)
        code, out = run(root)
        if code != 0:
            failures.append(f"clean tree: expected a pass, got {code}:\n{out}")
        for index, (name, files, step, fault) in enumerate(CASES):
            root = os.path.join(scratch, f"case{index}")
            make_tree(root, files)
            if step:
                step(root)
            code, out = run(root)
            if code != 1 or fault not in out:
                failures.append(f"{name}: expected a failure naming {fault!r}, got {code}:\n{out}")
    for failure in failures:
        print(failure)
    print(f"include-rules checker: {len(CASES) + 1 - len(failures)} of {len(CASES) + 1} trees judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
