#!/usr/bin/env python3
"""The prices written on the region pictures are the prices the game takes.

The game is run headless to the region screen, where its dump tells which pictures its region
buttons show (normal and pressed) and where they stand. Each picture's manifest line must write
its price ("(30币)", "(免费)"), the same on both pictures of a button. Then, for every button,
the game is given one coin less than that price (the coin-shortage dialog opens, nothing is
taken) and exactly that price (all of it is taken and the next screen follows); a free region
goes on with no coins at all.

Usage: region_prices_test.py GAME
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402

MANIFEST = os.path.join(HERE, "..", "..", "tools", "resources.manifest")
GAME = None  # set from the command line

# From the answer screen through the sign-up sheet, the free sex, no top-up and the free
# difficulty to the region screen, as a player taps.
TO_REGIONS = """goto AnswerScene
tap 520 647
wait 0.7
tap 320 516
tap 320 648
tap 320 528
tap 320 318
expect text 请选择国家地区
"""
NEXT_SCREEN = "请选择出身"
PRICE = re.compile(r"\((?:(\d+)币|免费)\)$")


def run_game(script, folder):
    path = os.path.join(folder, "script.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    return subprocess.run([GAME, "--headless", "--data-dir", data, "--script", path],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)


def game_log(proc):
    """The end of the game's log, where a failed expectation says what it saw."""
    return proc.stderr.decode("utf-8", "replace")[-2000:]


def region_buttons(folder):
    """(x, y, normal picture, pressed picture) of every button on the region screen."""
    dump = os.path.join(folder, "regions.json")
    proc = run_game(TO_REGIONS + f"dump {dump}\n", folder)
    if proc.returncode != 0:
        raise AssertionError("the game did not reach the region screen:\n" + game_log(proc))
    with open(dump, encoding="utf-8") as f:
        nodes = json.load(f)["nodes"]
    buttons = []
    for index, node in enumerate(nodes):
        if node["class"] != "MenuItemImage" or not node["onScreen"]:
            continue
        pictures = {}
        for child in nodes[index + 1:]:
            if child["depth"] <= node["depth"]:
                break
            if child["depth"] == node["depth"] + 1 and "picture" in child:
                pictures[child["tag"]] = child["picture"]
        buttons.append((node["x"], node["y"], pictures.get(1), pictures.get(2)))
    return buttons


def drawn_price(picture):
    """The price a manifest picture writes on itself: coins, 0 for free, None when it writes none
    (no price in its caption, or a caption that is not drawn)."""
    m = PRICE.search(picture.caption)
    runs = resgen.picture_commands(picture, "out.png")
    if not m or not any(m.group(0) in arg for run in runs for arg in run):
        return None
    return int(m.group(1)) if m.group(1) else 0


def purchase_script(x, y, price):
    steps = []
    if price > 0:
        steps += [f"set store LeftCoins_Number {price - 1}", TO_REGIONS.rstrip(), f"tap {x:g} {y:g}",
                  f"expect text 您的余额为:{price - 1}币\\n无法选择",
                  f"expect store LeftCoins_Number {price - 1}", f"expect no-text {NEXT_SCREEN}"]
    steps += [f"set store LeftCoins_Number {price}", TO_REGIONS.rstrip(), f"tap {x:g} {y:g}",
              f"expect text {NEXT_SCREEN}", "expect store LeftCoins_Number 0"]
    return "\n".join(steps) + "\n"


class RegionPriceTest(unittest.TestCase):
    def test_each_region_picture_shows_the_price_the_game_takes(self):
        entries, errors = resgen.read_manifest(MANIFEST)
        self.assertEqual(errors, [])
        pictures = {e.name: e for e in entries if isinstance(e, resgen.Picture)}
        with tempfile.TemporaryDirectory() as folder:
            buttons = region_buttons(folder)
            self.assertEqual(len(buttons), 5)
            purchases = []
            for x, y, normal, pressed in buttons:
                with self.subTest(picture=normal):
                    self.assertIn(normal, pictures)
                    self.assertIn(pressed, pictures)
                    price = drawn_price(pictures[normal])
                    self.assertIsNotNone(price, f"{normal} writes no price")
                    self.assertEqual(pictures[pressed].caption, pictures[normal].caption,
                                     f"{pressed} does not write what {normal} writes")
                    self.assertEqual(pictures[pressed].place, pictures[normal].place)
                    purchases.append(purchase_script(x, y, price))
            self.assertEqual(len(purchases), len(buttons), "every region must show its price")

            script = "".join(purchases)
            proc = run_game(script, folder)
            self.assertEqual(proc.returncode, 0,
                             "a region takes another price than it shows:\n" + game_log(proc))

    def test_a_price_is_read_only_where_it_is_written(self):
        cases = [("a.png | 110x80 | #7FB77E | ellipse | 欧洲\\n(30币) | label", 30),
                 ("a.png | 110x80 | #7FB77E | ellipse | 亚洲\\n(免费) | label", 0),
                 ("a.png | 110x80 | #7FB77E | ellipse | 欧洲\\n(30币)", 30),
                 ("a.png | 110x80 | #7FB77E | ellipse | 欧洲\\n(30币) | ui", None),
                 ("a.png | 110x80 | #7FB77E | ellipse | 欧洲\\n(30币) | none", None),
                 # too long to fit the picture at any size: nothing is written
                 ("a.png | 20x12 | #7FB77E | ellipse | 欧洲\\n(30币) | label", None),
                 ("a.png | 110x80 | #7FB77E | ellipse | 欧洲", None)]
        for line, price in cases:
            with self.subTest(line=line):
                entries, errors = resgen.parse_manifest(line + "\n")
                self.assertEqual(errors, [])
                self.assertEqual(drawn_price(entries[0]), price)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: region_prices_test.py GAME [unittest options]", file=sys.stderr)
        sys.exit(2)
    GAME = sys.argv.pop(1)
    unittest.main()
