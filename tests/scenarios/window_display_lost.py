#!/usr/bin/env python3
"""A game whose display goes away ends saved.

The game plays in a window on an Xvfb server of this test's own. Once its main menu is up (review
mode: no timer of its own saves anything meanwhile), its script fills the disk, takes a push of
coins (their save fails, so they are held in memory only), frees the disk and waits. The test then
kills the whole X server, as a display that crashes or a remote session that drops would. The game
must end with status 0, say so in exactly one line, and have saved the pushed coins on its way out:
what the player was given while the disk was full is on disk afterwards.

    window_display_lost.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR
"""

import argparse
import os
import re
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
from on_display import start_server, stop_server  # noqa: E402

COINS = "30"
# The menu first (its set-up logs a line), then the credit the disk cannot take. The waits are real
# time in a window: the first is a generous bound for the loading screen, the last outlasts the test.
SCRIPT = """wait 20
disk full
native push-points %s
disk ok
wait 600
""" % COINS
MENU_LINE = "MenuScene::initUI"
FAILED_SAVE_LINE = "PlatformUtil: progress could not be saved"
LOST_LINE = "the connection to the display was lost"
LAST_WORDS = LOST_LINE + "; saving and ending"
CREDITED_WITHIN = 180.0  # the loading screen, the script's first wait, and a busy sanitizer build
ENDED_WITHIN = 60.0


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    store = os.path.join(args.data, "display-lost")
    os.makedirs(store, exist_ok=True)
    script = os.path.join(args.data, "display-lost.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)

    server, display = start_server()
    if not server:
        return 125
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    game = subprocess.Popen(
        [args.exe, "--script", script, "--data-dir", store, "--net", "down",
         "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip="],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
        errors="replace")
    log = Log(game.stderr, (MENU_LINE, FAILED_SAVE_LINE))
    failures = []
    try:
        deadline = time.monotonic() + CREDITED_WITHIN
        while not log.seen[FAILED_SAVE_LINE].is_set() and game.poll() is None and time.monotonic() < deadline:
            log.seen[FAILED_SAVE_LINE].wait(0.5)
        if game.poll() is not None:
            failures.append("the game ended before its display went (status %d)" % game.returncode)
        elif not log.seen[FAILED_SAVE_LINE].is_set():
            failures.append("no failed save of the pushed coins within %.0f s" % CREDITED_WITHIN)
        elif not log.seen[MENU_LINE].is_set():
            failures.append("the coins were pushed before the main menu was up: the script's first wait is "
                            "too short for this machine")
        elif saved_coins(store) == COINS:
            failures.append("the pushed coins were saved before the display went: nothing left for its end")
        else:
            server.kill()
            try:
                status = game.wait(timeout=ENDED_WITHIN)
            except subprocess.TimeoutExpired:
                status = None
                failures.append("still running %.0f s after its display went" % ENDED_WITHIN)
            if status is not None:
                lost = [line.rstrip("\n") for line in log.text().splitlines() if LOST_LINE in line]
                print("display killed: the game ended with status %s, coins on disk %s" % (status,
                                                                                          saved_coins(store)))
                if status != 0:
                    failures.append("status %s, not 0" % status)
                if lost != [LAST_WORDS]:
                    failures.append("the lines about the display: %r, not the one %r" % (lost, LAST_WORDS))
                if saved_coins(store) != COINS:
                    failures.append("the store on disk holds coins %s, not the %s pushed while the disk was full"
                                    % (saved_coins(store), COINS))
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        stop_server(server)
    if failures:
        sys.stderr.write(log.text())
        for failure in failures:
            print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
