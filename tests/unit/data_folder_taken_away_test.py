#!/usr/bin/env python3
"""The data folder moved, removed or swapped under a running game.

A game earns 200 coins and saves them; then, while it stands still, its data
folder is moved away, removed, or (given as a link) the link is pointed at
another folder. Optionally a second game is started on the same path: it
earns 7 coins and ends, or it is still running when the first game saves
again. The first game then earns 5 and 3 more coins and ends.

Every coin of both games must be on disk, in a store or in a copy set aside:

- moved: the first game follows its folder; nothing is made at the old path
  but by the second game, which keeps its 7 there;
- link pointed elsewhere: the first game keeps writing in the folder it
  locked; the second one has the other folder to itself;
- removed: the first game says so in one line, makes the folder again and
  takes its lock before writing there; while the second game holds it, the
  first one writes nothing there (its coins wait in memory), and once it may,
  the store the second game left is set aside, not written over.

The games stand still at fixed points of their scripts: a run of `dump`
lines writes more than a pipe holds to standard output, which the test does
not read until it has done its part.

Usage: data_folder_taken_away_test.py GAME
"""

import concurrent.futures
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading

NO_REGION = ["--region-endpoints", "http://127.0.0.1:9/ip,http://127.0.0.1:9/area"]
# Enough dumps that together they outgrow any pipe twice over (64 KB by default, a dump
# of the loading screen is 1.6 KB): the game stands still inside them.
DUMPS_PER_STOP = 96
STOP = "dump\n" * DUMPS_PER_STOP
WAIT = 60  # seconds: how long a game may take to reach its next stop
REMOVED_LINE = re.compile(r'the data folder ".*" was removed')

FIRST_GAME = ("native push-points 200\nwait 1\nexpect saved LeftCoins_Number 200\n" + STOP +
              "native push-points 5\nwait 1\n" + STOP +
              "native push-points 3\nwait 1\nexpect store LeftCoins_Number 208\n")
SECOND_GAME = "native push-points 7\nwait 1\nexpect saved LeftCoins_Number 7\n"


class Game:
    """A headless game whose standard output is read only when told: it
    stands still at each run of dumps until released."""

    def __init__(self, game, folder, script):
        self.proc = subprocess.Popen([game, "--headless", "--data-dir", folder, "--script", "-"] + NO_REGION,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.log = []
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()
        self.proc.stdin.write(script.encode())
        self.proc.stdin.close()

    def _read_log(self):
        for line in self.proc.stderr:
            self.log.append(line.decode("utf-8", "replace").rstrip("\n"))

    def at_stop(self):
        """True once the game has reached its next stop (its first dump
        shows); it stays there until release()."""
        ready, _, _ = select.select([self.proc.stdout], [], [], WAIT)
        return bool(ready)

    def release(self):
        """Reads the stop's dumps to their end: the game goes on to its next one."""
        closed = 0
        while closed < DUMPS_PER_STOP:
            line = self.proc.stdout.readline()
            if not line:
                return False
            closed += line == b"}\n"
        return True

    def finish(self):
        """The exit status once the game has run to its end (None: it did not)."""
        try:
            self.proc.stdout.read()
            status = self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = None
        self.reader.join(WAIT)
        return status

    def tail(self):
        return "\n".join(self.log[-30:])


def coins_in(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        found = re.search(r'key="LeftCoins_Number">(-?\d+)<', f.read())
    return int(found.group(1)) if found else None


def stores_in(folder):
    """The coins of each store and store set aside in the folder, by name."""
    if not os.path.isdir(folder):
        return {}
    return {name: coins_in(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
            if re.fullmatch(r"UserDefault\.xml(\.corrupt-\d+)?", name)}


def play(game, scratch, change, second):
    """One row: the first game, `change` done to its folder at its first
    stop, and a second game that does not run, ends, or is still running
    when the first one saves again. A list of failures."""
    row = os.path.join(scratch, "%s-%s" % (change, second))
    path = os.path.join(row, "data")
    moved = os.path.join(row, "moved")
    first_target, other_target = os.path.join(row, "first"), os.path.join(row, "other")
    os.makedirs(row)
    if change == "link":
        os.makedirs(first_target)
        os.makedirs(other_target)
        os.symlink(first_target, path)
    failures = []

    def fail(what, who=None):
        failures.append("%s, second game %s: %s%s" % (change, second, what,
                                                       "\n" + who.tail() if who is not None else ""))

    first = Game(game, path, FIRST_GAME)
    if not first.at_stop():
        fail("the first game never reached its first stop", first)
        first.proc.kill()
        return failures
    if change == "moved":
        os.rename(path, moved)
    elif change == "removed":
        shutil.rmtree(path)
    else:
        os.symlink(other_target, path + ".new")
        os.replace(path + ".new", path)

    other = None
    if second == "ended":
        other = Game(game, path, SECOND_GAME)
        if other.finish() != 0:
            fail("the second game failed", other)
    elif second == "running":
        other = Game(game, path, SECOND_GAME + STOP)
        if not other.at_stop():
            fail("the second game never reached its stop", other)
    first.release()
    if not first.at_stop():
        fail("the first game never reached its second stop", first)
    if second == "running":
        other.release()
        if other.finish() != 0:
            fail("the second game failed", other)
    first.release()
    if first.finish() != 0:
        fail("the first game failed", first)

    # Where each game's coins must be.
    first_folder = {"moved": moved, "removed": path, "link": first_target}[change]
    second_folder = other_target if change == "link" else path
    first_stores = stores_in(first_folder)
    if first_stores.get("UserDefault.xml") != 208:
        fail("the first game's 208 coins are not in its store in %s: %s" % (first_folder, first_stores), first)
    if other is not None:
        second_stores = stores_in(second_folder)
        if 7 not in second_stores.values():
            fail("the second game's 7 coins are in no store or copy set aside in %s: %s"
                 % (second_folder, second_stores), other)
    elif change == "moved" and os.path.lexists(path):
        fail("the first game made a folder at the old path: %s" % os.listdir(path))
    elif change == "link" and os.listdir(other_target):
        fail("the first game wrote in the folder the link now names: %s" % os.listdir(other_target))
    said = [line for line in first.log if REMOVED_LINE.search(line)]
    if len(said) != (1 if change == "removed" else 0):
        fail("expected %d line(s) saying the folder was removed, got %s" % (change == "removed", said), first)
    return failures


def main():
    game = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="zq-taken-away-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            rows = [pool.submit(play, game, scratch, change, second)
                    for change in ("moved", "removed", "link") for second in ("none", "ended", "running")]
            for row in rows:
                failures += row.result()
    for failure in failures:
        print(failure)
    print("the data folder moved, removed or swapped under a running game: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
