#!/usr/bin/env python3
"""A window game whose display does not answer ends at once, and visibly.

Each row starts the game in window mode on a display that cannot be opened: a DISPLAY with no
server behind it, a server that wants an X cookie the game lacks, a WAYLAND_DISPLAY that names no
compositor. The game must not play on unseen (SDL would fall back to its off-screen driver): it
ends with status 2, its message names the display it tried, it has written no store, and its data
folder is free, so a game started next on it runs (a headless one, status 0, not 3).

The same server with the cookie given shows that the row fails for the cookie alone: there the
game opens its window on X11 and ends with status 0 on SIGTERM.

    unreachable_display_test.py --exe zivara-quiz --data SCRATCH_DIR
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
from on_display import start_server, stop_server  # noqa: E402

ENDS_WITHIN = 60.0  # a bound for a hang, not a timing: the game ends as soon as SDL gives up
UP_WITHIN = 180.0
COOKIE = "0123456789abcdef0123456789abcdef"


def free_display_number():
    """A display number with neither a socket nor a lock file: no server answers there."""
    for number in range(917, 1000):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise RuntimeError("no free display number")


def start_server_with_cookie(auth_file):
    """Xvfb that accepts only clients with the cookie in auth_file; (process, ":N") or (None, None)."""
    if not shutil.which("Xvfb") or not shutil.which("xauth"):
        return None, None
    open(auth_file, "wb").close()
    subprocess.run(["xauth", "-q", "-f", auth_file, "add", ":0", "MIT-MAGIC-COOKIE-1", COOKIE], check=True)
    server, display = start_server(["-auth", auth_file])
    if server:
        # The server checks cookies per display name: the entry must carry the one it took.
        subprocess.run(["xauth", "-q", "-f", auth_file, "add", display, "MIT-MAGIC-COOKIE-1", COOKIE], check=True)
    return server, display


def game_env(scratch, **names):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
    env.update(SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0", XDG_RUNTIME_DIR=scratch,
               XAUTHORITY=os.path.join(scratch, "no-cookies"))
    env.update(names)
    return env


def check_unreachable(exe, scratch, name, env, named):
    """The failures of one row (a list of strings)."""
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    start = time.monotonic()
    try:
        game = subprocess.run([exe, "--data-dir", folder, "--net", "down"], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                              timeout=ENDS_WITHIN)
    except subprocess.TimeoutExpired:
        return ["%s: still running after %g s (playing without a window?)" % (name, ENDS_WITHIN)]
    failures = []
    if game.returncode != 2:
        failures.append("%s: status %d, not 2 (after %.1f s)" % (name, game.returncode, time.monotonic() - start))
    if named not in game.stderr or "cannot be opened" not in game.stderr:
        failures.append("%s: the message does not name %s as a display that cannot be opened:\n%s"
                        % (name, named, game.stderr[-2000:]))
    written = [entry for entry in os.listdir(folder) if entry != "zivara-quiz.lock"]
    if written:
        failures.append("%s: the game left %s in its data folder" % (name, written))
    # The folder is free: the next game on it runs.
    nxt = subprocess.run([exe, "--headless", "--script", "-", "--data-dir", folder], input="wait 0.1\n",
                         env=game_env(scratch), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         errors="replace", timeout=120)
    if nxt.returncode != 0:
        failures.append("%s: the next game on its folder ended with status %d:\n%s"
                        % (name, nxt.returncode, nxt.stderr[-2000:]))
    return failures


def check_reachable(exe, scratch, env):
    """With the cookie, the same server shows the window (X11) and the game ends on SIGTERM."""
    folder = os.path.join(scratch, "with-cookie")
    os.makedirs(folder)
    game = subprocess.Popen([exe, "--data-dir", folder, "--net", "down"], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    seen = []
    deadline = time.monotonic() + UP_WITHIN
    up = False
    while time.monotonic() < deadline:
        line = game.stderr.readline()
        if not line:
            break
        seen.append(line)
        if line.startswith("MenuScene::initUI"):
            up = True
            break
    game.send_signal(signal.SIGTERM)
    _, rest = game.communicate(timeout=120)
    seen.append(rest)
    log = "".join(seen)
    failures = []
    if not up or "window: video driver x11" not in log or game.returncode != 0:
        failures.append("with the cookie: no window on X11 up to the menu, or status %d:\n%s"
                        % (game.returncode, log[-3000:]))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.data, ignore_errors=True)
    os.makedirs(args.data)
    scratch = args.data

    failures = []
    no_server = ":%d" % free_display_number()
    rows = [
        ("no-server", game_env(scratch, DISPLAY=no_server), '"%s"' % no_server),
        ("no-compositor", game_env(scratch, WAYLAND_DISPLAY="zq-no-compositor"), '"zq-no-compositor"'),
    ]
    auth_file = os.path.join(scratch, "cookies")
    server, display = start_server_with_cookie(auth_file)
    try:
        if server:
            rows.append(("no-cookie", game_env(scratch, DISPLAY=display), '"%s"' % display))
        else:
            print("no Xvfb or xauth: the cookie row is skipped")
        for name, env, named in rows:
            failures += check_unreachable(args.exe, scratch, name, env, named)
        if server:
            failures += check_reachable(args.exe, scratch, game_env(scratch, DISPLAY=display, XAUTHORITY=auth_file))
    finally:
        if server:
            stop_server(server)
    for failure in failures:
        print(failure)
    print("a display that does not answer: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
