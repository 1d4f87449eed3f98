#!/usr/bin/env python3
"""Checks that the README tells the truth about what ships: its settings
table lists the keys of app/setup.ini in the file's order with the shipped
values, those are the keys the game reads (world/SettingsList.h) in the
order it reads them, the screenshot it shows is a 640x480 picture from
the game, and its links within the page lead to headings of it.
    check_readme.py SOURCE_DIR"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gallery_e2e import images  # noqa: E402
from gallery_e2e.checks import Checks  # noqa: E402


def shipped_settings(path):
    values, section = [], None
    with open(path, encoding="cp1251") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1].lower()
            elif section == "main" and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                values.append((key.strip(), value.strip()))
    return values


def read_keys(path):
    with open(path, encoding="utf-8") as f:
        return re.findall(r"^\s*SETTING_(?:NUMBER|SWITCH)\((\w+),", f.read(), flags=re.MULTILINE)


def readme_settings(text):
    return re.findall(r"^\| `(\w+)` \| (-?[0-9A-Fa-fx$]+) \|", text, flags=re.MULTILINE)


def heading_anchor(heading):
    """The anchor a Markdown host gives a heading: lower case, the words
    joined by hyphens, punctuation left out."""
    text = heading.replace("`", "").strip().lower()
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def page_links(text):
    return re.findall(r"\]\(#([^)]+)\)", text)


def headings(text):
    return {heading_anchor(h) for h in re.findall(r"^#+ (.+)$", text, flags=re.MULTILINE)}


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = argv[1]
    checks = Checks("readme")
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    shipped = shipped_settings(os.path.join(source, "app", "setup.ini"))
    told = readme_settings(text)
    checks.that(told == shipped, "the README's settings table matches app/setup.ini",
                f"differing rows: {sorted(set(told) ^ set(shipped))}")
    keys = read_keys(os.path.join(source, "world", "SettingsList.h"))
    told_keys = [key for key, _ in told]
    checks.that(told_keys == keys, "the README's settings table lists the keys the game reads",
                f"expected {keys}, got {told_keys}")
    checks.that("](docs/screenshot.png)" in text, "the README shows docs/screenshot.png")
    picture = images.read_png(os.path.join(source, "docs", "screenshot.png"))
    checks.that((picture.width, picture.height) == (640, 480), "the screenshot is a whole frame")
    missing = sorted(set(page_links(text)) - headings(text))
    checks.that(page_links(text) and not missing, "the README's links within it lead to headings",
                f"no heading for #{', #'.join(missing)}")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
