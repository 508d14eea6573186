#!/usr/bin/env python3
"""One game per data folder, and only regular files read as its stores.

- While one game runs on a folder, a second one on it (headless) says so in
  one line and exits with status 3, touching nothing (in a window without a
  display: status 2, saying so, before it looks at the folder),
  also once the lock file has been removed; a
  game on another folder runs beside it; once the first has ended, the folder
  is free again and holds what the first saved.
- Links planted where a save's temporary file used to be are not followed,
  and a temporary file a killed save left behind is removed at start.
- A FIFO, a link to /dev/zero, a link to a private file outside, a folder or a
  file far too large in place of the store or of the native settings is set
  aside as it is (renamed, with one log line; nothing it leads to is read or
  copied) and a new file is saved: three runs each earning 5 coins keep 15;
  the released game runs past the offer wall's first read.
- A game that ends on a full disk with offer-wall points waiting in the
  native settings ends with status 4, its last line naming
  "native-settings.json" and why.
- With no --data-dir, the data folder goes below the home, and only the
  folders below it are made: a home that does not exist (or is a file) ends
  the game with status 2 and one line naming it, making nothing; an
  absolute XDG_DATA_HOME is used (made when missing) whatever the home, and
  so is a folder given with --data-dir.

Usage: data_folder_test.py GAME SOURCE_DIR
"""

import concurrent.futures
import os
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time

