#!/usr/bin/env python3
"""The game in a window under a real window manager (openbox), as players run it.

Openbox is started on the test's own display, and each game's window must sit in a frame of it
(reparented away from the root, the root's _NET_SUPPORTING_WM_CHECK naming the manager's window),
else the test fails: none of the rows below says anything about a window the manager does not hold.
Two games side by side, each in review mode (no network) with coins from a launch notification:

- closed through the manager (_NET_CLOSE_WINDOW: the manager sends WM_DELETE_WINDOW), once asleep
  on the main menu (no frame for two seconds): its window leaves the screen, and it ends with status
  0, its store on disk holding the coins, no X error in its log;
- minimised through the manager (WM_CHANGE_STATE, IconicState) while the loading screen animates
  (its frame reports, `kill -USR1`, show frames drawn): the manager marks it iconic and takes it off
  the screen, and the game goes to the background (it says so): from then on no frame runs or is
  drawn for two seconds, and its game time stands still (the loading screen, due to move on after
  4.5 s, does not);
- restored (_NET_ACTIVE_WINDOW, as a taskbar asks): normal and on screen again, it draws again and
  moves on to the main menu; then closed through the manager as the first, with the same end.

Each way of drawing (tools/renderers.py) is a run of its own, and the log must show it taken.

What the manager and the game do is awaited, never a fixed time: on a busy machine a frame may take
a good part of a second (OpenGL drawing in software) and the manager may answer late; the bounds
only catch what never comes.

    window_manager_test.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR --send-close HELPER
                           [--renderer software|opengl|device]
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402
from window_game import Failed, WindowGame, saved_coins  # noqa: E402

MANAGER_WITHIN = 60.0  # seconds for openbox to take the display (its first start may build font caches)
FRAMED_WITHIN = 60.0  # for a started game's window to sit in the manager's frame
MENU_WITHIN = 180.0  # to the main menu (the loading screen takes a few; a busy machine more)
ANSWER_WITHIN = 10.0  # for the manager to carry out a request, and the game to answer it
STILL_FOR = 2.0  # minimised: no frame for this long
DRAWS_WITHIN = 5.0  # for the next frame drawn of an animating screen, and after a restore
ENDED_WITHIN = 60.0  # after the window went (the sanitizers' leak check scans the whole memory)
COINS = "30"
BACKGROUND_LINE = "window: minimised; the game is in the background"


def dies_with_us():
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Helper:
    def __init__(self, path):
        self.path = path
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")

    def run(self, *args):
        """(status, first line printed)"""
        done = subprocess.run([self.path, *map(str, args)], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
        return done.returncode, done.stdout.strip()

    def until(self, what, within, *args, expect=0, printed=None):
        """Runs the helper until it ends with `expect` (and prints `printed`); its last answer."""
        deadline = time.monotonic() + within
        while True:
            status, out = self.run(*args)
            if status == expect and (printed is None or out == printed):
                return out
            if time.monotonic() > deadline:
                raise Failed(f"{what}: not within {within:.0f} s (send_close {' '.join(map(str, args))}: "
                             f"status {status}, {out!r})")
            time.sleep(0.05)


class Game(WindowGame):
    def __init__(self, name, exe, data, renderer):
        # No online parameters: the loading screen moves on only 4.5 s of game time after the start.
        super().__init__(name, exe, os.path.join(data, name, "store"), [
            "--net", "down", "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip=",
            "--launch-notification", COINS], renderer)


def wait_for(what, within, condition, game):
    deadline = time.monotonic() + within
    while not condition():
        game.check_running()
        if time.monotonic() > deadline:
            raise Failed(f"{what}: not within {within:.0f} s")
        time.sleep(0.05)


def close_through_manager(game, helper):
    """Asleep on the menu, the manager's close: the window off the screen within a second, then
    status 0 and saved."""
    wait_for("the game asleep on the main menu", MENU_WITHIN, game.asleep, game)
    counts = game.still_counts
    helper.run("--wm-close", game.pid)
    start = time.monotonic()
    try:
        helper.until("the window off the screen after the manager's close", ANSWER_WITHIN, "--shown", game.pid,
                     expect=1)
    except Failed as failure:
        # How late, if at all, for the report.
        try:
            helper.until("", ENDED_WITHIN, "--shown", game.pid, expect=1)
            late = f"it went {time.monotonic() - start:.1f} s after"
        except Failed:
            late = f"still there {ENDED_WITHIN:.0f} s after"
        raise Failed(f"{failure}, asleep at {counts}; {late}")
    try:
        status = game.proc.wait(timeout=ENDED_WITHIN)
    except subprocess.TimeoutExpired:
        raise Failed(f"still running {ENDED_WITHIN:.0f} s after the manager's close")
    err = game.stderr()
    if status != 0:
        raise Failed(f"status {status} after the manager's close:\n{err}")
    if "X error" in err:
        raise Failed(f"X errors in the log:\n{err}")
    if saved_coins(game.store) != COINS:
        raise Failed(f"the store on disk holds coins {saved_coins(game.store)}, expected {COINS}")
    drew = renderers.check_log(game.renderer, err)
    if drew:
        raise Failed(f"not drawn the {game.renderer} way: {drew}:\n{err}")


def closed(game, helper):
    close_through_manager(game, helper)
    print(f"{game.name}: closed through the manager, status 0, coins {COINS} saved")


def minimised_and_restored(game, helper):
    # The loading screen animates: frames are drawn until it moves on.
    wait_for("frames drawn", MENU_WITHIN, lambda: game.frame_counts()[1] > 0, game)
    first = game.frame_counts()
    # The next picture of its animation, a quarter of a second of game time away, however long a frame takes.
    drawing = first
    deadline = time.monotonic() + DRAWS_WITHIN
    while drawing[1] <= first[1] and not game.on_menu.is_set() and time.monotonic() < deadline:
        time.sleep(0.05)
        drawing = game.frame_counts()
    if game.on_menu.is_set():
        raise Failed("the loading screen moved on before it could be minimised")
    if drawing[1] <= first[1]:
        raise Failed(f"the loading screen draws no frames before it is minimised ({first}, then {drawing} "
                     f"{DRAWS_WITHIN:.0f} s later)")

    helper.run("--minimise", game.pid)
    helper.until("iconic after the manager's minimise", ANSWER_WITHIN, "--state", game.pid, printed="iconic")
    helper.until("off the screen after the manager's minimise", ANSWER_WITHIN, "--shown", game.pid, expect=1)
    # The frame under way when the window went may still end; none after the game says it is away.
    wait_for("the game's line that it is in the background", ANSWER_WITHIN,
             lambda: any(line.startswith(BACKGROUND_LINE) for line in game.lines), game)
    stopped = game.frame_counts()
    time.sleep(STILL_FOR)
    still = game.frame_counts()
    if still != stopped:
        raise Failed(f"frames ran or were drawn while minimised: {stopped}, then {still} after {STILL_FOR:.0f} s")
    if game.on_menu.is_set():
        raise Failed("the loading screen moved on while minimised: the game's time ran in the background")

    helper.run("--activate", game.pid)
    helper.until("normal after the manager's restore", ANSWER_WITHIN, "--state", game.pid, printed="normal")
    helper.until("on the screen after the manager's restore", ANSWER_WITHIN, "--shown", game.pid)
    wait_for("frames drawn after the restore", DRAWS_WITHIN, lambda: game.frame_counts()[1] > still[1], game)
    wait_for("the main menu after the restore", MENU_WITHIN, game.on_menu.is_set, game)
    print(f"{game.name}: drawing at {drawing}, minimised at {stopped} and still {STILL_FOR:.0f} s later, "
          f"drawing again after the restore")
    close_through_manager(game, helper)
    print(f"{game.name}: closed through the manager, status 0, coins {COINS} saved")


def main():
    args = renderers.arguments("--send-close")
    if not args:
        return 0
    openbox = shutil.which("openbox")
    if not openbox:
        print("skipped: openbox is missing (deps/apt-packages.txt)")
        return 0
    helper = Helper(args.send_close)
    # Openbox's settings and cache go to the scratch folder, not to the home of whoever runs this.
    home = os.path.join(args.data, "openbox")
    env = dict(os.environ, **{name: os.path.join(home, name.lower())
                              for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME")})
    manager = subprocess.Popen([openbox, "--sm-disable"], env=env, preexec_fn=dies_with_us,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True, errors="replace")
    rows = [("closed", closed), ("minimised-and-restored", minimised_and_restored)]
    games = []
    failures = []
    try:
        try:
            name = helper.until("openbox running on the display", MANAGER_WITHIN, "--manager")
        except Failed:
            if manager.poll() is None:
                manager.terminate()
            raise Failed(f"openbox never took the display:\n{manager.communicate()[1]}")
        if name != "Openbox":
            raise Failed(f"the window manager on the display is {name!r}, not openbox")
        print(f"window manager: {name} ({args.renderer} renderer)")
        games = [(Game(row, args.exe, args.data, args.renderer), play) for row, play in rows]

        def play_row(game, play):
            try:
                helper.until("the game's window in the manager's frame", FRAMED_WITHIN, "--managed", game.pid)
                play(game, helper)
            except Failed as failure:
                log = "".join(game.lines[-30:])
                failures.append(f"{game.name}: {failure}\n(the game's last lines:)\n{log}")

        threads = [threading.Thread(target=play_row, args=row) for row in games]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if manager.poll() is not None:
            failures.append(f"openbox ended during the test (status {manager.returncode}):\n"
                            f"{manager.stderr.read()}")
    except Failed as failure:
        failures.append(str(failure))
    finally:
        for game, _ in games:
            if game.proc.poll() is None:
                game.proc.kill()
                game.proc.wait()
        if manager.poll() is None:
            manager.terminate()
            manager.wait()
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
