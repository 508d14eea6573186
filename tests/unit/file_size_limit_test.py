#!/usr/bin/env python3
"""A file-size limit (ulimit -f, a unit's LimitFSIZE=) costs the game no coins and no store.

- A limit below the store's size: every save fails as on a full disk. The game plays on and ends
  normally, tells the player once (the toast), and the store it started with stays on disk whole,
  with no temporary file beside it.
- A script's picture or scene dump that does not fit fails the script (status 1, one line naming
  the file) and leaves no cut-off file at the name and no temporary file beside it: an
  earlier file there stays as it was. Without the limit the same script writes the whole file.
- Only the log over the limit (standard error going to a file already past it): the log lines are
  dropped, the file does not grow, and a push of 300 coins is saved, all 300.

Usage: file_size_limit_test.py GAME
"""

import os
import resource
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TOAST = "进度保存失败，请检查磁盘空间"
STORE = """<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot><entry key="first_time">false</entry><entry key="LeftCoins_Number">%d</entry>\
<entry key="boyScore">0</entry><entry key="girlScore">0</entry><entry key="sex">0</entry>\
<entry key="sound">true</entry><entry key="mainpageAd">0</entry></userDefaultRoot>
"""
SETTINGS = '{"HWSCORERECODE":{"int":0}}'
# Under every store the game writes, above none of its other files' first bytes.
SMALL_LIMIT = 128
# Above the stores, under any picture or scene dump of a question: only the script's output fails.
OUTPUT_LIMIT = 4096
# Far above the stores, below the log file it is given.
LOG_LIMIT = 64 * 1024

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def seeded_folder(scratch, name, coins):
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    for file, text in (("UserDefault.xml", STORE % coins), ("native-settings.json", SETTINGS)):
        with open(os.path.join(folder, file), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


def limited_to(size):
    def limit():
        hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, hard))
    return limit


def run(game, folder, script, limit, stderr):
    env = dict(os.environ, LSAN_OPTIONS="exitcode=0")
    return subprocess.run([game, "--headless", "--data-dir", folder, "--script", "-"], input=script.encode(),
                          stdout=subprocess.DEVNULL, stderr=stderr, preexec_fn=limited_to(limit), env=env,
                          timeout=120)


def coins_on_disk(folder):
    root = ET.parse(os.path.join(folder, "UserDefault.xml")).getroot()
    return {e.get("key"): e.text for e in root.iter("entry")}.get("LeftCoins_Number")


def temporaries(folder):
    return [name for name in os.listdir(folder) if ".tmp." in name]


def store_over_the_limit(game, scratch):
    folder = seeded_folder(scratch, "store", 100)
    script = ("wait 0.5\nnative push-points 5\nwait 0.1\nexpect overlay toast\nexpect text %s\n"
              "expect store LeftCoins_Number 105\nexpect saved LeftCoins_Number 100\n"
              "native app-background\nnative app-foreground\nwait 1\n" % TOAST)
    played = run(game, folder, script, SMALL_LIMIT, subprocess.PIPE)
    said = played.stderr.decode(errors="replace")
    # The 5 coins never fit: the game says so last, and ends with status 4.
    # The game's own last line: a sanitizer's report of suppressions comes after it.
    last = said.split("Suppressions used:")[0].rstrip("-\n").rsplit("\n", 1)[-1]
    check(played.returncode == 4, "store over the limit: status %d, expected 4\n%s" % (played.returncode, said[-3000:]))
    check("could not be saved" in last and "UserDefault.xml" in last and "File too large" in last,
          "store over the limit: the last line does not name the store and why: %r" % last)
    with open(os.path.join(folder, "UserDefault.xml"), encoding="utf-8") as f:
        check(f.read() == STORE % 100, "store over the limit: the store on disk is not the one it started with")
    check(temporaries(folder) == [], "store over the limit: left %s" % temporaries(folder))


def log_over_the_limit(game, scratch):
    folder = seeded_folder(scratch, "log", 0)
    log = os.path.join(scratch, "game.log")
    with open(log, "wb") as f:
        f.write(b"x" * (LOG_LIMIT + 1))
    script = "wait 0.5\nnative push-points 300\nwait 0.1\nexpect store LeftCoins_Number 300\nwait 1\n"
    with open(log, "ab") as stderr:
        played = run(game, folder, script, LOG_LIMIT, stderr)
    check(played.returncode == 0, "log over the limit: status %d" % played.returncode)
    check(coins_on_disk(folder) == "300", "log over the limit: %s of 300 coins on disk" % coins_on_disk(folder))
    check(temporaries(folder) == [], "log over the limit: left %s" % temporaries(folder))
    check(os.path.getsize(log) == LOG_LIMIT + 1, "log over the limit: the log grew to %d bytes" % os.path.getsize(log))


def outputs_over_the_limit(game, scratch):
    png = b"\x89PNG\r\n\x1a\n"
    rows = [  # command, name, what is at the name before, how a whole file starts
        ("shot", "frame.png", None, png),
        ("shot", "earlier.png", b"an earlier picture", png),
        ("dump", "scene.json", b"an earlier dump", b"{"),
    ]
    for command, name, earlier, starts in rows:
        for limit in (OUTPUT_LIMIT, resource.RLIM_INFINITY):
            where = "%s %s%s, %s: " % (command, name, " over an earlier one" if earlier else "",
                                       "no limit" if limit == resource.RLIM_INFINITY else "limit %d" % limit)
            folder = os.path.join(scratch, "out-%s-%s" % (name, limit))
            os.makedirs(folder)
            path = os.path.join(folder, name)
            if earlier is not None:
                with open(path, "wb") as f:
                    f.write(earlier)
            script = "wait 0.1\ngoto G01\nwait 0.5\n%s %s\n" % (command, path)
            played = run(game, seeded_folder(folder, "data", 0), script, limit, subprocess.PIPE)
            said = played.stderr.decode(errors="replace")
            left = sorted(n for n in os.listdir(folder) if n != "data")
            if limit == resource.RLIM_INFINITY:
                check(played.returncode == 0, where + "status %d\n%s" % (played.returncode, said[-2000:]))
                with open(path, "rb") as f:
                    check(f.read(len(starts)) == starts, where + "not a whole file")
                check(left == [name], where + "left %s" % left)
                continue
            check(played.returncode == 1, where + "status %d, expected 1\n%s" % (played.returncode, said[-2000:]))
            check("%s: could not write %s" % (command, path) in said, where + "no line naming the file:\n" + said[-2000:])
            # The limit was met (EFBIG), not some other fault.
            check(any(path in line and "File too large" in line for line in said.splitlines()),
                  where + "no write of it failed for the limit:\n" + said[-2000:])
            if earlier is None:
                check(left == [], where + "left %s" % left)
            else:
                with open(path, "rb") as f:
                    check(f.read() == earlier, where + "the earlier file was changed")
                check(left == [name], where + "left %s" % left)


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="zq-fsize-") as scratch:
        store_over_the_limit(game, scratch)
        outputs_over_the_limit(game, scratch)
        log_over_the_limit(game, scratch)
    for failure in FAILURES:
        print(failure)
    print("under a file-size limit: %s" % ("FAILED" if FAILURES else "ok"))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
