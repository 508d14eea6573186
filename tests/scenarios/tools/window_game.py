"""A game the window tests start in a window on their display, as a player would, drawing the way a
row of the test is for (renderers.py): its standard error read by a thread of its own, its frame
reports (`kill -USR1`: "frames: run N drawn M copies C waiting W freed F", printed at once without
waking it: the frames run and drawn, and the window renderer's texture copies as the last frame was
shown, those let go and not yet freed, and those freed so far) apart from the rest, and the store it
saves its coins in.
"""

import os
import re
import signal
import subprocess
import threading
import time
import xml.etree.ElementTree as ElementTree

import renderers

REPORT_WITHIN = 1.0  # seconds for a frame report after SIGUSR1
# No frame for this long on the main menu: no timer is due soon (the start-up poll runs once a
# second), so the window sleeps until it is woken.
STILL_FOR = 2.0
MENU_LINE = "MenuScene::initUI"  # the main menu logs its set-up
# A window that shows the menu: many colours, and light on the whole (the menu's background is a
# pale sky). A window left blank is one colour; one drawn black with a few specks is dark.
PICTURE_COLOURS = 100
PICTURE_MEAN = 0.3


FRAME_REPORT = re.compile(r"frames: run (\d+) drawn (\d+) copies (\d+) waiting (\d+) freed (\d+)\n")


class Failed(Exception):
    pass


class WindowGame:
    def __init__(self, name, exe, store, args, renderer):
        self.name = name
        self.store = store
        self.renderer = renderer
        os.makedirs(store)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
        command = renderers.command(renderer, [exe, "--data-dir", store, *args], env)
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        self.pid = self.proc.pid
        self.reports = []
        self.still_counts, self.still_since = None, 0.0
        self.lines = []
        self.on_menu = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            m = FRAME_REPORT.fullmatch(line)
            if m:
                self.reports.append(tuple(int(number) for number in m.groups()))
            else:
                self.lines.append(line)
                if line.startswith(MENU_LINE):
                    self.on_menu.set()

    def check_running(self):
        if self.proc.poll() is not None:
            raise Failed(f"the game ended early with status {self.proc.returncode}:\n{self.stderr()}")

    def frame_counts(self):
        """(frames run, frames drawn), reported at once on SIGUSR1."""
        return self.frame_report()[:2]

    def frame_report(self):
        """(frames run, frames drawn, texture copies, copies waiting, copies freed), reported at once
        on SIGUSR1."""
        before = len(self.reports)
        self.check_running()
        self.proc.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + REPORT_WITHIN
        while len(self.reports) == before:
            if time.monotonic() > deadline:
                raise Failed("no frame report within a second of SIGUSR1")
            time.sleep(0.002)
        return self.reports[-1]

    def asleep(self):
        """Whether no frame has run for STILL_FOR seconds on the main menu (the loading screen
        sleeps between its timers too)."""
        if not self.on_menu.is_set():
            return False
        counts = self.frame_counts()
        if counts != self.still_counts:
            self.still_counts, self.still_since = counts, time.monotonic()
        return time.monotonic() - self.still_since >= STILL_FOR

    def wake(self):
        """Asleep is to be seen afresh (after something that makes it draw)."""
        self.still_counts, self.still_since = None, 0.0

    def stderr(self):
        self.reader.join(5)
        return "".join(self.lines)


def saved_coins(store):
    """The coins in the store on disk, or what stands in their place."""
    try:
        root = ElementTree.parse(os.path.join(store, "UserDefault.xml")).getroot()
    except (OSError, ElementTree.ParseError) as error:
        return f"no readable store ({error})"
    for entry in root.iter("entry"):
        if entry.get("key") == "LeftCoins_Number":
            return entry.text
    return "nothing"


def picture_failure(game, send_close, path):
    """None when the game's window, raised above the others, shows the menu (its picture taken into
    path, through the send_close helper's --id); else why not."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    ids = subprocess.run([send_close, "--id", str(game.pid)], env=env, capture_output=True,
                         text=True).stdout.split()
    if len(ids) != 1:
        return f"{game.name}: not one window on screen to take a picture of: {ids}"
    time.sleep(0.5)  # raised: the part the others hid is drawn again
    taken = subprocess.run(["/usr/bin/import", "-window", ids[0], path], capture_output=True, text=True)
    if taken.returncode != 0:
        return f"{game.name}: no picture of its window: {taken.stderr}"
    measured = subprocess.run(["/usr/bin/convert", path, "-format", "%k %[fx:mean]", "info:"],
                              capture_output=True, text=True).stdout.split()
    colours, mean = int(measured[0]), float(measured[1])
    if colours < PICTURE_COLOURS or mean < PICTURE_MEAN:
        return f"{game.name}: its window shows {colours} colours, mean {mean:.2f} (not the menu: {path})"
    return None


# Coins a game of the tests is started with (a launch notification): the store on disk must hold
# them after the game ends saved.
COINS = "30"


class PlayersGame(WindowGame):
    """A game started as a player starts it, offline with the sample online parameters, holding COINS
    coins, in a folder of its own named after the row (its store in "store" there)."""

    def __init__(self, name, exe, src, data, renderer):
        self.folder = os.path.join(data, re.sub(r"\W+", "-", name))
        super().__init__(name, exe, os.path.join(self.folder, "store"), [
            "--net", "down", "--online-config", os.path.join(src, "resources", "online-params.json"),
            "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip=",
            "--launch-notification", COINS], renderer)
