#!/usr/bin/env python3
"""The include-rules checker on scratch trees: a tree that keeps the table passes; each tree with
one broken rule fails with the fault named. Uses the real table (cmake/include_rules.txt) and
platform layers that declare their own dependencies."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_include_rules.py")
RULES = os.path.join(HERE, "..", "cmake", "include_rules.txt")
MODULE = "src/plugins/trovialplugin"

# A tree that keeps every rule: each layer includes what it may, a platform layer includes the
# layers it declares. The real table's face headers are added from the table.
CLEAN = {
    "core/ztcontext.h": '#include <memory>\n#include "win32/types.h"\n',
    "core/plugin/trovialplugin.h": "#pragma once\n",
    "core/plugin/trovialplugin.cpp": "".join(
        f'#include "{p}"\n'
        for p in ["core/ztcontext.h", "contactlist/panel.h", "search/box.h", "contactcard/card.h", "import/job.h",
                  "contactlist/contacttreeview.h", "trovialplugin.h"]),
    "contactlist/panel.h": '#include "core/ztcontext.h"\n#include "contactcard/icontactcardcontroller.h"\n',
    "contactlist/contacttreeview.h": '#include "panel.h"\n#include "../core/ztcontext.h"\n',
    "contactlist/contactlistpanel.h": '#include "contactlist/panel.h"\n',
    "contactcard/card.h": '#include "contactlist/contactlistpanel.h"\n',
    "search/box.h": '#include <contactlist/contactlistpanel.h>\n',
    "import/job.h": '#include "core/ztcontext.h"\n#include "tuvi/tuvi.h"\n#include <libxml/parser.h>\n',
}
PLATFORM = ["win32", "host", "ondra", "tuvi", "plexa", "quilloutils", "peltocoreutils", "rasmo", "glintview"]
# Each layer's declaration, as its CMakeLists.txt makes it, and a header that uses it.
DECLARED = {
    "host": "quillo_layer(NAME host HEADER_ONLY DEPS win32)\n",
    "plexa": "quillo_layer(NAME plexa DEPS win32 host\n             PRIVATE_DEPS tuvi)\n",
}
PLATFORM_FILES = {
    "host/include/host/shellmenu.h": '#include "win32/com.h"\n#include <memory>\n',
    "plexa/include/plexa/menu.h": '#include "host/shellmenu.h"\n#include "plexa/other.h"\n',
    "plexa/src/menu.cpp": '#include "tuvi/tuvi.h"\n#include "internal.h"\n',
}


def faces_of_table():
    """The headers the table names: each folder's face and the single headers of the layer lines."""
    files = {}
    with open(RULES) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words[:1] == ["face"]:
                for name in words[3:]:
                    files[f"{words[1]}/{name}"] = "#pragma once\n"
            elif words[:1] == ["layer"]:
                # single headers a layer reaches must exist too
                for name in words[3:]:
                    if name.endswith(".h"):
                        files[name] = "#pragma once\n"
    return files


def make_tree(root, files, platform_files=None):
    for layer in PLATFORM:
        os.makedirs(os.path.join(root, "platform", layer, "include", layer))
        if layer in DECLARED:
            with open(os.path.join(root, "platform", layer, "CMakeLists.txt"), "w") as f:
                f.write(DECLARED[layer])
    tree = {os.path.join(MODULE, path): text for path, text in {**faces_of_table(), **files}.items()}
    tree.update({os.path.join("platform", path): text for path, text in (platform_files or PLATFORM_FILES).items()})
    for path, text in tree.items():
        full = os.path.join(root, path)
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
    ("an unknown header", changed(**{"core/bad.cpp": '#include "lumenkit/browser.h"\n'}), None,
     "neither the module's nor a listed platform layer's"),
    ("a folder under no rule", changed(**{"extras/a.cpp": "int a;\n"}), None, "under no layer"),
    ("a listed layer is missing", CLEAN, lambda root: shutil.rmtree(os.path.join(root, MODULE, "search")),
     "layer 'search' is listed"),
    ("a listed platform layer is missing", CLEAN,
     lambda root: shutil.rmtree(os.path.join(root, "platform", "plexa")), "platform layer 'plexa' is listed"),
    ("angle brackets reach the composition root",
     changed(**{"contactlist/bad.cpp": '#include <core/plugin/trovialplugin.h>\n'}), None,
     "'contactlist' may not include 'core/plugin/trovialplugin.h'"),
    ("angle brackets reach an unlisted platform layer", changed(**{"core/bad.cpp": '#include <lumenkit/browser.h>\n'}),
     lambda root: os.makedirs(os.path.join(root, "platform", "lumenkit", "include", "lumenkit")),
     "neither the module's nor a listed platform layer's"),
    ("a '..' path that starts in the own folder",
     changed(**{"contactlist/bad.cpp": '#include "contactlist/../core/plugin/trovialplugin.h"\n'}), None,
     "as 'core/plugin/trovialplugin.h'"),
    ("a path relative to the including file",
     changed(**{"contactlist/bad.cpp": '#include "../core/plugin/trovialplugin.h"\n'}), None,
     "as 'core/plugin/trovialplugin.h'"),
    ("a path that leaves the module", changed(**{"core/bad.cpp": '#include "../../../hostsim/src/simhost.h"\n'}), None,
     "leaves the module"),
    ("a sibling's private header", changed(**{"search/bad.cpp": '#include "contactlist/contacttreeview.h"\n'}), None,
     "may include only the face of 'contactlist', not 'contactlist/contacttreeview.h'"),
    ("a sibling's private header in angle brackets",
     changed(**{"import/bad.cpp": '#include <contactlist/contacttreeview.h>\n'}), None,
     "only the face of 'contactlist'"),
    ("a face header is missing", CLEAN,
     lambda root: os.remove(os.path.join(root, MODULE, "contactcard", "icontactcardcontroller.h")),
     "face of 'contactcard' names 'contactcard/icontactcardcontroller.h', which is missing"),
    ("a platform layer includes a layer it does not declare", CLEAN,
     lambda root: write(root, "platform/host/include/host/menu.h", '#include "plexa/menu.h"\n'),
     "platform layer 'host' may not include 'plexa/menu.h' (it declares win32)"),
    ("a platform source includes an undeclared layer in angle brackets", CLEAN,
     lambda root: write(root, "platform/plexa/src/bad.cpp", '#include <ondra/contact.h>\n'),
     "platform layer 'plexa' may not include 'ondra/contact.h' (it declares host, tuvi, win32)"),
    ("a platform layer that declares nothing", CLEAN,
     lambda root: write(root, "platform/rasmo/src/icons.cpp", '#include "win32/types.h"\n'),
     "(it declares none)"),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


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
