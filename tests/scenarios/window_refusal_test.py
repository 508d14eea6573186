#!/usr/bin/env python3
"""A second copy of the game started from a desktop shows why it stops.

One game runs in a window on a data folder. A second one started on that folder in a window shows
a message box titled "ZivaraQuiz 已在运行" until it is closed (the box's close button, sent as a
window manager would, by the send_close helper), then exits with status 3 and its one line on
standard error. Headless on the same display, a second game shows no box: it ends at once with
status 3 and the same line.

A box taken away by another program (its window destroyed, or its connection to the display cut,
by the send_close helper) ends the refused copy too, with status 3: its line, then one saying how
the box was taken away (and no word of saving: it holds nothing), and none of its processes left.

A refused copy ended while its box is up (SIGTERM, SIGHUP, SIGKILL: a session that logs out, a
launcher that stops it) takes the box with it: on X11 the box is a process of its own, forked from
the game, and none of the processes the copy started is left behind.

    window_refusal_test.py --exe zivara-quiz [--src SOURCE_DIR] --data SCRATCH_DIR --send-close HELPER
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

IN_USE = 3
TITLE = "ZivaraQuiz 已在运行"
WITHIN = 30.0  # seconds for a window game to start (the machine may be busy)
ENDED_BY = (signal.SIGTERM, signal.SIGHUP, signal.SIGKILL)
# The helper's option that takes the box away, and the copy's line for it.
TAKEN_AWAY = [("--destroy", "the message box was taken away: its window was destroyed by another program"),
              ("--kill-client", "the message box was taken away: its connection to the display was lost")]


def holds_a_lock(pid):
    with open("/proc/locks") as locks:
        return any(line.split()[4] == str(pid) for line in locks if len(line.split()) > 4)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def box_shown(title):
    """Whether a top-level window named `title` is on screen (looked at only, unlike send_close)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                       ctypes.c_long, ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return False
    wanted = title.encode()
    shown = False
    try:
        name_atom = x11.XInternAtom(display, b"_NET_WM_NAME", 0)
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        if not x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return False
        for i in range(count.value):
            kind, size, items, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            named = False
            if x11.XGetWindowProperty(display, children[i], name_atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                      ctypes.byref(size), ctypes.byref(items), ctypes.byref(after),
                                      ctypes.byref(data)) == 0 and data.value:
                named = size.value == 8 and ctypes.string_at(data.value, items.value) == wanted
            if data.value:
                x11.XFree(data)
            attributes = XWindowAttributes()
            if named and x11.XGetWindowAttributes(display, children[i], ctypes.byref(attributes)):
                shown = shown or attributes.map_state == 2  # IsViewable
        if children:
            x11.XFree(children)
    finally:
        x11.XCloseDisplay(display)
    return shown


def started_at(pid):
    """The start time of a live (not zombie) process, which tells it from a later one with its pid; None
    once it has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return None if fields[0] in ("Z", "X") else fields[19]


def descendants(pid):
    """The processes `pid` started and theirs, with their start times."""
    found = {}
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return found
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                children = [int(child) for child in f.read().split()]
        except OSError:
            continue
        for child in children:
            start = started_at(child)
            if start is not None:
                found[child] = start
                found.update(descendants(child))
    return found


def left_of(processes):
    return [pid for pid, start in processes.items() if started_at(pid) == start]


@contextlib.contextmanager
def refused_copy(exe, folder, env, stderr):
    """A copy started on the folder in use, in a window, and given until WITHIN to show its box:
    (the copy, the processes it started), those None when its box never showed. Nothing of it is left
    afterwards, for the next copy's box to be taken for it."""
    copy = subprocess.Popen([exe, "--data-dir", folder, "--net", "down"], env=env,
                            stdout=subprocess.DEVNULL, stderr=stderr, text=True)
    started = {}
    try:
        deadline = time.monotonic() + WITHIN
        shown = False
        while not shown and copy.poll() is None and time.monotonic() < deadline:
            started = descendants(copy.pid)
            shown = bool(started) and box_shown(TITLE)
            if not shown:
                time.sleep(0.1)
        yield copy, started if shown else None
    finally:
        if copy.poll() is None:
            copy.kill()
            copy.wait()
        for pid in left_of(started):
            os.kill(pid, signal.SIGKILL)
        deadline = time.monotonic() + WITHIN
        while left_of(started) and time.monotonic() < deadline:
            time.sleep(0.1)


