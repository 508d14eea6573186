#!/usr/bin/env python3
"""A game whose output goes nowhere plays on and saves.

The game is started with its standard output and standard error on a pipe whose reader has
already gone (a log reader that quit, `zivara-quiz | tee log` stopped with Ctrl-C): every line it
logs meets a closed pipe. Headless and in a window, it must play its script to the end, a push's
10 coins on disk afterwards, and end with status 0.

In the window, the script also follows the home-page notice's link, which starts the browser: a
stand-in `xdg-open` first on PATH records what it was given. It must get SIGPIPE's default action
and no signal held back, as a program started from a desktop does, and no file of the game's
(its fonts, the data folder, sockets) but standard input, output and error.

    closed_output_test.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR
"""

import argparse
import os
import signal
import subprocess
import sys
import time

COINS = "10"
PUSH = "native push-points %s\nwait 0.5\n" % COINS
NO_REGION = ["--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip="]
# Records the files it holds (its own script, and /dev/null where the shell keeps its output
# aside), then the signals as the program it starts last sees them (read by the shell from a child,
# they would show the mask it holds while it waits).
BROWSER = """#!/bin/sh
ls -l /proc/$$/fd/ >"$ZQ_BROWSER_RECORD.files"
exec grep -E '^Sig(Blk|Ign):' /proc/self/status >"$ZQ_BROWSER_RECORD.signals"
"""

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def describe(status):
    return "killed by %s" % signal.Signals(-status).name if status < 0 else "status %d" % status


def play_with_output_closed(exe, folder, script, args, env):
    """The game's status, its output on a pipe nobody reads."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        return subprocess.run([exe, "--data-dir", folder, "--script", script] + args, stdin=subprocess.DEVNULL,
                              stdout=write_end, stderr=write_end, env=env, timeout=90).returncode
    except subprocess.TimeoutExpired:
        return None
    finally:
        os.close(write_end)


def check_game(name, exe, folder, script_text, args, env):
    os.makedirs(folder)
    script = folder + ".txt"
    with open(script, "w") as f:
        f.write(script_text)
    status = play_with_output_closed(exe, folder, script, args, env)
    if not check(status is not None, "%s: the game did not end" % name):
        return
    check(status == 0, "%s: the game with its output closed ended %s" % (name, describe(status)))
    saved = subprocess.run([exe, "--headless", "--data-dir", folder, "--script", "-"],
                           input="expect saved LeftCoins_Number %s\n" % COINS, capture_output=True, text=True)
    check(saved.returncode == 0, "%s: the push's coins are not on disk: %s" % (name, saved.stderr[-500:]))


def check_browser(record, browser):
    """What the browser the window game started was given (its stand-in's record)."""
    masks, files = {}, []
    deadline = time.monotonic() + 10
    while len(masks) < 2 and time.monotonic() < deadline:
        time.sleep(0.1)
        try:
            with open(record + ".signals") as f:
                masks = {words[0]: int(words[1], 16) for words in map(str.split, f) if len(words) == 2}
        except OSError:
            pass
    if not check(len(masks) == 2, "window: the browser was not started"):
        return
    with open(record + ".files") as f:
        for words in map(str.split, f):
            if "->" in words:  # ls -l: ... FD -> TARGET
                at = words.index("->")
                if int(words[at - 1]) > 2 and words[at + 1] not in (browser, "/dev/null"):
                    files.append(words[at + 1])
    check(masks["SigIgn:"] & (1 << (signal.SIGPIPE - 1)) == 0, "window: the browser has SIGPIPE ignored")
    check(masks["SigBlk:"] == 0, "window: the browser has signals held back: %x" % masks["SigBlk:"])
    check(not files, "window: the browser got the game's files: %s" % files)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")

    check_game("headless", args.exe, os.path.join(args.data, "headless"), "wait 0.5\n" + PUSH, ["--headless"], env)

    if not os.environ.get("DISPLAY"):
        print("window: skipped, no display")
    else:
        bin_dir = os.path.join(args.data, "bin")
        os.makedirs(bin_dir)
        browser = os.path.join(bin_dir, "xdg-open")
        with open(browser, "w") as f:
            f.write(BROWSER)
        os.chmod(browser, 0o755)
        record = os.path.join(args.data, "browser")
        window_env = dict(env, PATH=bin_dir + os.pathsep + env.get("PATH", ""), ZQ_BROWSER_RECORD=record)
        released = ["--net", "up", "--online-config",
                    os.path.join(args.src, "tests/scenarios/data/released-params.json")] + NO_REGION
        # Released, on the menu with the notice; its picture follows the link.
        script = ("wait 4.5\nexpect scene MenuScene\nexpect text 旋梦游戏3\ntap 320 388\n"
                  "expect url http://zivara.games.example/n\n" + PUSH)
        check_game("window", args.exe, os.path.join(args.data, "window"), script, released, window_env)
        check_browser(record, browser)

    for failure in FAILURES:
        print(failure)
    print("a game with its output closed: %s" % ("FAILED" if FAILURES else "ok"))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
