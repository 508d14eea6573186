#!/usr/bin/env python3
"""Runs a command as on a machine with a graphics device: in a mount namespace of its own, where /dev
holds everything the real one does plus a stand-in render node, /dev/dri/renderD128 (a plain file).
The game sees a device and takes its default path for one (an accelerated renderer first); the GL
it then gets is still Mesa's, drawing in software under Xvfb. The command keeps this process's id
(each step execs the next), so signals and window ids find it as if it were started directly.

    stand_in_device.py -- COMMAND [ARGS...]

Needs root (CI runs as root): without it, it says so on standard error and ends with status 77.
"""

import ctypes
import os
import sys

SKIPPED = 77
MS_BIND = 4096
MS_REC = 16384
NODE = "/dev/dri/renderD128"


def mount(libc, source, target, fstype, flags, data=None):
    if libc.mount(source.encode(), target.encode(), fstype.encode() if fstype else None, flags,
                  data.encode() if data else None) != 0:
        error = ctypes.get_errno()
        raise OSError(error, "mount %s on %s: %s" % (source, target, os.strerror(error)))


def inside(command):
    """In the new namespace: a fresh /dev made of the real one's entries, plus the render node."""
    libc = ctypes.CDLL(None, use_errno=True)
    # Each entry of the real /dev, held open so it stays reachable once a tmpfs covers /dev.
    entries = []
    for name in os.listdir("/dev"):
        path = os.path.join("/dev", name)
        if os.path.islink(path):
            entries.append((name, "link", os.readlink(path)))
        else:
            kind = "dir" if os.path.isdir(path) else "file"
            entries.append((name, kind, os.open(path, os.O_PATH | os.O_NOFOLLOW)))
    mount(libc, "none", "/", None, MS_REC | (1 << 18))  # MS_PRIVATE: nothing goes back out
    mount(libc, "zq-dev", "/dev", "tmpfs", 0, "mode=755")
    for name, kind, what in entries:
        target = os.path.join("/dev", name)
        if kind == "link":
            os.symlink(what, target)
            continue
        if kind == "dir":
            os.mkdir(target)
        else:
            open(target, "w").close()
        mount(libc, "/proc/self/fd/%d" % what, target, None, MS_BIND | MS_REC)
        os.close(what)
    os.makedirs(os.path.dirname(NODE), exist_ok=True)
    with open(NODE, "w"):
        pass
    os.chmod(NODE, 0o666)
    os.execvp(command[0], command)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--inside"]:
        inside(args[1:])
    if args[:1] == ["--"]:
        args = args[1:]
    if not args:
        print("usage: stand_in_device.py -- COMMAND [ARGS...]", file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        print("skipped: a stand-in graphics device needs root (a mount namespace of its own)", file=sys.stderr)
        return SKIPPED
    os.execvp("unshare", ["unshare", "--mount", sys.executable, os.path.abspath(__file__), "--inside", *args])


if __name__ == "__main__":
    sys.exit(main())
