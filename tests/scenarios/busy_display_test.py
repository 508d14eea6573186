#!/usr/bin/env python3
"""A live X display is never refused, also when its server drops connections before answering them.

An X server with no client left resets, and closes unanswered the connections it took meanwhile: on
a busy machine a game starting while other programs come and go meets that now and then. It must
ask again, never end with "cannot be opened" while the server is up.

- Dropped: each game gets a display of its own in front of a real Xvfb that closes chosen
  connections unanswered (counted in the order they send their setup: the first, the second, the
  first three), as a resetting server does, and passes the others through. Each game must open its
  window on X11 and end with status 0 on SIGTERM, and the display must have dropped all it was
  told to (else the row proves nothing).
- Many at once: GAMES games start together on one Xvfb, WAVES times, while another client connects
  and leaves again and again (each time leaving the server with no client, so it resets). None may
  be refused; each opens its window and ends with status 0 on SIGTERM. The server must have reset
  under that client (an atom it made forgotten) at least once a wave.

    busy_display_test.py --exe zivara-quiz --data SCRATCH_DIR
"""

import argparse
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools"))
from on_display import start_server, stop_server  # noqa: E402

GAMES = 6
WAVES = 4
UP_WITHIN = 120.0  # a bound for a hang: the window is up within seconds
ENDED_WITHIN = 60.0
# The X connection setup of a little-endian client, protocol 11.0, without authorisation.
SETUP = struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0)


def abstract_socket(number):
    return "\0/tmp/.X11-unix/X%d" % number


def receive_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            break
        data += chunk
    return data


class DroppingDisplay:
    """An X display in front of a real one (its number given) that closes the connections whose
    order is in `drop` unanswered, as a server resetting does, and passes the others through.
    Connections that send no setup (a plain look at the socket) are not counted."""

    def __init__(self, real_number, drop):
        self.real = abstract_socket(real_number)
        self.drop = set(drop)
        self.seen = 0
        self.dropped = 0
        self.lock = threading.Lock()
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for number in range(700, 900):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            try:
                self.listener.bind(abstract_socket(number))
            except OSError:
                continue
            self.display = ":%d" % number
            break
        else:
            raise RuntimeError("no free display number")
        self.listener.listen(64)
        threading.Thread(target=self._serve, daemon=True).start()

    def close(self):
        self.listener.close()

    def _serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._connection, args=(client,), daemon=True).start()

    def _connection(self, client):
        prefix = receive_exactly(client, 12)
        if len(prefix) < 12:
            client.close()
            return
        with self.lock:
            self.seen += 1
            dropped = self.seen in self.drop
            self.dropped += dropped
        if dropped:
            client.close()
            return
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.connect(self.real)
            server.sendall(prefix)
        except OSError:
            client.close()
            server.close()
            return
        threading.Thread(target=pump, args=(server, client), daemon=True).start()
        pump(client, server)


