"""A loopback HTTP server for the game's outside requests, as the tests serve them.

/params serves the online parameters, /echo the IP-echo reply (1.2.3.4) and /area?ip=... the
region reply, each after `pause` seconds of real time; anything else is a 404.

    base = region_server.start(params, area_reply, pause=0.0)   # "http://127.0.0.1:PORT"
"""

import http.server
import json
import threading
import time


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        time.sleep(self.server.pause)
        if self.path == "/params":
            body = json.dumps(self.server.params).encode()
        elif self.path == "/echo":
            body = b"1.2.3.4\r\n"
        elif self.path.startswith("/area"):
            body = self.server.area_reply
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def start(params, area_reply, pause=0.0):
    """Serves in a thread of its own for the rest of the process; returns the base address."""
    server = _Server(("127.0.0.1", 0), _Handler)
    server.params, server.area_reply, server.pause = params, area_reply, pause
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d" % server.server_address[1]