IN_USE = 3
MAX_STATE_FILE = 16 << 20  # the bound the game reads state files to
NO_REGION = ["--region-endpoints",
             "http://127.0.0.1:9/server/myip.jsp,http://127.0.0.1:9/service/getIpInfo.php?ip="]

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def run(game, folder, script, args=(), headless=True, env=None, timeout=60):
    command = [game] + (["--headless"] if headless else []) + ["--data-dir", folder, "--script", "-"] + list(args)
    try:
        return subprocess.run(command, input=script, capture_output=True, text=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Holder:
    """A loopback port that takes connections and never answers: a game
    waiting on it (await-http) keeps running until release()."""

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        self.held = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                self.held.append(self.server.accept()[0])
            except OSError:
                return

    def release(self):
        self.server.close()
        for connection in self.held:
            connection.close()


def one_game_per_folder(game, src, scratch):
    first = os.path.join(scratch, "first")
    other = os.path.join(scratch, "other")
    os.makedirs(first)
    os.makedirs(other)
    holder = Holder()
    url = "http://127.0.0.1:%d/" % holder.port
    playing = subprocess.Popen(
        [game, "--headless", "--data-dir", first, "--script", "-", "--region-endpoints", url + "ip," + url + "area"],
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # Saves, then waits on the region lookup that the holder never answers (game time runs on
    # while it hangs, so the save comes at once).
    playing.stdin.write("http-replies live\nset store LeftCoins_Number 123\nawait-http 60\n"
                        "expect saved LeftCoins_Number 123\n")
    playing.stdin.close()
    store = os.path.join(first, "UserDefault.xml")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and not (os.path.exists(store) and b">123<" in read(store)):
        time.sleep(0.05)
    if not check(os.path.exists(store) and b">123<" in read(store), "the first game never saved its coins"):
        playing.kill()
        return

    # Another folder: planted links at the old temporary names, and what a killed save left.
    target = os.path.join(scratch, "elsewhere")
    with open(target, "w") as f:
        f.write("someone else's file")
    for name in ("UserDefault.xml.tmp", "native-settings.json.tmp"):
        os.symlink(target, os.path.join(other, name))
    with open(os.path.join(other, "UserDefault.xml.tmp.AbC123"), "w") as f:
        f.write("<half a store")
    beside = ("net up\nset store LeftCoins_Number 10\nawait-http\nwait 3.5\nexpect scene MenuScene\n"
              "tapnode 7\nwait 0.1\nexpect overlay offerwall\ntap 320 463\nwait 0.1\ntap 500 463\nwait 28\n"
              "native check-setting HWSCORERECODE 50\nexpect saved LeftCoins_Number 10\n")
    released = ["--online-config", os.path.join(src, "resources/online-params.json")] + NO_REGION

    before = sorted(os.listdir(first))
    no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    line = 'zivara-quiz: the data folder "%s" is in use by another instance of the game' % first
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        side = pool.submit(run, game, other, beside, released)
        second = pool.submit(run, game, first, "wait 1\n", (), True, None, 20)
        window = pool.submit(run, game, first, "wait 1\n", (), False, no_display, 20)
        # In a window without a display, the display is the first thing the game finds wanting: it ends
        # with status 2 before it looks at the folder (window.second_game_refused has a display).
        no_window = "zivara-quiz: no display to open the window on ($DISPLAY and $WAYLAND_DISPLAY are unset)."
        for name, result, status, first_line, lines in (("headless", second.result(), IN_USE, line, 1),
                                                        ("window", window.result(), 2, no_window, 3)):
            if check(result is not None, "a second game (%s) on a folder in use did not end" % name):
                check(result.returncode == status, "a second game (%s) on a folder in use ended with %d, not %d"
                      % (name, result.returncode, status))
                said = result.stderr.splitlines()
                check(said[:1] == [first_line] and len(said) == lines,
                      "a second game (%s) said %r, not %r and %d line(s)" % (name, result.stderr, first_line, lines))
        check(sorted(os.listdir(first)) == before, "the second games changed the folder: %s, then %s"
              % (before, sorted(os.listdir(first))))
        beside_result = side.result()
    # Whatever becomes of the lock file: removed while the first game runs, the folder stays its.
    os.remove(os.path.join(first, "zivara-quiz.lock"))
    after_removal = run(game, first, "wait 1\n", (), True, None, 20)
    if check(after_removal is not None, "a second game on a folder whose lock file was removed did not end"):
        check(after_removal.returncode == IN_USE, "a second game on a folder whose lock file was removed ended "
              "with %d, not %d: %s" % (after_removal.returncode, IN_USE, after_removal.stderr[-2000:]))
    if check(beside_result is not None and beside_result.returncode == 0,
             "the game on another folder failed: %s" % (beside_result and beside_result.stderr[-2000:])):
        check(read(target) == b"someone else's file", "a link at an old temporary name was followed")
        for name in ("UserDefault.xml.tmp", "native-settings.json.tmp"):
            check(os.path.islink(os.path.join(other, name)), "the link %s was replaced" % name)
        for name in ("UserDefault.xml", "native-settings.json"):
            check(stat.S_ISREG(os.lstat(os.path.join(other, name)).st_mode), "%s is no regular file" % name)
        check("UserDefault.xml.tmp.AbC123" not in os.listdir(other), "a killed save's temporary file stayed")

    holder.release()
    try:
        status = playing.wait(timeout=60)
        check(status == 0, "the first game ended with %d: %s" % (status, playing.stderr.read()[-2000:]))
    except subprocess.TimeoutExpired:
        playing.kill()
        check(False, "the first game did not end once its request failed")
    # The folder is free again, and holds what the first game saved.
    again = run(game, first, "expect store LeftCoins_Number 123\n")
    check(again is not None and again.returncode == 0,
          "a game after the first one ended: %s" % (again and again.stderr[-2000:]))


PRIVATE = b"private: no store of the game's"


def fifo(path):
    os.mkfifo(path)


def dev_zero(path):
    os.symlink("/dev/zero", path)


def oversize(path):
    with open(path, "wb") as f:
        f.truncate(MAX_STATE_FILE + 1)  # sparse: costs no disk


def private_link(path):
    """A link to a file of the player's outside the folder, for the player alone."""
    target = os.path.join(os.path.dirname(os.path.dirname(path)), os.path.basename(path) + "-private")
    with open(os.open(target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
        f.write(PRIVATE)
    os.chmod(target, 0o600)
    os.symlink(target, path)


def directory(path):
    os.mkdir(path)
    with open(os.path.join(path, "inside"), "w") as f:
        f.write("a file of the player's")


def describe(path):
    """What is at path, as itself: kind, size, link text and inode (a rename keeps them all)."""
    st = os.lstat(path)
    return (stat.S_IFMT(st.st_mode), st.st_size, os.readlink(path) if os.path.islink(path) else None, st.st_ino)


def copies_private_bytes(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if stat.S_ISREG(os.lstat(path).st_mode) and PRIVATE in read(path):
            return True
    return False


def no_store_in_place(game, src, scratch, name, plant):
    folder = os.path.join(scratch, "%s-%s" % (name, plant.__name__))
    os.makedirs(folder)
    path = os.path.join(folder, name)
    plant(path)
    before = describe(path)
    where = "%s as %s: " % (name, plant.__name__)
    if name == "UserDefault.xml":
        # Three runs that each earn 5 coins, then one that counts them.
        scripts = ["wait 0.5\nnative push-points 5\nwait 0.1\n"] * 3 + ["expect store LeftCoins_Number 15\n"]
        args = []
    else:
        # Released, past the offer wall's first read of the native settings.
        scripts = ["net up\nawait-http\nwait 3.5\nexpect scene MenuScene\nwait 35\n"
                   "native check-setting HWSCORERECODE 0\nexpect store first_time false\n"]
        args = ["--online-config", os.path.join(src, "resources/online-params.json")] + NO_REGION
    said = []
    for script in scripts:
        result = run(game, folder, script, args, timeout=30)
        if not check(result is not None, where + "the game did not get past its first read"):
            return
        if not check(result.returncode == 0,
                     where + "the game failed (%d): %s" % (result.returncode, result.stderr[-2000:])):
            return
        said += [line for line in result.stderr.splitlines() if "set aside" in line or "cannot read" in line]
    aside = path + ".corrupt-1"
    check(len(said) == 1 and ('"%s"' % path) in said[0] and ('set aside as "%s"' % aside) in said[0],
          where + "expected one line saying it was set aside, got %s" % said)
    check(os.path.lexists(aside) and describe(aside) == before,
          where + "not set aside as it was: %s, now %s" % (before, os.path.lexists(aside) and describe(aside)))
    check(stat.S_ISREG(os.lstat(path).st_mode), where + "no new regular file was saved in its place")
    check(stat.S_IMODE(os.lstat(path).st_mode) == 0o600, where + "the new file is not the player's alone")
    check(sorted(n for n in os.listdir(folder) if ".corrupt" in n or ".tmp" in n) == [name + ".corrupt-1"],
          where + "other copies or half-written files: %s" % os.listdir(folder))
    check(not copies_private_bytes(folder), where + "a file in the folder holds the bytes of the private file")


def settings_lost_at_end(game, src, scratch):
    """The disk full from the start; the released game's check takes 40
    offer-wall points into the native settings, which cannot be written."""
    folder = os.path.join(scratch, "settings-lost")
    released = ["--online-config", os.path.join(src, "resources/online-params.json"), "--seed", "3"] + NO_REGION
    done = run(game, folder, "disk full\nnative offerwall-points 40\nnet up\nawait-http\nwait 3.5\n"
               "expect scene MenuScene\nwait 35\n", released)
    lines = done.stderr.splitlines()
    if "Suppressions used:" in lines:  # a sanitizer's report comes after the game's own last line
        lines = lines[:lines.index("Suppressions used:")]
    lines = [line for line in lines if line and not line.startswith("-----")]
    last = lines[-1] if lines else ""
    check(done.returncode == 4 and "could not be saved" in last and
          '/native-settings.json" (the last write failed: No space left on device)' in last,
          "settings lost at the end: status %s, last line %r" % (done.returncode, last))


def default_folder(game, scratch):
    """Rows: (name, HOME, XDG_DATA_HOME or None, --data-dir or None, status, where the store lands or None)."""
    base = os.path.join(scratch, "homes")
    home = os.path.join(base, "home")
    os.makedirs(home)
    a_file = os.path.join(base, "a-file")
    with open(a_file, "w") as f:
        f.write("no folder")
    gone = os.path.join(base, "gone", "home")
    xdg = os.path.join(base, "xdg", "data")
    given = os.path.join(base, "given")
    os.makedirs(given)
    rows = [("home there", home, None, None, 0, os.path.join(home, ".local/share/zivara-quiz")),
            ("home missing", gone, None, None, 2, None),
            ("home a file", a_file, None, None, 2, None),
            ("home missing, XDG_DATA_HOME set", gone, xdg, None, 0, os.path.join(xdg, "zivara-quiz")),
            ("home missing, --data-dir given", gone, None, given, 0, given)]
    for name, home_dir, xdg_dir, data_dir, status, store in rows:
        env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
        env["HOME"] = home_dir
        if xdg_dir:
            env["XDG_DATA_HOME"] = xdg_dir
        try:
            given_dir = ["--data-dir", data_dir] if data_dir else []
            result = subprocess.run([game, "--headless", "--script", "-"] + given_dir + NO_REGION,
                                    input="set store LeftCoins_Number 7\n",
                                    capture_output=True, text=True, timeout=60, env=env)
        except subprocess.TimeoutExpired:
            check(False, "%s: the game did not end" % name)
            continue
        where = "default data folder, %s: " % name
        check(result.returncode == status, where + "status %d, not %d: %s" % (result.returncode, status,
                                                                             result.stderr[-2000:]))
        if store:
            saved = os.path.join(store, "UserDefault.xml")
            check(os.path.exists(saved) and b">7<" in read(saved), where + "no store saved in " + store)
        else:
            said = result.stderr.splitlines()
            check(len(said) == 1 and said[0].startswith('zivara-quiz: the home folder "%s" does not exist' % home_dir),
                  where + "expected one line naming the home, got %r" % result.stderr)
    check(not os.path.exists(os.path.dirname(gone)), "a folder was made above a home that does not exist")


def main():
    game, src = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="zq-data-folder-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            jobs = [pool.submit(no_store_in_place, game, src, scratch, name, plant)
                    for name in ("UserDefault.xml", "native-settings.json")
                    for plant in (fifo, dev_zero, oversize, private_link, directory)]
            jobs.append(pool.submit(settings_lost_at_end, game, src, scratch))
            one_game_per_folder(game, src, scratch)
            default_folder(game, scratch)
            for job in jobs:
                job.result()
    for failure in FAILURES:
        print(failure)
    print("one game per data folder, and what is no store set aside: %s" % ("FAILED" if FAILURES else "ok"))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
