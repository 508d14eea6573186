#!/usr/bin/env python3
"""Tests of the resource coverage check and of the generator's manifest reader and cache."""

import io
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402
import resource_coverage as rc  # noqa: E402

NAMES = ["bg1.png", "01.png", "02.png", "1.png", "6.png", "load_teacher1.png", "lufoot05.png",
         "game name.png", "webViewImage.bundle/back.png", "Za.mp3"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def tiny_png(width, height, idat=None):
    """A clear RGBA picture; idat, if given, replaces its image data (with right CRCs)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    if idat is None:
        idat = zlib.compress(b"".join(b"\0" + b"\0\0\0\0" * width for _ in range(height)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


class CoverageTest(unittest.TestCase):
    def test_literal_matching(self):
        cases = [
            ("bg1.png", True),
            ("%02d.png", True),             # dice frames 01..
            ("%d.png", True),               # dice faces 1..6
            ("load_teacher%d.png", True),
            ("lufoot%02d.png", True),
            ("lufoot%d.png", True),
            ("game name.png", True),
            ("/back.png", True),            # a bundle path suffix
            ("webViewImage.bundle/back.png", True),
            ("Za.mp3", True),
            ("bg2.png", False),
            ("%03d.png", False),            # no three-digit name
            ("load_student%d.png", False),
            ("/back_down.png", False),
            ("za.mp3", False),              # names are case-sensitive
            ("bg1.png.png", False),
        ]
        for literal, expected in cases:
            with self.subTest(literal=literal):
                self.assertEqual(rc.covered(literal, NAMES), expected)

    def test_scans_string_literals_only(self):
        with tempfile.TemporaryDirectory() as root:
            write(os.path.join(root, "game", "levels", "G01.cpp"),
                  '// old art: "ghost.png"\n'
                  '/* "phantom.png"\n also gone */\n'
                  'auto url = "http://host/a"; auto q = \'"\';\n'
                  'Sprite::create("bg1.png");\n'
                  'auto s = "say \\"hi\\" missing.png";\n'
                  'name = base + ".png";\n'
                  'Animation(StringUtils::format("%02d.png", i));\n')
            write(os.path.join(root, "shell", "Share.mm"), '@"lost.mp3";\n')
            write(os.path.join(root, "game", "notes.txt"), '"not-code.png"\n')
            problems = rc.missing_names([os.path.join(root, d) for d in ("game", "shell", "platform")],
                                        NAMES)
        found = sorted((os.path.basename(p), line, lit) for p, line, lit in problems)
        self.assertEqual(found, [("G01.cpp", 6, 'say \\"hi\\" missing.png'), ("Share.mm", 1, "lost.mp3")])

    def test_manifest_errors_name_their_line(self):
        good = "ok.png | 10x10 | #112233 | rect | 好"
        cases = [
            ("x.png | 10 | #112233 | rect | a", "size"),
            ("x.png | 10x10 | red | rect | a", "colour"),
            ("x.png | 10x10 | #112233 | hexagon | a", "shape"),
            ("x.png | 10x10 | #112233 | rect | ", "caption"),
            ("x.png | 10x10 | #112233 | rect | a | left", "place"),
            ("x.png | 10x10 | #112233 | rect | a | corner", "place"),
            ("x.png | 10x10 | #112233 | die | 7", "1 to 6"),
            ("x.png | 10x10 | #112233 | star+emoji | 🐢", "shape"),
            ("x.png | 10x10 | #112233 | emoji | 5% 🐢", "10% to 100%"),
            ("x.png | 10x10 | #112233 | parking | 16 06 68", "one of them '?'"),
            ("x.png | 0x10 | #112233 | rect | a", "range"),
            ("x.gif | 10x10 | #112233 | rect | a", ".png or .mp3"),
            ("../x.png | 10x10 | #112233 | rect | a", "relative"),
            ("x.mp3 | effect | 0.9 | sine 440 0.9", "lasts 0.1 to 0.6"),
            ("x.mp3 | loop | 4 | notes sine 0.5 C5 D5", "recipe lasts"),
            ("x.mp3 | effect | 0.2 | sine H9 0.2", "frequency"),
            ("x.mp3 | effect | 0.2 | bell 440 0.2", "unknown recipe step"),
            ("x.mp3 | music | 4 | rest 4", "kind"),
            ("ok.png | 20x20 | #112233 | rect | again", "already on line 2"),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                entries, errors = resgen.parse_manifest("# header\n" + good + "\n" + line + "\n")
                self.assertEqual(len(entries), 1)
                self.assertEqual(len(errors), 1)
                self.assertIn("line 3:", errors[0])
                self.assertIn(expected, errors[0])

    def test_recipe_timing(self):
        entries, errors = resgen.parse_manifest(
            "m.mp3 | loop | 4.0 | notes pluck 0.5 C5 E5*2 - G5*3 Bb4\n"
            "e.mp3 | effect | 0.3 | brownnoise 0.1 lowpass 800 ; square 220:70 0.2\n")
        self.assertEqual(errors, [])
        loop, effect = entries
        self.assertEqual([round(s[1], 3) for s in loop.steps], [0.5, 1.0, 0.5, 1.5, 0.5])
        self.assertAlmostEqual(loop.steps[0][2][1][0], 523.251, places=2)
        self.assertAlmostEqual(loop.steps[-1][2][1][0], 466.164, places=2)
        self.assertEqual(effect.steps[1][2][1], [220.0, 70.0])

    def test_generated_files_are_checked_against_the_manifest(self):
        entries, errors = resgen.parse_manifest(
            "a.png | 4x3 | #112233 | rect | a\n"
            "b.png | 4x3 | #112233 | rect | b\n"
            "c.png | 4x3 | #112233 | rect | c\n"
            "s.mp3 | effect | 0.2 | sine 440 0.2\n"
            "t.mp3 | effect | 0.2 | sine 440 0.2\n")
        self.assertEqual(errors, [])
        with tempfile.TemporaryDirectory() as out:
            with open(os.path.join(out, "a.png"), "wb") as f:
                f.write(tiny_png(4, 3))
            with open(os.path.join(out, "b.png"), "wb") as f:
                f.write(tiny_png(3, 4))
            with open(os.path.join(out, "s.mp3"), "wb") as f:
                f.write(b"\xff\xfb\x90\x00" + b"\0" * 100)
            with open(os.path.join(out, "t.mp3"), "wb") as f:
                f.write(b"RIFF....WAVE")
            problems = rc.generated_problems(entries, out)
        self.assertEqual(problems, ["b.png: 3x4, the manifest says 4x3", "c.png: not generated",
                                    "t.mp3: not MP3 data"])

    def test_main_reports_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            manifest = os.path.join(root, "resources.manifest")
            write(manifest, "bg1.png | 640x1136 | #FFFFFF | rect | 教室\nbroken line\n")
            write(os.path.join(root, "game", "A.cpp"), 'load("bg1.png"); load("gone.png");\n')
            out = io.StringIO()
            with redirect_stdout(out):
                status = rc.main(["--manifest", manifest, "--sources", os.path.join(root, "game")])
            self.assertEqual(status, 1)
            self.assertIn("malformed line 2", out.getvalue())
            self.assertIn('"gone.png" is not in', out.getvalue())
            self.assertNotIn('"bg1.png"', out.getvalue())

            write(manifest, "bg1.png | 640x1136 | #FFFFFF | rect | 教室\ngone.png | 8x8 | #000000 | circle | 点\n")
            with redirect_stdout(io.StringIO()):
                self.assertEqual(rc.main(["--manifest", manifest, "--sources",
                                          os.path.join(root, "game"), os.path.join(root, "empty")]), 0)


@unittest.skipUnless(os.path.exists(resgen.CONVERT) and shutil.which("sox"), "needs ImageMagick and sox")
class GeneratorCacheTest(unittest.TestCase):
    def test_only_changed_lines_are_made_again_and_dropped_ones_removed(self):
        with tempfile.TemporaryDirectory() as root:
            manifest = os.path.join(root, "m.manifest")
            out = os.path.join(root, "resources")
            state = os.path.join(root, "state.json")
            write(manifest, "keep.png | 30x20 | #336699 | rounded | 留\n"
                            "edit.png | 30x20 | #336699 | circle | 改\n"
                            "drop.mp3 | effect | 0.1 | sine 880 0.1\n")
            self.assertEqual(resgen.generate(manifest, out, state, 2), 0)
            self.assertEqual(rc.png_size(os.path.join(out, "keep.png")), (30, 20))
            self.assertIsNone(resgen.written_problem(os.path.join(out, "drop.mp3")))
            kept = os.stat(os.path.join(out, "keep.png")).st_ino

            write(manifest, "keep.png | 30x20 | #336699 | rounded | 留\n"
                            "edit.png | 40x24 | #336699 | circle | 改\n")
            self.assertEqual(resgen.generate(manifest, out, state, 2), 0)
            self.assertEqual(os.stat(os.path.join(out, "keep.png")).st_ino, kept)
            self.assertEqual(rc.png_size(os.path.join(out, "edit.png")), (40, 24))
            self.assertFalse(os.path.exists(os.path.join(out, "drop.mp3")))

            os.remove(os.path.join(out, "keep.png"))
            self.assertEqual(resgen.generate(manifest, out, state, 2), 0)
            self.assertEqual(rc.png_size(os.path.join(out, "keep.png")), (30, 20))


if __name__ == "__main__":
    unittest.main()
