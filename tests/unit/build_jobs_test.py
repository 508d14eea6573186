#!/usr/bin/env python3
"""How many jobs the build takes at once: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else the
cores. The same rule in scripts/jobs (scripts/play, scripts/test and scripts/fuzz) and in the
picture generator, which reads it when it runs, not when the build is configured. A value that is
no number of jobs is said in one line, and the cores are used."""

import io
import os
import subprocess
import sys
import unittest
from contextlib import redirect_stderr
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.dont_write_bytecode = True  # keep the source tree free of caches
import resgen  # noqa: E402

CORES = len(os.sched_getaffinity(0))
MORE = str(CORES + 3)  # never the cores, whatever the machine
# (CMAKE_BUILD_PARALLEL_LEVEL or None for unset, the jobs, whether a line says it is no number)
ROWS = [
    (None, CORES, False),
    ("", CORES, False),
    ("1", 1, False),
    (MORE, int(MORE), False),
    ("0" + MORE, int(MORE), False),
    ("0", CORES, True),
    ("-2", CORES, True),
    ("many", CORES, True),
    ("4 5", CORES, True),
    ("٣", CORES, True),  # a digit, but not one make or ctest reads
]


def environment(level):
    env = {k: v for k, v in os.environ.items() if k not in ("CMAKE_BUILD_PARALLEL_LEVEL", "OMP_NUM_THREADS")}
    if level is not None:
        env["CMAKE_BUILD_PARALLEL_LEVEL"] = level
    return env


class BuildJobsTest(unittest.TestCase):
    def test_the_scripts_and_the_generator_take_the_level_or_the_cores(self):
        for level, jobs, said in ROWS:
            with self.subTest(level=level):
                done = subprocess.run([os.path.join(ROOT, "scripts", "jobs")], env=environment(level),
                                      capture_output=True, text=True, check=True)
                self.assertEqual(done.stdout, f"{jobs}\n")
                err = io.StringIO()
                with redirect_stderr(err):
                    self.assertEqual(resgen.default_jobs(environment(level)), jobs)
                for who, line in (("scripts/jobs", done.stderr), ("resgen", err.getvalue())):
                    if said:
                        self.assertEqual(line, f'CMAKE_BUILD_PARALLEL_LEVEL="{level}" is no number of jobs; '
                                               f"using the {CORES} cores\n", who)
                    else:
                        self.assertEqual(line, "", who)

    def test_the_generator_reads_the_level_when_it_runs(self):
        # The build runs it with no --jobs: the level in its environment then counts.
        with mock.patch.dict(os.environ, {"CMAKE_BUILD_PARALLEL_LEVEL": MORE}), \
                mock.patch.object(resgen, "generate", return_value=0) as generate:
            self.assertEqual(resgen.main(["--manifest", "m", "--out", "out"]), 0)
        self.assertEqual(generate.call_args[0][3], int(MORE))
        with open(os.path.join(ROOT, "tools", "CMakeLists.txt"), encoding="utf-8") as f:
            self.assertFalse("--jobs" in f.read(), "the build fixes the generator's jobs when it is configured")


if __name__ == "__main__":
    unittest.main()
