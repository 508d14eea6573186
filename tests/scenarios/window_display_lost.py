#!/usr/bin/env python3
"""A game whose display goes away, or stops answering, ends saved, or says what it could not save.

The game plays in a window on an Xvfb server of this test's own, drawing with the renderer the test
is run for (tools/renderers.py). Once its main menu is up (review mode: no timer of its own saves
anything meanwhile), its script fills the disk, takes a push of coins (their save fails, so they
are held in memory only), frees the disk (or leaves it full) and waits. Then, one game per case,
side by side, each on its own server:

- killed: the test kills the whole X server, as a display that crashes or a remote session that
  drops would. The game must end with status 0, say so in exactly one line, and have saved the
  pushed coins on its way out.
- stopped: the test stops the X server (SIGSTOP: a frozen display, a stalled ssh -X), then asks the
  game to quit (SIGTERM). Its loop is stuck in the display and never sees the request; the game
  must still end, with status 0, one line saying it did not end within 2 s, and the coins on disk.
  That line says how long had passed since the request by the game's own clock: 2 s, and not much
  more (at most 5 s). The end itself may come later on a busy machine (the kernel takes a while
  to take down a large process, the sanitizers' most of all), so it has a generous bound: a
  game that never ends still fails.
- killed, disk full / stopped, disk full: the same with the disk still full at the end: the coins
  cannot be saved, and the game must say so in its last line and end with status 4.
- killed, folder replaced: as killed, but first the data folder is moved away and a file put at
  its path: the path cannot hold the game's state, whatever the folder that left holds; the game
  must say so in its last line and end with status 4.
- stopped while drawing: the same as stopped, but the display stops answering in the middle of a
  frame: the game's next quad, once the coins wait in memory, stops the X server and never returns
  (a preloaded shim, tools/stop_display_shim.c, does both and says so), as a drawing call that is a
  request to a frozen display (OpenGL on a remote one) would. The scenes drawn meanwhile come from
  the script, which switches screens every second. The state is the game's own all the while it
  draws: the quit must be carried out as in stopped, status 0, the coins on disk.
- stopped at set-up: the X server is stopped as the game starts to make its window's renderer (the
  same shim), then the game is asked to quit. It holds nothing unsaved yet: it must end as in
  stopped, with status 0 (or 2, the display refused), never 4.

    window_display_lost.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR
                           --stop-shim SHIM.so [--renderer software|opengl|device]
"""

import os
import re
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402
from on_display import start_server, stop_server  # noqa: E402
from window_game import saved_coins  # noqa: E402

COINS = "30"
# The menu first (its set-up logs a line), then the credit the disk cannot take; the scene graph dumped
# on standard output tells the test that the disk is free again (or, left full, that the push is
# done). The waits are real time in a window: the first is a generous bound for the loading screen,
# the last outlasts the test.
SCRIPT = """wait 20
disk full
native push-points %s
%s
dump
%s
wait 600
"""
SWITCHING = "wait 1\ngoto SetScene\nwait 1\ngoto MenuScene\n" * 90
MENU_LINE = "MenuScene::initUI"
FAILED_SAVE_LINE = "PlatformUtil: progress could not be saved"
LOST_LINE = "the connection to the display was lost"
LAST_WORDS = LOST_LINE + "; saving and ending"
STUCK_LINE = re.compile(r"the game did not end within ([0-9.]+) s of the quit request \(([0-9.]+) s have passed; ")
UNSAVED_LINE = re.compile(r'zivara-quiz: ending with changes that could not be saved, lost: "[^"]*/UserDefault\.xml"')
CREDITED_WITHIN = 180.0  # the loading screen, the script's first wait, and a busy sanitizer build
ENDED_WITHIN = 60.0  # from the display's end, or the quit request, to the game's (a hang fails)
QUIT_WATCH = 2.0  # a quit request with the display frozen: carried out this long after it...
QUIT_WATCH_LATE = 5.0  # ...by the game's own clock, late by at most a busy machine's wake-up
SET_UP_WITHIN = 60.0  # to the window's renderer

# name: (what is done to the display, the disk freed before, the status expected)
CASES = {
    "killed": ("kill", True, (0,)),
    "stopped": ("stop", True, (0,)),
    "killed, disk full": ("kill", False, (4,)),
    "stopped, disk full": ("stop", False, (4,)),
    "killed, folder replaced": ("kill", True, (4,)),
    "stopped while drawing": ("stop while drawing", True, (0,)),
    "stopped at set-up": ("stop at set-up", None, (0, 2)),
}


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


