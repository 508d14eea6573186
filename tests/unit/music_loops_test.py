#!/usr/bin/env python3
"""The music loops start again without a hole, as the game's mixer plays them: at most 30 ms of
silence where a period ends and the next begins, and a period as long as the manifest says (the
decoder honours the encoder's gapless header). Effects play once and are not held to it.

    music_loops_test.py RESOURCE_DIR    checks the generated loops there, and the generator on
                                        loops of its own with a silent tail or head
"""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches
import loop_gap  # noqa: E402
import resgen  # noqa: E402

MANIFEST = os.path.join(HERE, "..", "..", "tools", "resources.manifest")
RESOURCES = None  # set from the command line
LONGEST_SILENCE = 0.030
# The period may differ from the manifest's length by the rounding of each note to whole samples.
PERIOD_SLACK = 0.002


def loop_problems(entries, folder):
    """What is wrong with the looping sounds among `entries` as generated in `folder`."""
    loops = [e for e in entries if isinstance(e, resgen.Sound) and e.kind == "loop"]
    measured = loop_gap.measure([os.path.join(folder, e.name) for e in loops])
    problems = []
    for entry in loops:
        period, silence = measured[os.path.join(folder, entry.name)]
        if silence > LONGEST_SILENCE:
            problems.append(f"{entry.name}: {silence * 1000:.0f} ms of silence where it starts again")
        if abs(period - entry.seconds) > PERIOD_SLACK:
            problems.append(f"{entry.name}: plays {period:.3f} s, the manifest says {entry.seconds} s")
    return problems


def make_sound(entry, folder):
    """Generates one sound as the generator does, whatever its recipe."""
    out = os.path.join(folder, entry.name)
    commands = resgen.sound_commands(shutil.which("sox"), shutil.which("lame"), entry, out + ".part")
    problem = resgen.run_commands(commands, out + ".part", out, dict(os.environ))
    if problem:
        raise AssertionError(f"{entry.name}: {problem}")


def sound(name, kind, recipe):
    steps = resgen.parse_recipe(recipe)
    return resgen.Sound(name, kind, round(sum(s[1] for s in steps), 4), steps)


TUNE = "notes triangle 0.25 A4 C5 E5 C5 A4 C5 E5*2 G4 B4 D5 B4 G4 B4 D5*2"


class GeneratedLoopTest(unittest.TestCase):
    def test_every_loop_starts_again_without_a_hole(self):
        entries, errors = resgen.read_manifest(MANIFEST)
        self.assertEqual(errors, [])
        loops = [e for e in entries if isinstance(e, resgen.Sound) and e.kind == "loop"]
        self.assertGreaterEqual(len(loops), 4)
        self.assertEqual(loop_problems(entries, RESOURCES), [])


@unittest.skipUnless(shutil.which("sox") and shutil.which("lame"), "needs sox and lame")
class SilentEndsTest(unittest.TestCase):
    def test_a_silent_tail_or_head_is_found_and_an_effect_is_let_be(self):
        # The parser refuses a loop that starts or ends with a rest; these are made past it, as a
        # quiet last note or a changed encoder would make them.
        entries = [sound("whole.mp3", "loop", TUNE),
                   sound("tail.mp3", "loop", TUNE + " ; rest 0.5"),
                   sound("head.mp3", "loop", "rest 0.1 ; " + TUNE),
                   sound("tick.mp3", "effect", "square 1500 0.04 ; rest 0.3")]
        with tempfile.TemporaryDirectory() as folder:
            for entry in entries:
                make_sound(entry, folder)
            self.assertEqual(loop_problems(entries, folder),
                             ["tail.mp3: 500 ms of silence where it starts again",
                              "head.mp3: 100 ms of silence where it starts again"])

    def test_a_loop_may_not_start_or_end_with_a_rest(self):
        cases = [("MainBg.mp3 | loop | 4.0 | notes sine 0.5 C5 E5 G5 C6 G5 E5 C5 -", True),
                 ("MainBg.mp3 | loop | 4.0 | rest 0.5 ; notes sine 0.5 C5 E5 G5 C6 G5 E5 C5", True),
                 ("Win.mp3 | loop | 4.0 | notes sine 0.5 C5 E5 - C6 G5 E5 C5 C5", False),
                 ("daojishi.mp3 | effect | 0.1 | square 1500 0.04 ; rest 0.06", False)]
        for line, refused in cases:
            with self.subTest(line=line):
                _, errors = resgen.parse_manifest(line + "\n")
                if refused:
                    self.assertEqual(len(errors), 1)
                    self.assertIn("may not start or end with a rest", errors[0])
                else:
                    self.assertEqual(errors, [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: music_loops_test.py RESOURCE_DIR [unittest options]", file=sys.stderr)
        sys.exit(2)
    RESOURCES = sys.argv.pop(1)
    unittest.main()
