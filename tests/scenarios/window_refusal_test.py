#!/usr/bin/env python3
"""A second copy of the game started from a desktop shows why it stops.

One game runs in a window on a data folder. A second one started on that folder in a window shows
a message box titled "ZivaraQuiz 已在运行" until it is closed (the box's close button, sent as a
window manager would, by the send_close helper), then exits with status 3 and its one line on
standard error. Headless on the same display, a second game shows no box: it ends at once with
status 3 and the same line.

    window_refusal_test.py --exe zivara-quiz [--src SOURCE_DIR] --data SCRATCH_DIR --send-close HELPER
"""

import argparse
import os
import subprocess
import sys
import time

IN_USE = 3
TITLE = "ZivaraQuiz 已在运行"
WITHIN = 30.0  # seconds for a window game to start (the machine may be busy)


def holds_a_lock(pid):
    with open("/proc/locks") as locks:
        return any(line.split()[4] == str(pid) for line in locks if len(line.split()) > 4)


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

    first = subprocess.Popen([args.exe, "--data-dir", folder, "--net", "down"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    second = None
    try:
        deadline = time.monotonic() + WITHIN
        while not holds_a_lock(first.pid) and first.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        if not holds_a_lock(first.pid):
            failures.append("the first game never locked its folder (%s)" % first.poll())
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
