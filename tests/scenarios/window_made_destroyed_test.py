#!/usr/bin/env python3
"""A window destroyed by another program while the game makes it ends the game.

The send_close helper takes the game's window away at the worst moments of its making, one row
each, with no window manager on the display:

- as soon as it is created (--destroy-new: each new top-level window destroyed at its
  CreateNotify), before SDL has asked anything of it;
- just before it is mapped (--destroy-at-map: the helper takes the manager's place and destroys
  the window at its map request), while SDL waits for a map that never comes.

Either way the game must end on its own with one line saying so and status 0 (saved: it held its
data folder already) or 2 (no window could be opened): never a crash, never a game left running
with no window and its folder held. The helper must say it destroyed a window, else the row
fails (it did not do its part). Each way of drawing (tools/renderers.py) is a run of its own; a
game that reached its map request must have drawn the way the run is for.

    window_made_destroyed_test.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR
                                  --send-close HELPER [--renderer software|opengl|device]
"""

import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402

READY_WITHIN = 30.0  # seconds for the helper to watch the display
# For the game to end: its start takes a fraction of a second, a busy machine (and a sanitizer
# build) more; a game that hangs runs for ever. Both rows fit in the display's own limit.
ENDED_WITHIN = 90.0
LINE = "the window was destroyed by another program while it was being made; the game ends"
# The helper's destruction reaches the server when the helper gets to run: on a busy machine the game
# may have made its window by then, and ends as for any window destroyed by another program. That
# end is sound too, but not what the row is for: the row is run again, up to TRIES times, and one
# run must have its window destroyed while it is being made.
LATE_LINE = "the window was destroyed by another program; the game ends"
MADE_LINE = "window: renderer "
TRIES = 5
CASES = [
    # (row, helper's mode, whether the game reaches its map request and names its renderer first)
    ("destroyed as it is created", "--destroy-new", False),
    ("destroyed at its map request", "--destroy-at-map", True),
]


class Helper:
    """send_close in a destroying mode, its lines read as they come."""

    def __init__(self, path, mode):
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        self.proc = subprocess.Popen([path, mode], env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.ready = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.strip())
            if line.strip() == "ready":
                self.ready.set()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.reader.join(5)
        return [line for line in self.lines if line.startswith("destroyed ")]


def run_case(args, row, mode, reaches_map):
    """What is wrong with the row, as a list of lines, and whether the destruction came only once
    the window was made."""
    helper = Helper(args.send_close, mode)
    store = os.path.join(args.data, mode.strip("-"), "store")
    os.makedirs(store, exist_ok=True)
    game = None
    try:
        if not helper.ready.wait(READY_WITHIN):
            return [f"{row}: the helper did not start watching: {helper.lines}"], False
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
        command = renderers.command(args.renderer, [args.exe, "--data-dir", store, "--net", "down"], env)
        start = time.monotonic()
        game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, errors="replace")
        err = []
        reader = threading.Thread(target=lambda: err.append(game.stderr.read()), daemon=True)
        reader.start()
        shown = False
        while game.poll() is None and not shown and time.monotonic() - start < ENDED_WITHIN:
            time.sleep(0.2)
            # A window on screen was not taken away: the helper did not do its part.
            shown = subprocess.run([args.send_close, "--shown", str(game.pid)], env=helper.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if game.poll() is None:
            game.kill()
            game.wait()
            reader.join(5)
            if shown:
                return [f"{row}: the game shows its window (the helper destroyed nothing: {helper.lines}):\n{err}"], False
            return [f"{row}: still running {ENDED_WITHIN:.0f} s after its start, with no window:\n{err}"], False
        took = time.monotonic() - start
        reader.join(5)
        err = "".join(err)
        print(f"{row}: ended after {took:.1f} s with status {game.returncode}")
        failures = []
        destroyed = helper.stop()
        if not destroyed:
            failures.append(f"{row}: the helper destroyed no window (it did not do its part): {helper.lines}")
        if game.returncode not in (0, 2):
            failures.append(f"{row}: status {game.returncode}")
        late = (LINE not in err and err.count(LATE_LINE) == 1 and MADE_LINE in err
                and err.index(MADE_LINE) < err.index(LATE_LINE))
        if late:
            print(f"{row}: the window was destroyed only once it was made")
        elif err.count(LINE) != 1:
            failures.append(f"{row}: not the one line {LINE!r}")
        if "X error" in err or "saving" in err:
            failures.append(f"{row}: X errors or a word of saving in the log")
        if reaches_map:
            drew = renderers.check_log(args.renderer, err)
            if drew:
                failures.append(f"{row}: {drew}")
        return [f"{failure}:\n{err}" for failure in failures], late
    finally:
        if game and game.poll() is None:
            game.kill()
            game.wait()
        if helper.proc.poll() is None:
            helper.stop()


def main():
    args = renderers.arguments("--send-close", src_needed=False)
    if not args:
        return 0
    failures = []
    for row, mode, reaches_map in CASES:
        for _ in range(TRIES):
            failed, late = run_case(args, row, mode, reaches_map)
            failures += failed
            if failed or not late:
                break
        else:
            failures.append(f"{row}: in {TRIES} runs the window was never destroyed while it was being made")
    for failure in failures:
        print(failure, file=sys.stderr)
    print("a window destroyed while it is made: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
