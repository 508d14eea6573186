#!/usr/bin/env python3
"""The game in a window quits at once when asked, also while it sleeps.

One game per way of asking, side by side on one display: each is started on the main menu in
review mode (no network) and left until it sleeps (its frame reports, `kill -USR1`, show no new
frame for two seconds; each report must come at once, without waking it), then asked to quit: the
window manager's close request (WM_DELETE_WINDOW, sent by the send_close helper), SIGTERM, SIGINT
or SIGHUP. Or its window is taken away by another program: destroyed (send_close --destroy), or
its connection to the display cut (send_close --kill-client). Each must take its window off the
screen within a second (the store saved by then) and end with status 0, its store on disk whole
(the coins of its launch notification there), no abort, no X error in its log (a window destroyed
from outside fails the requests still made on it: that is the one line saying it was destroyed), and in a sanitizer build nothing of ours
left to the leak check (a cut connection ends at once, without the leak check). The end itself may
take longer on a busy machine: the sanitizers' leak check scans the whole memory.

    window_quit.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR --send-close HELPER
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

ASLEEP_WITHIN = 180.0  # seconds to the menu, asleep (the loading screen takes a few; a busy machine more)
# No frame for this long: no timer is due soon (the start-up poll runs once a second), so the
# window sleeps until it is woken.
STILL_FOR = 2.0
QUIT_WITHIN = 1.0
ENDED_WITHIN = 60.0  # after the window went
COINS = "30"


class Game:
    def __init__(self, name, exe, src, data):
        self.name = name
        self.store = os.path.join(data, re.sub(r"\W+", "-", name), "store")
        os.makedirs(self.store)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
        self.proc = subprocess.Popen(
            [exe, "--data-dir", self.store, "--net", "down",
             "--online-config", os.path.join(src, "resources", "online-params.json"),
             "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip=",
             "--launch-notification", COINS],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        self.reports = []
        self.errors = []
        self.still_counts, self.still_since = None, 0.0
        # The main menu is up (it logs its set-up); the loading screen sleeps between its timers too.
        self.on_menu = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            m = re.fullmatch(r"frames: run (\d+) drawn (\d+)\n", line)
            if m:
                self.reports.append((int(m.group(1)), int(m.group(2))))
            else:
                self.errors.append(line)
                if line.startswith("MenuScene::initUI"):
                    self.on_menu.set()

    def frame_counts(self):
        before = len(self.reports)
        self.proc.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + QUIT_WITHIN
        while len(self.reports) == before:
            if time.monotonic() > deadline:
                raise AssertionError("no frame report within a second of SIGUSR1")
            time.sleep(0.002)
        return self.reports[-1]

    def asleep(self):
        """Whether no frame has run for STILL_FOR seconds on the menu."""
        if not self.on_menu.is_set():
            return False
        counts = self.frame_counts()
        if counts != self.still_counts:
            self.still_counts, self.still_since = counts, time.monotonic()
        return time.monotonic() - self.still_since >= STILL_FOR

    def stderr(self):
        self.reader.join(5)
        return "".join(self.errors)


def saved_coins(store):
    try:
        root = ElementTree.parse(os.path.join(store, "UserDefault.xml")).getroot()
    except (OSError, ElementTree.ParseError) as error:
        return f"no readable store ({error})"
    for entry in root.iter("entry"):
        if entry.get("key") == "LeftCoins_Number":
            return entry.text
    return "nothing"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--send-close", required=True)
    args = parser.parse_args()
    # The games must see the signals with their usual meaning, whatever started this test.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        if signal.getsignal(number) == signal.SIG_IGN:
            signal.signal(number, signal.SIG_DFL)

    def helper(*options):
        def ask(game):
            env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
            subprocess.run([args.send_close, *options, str(game.proc.pid)], env=env, check=True)
        return ask

    def window_gone(game):
        """Seconds until the game's window left the screen, or None after QUIT_WITHIN."""
        start = time.monotonic()
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        while time.monotonic() - start < QUIT_WITHIN:
            if game.proc.poll() is not None or subprocess.run(
                    [args.send_close, "--shown", str(game.proc.pid)], env=env).returncode == 1:
                return time.monotonic() - start
            time.sleep(0.01)
        return None

    cases = [("close request", helper()), ("window destroyed outside", helper("--destroy")),
             ("display connection cut", helper("--kill-client"))] + [
        (sig.name, lambda game, sig=sig: game.proc.send_signal(sig))
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]
    games = [(Game(name, args.exe, args.src, args.data), ask) for name, ask in cases]
    failures = []
    try:
        waiting = list(games)
        deadline = time.monotonic() + ASLEEP_WITHIN
        while waiting:
            time.sleep(0.5)
            for game, ask in list(waiting):
                if game.proc.poll() is not None:
                    failures.append(f"{game.name}: the game ended early ({game.proc.returncode}):\n{game.stderr()}")
                    waiting.remove((game, ask))
                    continue
                if not game.asleep():
                    continue
                counts = game.still_counts
                waiting.remove((game, ask))
                start = time.monotonic()
                ask(game)
                gone = window_gone(game)
                if gone is None:
                    failures.append(f"{game.name}: its window still shown a second after, asleep at {counts}")
                try:
                    status = game.proc.wait(timeout=ENDED_WITHIN)
                except subprocess.TimeoutExpired:
                    failures.append(f"{game.name}: still running {ENDED_WITHIN:.0f} s after, asleep at {counts}")
                    continue
                took = time.monotonic() - start
                print(f"{game.name}: asleep at {counts}, window gone after "
                      f"{'-' if gone is None else f'{gone * 1000:.0f}'} ms, ended after {took * 1000:.0f} ms "
                      f"with status {status}")
                err = game.stderr()
                if status != 0:
                    failures.append(f"{game.name}: status {status}:\n{err}")
                # A window gone fails the requests still made on it: expected, and told by the one line.
                if "X error" in err:
                    failures.append(f"{game.name}: X errors in the log:\n{err}")
                if saved_coins(game.store) != COINS:
                    failures.append(f"{game.name}: the store on disk holds coins {saved_coins(game.store)}, "
                                    f"expected {COINS}")
                leak = re.search(r"#\d+ 0x[0-9a-f]+ in [^\n]*" + re.escape(args.src) +
                                 r"/(app|engine|game|platform|shell)/", err)
                if leak:
                    failures.append(f"{game.name}: the leak check found memory of ours left at exit:\n{err}")
            if waiting and time.monotonic() > deadline:
                for game, _ in waiting:
                    failures.append(f"{game.name}: never asleep on the menu (frames {game.still_counts})")
                break
    finally:
        for game, _ in games:
            if game.proc.poll() is None:
                game.proc.kill()
                game.proc.wait()
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
