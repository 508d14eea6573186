#!/usr/bin/env python3
"""A game whose display goes away, or stops answering, ends saved.

The game plays in a window on an Xvfb server of this test's own. Once its main menu is up (review
mode: no timer of its own saves anything meanwhile), its script fills the disk, takes a push of
coins (their save fails, so they are held in memory only), frees the disk and waits. Then, one game
per case, side by side, each on its own server:

- killed: the test kills the whole X server, as a display that crashes or a remote session that
  drops would. The game must end with status 0, say so in exactly one line, and have saved the
  pushed coins on its way out.
- stopped: the test stops the X server (SIGSTOP: a frozen display, a stalled ssh -X), then asks the
  game to quit (SIGTERM). Its loop is stuck in the display and never sees the request; the game
  must still end within 5 s, with status 0, one line saying it did not end in time, and the coins
  on disk.

What the player was given while the disk was full is on disk afterwards.

    window_display_lost.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
from on_display import start_server, stop_server  # noqa: E402

COINS = "30"
# The menu first (its set-up logs a line), then the credit the disk cannot take; the scene graph dumped
# on standard output tells the test that the disk is free again. The waits are real time in a
# window: the first is a generous bound for the loading screen, the last outlasts the test.
SCRIPT = """wait 20
disk full
native push-points %s
disk ok
dump
wait 600
""" % COINS
MENU_LINE = "MenuScene::initUI"
FAILED_SAVE_LINE = "PlatformUtil: progress could not be saved"
LOST_LINE = "the connection to the display was lost"
LAST_WORDS = LOST_LINE + "; saving and ending"
STUCK_LINE = "the game did not end within"
CREDITED_WITHIN = 180.0  # the loading screen, the script's first wait, and a busy sanitizer build
ENDED_WITHIN = 60.0
QUIT_STUCK_WITHIN = 5.0  # a quit request with the display frozen: carried out within a few seconds


def saved_coins(store):
    try:
        root = ElementTree.parse(os.path.join(store, "UserDefault.xml")).getroot()
    except (OSError, ElementTree.ParseError) as error:
        return "no readable store (%s)" % error
    for entry in root.iter("entry"):
        if entry.get("key") == "LeftCoins_Number":
            return entry.text
    return "nothing"


class Log:
    """The game's standard error, kept whole, with an event for each line awaited."""

    def __init__(self, stream, awaited):
        self.lines = []
        self.seen = {text: threading.Event() for text in awaited}
        self.reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.reader.start()

    def _read(self, stream):
        for line in stream:
            self.lines.append(line)
            for text, event in self.seen.items():
                if line.startswith(text):
                    event.set()

    def text(self):
        self.reader.join(10)
        return "".join(self.lines)


def run_case(case, exe, data):
    """One game on a server of its own, its display killed or stopped once the coins wait in memory: the
    failures (a list of strings), the game's log after them."""
    store = os.path.join(data, case, "store")
    os.makedirs(store, exist_ok=True)
    script = os.path.join(data, case, "display-lost.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)

    server, display = start_server()
    if not server:
        return ["%s: Xvfb did not start" % case]
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    game = subprocess.Popen(
        [exe, "--script", script, "--data-dir", store, "--net", "down",
         "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip="],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        errors="replace")
    log = Log(game.stderr, (MENU_LINE, FAILED_SAVE_LINE))
    dumped = Log(game.stdout, ("{",))  # the dump after "disk ok"
    failures = []
    stopped = False
    try:
        deadline = time.monotonic() + CREDITED_WITHIN
        # Both: standard output and standard error are read by threads of their own, either may come first.
        awaited = (dumped.seen["{"], log.seen[FAILED_SAVE_LINE])
        while not all(event.is_set() for event in awaited) and game.poll() is None and time.monotonic() < deadline:
            dumped.seen["{"].wait(0.5)
        if game.poll() is not None:
            failures.append("the game ended before its display went (status %d)" % game.returncode)
        elif not log.seen[FAILED_SAVE_LINE].is_set() or not dumped.seen["{"].is_set():
            failures.append("no failed save of the pushed coins, then the disk freed, within %.0f s"
                            % CREDITED_WITHIN)
        elif not log.seen[MENU_LINE].is_set():
            failures.append("the coins were pushed before the main menu was up: the script's first wait is "
                            "too short for this machine")
        elif saved_coins(store) == COINS:
            failures.append("the pushed coins were saved before the display went: nothing left for its end")
        else:
            if case == "killed":
                server.kill()
                within, expected = ENDED_WITHIN, [LAST_WORDS]
            else:
                server.send_signal(signal.SIGSTOP)
                stopped = True
                game.send_signal(signal.SIGTERM)
                within, expected = QUIT_STUCK_WITHIN, []
            start = time.monotonic()
            try:
                status = game.wait(timeout=within)
            except subprocess.TimeoutExpired:
                status = None
                failures.append("still running %.0f s after its display went" % within)
            if status is not None:
                text = log.text()
                lost = [line.rstrip("\n") for line in text.splitlines() if LOST_LINE in line]
                stuck = [line for line in text.splitlines() if line.startswith(STUCK_LINE)]
                print("%s: the game ended with status %s after %.1f s, coins on disk %s" % (
                    case, status, time.monotonic() - start, saved_coins(store)))
                if status != 0:
                    failures.append("status %s, not 0" % status)
                if lost != expected:
                    failures.append("the lines about the display: %r, not %r" % (lost, expected))
                if case == "stopped" and len(stuck) != 1:
                    failures.append("the lines about a quit the game could not carry out: %r, not one" % stuck)
                if saved_coins(store) != COINS:
                    failures.append("the store on disk holds coins %s, not the %s pushed while the disk was full"
                                    % (saved_coins(store), COINS))
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        if stopped:
            server.send_signal(signal.SIGCONT)
        stop_server(server)
    if failures:
        return ["%s: %s" % (case, failure) for failure in failures] + ["%s: the game's log:\n%s" % (case, log.text())]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    results = {}
    threads = [threading.Thread(target=lambda case=case: results.__setitem__(case, run_case(case, args.exe, args.data)))
               for case in ("killed", "stopped")]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    failures = [failure for case in ("killed", "stopped") for failure in results.get(case, [case + ": no result"])]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
