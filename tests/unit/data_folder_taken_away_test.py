#!/usr/bin/env python3
"""The data folder removed, moved, unmounted or replaced under a running game.

A game earns 200 coins and saves them, then stands still at a stop; the
test does something to its data folder; the game earns 5 more, stands still
again (the test may do something more), earns 3 and ends. Its path is where
its state lives: whatever happened to the folder, the game takes the path
again at its next save or at its end, and writes its whole state there,
every store, changed or not. So the next start on the path reads every coin
and point the game held, and nothing outside the folder is touched:

- removed (rm -rf), or moved (mv): a new folder at the path gets it all; a
  moved folder keeps what it had and is written no more;
- a lazily unmounted tmpfs holding the folder, and a folder from the lower
  layer of an overlay removed: the same (rows skipped where the test cannot
  mount, with a line saying so);
- a link to the folder, given as --data-dir, pointed elsewhere: the path
  was resolved at start, and the folder it named stays the game's;
- a link planted at the path, to a folder with a store of its own: nothing
  is written through it (that folder is left exactly as it was) until the
  link goes;
- a link planted above the path (the folder holding the data folder
  replaced by a link to a folder with a data folder and a store of its own):
  the path is walked without following a link, nothing is written through
  it, and the game ends with status 4;
- a second game on the path meanwhile: one that ended has its store set
  aside (kept), never written over; one that still runs keeps the folder
  until it ends, and the first game saves nothing there meanwhile. If it
  still holds the folder when the first game ends, the first game ends with
  status 4 and a last line naming what it could not save.

A game that saved its coins and then changes nothing more, whose folder is
removed and whose path can then hold nothing (a file, a link or a FIFO put
there, the folder above it made read-only, another game holding the folder
made there past this game's end), ends with status 4 and a last line naming
both stores and why: they were written into the folder that is gone.

A game killed at each step of taking its folder back keeps a whole store at
the name and the other holder's store, also where no second name can be
made for that store (ZQ_FAIL_LINKS: every hard link fails, as on vfat).
Where the other holder left a folder, a FIFO or a link at the name of the
native settings, it trades places with the game's new file; killed right
after that trade, the game leaves it at its temporary name, and the next
start gives it its "native-settings.json.corrupt-N" name, never removes it.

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
GONE_LINE = re.compile(r'the data folder ".*" is gone from its path')

FIRST_GAME = ("native push-points 200\nwait 1\nexpect saved LeftCoins_Number 200\n" + STOP +
              "native push-points 5\nwait 1\n" + STOP +
              "native push-points 3\nwait 1\nexpect store LeftCoins_Number 208\n")
SECOND_GAME = "native push-points 7\nwait 1\nexpect saved LeftCoins_Number 7\n"
# What the next start on the path must read.
NEXT_START = "expect store LeftCoins_Number 208\nnative check-setting HWSCORERECODE 40\n"
# Offer-wall points in the native settings, not turned into coins in review
# mode: a store that never changes while the game runs.
SETTINGS = '{"HWSCORERECODE":{"int":40}}'
PLANTED_STORE = ('<?xml version="1.0" encoding="utf-8"?>\n'
                 '<userDefaultRoot><entry key="LeftCoins_Number">55</entry></userDefaultRoot>\n')


class Game:
    """A headless game whose standard output is read only when told: it
    stands still at each run of dumps until released."""

    def __init__(self, game, folder, script, env=None):
        self.proc = subprocess.Popen([game, "--headless", "--data-dir", folder, "--script", "-"] + NO_REGION,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env)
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


def last_line(log):
    """The game's own last line: a sanitizer's report of suppressions comes after it."""
    if "Suppressions used:" in log:
        log = log[:log.index("Suppressions used:")]
    log = [line for line in log if line and not line.startswith("-----")]
    return log[-1] if log else ""


def snapshot(folder):
    """Every name under `folder` with its bytes (a link as its target)."""
    seen = {}
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(parent, name)
            if os.path.islink(path):
                seen[path] = "-> " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    seen[path] = f.read()
    return seen


def mounted(what, args, where):
    """Mounts, or says why it cannot (not root, no such file system)."""
    os.makedirs(where, exist_ok=True)
    done = subprocess.run(["mount"] + args + [what, where], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        print("skipped the %s row: cannot mount here (%s)" % (what, done.stdout.decode(errors="replace").strip()))
    return done.returncode == 0


# Each row: what is done to the folder, at which stop (1 or 2), and the
# second game: none, one that runs and ends on the path before the first
# game goes on ("ended"), one that still runs when the first game saves
# again ("running"), or one that holds the folder until the first game has
# ended ("holds-at-end").
ROWS = [(change, 1, second) for change in ("moved", "removed", "link-repointed")
        for second in ("none", "ended", "running")] + [
    ("removed", 2, "none"),  # after the last change: only the end of the game saves
    ("removed", 1, "holds-at-end"),
    ("link-planted", 1, "none"),
    ("link-above", 1, "none"),  # held to the game's end: status 4
    ("unmounted", 1, "none"),
    ("overlay-removed", 1, "none"),
]


def play(game, scratch, change, when, second):
    """One row. A list of failures."""
    row = os.path.join(scratch, "%s-%d-%s" % (change, when, second))
    base = row
    os.makedirs(row)
    mounts = []
    if change == "unmounted":
        base = os.path.join(row, "mnt")
        if not mounted("tmpfs", ["-t", "tmpfs"], base):
            return []
        mounts.append(base)
    elif change == "overlay-removed":
        layers = {name: os.path.join(row, name) for name in ("lower", "upper", "work", "merged")}
        for folder in layers.values():
            os.makedirs(folder)
        os.makedirs(os.path.join(layers["lower"], "data"))
        with open(os.path.join(layers["lower"], "data", "native-settings.json"), "w") as f:
            f.write(SETTINGS)
        if not mounted("overlay", ["-t", "overlay", "-o", "lowerdir=%(lower)s,upperdir=%(upper)s,workdir=%(work)s"
                                   % layers], layers["merged"]):
            return []
        base = layers["merged"]
        mounts.append(base)
    if change == "link-above":
        base = os.path.join(row, "parent")
    path = os.path.join(base, "data")
    moved = os.path.join(row, "moved")
    first_target, other_target = os.path.join(row, "first"), os.path.join(row, "other")
    game_dir = path
    if change == "link-repointed":
        os.makedirs(first_target)
        os.makedirs(other_target)
        os.symlink(first_target, path)
        game_dir = first_target
    elif change == "link-planted":
        os.makedirs(other_target)
        with open(os.path.join(other_target, "UserDefault.xml"), "w") as f:
            f.write(PLANTED_STORE)
    elif change == "link-above":
        os.makedirs(os.path.join(other_target, "data"))
        with open(os.path.join(other_target, "data", "UserDefault.xml"), "w") as f:
            f.write(PLANTED_STORE)
    os.makedirs(game_dir, exist_ok=True)
    if change != "overlay-removed":
        with open(os.path.join(game_dir, "native-settings.json"), "w") as f:
            f.write(SETTINGS)
    untouched = snapshot(other_target) if change in ("link-planted", "link-above") else None
    failures = []

    def fail(what, who=None):
        failures.append("%s at stop %d, second game %s: %s%s"
                        % (change, when, second, what, "\n" + who.tail() if who is not None else ""))

    def change_folder():
        if change == "moved":
            os.rename(path, moved)
        elif change in ("removed", "overlay-removed"):
            shutil.rmtree(path)
        elif change == "link-repointed":
            os.symlink(other_target, path + ".new")
            os.replace(path + ".new", path)
        elif change == "link-planted":
            os.rename(path, moved)
            os.symlink(other_target, path)
        elif change == "link-above":
            os.rename(base, moved)
            os.symlink(other_target, base)
        elif change == "unmounted":
            subprocess.run(["umount", "-l", base], check=True)
            mounts.remove(base)

    try:
        first = Game(game, path, FIRST_GAME)
        other = None
        if not first.at_stop():
            fail("the first game never reached its first stop", first)
            first.proc.kill()
            return failures
        if when == 1:
            change_folder()
            if second == "ended":
                other = Game(game, path, SECOND_GAME)
                if other.finish() != 0:
                    fail("the second game failed", other)
            elif second in ("running", "holds-at-end"):
                other = Game(game, path, SECOND_GAME + STOP)
                if not other.at_stop():
                    fail("the second game never reached its stop", other)
        first.release()
        if not first.at_stop():
            fail("the first game never reached its second stop", first)
        if when == 2:
            change_folder()
        if second == "running":
            other.release()
            if other.finish() != 0:
                fail("the second game failed", other)
        if change == "link-planted":
            os.remove(path)  # the path is free for the game again
        first.release()
        status = first.finish()
        if change == "link-above":
            last = last_line(first.log)
            if status != 4 or "could not be saved" not in last or "UserDefault.xml" not in last:
                fail("a game whose path leads through a link ended: status %s, last line %r" % (status, last), first)
            if snapshot(other_target) != untouched:
                fail("the folder the link above the path named was changed: %s" % sorted(snapshot(other_target)))
            if stores_in(os.path.join(moved, "data")).get("UserDefault.xml") != 200:
                fail("the folder moved away does not hold what it had (200 coins): %s"
                     % stores_in(os.path.join(moved, "data")))
            if len([line for line in first.log if "what stands there is no folder" in line]) != 1:
                fail("not told once that something else stands at the path", first)
            return failures
        if second == "holds-at-end":
            last = last_line(first.log)
            if status != 4 or "could not be saved" not in last or "UserDefault.xml" not in last:
                fail("a game ending with coins it could not save: status %s, last line %r" % (status, last), first)
            other.release()
            if other.finish() != 0:
                fail("the second game failed", other)
            return failures
        if status != 0:
            fail("the first game failed (status %s)" % status, first)

        # The next start on the path reads everything the first game held.
        again = Game(game, game_dir, NEXT_START)
        if again.finish() != 0:
            fail("the next start on %s does not read every coin and point the game held" % game_dir, again)
        stores = stores_in(game_dir)
        second_folder = other_target if change == "link-repointed" else game_dir
        if other is not None and 7 not in stores_in(second_folder).values():
            fail("the second game's 7 coins are in no store or copy set aside in %s: %s"
                 % (second_folder, stores_in(second_folder)))
        if change in ("moved", "link-planted") and stores_in(moved).get("UserDefault.xml") != 200:
            fail("the folder moved away does not hold just what it had when it left the path (200 coins): %s"
                 % stores_in(moved))
        if change == "link-repointed" and os.listdir(other_target) and other is None:
            fail("the first game wrote in the folder the link now names: %s" % os.listdir(other_target))
        if untouched is not None and snapshot(other_target) != untouched:
            fail("the folder the planted link named was changed: %s" % sorted(snapshot(other_target)))
        said = [line for line in first.log if GONE_LINE.search(line)]
        if len(said) != (0 if change == "link-repointed" else 1):
            fail("expected %d line(s) saying the folder is gone from its path, got %s"
                 % (change != "link-repointed", said), first)
    finally:
        for where in mounts:
            subprocess.run(["umount", "-l", where])
    return failures


# A game that saves its coins, stands still, and then ends changing nothing more.
SAVED_THEN_STILL = "native push-points 100\nwait 1\nexpect saved LeftCoins_Number 100\n" + STOP
# Why each row's path cannot hold the state, as the last line says it.
UNSAVED_ROWS = {
    "file": "something else than a folder stands at its path",
    "link": "something else than a folder stands at its path",
    "fifo": "something else than a folder stands at its path",
    "read-only-parent": "the data folder cannot be made at its path",
    "held-past-the-end": "another instance of the game holds the data folder",
}


def read_only(folder):
    """Makes `folder` read-only, also for root (a read-only bind mount of it);
    a function that undoes it, or None when it cannot be done here."""
    if os.geteuid() != 0:
        os.chmod(folder, 0o555)
        return lambda: os.chmod(folder, 0o755)
    if not mounted(folder, ["--bind"], folder):
        return None
    done = subprocess.run(["mount", "-o", "remount,bind,ro", folder], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    if done.returncode != 0:
        subprocess.run(["umount", "-l", folder])
        print("skipped the read-only-parent row: cannot remount read-only (%s)" % done.stdout.decode().strip())
        return None
    return lambda: subprocess.run(["umount", "-l", folder])


def unsaved_at_end(game, scratch, what):
    """The folder removed after the game's last change, and its path made
    unable to hold the state: the game must end with status 4 and a last line
    naming both stores and why (nothing of them is at the path)."""
    parent = os.path.join(scratch, "unsaved-" + what)
    path = os.path.join(parent, "data")
    os.makedirs(path)
    with open(os.path.join(path, "native-settings.json"), "w") as f:
        f.write(SETTINGS)
    failures = []
    first = Game(game, path, SAVED_THEN_STILL)
    if not first.at_stop():
        first.proc.kill()
        return ["%s: the game never reached its stop\n%s" % (what, first.tail())]
    shutil.rmtree(path)
    undo, other = None, None
    if what == "file":
        open(path, "w").close()
    elif what == "link":
        os.symlink(scratch, path)
    elif what == "fifo":
        os.mkfifo(path)
    elif what == "read-only-parent":
        undo = read_only(parent)
        if undo is None:
            first.release()
            first.finish()
            return []
    elif what == "held-past-the-end":
        other = Game(game, path, SECOND_GAME + STOP)
        if not other.at_stop():
            failures.append("%s: the second game never reached its stop\n%s" % (what, other.tail()))
    try:
        first.release()
        status = first.finish()
    finally:
        if undo is not None:
            undo()
    last = last_line(first.log)
    why = UNSAVED_ROWS[what]
    if (status != 4 or "could not be saved" not in last or '/UserDefault.xml" (%s)' % why not in last or
            '/native-settings.json" (%s)' % why not in last):
        failures.append("%s: a game whose path holds nothing of its state at the end: status %s, last line %r\n%s"
                        % (what, status, last, first.tail()))
    if other is not None:
        other.release()
        if other.finish() != 0:
            failures.append("%s: the second game failed\n%s" % (what, other.tail()))
    return failures


SETTINGS_NAME = "native-settings.json"


def plant_folder(path):
    os.mkdir(path)
    with open(os.path.join(path, "inside"), "w") as f:
        f.write("theirs")


# What another holder may leave at the name of the native settings.
PLANTS = {"folder": plant_folder, "fifo": os.mkfifo, "link": lambda path: os.symlink("/dev/null", path)}


def identity(path):
    """What is at path as itself (a rename keeps it): kind, inode, link text."""
    st = os.lstat(path)
    return st.st_mode & 0o170000, st.st_ino, os.readlink(path) if os.path.islink(path) else None


def names_holding(folder, thing):
    return sorted(name for name in os.listdir(folder) if identity(os.path.join(folder, name)) == thing)


def killed_while_taking(game, scratch, steps, fault=None, planted=None):
    """The folder is removed and made again by a second game, which leaves
    its store of 55 coins there (and, with `planted`, a folder, FIFO or link
    at the name of the native settings); the first game takes the folder
    again at its next save and is killed right after step `steps` of that
    (making the folder its own, and each step of the writes that put the
    second game's files aside). At every step a whole store stands at the
    name, and the 55 coins are kept; the planted thing, once the next start
    has run, stands only at "native-settings.json.corrupt-N", as it was.
    `fault`: the value of ZQ_FAIL_LINKS (no second name can be made). The
    first game's exit status (-9 when killed), a list of failures, its log,
    and whether the kill left the planted thing at a temporary name."""
    path = os.path.join(scratch, "killed-%d-%s-%s" % (steps, fault, planted), "data")
    os.makedirs(path)
    failures = []
    env = dict(os.environ, ZQ_KILL_AFTER_TAKE_STEPS=str(steps))
    if fault:
        env["ZQ_FAIL_LINKS"] = fault
    first = Game(game, path, FIRST_GAME, env=env)
    if not first.at_stop():
        first.proc.kill()
        return None, ["killed at step %d: the first game never reached its stop\n%s" % (steps, first.tail())], [], False
    shutil.rmtree(path)
    other = Game(game, path, "native push-points 55\nwait 1\nexpect saved LeftCoins_Number 55\n")
    if other.finish() != 0:
        failures.append("killed at step %d: the second game failed\n%s" % (steps, other.tail()))
    thing = None
    if planted:
        settings = os.path.join(path, SETTINGS_NAME)
        if os.path.lexists(settings):
            os.remove(settings)
        PLANTS[planted](settings)
        thing = identity(settings)
    first.release()
    first.at_stop()
    first.release()
    status = first.finish()
    store = os.path.join(path, "UserDefault.xml")
    at_name = coins_in(store) if os.path.isfile(store) else None
    if at_name not in (55, 205, 208):
        failures.append("killed at step %d (status %s): no whole store at the name, but %s; the folder holds %s"
                        % (steps, status, at_name, sorted(os.listdir(path))))
    if 55 not in stores_in(path).values():
        failures.append("killed at step %d: the second game's 55 coins are gone: %s" % (steps, stores_in(path)))
    at_temporary = False
    if planted:
        at_temporary = any(".tmp." in name for name in names_holding(path, thing))
        again = Game(game, path, "wait 0.1\n")
        if again.finish() != 0:
            failures.append("killed at step %d: the next start failed\n%s" % (steps, again.tail()))
        held = names_holding(path, thing)
        if len(held) != 1 or not re.fullmatch(re.escape(SETTINGS_NAME) + r"\.corrupt-\d+", held[0]):
            failures.append("killed at step %d: after the next start the other holder's %s is at %s; the folder "
                            "holds %s" % (steps, planted, held, sorted(os.listdir(path))))
        elif planted == "folder" and os.listdir(os.path.join(path, held[0])) != ["inside"]:
            failures.append("killed at step %d: the other holder's folder was emptied" % steps)
        left = [name for name in os.listdir(path) if ".tmp." in name]
        if left:
            failures.append("killed at step %d: after the next start %s are left" % (steps, left))
    return status, failures, first.log, at_temporary


def kill_while_taking(game, scratch, fault=None, planted=None):
    """killed_while_taking at step 1, 2, 3 ... until the game gets through
    the taking unkilled; the switch must have fired at each step before,
    and the link fault (if any) in the run that got through. A planted
    thing must have been left at a temporary name by one of the kills."""
    failures = []
    left_at_temporary = False
    for steps in range(1, 30):
        status, found, log, at_temporary = killed_while_taking(game, scratch, steps, fault, planted)
        failures += found
        left_at_temporary = left_at_temporary or at_temporary
        if status == 0:
            if steps < 4:
                failures.append("the taking of the folder ran unkilled after %d steps: the kill switch did not "
                                "fire at each step" % (steps - 1))
            if fault and not any("refused (ZQ_FAIL_LINKS" in line for line in log):
                failures.append("ZQ_FAIL_LINKS=%s never fired:\n%s" % (fault, "\n".join(log[-30:])))
            if fault and not any("ZQ_FAIL_LINKS is set" in line for line in log):
                failures.append("ZQ_FAIL_LINKS=%s was not said at start" % fault)
            if planted and not left_at_temporary:
                failures.append("no kill left the planted %s at a temporary name: the trade of places was never "
                                "stopped half-way" % planted)
            return failures
        if status != -9:
            return failures + ["killed at step %d: the first game ended with status %s, not killed" % (steps, status)]
    return failures + ["the first game was still killed after 29 steps"]


def main():
    game = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="zq-taken-away-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            rows = [pool.submit(play, game, scratch, *row) for row in ROWS]
            # (ZQ_FAIL_LINKS, planted): a folder never takes a second name; a FIFO or a link would.
            for kill_row in ((None, None), ("EPERM", None), (None, "folder"), ("EPERM", "fifo"), ("EPERM", "link")):
                rows.append(pool.submit(kill_while_taking, game, scratch, *kill_row))
            rows += [pool.submit(unsaved_at_end, game, scratch, what) for what in UNSAVED_ROWS]
            for row in rows:
                failures += row.result()
    for failure in failures:
        print(failure)
    print("the data folder removed, moved, unmounted or replaced under a running game: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
