#!/usr/bin/env python3
"""Hostile HTTP servers on loopback against the game's requests.

Serves the online parameters and both region replies as a gzip bomb (a small
compressed body that inflates to 64 MiB of valid JSON), as an endless body,
and as a body whose declared length is far too large, then runs the game
headless against each and checks that every request fails like any other
failed request: one log line naming the bound, the game carrying on.

Usage: hostile_http_test.py GAME
"""

import gzip
import http.server
import os
import subprocess
import sys
import tempfile
import threading

INFLATED = 8 << 20  # far past any bound the game sets; still only ~8 KiB compressed
ENDLESS = 64 << 20  # where the "endless" body gives up, so an unbounded client still ends


def bomb(prefix, suffix):
    # Valid JSON once inflated: a bound that is not enforced lets it through.
    return gzip.compress(prefix + b" " * INFLATED + suffix, compresslevel=9)


PARAMS_PREFIX = b'{"ReviewSwitch":"AppStore_1001_open",'
PARAMS_SUFFIX = b'"show_ad":"20"}'
AREA_PREFIX = b'{"code":0,"data":{"country_id":"CN",'
AREA_SUFFIX = b'"city":"x"}}'
BOMBS = {}


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients hanging up mid-body is the point


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, gzipped):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def endless(self, prefix, suffix):
        # No length; bytes until the client hangs up.
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(prefix)
            chunk = b" " * (64 << 10)
            for _ in range(ENDLESS // len(chunk)):
                self.wfile.write(chunk)
            self.wfile.write(suffix)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def declared(self, prefix):
        # Claims far more than it sends, then hangs up.
        self.send_response(200)
        self.send_header("Content-Length", str(4 << 30))
        self.end_headers()
        try:
            self.wfile.write(prefix)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        kind, _, what = self.path.lstrip("/").partition("/")
        if what.startswith("echo"):
            self.send_body(b"1.2.3.4", False)
            return
        prefix, suffix = (AREA_PREFIX, AREA_SUFFIX) if what.startswith("area") else (PARAMS_PREFIX, PARAMS_SUFFIX)
        if kind == "bomb":
            self.send_body(BOMBS[prefix], True)
        elif kind == "endless":
            self.endless(prefix, suffix)
        else:
            self.declared(prefix)


def run_game(game, base, kind, data_dir):
    script = "await-http 20\nwait 0.1\n"
    args = [game, "--headless", "--data-dir", data_dir,
            "--online-config", f"{base}/{kind}/params",
            "--region-endpoints", f"{base}/{kind}/echo,{base}/{kind}/area?ip=",
            "--net", "up", "--script", "-"]
    return subprocess.run(args, input=script, capture_output=True, text=True, timeout=120,
                          errors="replace")


def main():
    game = sys.argv[1]
    for prefix, suffix in ((PARAMS_PREFIX, PARAMS_SUFFIX), (AREA_PREFIX, AREA_SUFFIX)):
        BOMBS[prefix] = bomb(prefix, suffix)
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for kind in ("bomb", "endless", "declared"):
            data_dir = os.path.join(tmp, kind)
            os.makedirs(data_dir)
            result = run_game(game, base, kind, data_dir)
            log = result.stderr
            expected = [
                "MobClickCpp: online parameters unavailable: " + f"{base}/{kind}/params answered 0 response larger than",
                "IpAndAreaTools: request " + f"{base}/{kind}/area?ip=1.2.3.4 failed (status 0: response larger than",
            ]
            if result.returncode != 0:
                failures.append(f"{kind}: exit status {result.returncode}\n{log[-2000:]}")
                continue
            for line in expected:
                if line not in log:
                    failures.append(f"{kind}: no line \"{line}\" in\n{log[-2000:]}")
    server.shutdown()
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