def ended_while_box_up(exe, folder, env, sig):
    """A refused copy gets `sig` while its box is up; what is wrong afterwards."""
    name = signal.Signals(sig).name
    with refused_copy(exe, folder, env, subprocess.DEVNULL) as (copy, started):
        if started is None:
            return ["%s: the refused copy never showed its box (%s)" % (name, copy.poll())]
        copy.send_signal(sig)
        try:
            copy.wait(timeout=WITHIN)
        except subprocess.TimeoutExpired:
            return ["%s: the refused copy did not end" % name]
        deadline = time.monotonic() + WITHIN
        while left_of(started) and time.monotonic() < deadline:
            time.sleep(0.1)
        left = left_of(started)
        if left:
            return ["%s: the refused copy ended, its processes %s are left (the box %s)" %
                    (name, left, "still on screen" if box_shown(TITLE) else "gone")]
        return []


def taken_away(exe, folder, env, helper, option, said):
    """Another program takes a refused copy's box away with `option`; what is wrong afterwards
    (`said`: the lines expected on its standard error)."""
    with refused_copy(exe, folder, env, subprocess.PIPE) as (copy, started):
        if started is None:
            return ["%s: the refused copy never showed its box (%s)" % (option, copy.poll())]
        subprocess.run([helper, option, "--name", TITLE], env=dict(env, ASAN_OPTIONS="detect_leaks=0"), check=True)
        start = time.monotonic()
        try:
            status = copy.wait(timeout=WITHIN)
        except subprocess.TimeoutExpired:
            return ["%s: the refused copy still runs %g s after its box was taken away" % (option, WITHIN)]
        print("box taken away (%s): the copy ended after %.0f ms" % (option, (time.monotonic() - start) * 1000))
        err = copy.stderr.read()
        failures = []
        if status != IN_USE or err.splitlines() != said:
            failures.append("%s: status %d, said %r" % (option, status, err))
        deadline = time.monotonic() + WITHIN
        while left_of(started) and time.monotonic() < deadline:
            time.sleep(0.1)
        if left_of(started):
            failures.append("%s: the refused copy ended, its processes %s are left" % (option, left_of(started)))
        return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--src")  # what every window test is given; not needed here
    parser.add_argument("--data", required=True)
    parser.add_argument("--send-close", required=True)
    args = parser.parse_args()
    folder = os.path.join(args.data, "store")
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0")
    line = 'zivara-quiz: the data folder "%s" is in use by another instance of the game' % folder
    failures = []

    first_log = open(os.path.join(args.data, "first-game.log"), "w+")
    first = subprocess.Popen([args.exe, "--data-dir", folder, "--net", "down"], env=env,
                             stdout=subprocess.DEVNULL, stderr=first_log)
    second = None
    try:
        deadline = time.monotonic() + WITHIN
        while not holds_a_lock(first.pid) and first.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        if not holds_a_lock(first.pid):
            first_log.seek(0)
            failures.append("the first game never locked its folder (%s): %s" % (first.poll(), first_log.read()[-2000:]))
            return failures

        headless = subprocess.run([args.exe, "--headless", "--data-dir", folder, "--script", "-"], env=env,
                                  input="wait 1\n", capture_output=True, text=True, timeout=WITHIN)
        if headless.returncode != IN_USE or headless.stderr.splitlines() != [line]:
            failures.append("headless: status %d, said %r" % (headless.returncode, headless.stderr))

        second = subprocess.Popen([args.exe, "--data-dir", folder, "--net", "down"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        closed = False
        deadline = time.monotonic() + WITHIN
        while not closed and second.poll() is None and time.monotonic() < deadline:
            time.sleep(0.2)
            closed = subprocess.run([args.send_close, "--name", TITLE], env=dict(env, ASAN_OPTIONS="detect_leaks=0"),
                                    stderr=subprocess.DEVNULL).returncode == 0
        if not closed:
            failures.append("window: no message box titled %r appeared" % TITLE)
        try:
            status = second.wait(timeout=WITHIN)
            said = second.stderr.read()
            if status != IN_USE or said.splitlines() != [line]:
                failures.append("window: status %d, said %r" % (status, said))
        except subprocess.TimeoutExpired:
            failures.append("window: still running after its box was closed")

        for option, said_then in TAKEN_AWAY:
            failures += taken_away(args.exe, folder, env, args.send_close, option, [line, said_then])
        for sig in ENDED_BY:
            failures += ended_while_box_up(args.exe, folder, env, sig)
    finally:
        for game in (second, first):
            if game and game.poll() is None:
                game.kill()
                game.wait()
    return failures


if __name__ == "__main__":
    failures = main()
    for failure in failures:
        print(failure)
    print("a second game on a folder in use: %s" % ("FAILED" if failures else "ok"))
    sys.exit(1 if failures else 0)
