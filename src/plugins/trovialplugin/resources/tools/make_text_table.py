#!/usr/bin/env python3
"""Writes the English text table TUVIRES_en.tsv from the string table and the markup.

The table holds every message of stringtable.tsv (key = message id) and every Text, Hint and
AccText of a numbered markup element (key = element.attribute). Apostrophes are written "%27",
as in every text table; the toolkit decodes them on load.

    python3 tools/make_text_table.py        (from the resources folder)
"""
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)


def encode(text):
    if "\t" in text or "\n" in text:
        sys.exit("a text holds a tab or a line break: " + repr(text))
    return text.replace("'", "%27")


def main():
    lines = ["key\ttext", "# Made by tools/make_text_table.py from stringtable.tsv and TUVIRES.XML; do not edit."]
    with open(os.path.join(RESOURCES, "stringtable.tsv"), encoding="utf-8") as f:
        rows = f.read().split("\n")
    for row in rows[1:]:
        if not row:
            continue
        key, _, text = row.partition("\t")
        lines.append(key + "\t" + encode(text))
    root = ET.parse(os.path.join(RESOURCES, "TUVIRES.XML")).getroot()
    templates = root.find("Templates")
    entries = []
    for element in templates.iter():
        number = element.get("Element")
        if not number:
            continue
        for attribute in ("Text", "Hint", "AccText"):
            value = element.get(attribute)
            if value:
                entries.append((int(number), attribute, value))
    for number, attribute, value in sorted(entries, key=lambda e: (e[0], ("Text", "Hint", "AccText").index(e[1]))):
        lines.append("%d.%s\t%s" % (number, attribute, encode(value)))
    with open(os.path.join(RESOURCES, "TUVIRES_en.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