def run_case(case, exe, data, renderer, shim):
    """One game on a server of its own, its display killed or stopped as the case says: the failures
    (a list of strings), the game's log after them."""
    action, freed, statuses = CASES[case]
    folder = os.path.join(data, re.sub(r"\W+", "-", case))
    store = os.path.join(folder, "store")
    os.makedirs(store, exist_ok=True)
    script = os.path.join(folder, "display-lost.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT % (COINS, "disk ok" if freed else "", SWITCHING if action == "stop while drawing" else ""))
    mark = os.path.join(folder, "stopped.txt")
    armed = os.path.join(folder, "armed")

    server, display = start_server()
    if not server:
        return ["%s: Xvfb did not start" % case]
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    if action in ("stop at set-up", "stop while drawing"):
        env.update(LD_PRELOAD=shim, ZQ_TEST_STOP_SERVER=str(server.pid), ZQ_TEST_STOP_MARK=mark,
                   ZQ_TEST_STOP_AT="set-up" if action == "stop at set-up" else "draw", ZQ_TEST_STOP_ARMED=armed,
                   ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    command = renderers.command(renderer, [
        exe, "--script", script, "--data-dir", store, "--net", "down",
        "--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip="], env)
    game = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    log = Log(game.stderr, (MENU_LINE, FAILED_SAVE_LINE))
    dumped = Log(game.stdout, ("{",))  # the dump after the push
    failures = []
    stopped = False

    def stopped_by_shim():
        # The shim's whole line: its file is there from the moment it is opened, before the line is in.
        deadline = time.monotonic() + SET_UP_WITHIN

        def said_so_far():
            return open(mark).read() if os.path.exists(mark) else ""

        while not said_so_far().endswith("\n") and game.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
        said = said_so_far()
        if not said.startswith("stopped"):
            failures.append("the shim did not stop the display (%r; the game %s)"
                            % (said, "ended" if game.poll() is not None else "runs"))
            return False
        return True

    try:
        if action == "stop at set-up":
            if not stopped_by_shim():
                return ["%s: %s" % (case, failure) for failure in failures] + [
                    "%s: the game's log:\n%s" % (case, log.text())]
            stopped = True
        else:
            deadline = time.monotonic() + CREDITED_WITHIN
            # Both: standard output and standard error are read by threads of their own, either may come first.
            awaited = (dumped.seen["{"], log.seen[FAILED_SAVE_LINE])
            while not all(event.is_set() for event in awaited) and game.poll() is None and time.monotonic() < deadline:
                dumped.seen["{"].wait(0.5)
            if game.poll() is not None:
                failures.append("the game ended before its display went (status %d)" % game.returncode)
            elif not log.seen[FAILED_SAVE_LINE].is_set() or not dumped.seen["{"].is_set():
                failures.append("no failed save of the pushed coins, then the dump, within %.0f s" % CREDITED_WITHIN)
            elif not log.seen[MENU_LINE].is_set():
                failures.append("the coins were pushed before the main menu was up: the script's first wait is "
                                "too short for this machine")
            elif saved_coins(store) == COINS:
                failures.append("the pushed coins were saved before the display went: nothing left for its end")
            if failures:
                return ["%s: %s" % (case, failure) for failure in failures] + [
                    "%s: the game's log:\n%s" % (case, log.text())]
            if case == "killed, folder replaced":
                os.rename(store, store + ".away")
                with open(store, "w") as planted:
                    planted.write("not a folder")
            if action == "kill":
                server.kill()
            elif action == "stop while drawing":
                open(armed, "w").close()
                stopped = stopped_by_shim()
                if not stopped:
                    return ["%s: %s" % (case, failure) for failure in failures] + [
                        "%s: the game's log:\n%s" % (case, log.text())]
            else:
                server.send_signal(signal.SIGSTOP)
                stopped = True
        if stopped:
            game.send_signal(signal.SIGTERM)
        start = time.monotonic()
        try:
            status = game.wait(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            status = None
            failures.append("still running %.0f s after its display went" % ENDED_WITHIN)
        if status is not None:
            text = log.text()
            lines = text.splitlines()
            lost = [line.rstrip("\n") for line in lines if LOST_LINE in line]
            stuck = [STUCK_LINE.match(line) for line in lines if STUCK_LINE.match(line)]
            unsaved = [line for line in lines if UNSAVED_LINE.match(line)]
            print("%s: the game ended with status %s after %.1f s%s, coins on disk %s" % (
                case, status, time.monotonic() - start,
                ", its quit carried out %s s after the request" % stuck[0].group(2) if stuck else "",
                saved_coins(store)))
            if status not in statuses:
                failures.append("status %s, not %s" % (status, " or ".join(map(str, statuses))))
            if lost != ([LAST_WORDS] if action == "kill" else []):
                failures.append("the lines about the display: %r" % lost)
            if action != "kill" and len(stuck) != 1:
                failures.append("the lines about a quit the game could not carry out: %r, not one"
                                % [match.string for match in stuck])
            elif action != "kill" and (float(stuck[0].group(1)) != QUIT_WATCH or
                                       not QUIT_WATCH <= float(stuck[0].group(2)) <= QUIT_WATCH_LATE):
                failures.append("the quit carried out by the game's clock not %g s (at most %g s) after the "
                                "request: %r" % (QUIT_WATCH, QUIT_WATCH_LATE, stuck[0].string))
            if action != "stop at set-up":
                drew = renderers.check_log(renderer, text)
                if drew:
                    failures.append(drew)
            replaced = case == "killed, folder replaced"
            if freed and not replaced and saved_coins(store) != COINS:
                failures.append("the store on disk holds coins %s, not the %s pushed while the disk was full"
                                % (saved_coins(store), COINS))
            if (freed is False or replaced) and (len(unsaved) != 1 or lines[-1] != unsaved[0]):
                failures.append("not one last line saying the coins could not be saved: %r" % unsaved)
            if freed is None and unsaved:
                failures.append("a line about unsaved changes from a game that held none: %r" % unsaved)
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
    args = renderers.arguments("--stop-shim")
    if not args:
        return 0
    results = {}
    threads = [threading.Thread(target=lambda case=case: results.__setitem__(
        case, run_case(case, args.exe, args.data, args.renderer, args.stop_shim))) for case in CASES]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    failures = [failure for case in CASES for failure in results.get(case, [case + ": no result"])]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
