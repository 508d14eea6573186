#!/usr/bin/env python3
"""The game in a real window under Xvfb: CPU, frames drawn and memory per kind of scene.

Starts its own Xvfb, runs zivara-quiz in a window replaying a fixed script for each kind of
scene, and reads the game's own process: CPU share of one core from utime+stime in
/proc/PID/stat, frames run and drawn from the game's "frames: run N drawn M ..." line (printed on
SIGUSR1), and VmRSS. A last run replays a loop through the screens and levels and reports the
resident memory at its start and its end.

    bench/window_bench.py --exe build/zivara-quiz [--seconds 10] [--loop-minutes 10]
                          [--redraw always] [--after-pulse] [--only NAME,...]

--redraw always runs the game with ZQ_REDRAW=always (a frame drawn every frame, as the game
drew before it redrew on change), for comparison. Not part of ctest: it takes minutes.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
STARTUP = "wait 8\nexpect scene MenuScene\n"  # the loading screen, then the menu
MARK = "dump @MARK@\n"  # the scene graph into a file: the measurement starts when it appears


def settle_and_measure(seconds, settle=1.0):
    return f"wait {settle}\n{MARK}wait {seconds + 2}\n"


def drag_script(seconds):
    # The note of question 5 held and moved to and fro (within the 40 points that would reveal
    # the answer), one move a frame.
    lines = [STARTUP, "goto G05\nwait 2\ndown 260 852\n", MARK]
    frames = int((seconds + 2) * 60)
    for i in range(frames):
        phase = (i % 120) / 120.0
        dx = 30 * (1 - abs(2 * phase - 1) * 2)
        lines.append(f"move {260 + dx:.1f} 852\n")
    lines.append("up 260 852\n")
    return "".join(lines)


def scenes(seconds, after_pulse):
    s = seconds
    out = [
        ("loading animation", "animated", f"wait 0.5\n{MARK}wait {min(s, 5.5) + 1}\n", min(s, 5.5)),
        ("static menu", "static", STARTUP + "goto MenuScene\n" + settle_and_measure(s), s),
        ("settings", "static", STARTUP + "goto SetScene\n" + settle_and_measure(s), s),
        ("choice level (hint pulsing)", "animated", STARTUP + "goto G01\n" + settle_and_measure(s), s),
        ("drag in progress", "animated", drag_script(s), s),
        ("cup shuffle", "animated", STARTUP + "goto G18\n" + settle_and_measure(s, 2.5), s),
        ("tile game", "animated", STARTUP + "goto G43\n" + settle_and_measure(s), s),
        ("game over (after its offer)", "static",
         STARTUP + "set store hp 1\ngoto G10\nwait 0.1\ntapnode 2\nwait 2\n" + settle_and_measure(s), s),
    ]
    if after_pulse:
        # The hint button pulses every 2 s for 200 s, then the level stands still.
        out.append(("choice level (after its pulse)", "static",
                    STARTUP + "goto G01\n" + settle_and_measure(s, 205), s))
    return out


def loop_script(minutes):
    one = ("goto MenuScene\nwait 2\ngoto SetScene\nwait 1\ngoto G01\nwait 3\ngoto G05\nwait 1\n"
           "drag 260 852 290 852 1\ngoto G18\nwait 6\ngoto G43\nwait 5\ngoto G10\nwait 2\n"
           "goto WinScene\nwait 2\n")
    rounds = max(1, int(minutes * 60 / 25))
    # Marks: the menu at the start, after the first round (every screen seen once), at the end.
    return STARTUP + MARK + one + MARK + one * (rounds - 1) + MARK + "wait 3\n"


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Game:
    """One zivara-quiz process replaying a script in the window."""

    def __init__(self, exe, script, display, data_dir, redraw, extra_args):
        self.script_file = os.path.join(data_dir, "script.txt")
        self.mark_files = []
        parts = script.split("@MARK@")
        for i in range(1, len(parts)):
            self.mark_files.append(os.path.join(data_dir, f"mark{i}.json"))
        with open(self.script_file, "w") as f:
            f.write(parts[0] + "".join(m + p for m, p in zip(self.mark_files, parts[1:])))
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        if redraw:
            env["ZQ_REDRAW"] = redraw
        self.proc = subprocess.Popen(
            [exe, "--data-dir", os.path.join(data_dir, "store"), "--seed", "7", "--script", self.script_file]
            + extra_args,
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        self.frames = []
        self.errors = []
        threading.Thread(target=self._read_stderr, daemon=True).start()

    def _read_stderr(self):
        for line in self.proc.stderr:
            m = re.match(r"frames: run (\d+) drawn (\d+)", line)
            if m:
                self.frames.append((int(m.group(1)), int(m.group(2))))
            elif re.search(r"\.txt:\d+: ", line):
                self.errors.append(line.strip())

    def wait_mark(self, count, timeout):
        end = time.monotonic() + timeout
        while not os.path.exists(self.mark_files[count - 1]):
            if self.proc.poll() is not None or time.monotonic() > end:
                raise RuntimeError("the script did not reach its measuring point: " + "; ".join(self.errors))
            time.sleep(0.02)

    def frame_counts(self):
        before = len(self.frames)
        self.proc.send_signal(signal.SIGUSR1)
        end = time.monotonic() + 2
        while len(self.frames) == before and time.monotonic() < end:
            time.sleep(0.005)
        return self.frames[-1] if len(self.frames) > before else (0, 0)

    def finish(self):
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def measure_scene(exe, display, name, script, seconds, redraw, extra_args):
    with tempfile.TemporaryDirectory(prefix="zq-window-bench-") as data:
        game = Game(exe, script, display, data, redraw, extra_args)
        try:
            game.wait_mark(1, 300)
            pid = game.proc.pid
            run0, drawn0 = game.frame_counts()
            t0, c0 = time.monotonic(), cpu_ticks(pid)
            time.sleep(seconds)
            t1, c1 = time.monotonic(), cpu_ticks(pid)
            run1, drawn1 = game.frame_counts()
            rss = rss_mb(pid)
        finally:
            game.finish()
        wall = t1 - t0
        return {
            "cpu": 100.0 * (c1 - c0) / CLK_TCK / wall,
            "run": (run1 - run0) / wall,
            "drawn": (drawn1 - drawn0) / wall,
            "rss": rss,
            "status": game.proc.returncode,
            "errors": game.errors,
        }


def measure_loop(exe, display, minutes, redraw, extra_args):
    with tempfile.TemporaryDirectory(prefix="zq-window-bench-") as data:
        game = Game(exe, loop_script(minutes), display, data, redraw, extra_args)
        try:
            game.wait_mark(1, 60)
            start = rss_mb(game.proc.pid)
            t0 = time.monotonic()
            game.wait_mark(2, 120)
            first_round = rss_mb(game.proc.pid)
            game.wait_mark(3, minutes * 60 * 2 + 120)
            end = rss_mb(game.proc.pid)
            took = time.monotonic() - t0
        finally:
            game.finish()
        return start, first_round, end, took


def start_xvfb():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        sys.exit("window_bench: Xvfb is missing (apt package xvfb)")
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        proc = subprocess.Popen([xvfb, f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        if proc.poll() is None:
            return proc, f":{number}"
    sys.exit("window_bench: no free display for Xvfb")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the zivara-quiz program")
    parser.add_argument("--seconds", type=float, default=10.0, help="measuring time per scene (default 10)")
    parser.add_argument("--loop-minutes", type=float, default=10.0,
                        help="length of the memory replay loop in minutes (default 10; 0 skips it)")
    parser.add_argument("--redraw", default="", help="'always': draw every frame (ZQ_REDRAW=always)")
    parser.add_argument("--after-pulse", action="store_true",
                        help="also a choice level after its 200 s hint pulse (takes 3.5 more minutes)")
    parser.add_argument("--only", default="", help="comma-separated scene names to measure")
    parser.add_argument("--online-config", default="", help="passed on to the game")
    args = parser.parse_args()

    extra = ["--net", "up"]
    if args.online_config:
        extra += ["--online-config", args.online_config]
    xvfb, display = start_xvfb()
    try:
        mode = "every frame drawn (ZQ_REDRAW=always)" if args.redraw == "always" else "redraw on change"
        print(f"window benchmark: {args.exe}, {mode}, Xvfb 1280x1024x24, {args.seconds:g} s per scene")
        print(f"{'scene':32} {'kind':9} {'CPU %':>7} {'frames/s':>9} {'drawn/s':>8} {'RSS MB':>7}")
        wanted = [n.strip() for n in args.only.split(",") if n.strip()]
        for name, kind, script, seconds in scenes(args.seconds, args.after_pulse):
            if wanted and name not in wanted:
                continue
            r = measure_scene(args.exe, display, name, script, seconds, args.redraw, extra)
            note = "" if not r["errors"] else "  (script: " + r["errors"][0] + ")"
            print(f"{name:32} {kind:9} {r['cpu']:7.1f} {r['run']:9.1f} {r['drawn']:8.1f} {r['rss']:7.1f}{note}",
                  flush=True)
        if args.loop_minutes > 0:
            start, first_round, end, took = measure_loop(args.exe, display, args.loop_minutes, args.redraw, extra)
            print(f"replay loop of {took / 60:.1f} min through menu, settings and levels: RSS {start:.1f} MB "
                  f"at its start, {first_round:.1f} MB after its first round, {end:.1f} MB at its end "
                  f"({end - start:+.1f} MB; {end - first_round:+.1f} MB after the first round)")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
