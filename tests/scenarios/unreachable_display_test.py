#!/usr/bin/env python3
"""A window game whose display does not answer ends at once, visibly, and leaves no trace.

Each row starts the game in window mode on a display that cannot be opened: a DISPLAY with no
server behind it, a server that wants an X cookie the game lacks, a WAYLAND_DISPLAY that names no
compositor (with and without XDG_RUNTIME_DIR), no display at all, an X server stopped (SIGSTOP) and
a TCP port that takes the connection and never answers (both frozen displays: the game must give
up on them within its time limit); or a video driver chosen in SDL_VIDEODRIVER that shows no window
(dummy, offscreen) or one that cannot start (wayland, next to a live X display it must not fall back
to). The game must not play on unseen, nor wait for ever: it ends with status 2 within a bound, the
first line it prints is its own (no library's complaint before it) and names the display or driver
it tried, and it has made nothing at all: its data folder does not exist afterwards. A game started
next on that folder runs (a headless one, status 0, not 3).

The same server with the cookie given shows that the row fails for the cookie alone: there the
game opens its window on X11 and ends with status 0 on SIGTERM.

    unreachable_display_test.py --exe zivara-quiz --data SCRATCH_DIR
"""

import argparse
import concurrent.futures
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
from on_display import start_server, stop_server  # noqa: E402

ENDS_WITHIN = 60.0  # a bound for a hang, not a timing: the game ends as soon as SDL gives up
# A display that takes the connection and never answers: the game gives up after a few seconds of its
# own (5); this bound leaves room for a busy machine.
FROZEN_ENDS_WITHIN = 20.0
UP_WITHIN = 180.0
COOKIE = "0123456789abcdef0123456789abcdef"


def free_display_number():
    """A display number with neither a socket nor a lock file: no server answers there."""
    for number in range(917, 960):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise RuntimeError("no free display number")


def silent_display():
    """A TCP port for an X display that takes connections and never answers: (socket, "127.0.0.1:N").
    Its numbers are apart from free_display_number's: Xlib tries TCP where a display's socket is missing."""
    for number in range(960, 1000):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(8)  # the kernel completes the connection; nobody ever reads from it
        return listener, "127.0.0.1:%d" % number
    raise RuntimeError("no free port for a silent display")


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


def without(env, name):
    env.pop(name, None)
    return env


def game_env(scratch, **names):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
    env.update(SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0", XDG_RUNTIME_DIR=scratch,
               XAUTHORITY=os.path.join(scratch, "no-cookies"))
    env.update(names)
    return env


