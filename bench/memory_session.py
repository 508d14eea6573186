#!/usr/bin/env python3
"""Resident memory of a long random session, headless.

Generates a script that first visits every screen and level once (a few
taps on each), then plays random taps, drags and waits across all of them (a
`goto` to a random one now and then, as random touches alone rarely leave the
first screens), and runs it through `zivara-quiz --headless`. Prints the
resident memory once every screen has been seen (the peak of a run of the
visit alone) and at the end of the random session, with its peak and the
growth between the two. Not part of ctest: a long session takes minutes.

  bench/memory_session.py [--program build/zivara-quiz] [--actions 200000] [--seed 1]
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def screen_names():
    with open(os.path.join(SOURCE, "game", "SceneList.cpp"), encoding="utf-8") as f:
        return re.findall(r'\{"(\w+)", &', f.read())


def tour(screens):
    lines = ["# every screen once"]
    for name in screens:
        lines += ["goto %s" % name, "wait 1", "tap 320 568", "wait 0.5", "tap 320 300", "wait 0.5"]
    return "\n".join(lines) + "\n"


def generate(actions, seed, screens):
    rng = random.Random(seed)
    lines = ["# random session, seed %d" % seed]
    for _ in range(actions):
        roll = rng.random()
        if roll < 0.02:
            lines.append("goto %s" % rng.choice(screens))
        elif roll < 0.55:
            lines.append("tap %d %d" % (rng.randrange(640), rng.randrange(1136)))
        elif roll < 0.65:
            lines.append("drag %d %d %d %d %.2f" % (rng.randrange(640), rng.randrange(1136),
                                                    rng.randrange(640), rng.randrange(1136),
                                                    rng.uniform(0.05, 0.4)))
        else:
            lines.append("wait %.2f" % rng.choice([0.05, 0.1, 0.3, 0.5, 1.0, 2.0]))
    return "\n".join(lines) + "\n"


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(program, script, data_dir):
    """Runs the script; returns (samples of (seconds, RSS kB), exit status, peak kB)."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
        f.write(script)
        path = f.name
    proc = subprocess.Popen([program, "--headless", "--data-dir", data_dir, "--script", path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    start = time.monotonic()

    def sample():
        while proc.poll() is None:
            kb = rss_kb(proc.pid)
            if kb:
                samples.append((time.monotonic() - start, kb))
            time.sleep(0.05)

    sampler = threading.Thread(target=sample)
    sampler.start()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    sampler.join()
    os.unlink(path)
    return samples, proc.returncode, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(SOURCE, "build", "zivara-quiz"))
    parser.add_argument("--actions", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    screens = screen_names()
    if not screens:
        sys.exit("no screens found in game/SceneList.cpp")
    visit = tour(screens)
    session = generate(args.actions, args.seed, screens)
    # The same lines, each a wait of no time as long as the action it stands for.
    idle = "\n".join("wait 0." + "0" * max(0, len(line) - 7) if not line.startswith("#") else line
                     for line in session.splitlines()) + "\n"
    idle_visit = "\n".join(("wait 0." + "0" * max(0, len(line) - 7)) if line.startswith("goto") else line
                           for line in visit.splitlines()) + "\n"
    peaks = []
    for script in (idle_visit + idle, visit + idle):
        with tempfile.TemporaryDirectory(prefix="zq-memory-session-") as data:
            _, status, peak = run(args.program, script, data)
        if status != 0:
            sys.exit("zivara-quiz ended with status %d" % status)
        peaks.append(peak)
    start, before = peaks
    with tempfile.TemporaryDirectory(prefix="zq-memory-session-") as data:
        began = time.monotonic()
        samples, status, after = run(args.program, visit + session, data)
        seconds = time.monotonic() - began
    if status != 0 or not samples:
        sys.exit("zivara-quiz ended with status %d" % status)
    print("%d random actions over %d screens, %.1f s" % (args.actions, len(screens), seconds))
    print("peak RSS: start (loading screen) %.1f MB, every screen seen %.1f MB, after the random session %.1f MB" %
          (start / 1024, before / 1024, after / 1024))
    print("growth: %+.1f MB from the start, %+.1f MB once every screen was seen" %
          ((after - start) / 1024, (after - before) / 1024))
    for fraction in (0.25, 0.5, 0.75, 1.0):
        t, kb = samples[min(len(samples) - 1, int(len(samples) * fraction))]
        print("  at %4.0f s: %.1f MB" % (t, kb / 1024))


if __name__ == "__main__":
    main()
