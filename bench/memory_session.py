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

With --window MINUTES it plays the visit and random actions for that many
minutes of real time in a window under xvfb-run instead, and prints the
resident memory once every screen has been seen and at the end.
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


def descendants(pid):
    """Every process below `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def run_window(program, visit, seed, screens, minutes):
    """Plays the visit, then random actions for `minutes` in all, in a window."""
    rng_session = generate(int(minutes * 60 * 4), seed, screens).splitlines()
    lines, seconds = [], sum(float(l.split()[1]) for l in visit.splitlines() if l.startswith("wait"))
    visit_seconds = seconds
    for line in rng_session:
        if seconds >= minutes * 60:
            break
        lines.append(line)
        if line.startswith("wait"):
            seconds += float(line.split()[1])
        elif line.startswith("drag"):
            seconds += float(line.split()[5])
    with tempfile.TemporaryDirectory(prefix="zq-memory-window-") as data:
        path = os.path.join(data, "script.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(visit + "\n".join(lines) + "\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", program, "--data-dir",
                                 os.path.join(data, "store"), "--net", "down", "--script", path],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        game, start = None, time.monotonic()
        samples = []
        while proc.poll() is None:
            if game is None:
                for pid in descendants(proc.pid):
                    try:
                        with open("/proc/%d/comm" % pid) as f:
                            if f.read().strip() == os.path.basename(program)[:15]:
                                game = pid
                    except OSError:
                        pass
            elif rss_kb(game):
                samples.append((time.monotonic() - start, rss_kb(game)))
            time.sleep(1)
    if proc.returncode != 0 or not samples:
        sys.exit("the window run ended with status %d" % proc.returncode)
    seen = [kb for t, kb in samples if t <= visit_seconds + 5]
    print("window, %.1f min: RSS every screen seen %.1f MB, at the end %.1f MB, peak %.1f MB" %
          (minutes, seen[-1] / 1024, samples[-1][1] / 1024, max(kb for _, kb in samples) / 1024))
    for fraction in (0.25, 0.5, 0.75):
        t, kb = samples[int((len(samples) - 1) * fraction)]
        print("  at %4.0f s: %.1f MB" % (t, kb / 1024))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(SOURCE, "build", "zivara-quiz"))
    parser.add_argument("--actions", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--window", type=float, metavar="MINUTES")
    args = parser.parse_args()

    screens = screen_names()
    if not screens:
        sys.exit("no screens found in game/SceneList.cpp")
    visit = tour(screens)
    if args.window:
        run_window(args.program, visit, args.seed, screens, args.window)
        return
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
