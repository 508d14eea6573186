#!/usr/bin/env python3
"""The game in a window draws, and quits at once when asked, also while it sleeps.

One game per way of asking, side by side on one display, all drawing with the renderer the test
is run for (tools/renderers.py; the log must show it taken): each is started on the main menu in
review mode (no network) and left until it sleeps (its frame reports, `kill -USR1`, show no new
frame for two seconds; each report must come at once, without waking it). Its window, raised above
the others, must then show a picture (not one colour, not dark); drawing in software, the game must
hold none of OpenGL's libraries (on the stand-in device, OpenGL is asked in a process of its own).
Once it sleeps again it is asked to quit: the window manager's close request (WM_DELETE_WINDOW,
sent by the send_close helper), SIGTERM, SIGINT or SIGHUP. Or its window is taken away by another
program: destroyed (send_close --destroy), or its connection to the display cut (send_close
--kill-client). Each must take its window off the screen within a second (the store saved by then)
and end with status 0, its store on disk whole (the coins of its launch notification there), no
abort, no X error in its log (a window destroyed from outside fails the requests still made on it:
that is the one line saying it was destroyed), and in a sanitizer build nothing of ours left to the
leak check (a cut connection ends at once, without the leak check). The end itself may take longer
on a busy machine: the sanitizers' leak check scans the whole memory.

    window_quit.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR --send-close HELPER
                   [--renderer software|opengl|device]
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402
from window_game import COINS, PlayersGame, picture_failure, saved_coins  # noqa: E402

ASLEEP_WITHIN = 180.0  # seconds to the menu, asleep (the loading screen takes a few; a busy machine more)
QUIT_WITHIN = 1.0
ENDED_WITHIN = 60.0  # after the window went


class Game(PlayersGame):
    def __init__(self, *args):
        super().__init__(*args)
        self.pictured = False


def main():
    args = renderers.arguments("--send-close")
    if not args:
        return 0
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
    games = [(Game(name, args.exe, args.src, args.data, args.renderer), ask) for name, ask in cases]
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
                if not game.pictured:
                    game.pictured = True
                    failure = picture_failure(game, args.send_close, os.path.join(game.folder, "window.png"))
                    if failure:
                        failures.append(failure)
                    gl = renderers.gl_loaded(game.pid) if args.renderer != "opengl" else []
                    if gl:
                        failures.append(f"{game.name}: drawing in software with OpenGL's libraries loaded: {gl}")
                    game.wake()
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
                drew = renderers.check_log(args.renderer, err)
                if drew:
                    failures.append(f"{game.name}: {drew}:\n{err}")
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
