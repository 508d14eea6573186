#!/usr/bin/env python3
"""Runs a command on a display of its own and ends with the command's own exit status.

Starts Xvfb with -displayfd, so that the server itself picks a free display number (no two runs
can pick the same, whatever else runs on the machine), runs the command with DISPLAY set to it,
then stops the server. The status is the command's: a signal that ended it is 128 + its number,
as a shell reports it. Problems of the display itself (it does not start) end with status 125.

    on_display.py [--term-when REGEX] [--limit SECONDS] [--depth BITS] -- COMMAND [ARGS...]

--term-when: the command's standard error is passed through, and SIGTERM is sent to it once a
line matches REGEX (the game is up), as a window's close button would close it.
--limit: the command is killed after that many seconds (status 124); default 240, under the
tests' own time limit.
--depth: the screen's colour depth (default 24; 30 as deep-colour desktops run, 16, 8).
"""

import argparse
import os
import re
import select
import signal
import subprocess
import sys
import threading
import time

SCREEN = "640x1136"
DEPTH = 24
START_WITHIN = 60.0


def ends_with_us():
    # The server goes when this script goes, also when a test's time limit kills it.
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_server(extra_args=(), depth=DEPTH, size=SCREEN):
    """Xvfb on a display it picks itself, its screen of that size (WIDTHxHEIGHT) and colour depth
    (more options in extra_args):
    (process, ":N"), or (None, None) when it does not start."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%sx%d" % (size, depth), "-nolisten", "tcp", *extra_args],
        pass_fds=(write_end,), preexec_fn=ends_with_us, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, text=True, errors="replace")
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + START_WITHIN
    # The server writes the number and a line feed once it takes connections.
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        server.kill()
        _, errors = server.communicate()
        print("on_display: Xvfb did not start:\n" + errors, file=sys.stderr)
        return None, None
    return server, ":" + number.strip().decode()


def stop_server(server):
    server.terminate()
    try:
        server.wait(timeout=20)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def hold(display):
    """A connection to the display, held until this process ends (the display's first, as a desktop
    session's own client is): an X server resets whenever its last client leaves, and closes
    unanswered the connections that come meanwhile. A test's helper that connects right after a
    game has ended would meet such a reset; the game itself is tested against it on purpose
    (busy_display_test.py), on servers of its own. None when it cannot be opened."""
    import ctypes
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return xlib.XOpenDisplay(display.encode()) or None


def run(command, display, term_when, limit):
    if not hold(display):
        print("on_display: the display %s cannot be opened" % display, file=sys.stderr)
        return 125
    env = dict(os.environ, DISPLAY=display)
    # The game draws on this display and nowhere else: no Wayland compositor of the session, and
    # no video driver chosen from outside (an off-screen one would pass a test with no window).
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    child = subprocess.Popen(command, env=env, stderr=subprocess.PIPE if term_when else None)
    reader = None
    if term_when:
        pattern = re.compile(term_when)

        def read():
            asked = False
            for line in iter(child.stderr.readline, b""):
                sys.stderr.buffer.write(line)
                sys.stderr.buffer.flush()
                if not asked and pattern.search(line.decode("utf-8", "replace")):
                    asked = True
                    child.send_signal(signal.SIGTERM)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
    try:
        status = child.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        print("on_display: %s still running after %g s: killed" % (command[0], limit), file=sys.stderr)
        status = 124
    if reader:
        reader.join(10)
    return 128 - status if status < 0 else status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--term-when")
    parser.add_argument("--limit", type=float, default=240.0)
    parser.add_argument("--depth", type=int, default=DEPTH)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    server, display = start_server(depth=args.depth)
    if not server:
        return 125
    try:
        return run(command, display, args.term_when, args.limit)
    finally:
        stop_server(server)


if __name__ == "__main__":
    sys.exit(main())
