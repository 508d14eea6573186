#!/usr/bin/env python3
"""The window shows the frame the game draws: a picture of the window matches the game's own shot of
the same frame, on the way of drawing the test is run for (tools/renderers.py; the log must show it
taken), and the texture copies the game lets go are freed in the window's renderer.

Each case is a game in a window on an Xvfb of its own, whose screen is tall enough for a window of
the design size (640 x 1136: the window's pixels are the frame's, unscaled). Its script brings a
frame on screen, stops the engine there (the game goes to the background, and nothing more is
drawn), takes its shot and waits. The test then takes a picture of the window and compares the two:

- hint: a question with its hint shown, the marker part-transparent over the score (drawn opaque,
  it hides the score); a run of questions before it makes the caches let pictures and texts go.
- tile fade: the fade from the loading screen to the menu, halfway: each tile of the old screen
  is clipped to its shrinking square (unclipped, the old screen covers the new one).

A pixel counts as different when its colour is more than FUZZ apart, and only where a whole 5 x 5
square of them is: OpenGL puts an edge a pixel away from where the software renderer does, and
those differences are thin lines, not areas. At most ALLOWED such pixels.

Then the frame report (`kill -USR1`) as the frame was shown: the copies let go were freed (the hint
case lets go of some), none of them waiting. The game ends with status 0 when asked (SIGTERM).

    window_frames_test.py --exe zivara-quiz --src SOURCE_DIR --data SCRATCH_DIR --send-close HELPER
                          [--renderer software|opengl|device]
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
import renderers  # noqa: E402
from on_display import start_server, stop_server  # noqa: E402
from window_game import Failed, WindowGame  # noqa: E402

# The window is 85 % of the screen's height (the width follows): 1337 rows give 1136.
SCREEN = "800x1337"
DESIGN = (640, 1136)
FUZZ = "20%"
ALLOWED = 200
SHOT_WITHIN = 120.0  # seconds to the frozen frame (a start on a busy machine included)
ENDED_WITHIN = 60.0
NO_REGION = ["--region-endpoints", "http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip="]

# The levels' waits let each draw; the caches let go of what the run no longer shows.
LEVEL_RUN = "".join("goto G%02d\nwait 0.1\n" % n for n in range(1, 31))

# (name, the game's options, the script up to the frozen frame, whether copies were let go by then).
# The waits are real time: the released game decides at its first poll, about a second in; the
# fade to the menu follows and lasts two seconds, so that a frame 1.6 s in is within it, also when
# the game's clock runs some way ahead (its first frame counts the start) or a frame comes late.
CASES = [
    ("hint", ["--net", "up", "--online-config", "@SRC@/resources/online-params.json"],
     "wait 2\n" + LEVEL_RUN + "goto G43\nwait 0.2\nshare-result 200\ntapnode 401\nwait 1\n"
     "expect text 拼命按’得分‘\n", True),
    ("tile fade", ["--net", "down", "--online-config", "@SRC@/tests/scenarios/data/released-params.json"],
     "wait 1.6\nexpect scene TransitionFadeTR\n", False),
]


def differing(shot, grab, folder):
    """Pixels where whole 5 x 5 squares differ, and the picture of where."""
    where = os.path.join(folder, "differing.png")
    subprocess.run(["/usr/bin/compare", "-fuzz", FUZZ, shot, grab, "-compose", "src", "-highlight-color", "white",
                    "-lowlight-color", "black", where], capture_output=True)
    counted = subprocess.run(["/usr/bin/convert", where, "-colorspace", "gray", "-morphology", "Erode", "Square:2",
                              "-format", "%[fx:round(mean*w*h)]", "info:"], capture_output=True, text=True)
    if counted.returncode != 0:
        raise Failed(f"the pictures could not be compared: {counted.stderr}")
    return int(counted.stdout), where


def size_of(path):
    measured = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True, text=True)
    return tuple(int(n) for n in measured.stdout.split()) if measured.returncode == 0 else None


def run_case(case, args):
    name, options, steps, lets_go = case
    folder = os.path.join(args.data, re.sub(r"\W+", "-", name))
    shot = os.path.join(folder, "shot.png")
    script = os.path.join(folder, "frame.txt")
    os.makedirs(folder)
    with open(script, "w", encoding="utf-8") as f:
        f.write(steps + "native app-background\nshot %s\nwait 600\n" % shot)
    server, display = start_server(size=SCREEN)
    if not server:
        return [f"{name}: Xvfb did not start"]
    saved_display = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = display
    game = None
    try:
        options = [option.replace("@SRC@", args.src) for option in options]
        game = WindowGame(name, args.exe, os.path.join(folder, "store"),
                          ["--script", script, *options, *NO_REGION], args.renderer)
        deadline = time.monotonic() + SHOT_WITHIN
        while not os.path.exists(shot):
            game.check_running()
            if time.monotonic() > deadline:
                raise Failed(f"no shot within {SHOT_WITHIN:.0f} s")
            time.sleep(0.1)
        run, drawn, copies, waiting, freed = game.frame_report()
        ids = subprocess.run([args.send_close, "--id", str(game.pid)], capture_output=True, text=True,
                             env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout.split()
        if len(ids) != 1:
            raise Failed(f"not one window on screen to take a picture of: {ids}")
        grab = os.path.join(folder, "window.png")
        taken = subprocess.run(["/usr/bin/import", "-window", ids[0], grab], capture_output=True, text=True)
        if taken.returncode != 0:
            raise Failed(f"no picture of its window: {taken.stderr}")
        failures = []
        if size_of(grab) != DESIGN:
            failures.append(f"the window is {size_of(grab)}, not the design size {DESIGN}: its pixels are not "
                            f"the frame's (the screen {SCREEN} no longer gives such a window?)")
        else:
            count, where = differing(shot, grab, folder)
            print(f"{name}: {count} pixels differ from the shot (frames run {run}, drawn {drawn}; "
                  f"texture copies {copies}, waiting {waiting}, freed {freed})")
            if count > ALLOWED:
                failures.append(f"the window differs from the game's shot in {count} pixels, more than {ALLOWED} "
                                f"(shot {shot}, window {grab}, where {where})")
        if waiting != 0:
            failures.append(f"{waiting} texture copies let go were still waiting to be freed as the frame was shown")
        if lets_go and freed == 0:
            failures.append(f"no texture copy freed after the scenes before it ({copies} held, {waiting} waiting)")
        game.proc.terminate()
        try:
            status = game.proc.wait(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            raise Failed(f"still running {ENDED_WITHIN:.0f} s after SIGTERM")
        err = game.stderr()
        if status != 0:
            failures.append(f"status {status}")
        drew = renderers.check_log(args.renderer, err)
        if drew:
            failures.append(drew)
        if failures:
            failures.append("the game's log:\n" + err)
        return [f"{name}: {failure}" for failure in failures]
    except Failed as failure:
        return [f"{name}: {failure}"] + ([f"{name}: the game's log:\n{game.stderr()}"] if game else [])
    finally:
        if game and game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
        if saved_display is not None:
            os.environ["DISPLAY"] = saved_display
        stop_server(server)


def main():
    args = renderers.arguments("--send-close")
    if not args:
        return 0
    failures = []
    for case in CASES:
        failures += run_case(case, args)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
