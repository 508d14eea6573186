#!/usr/bin/env python3
"""Interface pictures carry no caption: backgrounds, frames, sheets, dialog boxes and the buttons
the game writes its own label on show nothing but their shape, whatever their manifest caption."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402

MANIFEST = os.path.join(HERE, "..", "..", "tools", "resources.manifest")

# The pictures that are part of the interface, by what they are in the game.
INTERFACE = {
    "backgrounds": ["bg1.png", "bg2.png", "dhcj.png", "overbg.png", "bg_wenli.png", "bg_school.png",
                    "dimian.png", "beach.png", "paodao.png", "shuitang.png", "music_bg.png"],
    "sheets and frames": ["bg_answer.png", "zhi.png", "cj.png", "chuangkou.png", "tuijianjiemian.png",
                          "tishikuang.png", "kuang.png", "yicun.png", "yicun1.png", "ditu.png", "qipan.png"],
    "dialog boxes": ["duihuakuang.png", "say.png"],
    "buttons the game labels": ["anniu_small_01.png", "anniu_small_02.png", "anniu_big_01.png",
                                "anniu_big_02.png", "button_orange.png", "button_anxia.png",
                                "button_small.png", "button_small1.png", "btn_tick.png", "btn_tick1.png",
                                "anjian1.png", "dianji.png", "jian1.png", "shiju2.png", "jian2.png",
                                "fang.png", "zhe.png"],
}

# Anything in the runs that make a picture that writes text: ImageMagick's text coders, and the
# text Pango lays out.
TEXT_SOURCES = ("label:", "caption:", "pango:", "text:", "--text=")


def manifest_pictures():
    entries, errors = resgen.read_manifest(MANIFEST)
    if errors:
        raise AssertionError("\n".join(errors))
    return {e.name: e for e in entries if isinstance(e, resgen.Picture)}


def writes_text(picture):
    args = [a for command in resgen.picture_commands(picture, "out.png") for a in command]
    return [a for a in args if a.startswith(TEXT_SOURCES) or a.startswith("text ")]


class InterfacePictureTest(unittest.TestCase):
    def test_the_interface_pictures_are_declared_as_such(self):
        pictures = manifest_pictures()
        for group, names in INTERFACE.items():
            for name in names:
                with self.subTest(group=group, picture=name):
                    self.assertIn(name, pictures)
                    self.assertEqual(pictures[name].place, "ui")

    def test_no_interface_picture_writes_its_caption(self):
        interface = [p for p in manifest_pictures().values() if p.place == "ui"]
        self.assertGreaterEqual(len(interface), sum(len(n) for n in INTERFACE.values()))
        for picture in interface:
            with self.subTest(picture=picture.name, caption=picture.caption):
                self.assertEqual(writes_text(picture), [])

    def test_interface_pictures_may_not_be_text_or_emoji(self):
        # Their whole content would be the caption they must not carry.
        for shape in ("text", "emoji", "circle+emoji"):
            with self.subTest(shape=shape):
                _, errors = resgen.parse_manifest(f"x.png | 40x40 | #336699 | {shape} | 字 | ui\n")
                self.assertEqual(len(errors), 1)
                self.assertIn("interface", errors[0])


@unittest.skipUnless(os.path.exists(resgen.CONVERT) and os.path.exists(resgen.FONT), "needs ImageMagick and the font")
class InterfacePictureDrawingTest(unittest.TestCase):
    def render(self, line):
        entries, errors = resgen.parse_manifest(line)
        self.assertEqual(errors, [])
        with tempfile.TemporaryDirectory() as out:
            path = os.path.join(out, "p.png")
            for command in resgen.picture_commands(entries[0], path):
                subprocess.run(command, check=True)
            raw = subprocess.run([resgen.CONVERT, path, "RGBA:-"], check=True, stdout=subprocess.PIPE)
            return raw.stdout

    def test_an_interface_picture_looks_the_same_whatever_its_caption(self):
        for shape in ("rounded", "bubble", "window"):
            with self.subTest(shape=shape):
                first = self.render(f"p.png | 160x90 | #FFB300 | {shape} | 选项 | ui\n")
                second = self.render(f"p.png | 160x90 | #FFB300 | {shape} | 对话框说明框 | ui\n")
                self.assertEqual(first, second)
                # The same line as a labelled button does show its text.
                labelled = self.render(f"p.png | 160x90 | #FFB300 | {shape} | 选项\n")
                self.assertNotEqual(first, labelled)


if __name__ == "__main__":
    unittest.main()
