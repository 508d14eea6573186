#!/usr/bin/env python3
"""The game in a window on X displays of other colour depths than 24, each row on an Xvfb of its own.

Where SDL's software renderer cannot draw (a depth of 30, 10 bits a colour, as some desktops run:
SDL has no window surface of that format), the game draws with the next renderer SDL has (OpenGL),
on its default path, on a graphics device's path (the stand-in device of tools/stand_in_device.py)
and with SDL_RENDER_DRIVER=software alike; its renderer line says which one draws and that software
could not be made. At a depth of 16 the software renderer draws. Each of these games must reach the
main menu and sleep there, show the menu in its window (the picture check of window_quit.py), and
end with status 0 on the window manager's close request (send_close), its coins saved.

Where no renderer can draw (a depth of 8), the game ends with status 2 and one line naming what each
renderer met, and leaves its data folder free for the next start (its lock can be taken).

    window_depths_test.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR --send-close HELPER
"""

import fcntl
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402
from on_display import start_server, stop_server  # noqa: E402
from window_game import COINS, PlayersGame as Game, picture_failure, saved_coins  # noqa: E402

ASLEEP_WITHIN = 180.0  # seconds to the menu, asleep (the loading screen takes a few; a busy machine more)
ENDED_WITHIN = 60.0
DEEP_COLOUR = r"opengl \(.+\); software could not be made: .+"
NONE_DRAWS = r"cannot draw into the window: no renderer could be made: (.+)"

# name, depth, way of drawing (renderers.py), the renderer line it must show (None: no window).
ROWS = [
    ("depth 30, default path", 30, "default", DEEP_COLOUR),
    ("depth 30, stand-in device", 30, "device", DEEP_COLOUR),
    ("depth 30, software chosen", 30, "software", DEEP_COLOUR),
    ("depth 16, default path", 16, "default", r"software"),
    ("depth 8, default path", 8, "default", None),
]


def folder_free(store):
    """None when the store's lock can be taken (no process holds the folder), else why not."""
    path = os.path.join(store, "zivara-quiz.lock")
    if not os.path.exists(path):
        return None
    fd = os.open(path, os.O_RDONLY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return None
    except OSError as error:
        return f"its data folder is still locked ({error})"
    finally:
        os.close(fd)


def check_no_window(game):
    """The depth-8 row: status 2, the line naming each renderer, the folder free."""
    try:
        status = game.proc.wait(timeout=ENDED_WITHIN)
    except subprocess.TimeoutExpired:
        return [f"{game.name}: still running {ENDED_WITHIN:.0f} s after its start, where nothing can draw"]
    err = game.stderr()
    failures = []
    if status != 2:
        failures.append(f"{game.name}: status {status}, expected 2:\n{err}")
    said = re.findall(r"^" + NONE_DRAWS + r"$", err, re.M)
    met = dict(part.split(": ", 1) for part in said[0].split("; ")) if len(said) == 1 else {}
    if not {"software", "opengl"} <= set(met):
        failures.append(f"{game.name}: no one line naming what each renderer met:\n{err}")
    free = folder_free(game.store)
    if free:
        failures.append(f"{game.name}: {free}")
    return failures


def check_closed(game, send_close, expected):
    """A row that draws: asleep on the menu, the menu in its window, closed with status 0, saved."""
    deadline = time.monotonic() + ASLEEP_WITHIN
    while not game.asleep():
        if game.proc.poll() is not None:
            return [f"{game.name}: the game ended early ({game.proc.returncode}):\n{game.stderr()}"]
        if time.monotonic() > deadline:
            return [f"{game.name}: never asleep on the menu (frames {game.still_counts})"]
        time.sleep(0.5)
    failures = []
    failure = picture_failure(game, send_close, os.path.join(game.folder, "window.png"))
    if failure:
        failures.append(failure)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([send_close, str(game.pid)], env=env, check=True)
    try:
        status = game.proc.wait(timeout=ENDED_WITHIN)
    except subprocess.TimeoutExpired:
        return failures + [f"{game.name}: still running {ENDED_WITHIN:.0f} s after the close request"]
    err = game.stderr()
    if status != 0:
        failures.append(f"{game.name}: status {status}:\n{err}")
    said = re.findall(r"^window: renderer (.*)$", err, re.M)
    if len(said) != 1 or not re.fullmatch(expected, said[0]):
        failures.append(f"{game.name}: the renderer lines {said}, not one matching {expected!r}:\n{err}")
    if game.renderer == "device" and renderers.DEVICE_TRIED not in err:
        failures.append(f"{game.name}: no line {renderers.DEVICE_TRIED!r}: the stand-in device was not seen")
    if saved_coins(game.store) != COINS:
        failures.append(f"{game.name}: the store on disk holds coins {saved_coins(game.store)}, expected {COINS}")
    return failures


def main():
    args = renderers.parser("--send-close").parse_args()
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        return 0
    shutil.rmtree(args.data, ignore_errors=True)
    os.makedirs(args.data)
    failures, skipped = [], []
    servers, games = [], []
    try:
        # Every row at once, each on a display of its own.
        for name, depth, renderer, expected in ROWS:
            why = renderers.unavailable(renderer)
            if why:
                skipped.append(f"{name}: {why}")
                continue
            server, display = start_server(depth=depth)
            if not server:
                failures.append(f"{name}: no Xvfb of depth {depth}")
                continue
            servers.append(server)
            os.environ["DISPLAY"] = display  # read by the game started now
            games.append((Game(name, args.exe, args.src, args.data, renderer), display, expected))
        for game, display, expected in games:
            # send_close and import find the window on the game's own display.
            os.environ["DISPLAY"] = display
            found = check_no_window(game) if expected is None else check_closed(game, args.send_close, expected)
            failures += found
            print(f"{game.name}: {'failed' if found else 'passed'}")
    finally:
        for game, _, _ in games:
            if game.proc.poll() is None:
                game.proc.kill()
                game.proc.wait()
        for server in servers:
            stop_server(server)
    for line in skipped:
        print(line)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
