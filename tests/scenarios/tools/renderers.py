"""The ways the window tests draw, one row each, as players' desktops do:

- software: SDL's software renderer (SDL_RENDER_DRIVER=software), as on a machine with no GPU;
- opengl: SDL's OpenGL renderer (SDL_RENDER_DRIVER=opengl), on Mesa under Xvfb, which has GLX;
- device: the default path on a machine with a graphics device (a stand-in render node in a mount
  namespace of the game's own, see stand_in_device.py): the game tries an accelerated renderer
  first, finds that its GL draws in software, and draws with SDL's software renderer.

For each: whether this machine can run it, the game's command and environment, and the check that
its log shows that way taken. ("default" is the game's own choice on a machine without a device.)
"""

import argparse
import os
import re
import subprocess
import sys

RENDERERS = ("software", "opengl", "device")
DEVICE_TRIED = "OpenGL draws in software here; drawing with SDL's software renderer"
# In a process's memory map: Mesa's GL drivers (swrast_dri.so and the like), the GL dispatch and LLVM.
GL_LIBRARIES = re.compile(r"/dri/[^/\s]*\.so|libGLX|libLLVM")


def parser(helper, src_needed=True):
    """The options every window test is given: the game (--exe), the source folder (--src), a scratch
    folder (--data), and the option `helper` naming the test's helper program."""
    found = argparse.ArgumentParser()
    found.add_argument("--exe", required=True)
    found.add_argument("--src", required=src_needed)
    found.add_argument("--data", required=True)
    found.add_argument(helper, required=True)
    return found


def arguments(helper, src_needed=True):
    """The command line of a window test run once per way of drawing (those of parser(), and
    --renderer), or None once it has printed why this machine cannot run that way."""
    given = parser(helper, src_needed)
    given.add_argument("--renderer", choices=RENDERERS, default="software")
    args = given.parse_args()
    skipped = unavailable(args.renderer)
    if skipped:
        print(skipped)
        return None
    return args


def unavailable(renderer):
    """Why the row cannot be run on this machine ("skipped: ..."), or None."""
    if renderer != "device":
        return None
    if os.geteuid() != 0:
        return "skipped: a stand-in graphics device needs root (a mount namespace of its own)"
    try:
        tried = subprocess.run(["unshare", "--mount", "true"], capture_output=True, text=True)
    except OSError as error:
        return "skipped: no unshare for a stand-in graphics device (%s)" % error
    if tried.returncode != 0:
        return "skipped: no mount namespace for a stand-in graphics device (%s)" % tried.stderr.strip()
    return None


def command(renderer, argv, env):
    """The game's command line and environment for that renderer (env is changed in place)."""
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer in ("software", "opengl"):
        env["SDL_RENDER_DRIVER"] = renderer
        return list(argv)
    if renderer == "default":
        return list(argv)
    if renderer == "device":
        helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stand_in_device.py")
        return [sys.executable, helper, "--", *argv]
    raise ValueError("unknown renderer %r" % renderer)


def check_log(renderer, text):
    """None when the log shows the game drew the way the row is for, else what it shows."""
    said = re.findall(r"^window: renderer (.*)$", text, re.M)
    expected = {"software": r"software", "opengl": r"opengl \(.+\)", "device": r"software"}[renderer]
    if len(said) != 1 or not re.fullmatch(expected, said[0]):
        return "the renderer lines %r, not one matching %r" % (said, expected)
    if renderer == "device" and DEVICE_TRIED not in text:
        return "no line %r: the stand-in device was not seen" % DEVICE_TRIED
    return None


def gl_loaded(pid):
    """The OpenGL libraries in the process's memory, by file name (none drawing in software)."""
    with open("/proc/%d/maps" % pid) as maps:
        return sorted({os.path.basename(line.split()[-1]) for line in maps if GL_LIBRARIES.search(line)})
