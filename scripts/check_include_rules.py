#!/usr/bin/env python3
"""Checks #include lines against the table in cmake/include_rules.txt: the module's folders, and
each platform layer against the layers its CMakeLists.txt declares (quillo_layer DEPS).

Usage: check_include_rules.py [--root DIR] [--rules FILE]
Exits 0 when every include keeps the rules, 1 with one line per fault otherwise.

An include is judged by the file it names, whatever its brackets: `<core/x.h>` is the module's
core/x.h, and a path with `..` or one relative to the including file is resolved first, so
`contactlist/../core/plugin/x.h` is judged as core/plugin/x.h. An angle-bracket include that
names neither the module nor a platform layer is a system header and passes.
"""
import argparse
import os
import posixpath
import re
import sys

MODULE = os.path.join("src", "plugins", "trovialplugin")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LAYER_CALL = re.compile(r"quillo_layer\s*\(([^)]*)\)", re.S)
LAYER_KEYWORDS = {"NAME", "HEADER_ONLY", "DEPS", "PRIVATE_DEPS"}


class Rules:
    def __init__(self):
        self.platform = []
        self.layers = {}  # folder -> set of reach entries
        self.faces = {}  # folder -> set of header paths (relative to the module)
        self.forbid = []


def read_rules(path):
    rules = Rules()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            kind = words[0]
            if kind == "platform":
                rules.platform += words[1:]
            elif kind == "forbid":
                rules.forbid += words[1:]
            elif kind == "layer" and len(words) >= 3 and words[2] == ":":
                rules.layers[words[1]] = set(words[3:])
            elif kind == "face" and len(words) >= 4 and words[2] == ":":
                rules.faces[words[1]] = {f"{words[1]}/{name}" for name in words[3:]}
            else:
                raise SystemExit(f"{path}:{number}: cannot read rule: {raw.rstrip()}")
    return rules


def layer_of(rules, path):
    """The longest layer folder that holds `path` (relative to the module), or None."""
    best = None
    for folder in rules.layers:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def platform_layers(root):
    """Every platform layer on disk (a folder of platform/ with include/<layer>)."""
    base = os.path.join(root, "platform")
    if not os.path.isdir(base):
        return set()
    return {name for name in os.listdir(base) if os.path.isdir(os.path.join(base, name, "include", name))}


def declared_deps(root, layer, known):
    """The platform layers `layer` declares in its quillo_layer call (DEPS and PRIVATE_DEPS)."""
    path = os.path.join(root, "platform", layer, "CMakeLists.txt")
    if not os.path.isfile(path):
        return set()
    with open(path, encoding="utf-8") as f:
        text = f.read()
    deps = set()
    for call in LAYER_CALL.finditer(text):
        words = call.group(1).split()
        if "NAME" not in words or words[words.index("NAME") + 1 : words.index("NAME") + 2] != [layer]:
            continue
        section = None
        for word in words:
            if word in LAYER_KEYWORDS:
                section = word
            elif section in ("DEPS", "PRIVATE_DEPS") and word in known:
                deps.add(word)
    return deps


def includes_of(full):
    with open(full, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def source_files(top):
    for directory, _, files in sorted(os.walk(top)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(directory, name)


def check(root, rules):
    faults = []
    module = os.path.join(root, MODULE)
    known = platform_layers(root)
    for layer in rules.platform:
        if layer not in known:
            faults.append(f"platform layer '{layer}' is listed but platform/{layer}/include/{layer} is missing")
    for folder, reach in rules.layers.items():
        if not os.path.isdir(os.path.join(module, folder)):
            faults.append(f"layer '{folder}' is listed but {MODULE}/{folder} is missing")
        for entry in reach:
            if entry == "platform" or whole_folder(entry) in rules.layers:
                continue
            if not os.path.isfile(os.path.join(module, entry)):
                faults.append(f"layer '{folder}' reaches '{entry}', which is neither a layer nor a file")
    for folder, faces in rules.faces.items():
        if folder not in rules.layers:
            faults.append(f"face of '{folder}', which is no layer")
        for header in sorted(faces):
            if not os.path.isfile(os.path.join(module, header)):
                faults.append(f"face of '{folder}' names '{header}', which is missing")
    for layer in sorted(known):
        faults += check_platform_layer(root, layer, known)
    if not os.path.isdir(module):
        faults.append(f"{MODULE} is missing")
        return faults

    for full in source_files(module):
        rel = os.path.relpath(full, module).replace(os.sep, "/")
        own = layer_of(rules, rel)
        if own is None:
            faults.append(f"{rel}: under no layer of the table")
            continue
        for number, bracket, target in includes_of(full):
            fault = judge(rules, module, known, own, rel, bracket, target)
            if fault:
                faults.append(f"{rel}:{number}: {fault}")
    return faults


def check_platform_layer(root, layer, known):
    """A platform layer's headers and sources include only its own and its declared layers'."""
    faults = []
    deps = declared_deps(root, layer, known)
    base = os.path.join(root, "platform", layer)
    for part in ("include", "src"):
        for full in source_files(os.path.join(base, part)):
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            for number, _, target in includes_of(full):
                first = posixpath.normpath(target).split("/", 1)[0]
                if first in known and first != layer and first not in deps:
                    declared = ", ".join(sorted(deps)) or "none"
                    faults.append(f"{rel}:{number}: platform layer '{layer}' may not include '{target}' "
                                  f"(it declares {declared})")
    return faults


def whole_folder(entry):
    """`folder/*` in a reach is the whole folder, face or not."""
    return entry[:-2] if entry.endswith("/*") else entry


def resolve(module, rel, bracket, target):
    """The module path an include names: relative to the including file first (quotes only),
    then to the module's root, with `.` and `..` taken out."""
    if bracket == '"':
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(rel), target))
        if beside != target and os.path.isfile(os.path.join(module, beside)):
            return beside
    return posixpath.normpath(target)


def judge(rules, module, known, own, rel, bracket, target):
    for prefix in rules.forbid:
        if posixpath.normpath(target).startswith(prefix):
            return f"includes '{target}' ({prefix} is forbidden to the module)"
    path = resolve(module, rel, bracket, target)
    if path.startswith("../") or path.startswith("/"):
        return f"includes '{target}', which leaves the module"
    first = path.split("/", 1)[0]
    if first in known:
        if first not in rules.platform:
            return f"includes '{target}', which is neither the module's nor a listed platform layer's"
        return None if "platform" in rules.layers[own] else f"'{own}' may not include the platform header '{target}'"
    if not os.path.isfile(os.path.join(module, path)):
        if bracket == "<":
            return None  # a system or library header
        return f"includes '{target}', which is neither the module's nor a listed platform layer's"
    named = f" (as '{path}')" if path != target else ""
    theirs = layer_of(rules, path)
    if theirs == own or path in rules.layers[own] or f"{theirs}/*" in rules.layers[own]:
        return None
    if theirs in rules.layers[own]:
        faces = rules.faces.get(theirs)
        if faces is None or path in faces:
            return None
        return f"'{own}' may include only the face of '{theirs}', not '{target}'{named}"
    return f"'{own}' may not include '{target}'{named} (layer '{theirs}')"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--rules")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rules = read_rules(args.rules or os.path.join(root, "cmake", "include_rules.txt"))
    faults = check(root, rules)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include rules: {len(faults)} fault(s)")
        return 1
    print("include rules: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
