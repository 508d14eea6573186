#!/usr/bin/env python3
"""The picture generator keeps only whole files. A step that dies on a signal, fails with a status
or writes a broken picture stops the run with the manifest line and the cause, and the picture made
before stays as it was. No picture goes through ImageMagick's own Pango coder, whose exit races a
Pango thread and dies on a signal at random."""

import io
import os
import signal
import sys
import tempfile
import unittest
import zlib
from contextlib import redirect_stderr
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402
from resource_coverage_test import tiny_png, write  # noqa: E402

MANIFEST = os.path.join(HERE, "..", "..", "tools", "resources.manifest")


def flipped(data, at):
    return data[:at] + bytes([data[at] ^ 0x40]) + data[at + 1:]


class PngCheckTest(unittest.TestCase):
    def test_only_a_whole_png_of_the_declared_size_passes(self):
        whole = tiny_png(4, 3)
        idat_at = whole.index(b"IDAT") + 6
        rows = [b"\0" + b"\0" * 16] * 3
        cases = {
            "cut in its image data": (whole[:idat_at], "cut short"),
            "cut before IEND": (whole[:-12], "no IEND"),
            "cut in the CRC of IEND": (whole[:-2], "cut short"),
            "a byte flipped in its image data": (flipped(whole, idat_at), "CRC"),
            "image data for two rows of three": (tiny_png(4, 3, zlib.compress(b"".join(rows[:2]))), "not 51"),
            "image data for four rows of three": (tiny_png(4, 3, zlib.compress(b"".join(rows + rows[:1]))), "or more"),
            "image data that is no zlib stream": (tiny_png(4, 3, b"\x78\x9c" + b"\xff" * 20), "does not inflate"),
            "a zlib stream cut short": (tiny_png(4, 3, zlib.compress(b"".join(rows))[:-6]), "not 51"),
            "an unknown row filter": (tiny_png(4, 3, zlib.compress(b"\x07" + b"".join(rows)[1:])), "filter 7"),
            "bytes after IEND": (whole + b"\0", "after the IEND"),
            "no signature": (whole[8:], "not a PNG"),
            "nothing": (b"", "not a PNG"),
        }
        self.assertIsNone(resgen.png_problem(whole, (4, 3)))
        self.assertIsNone(resgen.png_problem(whole))
        self.assertIn("3x4", resgen.png_problem(whole, (3, 4)))
        for what, (data, expected) in cases.items():
            with self.subTest(what):
                problem = resgen.png_problem(data, (4, 3))
                self.assertIsNotNone(problem)
                self.assertIn(expected, problem)


# Stands in for ImageMagick's convert: runs the real one, then does what RESGEN_FAULT says.
FAKE_CONVERT = """#!{python}
import os, resource, signal, subprocess, sys
fault = os.environ["RESGEN_FAULT"]
if fault == "status":
    sys.stderr.write("convert: unable to read font\\n")
    sys.exit(1)
status = subprocess.run([{real!r}] + sys.argv[1:]).returncode
out = sys.argv[-1].split(":", 1)[1]
with open(out, "rb") as f:
    data = f.read()
if fault == "cut":
    data = data[:len(data) // 2]
elif fault == "garble":
    data = data[:len(data) // 2] + bytes([data[len(data) // 2] ^ 1]) + data[len(data) // 2 + 1:]
with open(out, "wb") as f:
    f.write(data)
if fault == "abort":  # as convert did: the picture written whole, then abort() at exit
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    os.kill(os.getpid(), signal.SIGABRT)
sys.exit(status)
"""


@unittest.skipUnless(os.path.exists(resgen.CONVERT) and os.path.exists(resgen.FONT), "needs ImageMagick and the font")
class FailedStepTest(unittest.TestCase):
    def test_a_failed_step_stops_the_run_and_keeps_the_picture_made_before(self):
        faults = {"abort": "convert: killed by SIGABRT",
                  "status": "convert: exit status 1: convert: unable to read font",
                  "cut": "came out broken: cut short",
                  "garble": "came out broken: the 'IDAT' chunk"}
        for fault, expected in faults.items():
            with self.subTest(fault), tempfile.TemporaryDirectory() as root:
                manifest, out = os.path.join(root, "m.manifest"), os.path.join(root, "out")
                state = os.path.join(root, "state.json")
                write(manifest, "p.png | 60x40 | #336699 | rounded | 甲\n")
                self.assertEqual(resgen.generate(manifest, out, state, 1), 0)
                with open(os.path.join(out, "p.png"), "rb") as f:
                    before = f.read()

                # The picture edited, two new ones after it, and convert failing.
                write(manifest, "p.png | 60x40 | #993366 | rounded | 甲\n"
                                "q.png | 60x40 | #336699 | circle | 乙\n"
                                "r.png | 60x40 | #336699 | circle | 丙\n")
                fake = os.path.join(root, "convert")
                write(fake, FAKE_CONVERT.format(python=sys.executable, real=resgen.CONVERT))
                os.chmod(fake, 0o755)
                err = io.StringIO()
                with mock.patch.object(resgen, "CONVERT", fake), \
                        mock.patch.dict(os.environ, {"RESGEN_FAULT": fault}), redirect_stderr(err):
                    self.assertEqual(resgen.generate(manifest, out, state, 1), 1)
                self.assertIn(f"{manifest}:1: p.png: {expected}", err.getvalue())
                self.assertIn("stopped after 1 failed, 0 made, 2 left to make", err.getvalue())
                self.assertEqual(sorted(os.listdir(out)), ["p.png"])
                with open(os.path.join(out, "p.png"), "rb") as f:
                    self.assertEqual(f.read(), before)

                # With convert working again, the next run makes what was not made.
                self.assertEqual(resgen.generate(manifest, out, state, 1), 0)
                self.assertEqual(sorted(os.listdir(out)), ["p.png", "q.png", "r.png"])
                with open(os.path.join(out, "p.png"), "rb") as f:
                    self.assertNotEqual(f.read(), before)

    def test_a_step_killed_by_any_signal_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            for sig in (signal.SIGSEGV, signal.SIGKILL):
                with self.subTest(sig.name):
                    out = os.path.join(root, "x.png")
                    step = [sys.executable, "-c", f"import os; os.kill(os.getpid(), {int(sig)})"]
                    problem = resgen.run_commands([step], out + ".part", out, dict(os.environ))
                    self.assertIn(f"killed by {sig.name}", problem)
                    self.assertEqual(os.listdir(root), [])


class PangoOutsideImageMagickTest(unittest.TestCase):
    def test_text_laid_out_by_pango_is_made_by_pango_view_not_by_imagemagick(self):
        entries, errors = resgen.read_manifest(MANIFEST)
        self.assertEqual(errors, [])
        pictures = [e for e in entries if isinstance(e, resgen.Picture)]
        laid_out = [p for p in pictures if resgen.needs_pango(p)]
        self.assertGreater(len(laid_out), 10)
        for picture in pictures:
            with self.subTest(picture.name):
                commands = resgen.picture_commands(picture, "out.png")
                convert = commands[-1]
                self.assertEqual(convert[0], resgen.CONVERT)
                self.assertEqual([a for a in convert if a.lower().startswith("pango:")], [])
                programs = [c[0] for c in commands[:-1]]
                self.assertEqual(programs, [resgen.PANGO_VIEW] if picture in laid_out else [])


if __name__ == "__main__":
    unittest.main()
