#!/usr/bin/env python3
"""Checks the module's #include lines against the table in cmake/include_rules.txt.

Usage: check_include_rules.py [--root DIR] [--rules FILE]
Exits 0 when every include keeps the rules, 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import sys

MODULE = os.path.join("src", "plugins", "trovialplugin")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Rules:
    def __init__(self):
        self.platform = []
        self.layers = {}  # folder -> set of reach entries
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


def check(root, rules):
    faults = []
    module = os.path.join(root, MODULE)
    for layer in rules.platform:
        if not os.path.isdir(os.path.join(root, "platform", layer, "include", layer)):
            faults.append(f"platform layer '{layer}' is listed but platform/{layer}/include/{layer} is missing")
    for folder, reach in rules.layers.items():
        if not os.path.isdir(os.path.join(module, folder)):
            faults.append(f"layer '{folder}' is listed but {MODULE}/{folder} is missing")
        for entry in reach:
            if entry == "platform" or entry in rules.layers:
                continue
            if not os.path.isfile(os.path.join(module, entry)):
                faults.append(f"layer '{folder}' reaches '{entry}', which is neither a layer nor a file")
    if not os.path.isdir(module):
        faults.append(f"{MODULE} is missing")
        return faults

    for directory, _, files in sorted(os.walk(module)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(directory, name)
            rel = os.path.relpath(full, module).replace(os.sep, "/")
            own = layer_of(rules, rel)
            if own is None:
                faults.append(f"{rel}: under no layer of the table")
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    fault = judge(rules, module, own, m.group(1), m.group(2))
                    if fault:
                        faults.append(f"{rel}:{number}: {fault}")
    return faults


def judge(rules, module, own, bracket, target):
    for prefix in rules.forbid:
        if target.startswith(prefix):
            return f"includes '{target}' ({prefix} is forbidden to the module)"
    if bracket == "<":
        return None
    first = target.split("/", 1)[0]
    if first in rules.platform:
        return None if "platform" in rules.layers[own] else f"'{own}' may not include the platform header '{target}'"
    if not os.path.isfile(os.path.join(module, target)):
        return f"includes '{target}', which is neither the module's nor a listed platform layer's"
    theirs = layer_of(rules, target)
    if theirs == own or theirs in rules.layers[own] or target in rules.layers[own]:
        return None
    return f"'{own}' may not include '{target}' (layer '{theirs}')"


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