def check_unreachable(exe, scratch, name, env, named, within=ENDS_WITHIN, data_dir=True, unsaid=()):
    """The failures of one row (a list of strings): `named` lists what the game's line must say, `unsaid`
    what its output must not. With `data_dir` false the game is given no --data-dir: it would make its
    folder under XDG_DATA_HOME."""
    home = os.path.join(scratch, name, "home")
    folder = os.path.join(scratch, name, "data") if data_dir else os.path.join(home, "zivara-quiz")
    env = dict(env, XDG_DATA_HOME=home)
    start = time.monotonic()
    try:
        game = subprocess.run([exe, "--net", "down"] + (["--data-dir", folder] if data_dir else []), env=env,
                              stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                              timeout=within)
    except subprocess.TimeoutExpired:
        return ["%s: still running after %g s (playing without a window, or waiting for the display?)"
                % (name, within)]
    took = time.monotonic() - start
    sys.stdout.write("%s: status %d after %.1f s\n" % (name, game.returncode, took))
    failures = []
    if game.returncode != 2:
        failures.append("%s: status %d, not 2 (after %.1f s)" % (name, game.returncode, took))
    lines = game.stderr.splitlines()
    if not lines or not lines[0].startswith("zivara-quiz: ") or named[0] not in lines[0]:
        failures.append("%s: the first line is not the game's own naming %s:\n%s"
                        % (name, named[0], game.stderr[-2000:]))
    elif any(text not in game.stderr for text in named):
        failures.append("%s: the message does not say %s:\n%s" % (name, " and ".join(named), game.stderr[-2000:]))
    if any(text in game.stderr for text in unsaid):
        failures.append("%s: the output says %s:\n%s" % (name, " or ".join(unsaid), game.stderr[-2000:]))
    for made in (folder, home):
        if os.path.lexists(made):
            failures.append("%s: the game left %s behind: %s" % (name, made, sorted(
                os.path.relpath(os.path.join(top, entry), made) for top, dirs, files in os.walk(made)
                for entry in dirs + files)))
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
    cannot = "cannot be opened"
    no_answer = "does not answer"
    # name, environment, what the game's line says, the bound for its end
    # An X display with no server: the line names the socket tried and what the connection met, never
    # the Wayland library's complaint (no Wayland display was named; XDG_RUNTIME_DIR is unset in one row).
    no_socket = ['"%s"' % no_server, cannot, '"/tmp/.X11-unix/X%s": No such file or directory' % no_server[1:],
                 "port %d: " % (6000 + int(no_server[1:]))]
    rows = [
        ("no-server", game_env(scratch, DISPLAY=no_server), no_socket, ENDS_WITHIN, True, ["wayland", "Wayland"]),
        ("no-server-no-runtime-dir", without(game_env(scratch, DISPLAY=no_server), "XDG_RUNTIME_DIR"), no_socket,
         ENDS_WITHIN, True, ["XDG_RUNTIME_DIR", "wayland", "Wayland"]),
        ("no-compositor", game_env(scratch, WAYLAND_DISPLAY="zq-no-compositor"), ['"zq-no-compositor"', cannot],
         ENDS_WITHIN),
        ("no-runtime-dir", without(game_env(scratch, WAYLAND_DISPLAY="zq-no-compositor"), "XDG_RUNTIME_DIR"),
         ['"zq-no-compositor"', cannot], ENDS_WITHIN),
        ("no-display", game_env(scratch), ["no display", "--headless"], ENDS_WITHIN, False),
    ]
    listener, silent = silent_display()
    rows.append(("silent-port", game_env(scratch, DISPLAY=silent), ['"%s"' % silent, cannot, no_answer],
                 FROZEN_ENDS_WITHIN))
    auth_file = os.path.join(scratch, "cookies")
    server, display = start_server_with_cookie(auth_file)
    stopped, stopped_display = start_server()
    try:
        if server:
            live = dict(DISPLAY=display, XAUTHORITY=auth_file)
            rows += [
                ("no-cookie", game_env(scratch, DISPLAY=display),
                 ['"%s"' % display, cannot, "the X server refused the connection: Authorization required"],
                 ENDS_WITHIN, True, ["wayland", "Wayland"]),
                ("dummy-driver", game_env(scratch, SDL_VIDEODRIVER="dummy", **live),
                 ['"dummy"', "no window", "--headless"], ENDS_WITHIN),
                ("offscreen-driver", game_env(scratch, SDL_VIDEODRIVER="offscreen", **live),
                 ['"offscreen"', "no window", "--headless"], ENDS_WITHIN),
                ("wayland-chosen", without(game_env(scratch, SDL_VIDEODRIVER="wayland", **live), "XDG_RUNTIME_DIR"),
                 ['"wayland"', "no window"], ENDS_WITHIN),
            ]
        else:
            print("no Xvfb or xauth: the cookie and chosen-driver rows are skipped")
        if stopped:
            stopped.send_signal(signal.SIGSTOP)
            rows.append(("stopped-server", game_env(scratch, DISPLAY=stopped_display),
                         ['"%s"' % stopped_display, cannot, no_answer], FROZEN_ENDS_WITHIN))
        else:
            print("no Xvfb: the stopped server row is skipped")
        # Side by side: the frozen rows each take the game's whole time limit.
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(rows)) as pool:
            for found in pool.map(lambda row: check_unreachable(args.exe, scratch, *row), rows):
                failures += found
        if server:
            failures += check_reachable(args.exe, scratch, game_env(scratch, DISPLAY=display, XAUTHORITY=auth_file))
    finally:
        listener.close()
        if stopped:
            stopped.send_signal(signal.SIGCONT)
            stop_server(stopped)
        if server:
            stop_server(server)
    for failure in failures:
        print(failure)
    print("a display that does not answer: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