def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for sock in (source, sink):
        try:
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def intern_atom(client, name, only_if_exists):
    """The atom `name` on the connection `client` (0: none), by the protocol's InternAtom request."""
    padded = name + b"\0" * (-len(name) % 4)
    client.sendall(struct.pack("<BBHHxx", 16, only_if_exists, 2 + len(padded) // 4, len(name)) + padded)
    reply = receive_exactly(client, 32)
    return struct.unpack_from("<I", reply, 8)[0] if len(reply) == 32 and reply[0] == 1 else None


def keep_resetting(number, stop, counts):
    """Connects, is answered, and leaves, again and again: each time the server is left with no
    client and resets. An atom it makes shows the resets: a reset forgets it. counts: [connections
    answered, resets seen, connections dropped unanswered while the server reset]."""
    while not stop.is_set():
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            client.connect(abstract_socket(number))
            client.sendall(SETUP)
            head = receive_exactly(client, 8)
            if len(head) < 8 or head[0] != 1:
                counts[2] += 1
                continue
            counts[0] += 1
            receive_exactly(client, struct.unpack_from("<H", head, 6)[0] * 4)
            if intern_atom(client, b"ZQ_RESET_SEEN", 1) == 0:
                counts[1] += 1
                intern_atom(client, b"ZQ_RESET_SEEN", 0)
        except OSError:
            counts[2] += 1
        finally:
            client.close()


class Game:
    def __init__(self, exe, scratch, name, display):
        self.name = name
        folder = os.path.join(scratch, name)
        os.makedirs(folder)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", LSAN_OPTIONS="exitcode=0", XDG_RUNTIME_DIR=folder)
        self.proc = subprocess.Popen([exe, "--data-dir", folder, "--net", "down"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        self.lines = []
        self.up = threading.Event()
        self.settled = threading.Event()  # the window is up, or the game ended without it
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append(line)
            if line.startswith("window: video driver x11"):
                self.up.set()
                self.settled.set()
        self.settled.set()

    def end(self, deadline):
        """The failures of this game: its window must be up by `deadline`, then SIGTERM ends it with 0."""
        self.settled.wait(max(0.0, deadline - time.monotonic()))
        up = self.up.is_set()
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            status = self.proc.wait(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            status = self.proc.wait()
        self.reader.join(10)
        log = "".join(self.lines)
        if not up or status != 0:
            return ["%s: %s, status %d:\n%s" % (self.name, "window up" if up else "no window on X11", status,
                                                log[-2000:])]
        return []


def dropped_rows(exe, scratch, real_number):
    failures = []
    rows = [("first-dropped", [1]), ("second-dropped", [2]), ("first-three-dropped", [1, 2, 3])]
    displays = [DroppingDisplay(real_number, drop) for _, drop in rows]
    try:
        games = [Game(exe, scratch, name, display.display) for (name, _), display in zip(rows, displays)]
        deadline = time.monotonic() + UP_WITHIN
        for (name, drop), display, game in zip(rows, displays, games):
            failures += game.end(deadline)
            print("%s: %d connections, %d dropped" % (name, display.seen, display.dropped))
            if display.dropped != len(drop):
                failures.append("%s: the display dropped %d connections, not %d: the row shows nothing"
                                % (name, display.dropped, len(drop)))
    finally:
        for display in displays:
            display.close()
    return failures


def many_at_once(exe, scratch):
    server, display = start_server()
    if not server:
        return ["many-at-once: Xvfb did not start"]
    number = int(display[1:])
    failures = []
    counts = [0, 0, 0]
    try:
        # In waves: a game that holds its connection keeps the server from resetting for the others.
        for wave in range(WAVES):
            stop = threading.Event()
            churn = threading.Thread(target=keep_resetting, args=(number, stop, counts), daemon=True)
            churn.start()
            time.sleep(0.1)
            games = [Game(exe, scratch, "at-once-%d-%d" % (wave, i), display) for i in range(GAMES)]
            deadline = time.monotonic() + UP_WITHIN
            for game in games:
                game.settled.wait(max(0.0, deadline - time.monotonic()))
            stop.set()
            churn.join(10)
            for game in games:
                failures += game.end(deadline)
    finally:
        stop_server(server)
    print("many-at-once: %d games; the other client was answered %d times, saw %d resets, was dropped %d times"
          % (WAVES * GAMES, counts[0], counts[1], counts[2]))
    if counts[1] < WAVES:
        failures.append("many-at-once: the server reset %d times under the other client: the row shows nothing"
                        % counts[1])
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb or python is missing")
        return 0
    shutil.rmtree(args.data, ignore_errors=True)
    os.makedirs(args.data)
    failures = []
    # The real display behind the dropping ones never resets: only the chosen connections are dropped.
    real, real_display = start_server(["-noreset"])
    if not real:
        return 1
    try:
        failures += dropped_rows(args.exe, args.data, int(real_display[1:]))
    finally:
        stop_server(real)
    failures += many_at_once(args.exe, args.data)
    for failure in failures:
        print(failure)
    print("a live display never refused: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
