#!/usr/bin/env python3
"""Replies that take real time still reach a headless game before its clock moves on.

A loopback server answers the region lookup (IP echo, then region: mainland China) and the online
parameters, each after a pause of real time. Headless game time runs far faster than that, so a
driver that let frames pass while a request is in flight would see nothing of the replies. Each
case is a short script whose checks hold only when every reply came in the frame after its
request, as on a machine where the network answers at once:

- the region lookup has stored its answer after a tenth of a second of game time;
- the released main menu (online parameters by address, network up) shows its coins button
  after the loading screen.

Usage: slow_replies_test.py GAME SOURCE_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

import region_server

PAUSE = 0.4  # seconds of real time before each reply
AREA_REPLY = json.dumps({"code": 0, "data": {"country_id": "CN"}}).encode()

CASES = [
    ("region lookup", [], "wait 0.1\nexpect store key_isInChina true\nexpect store key_dontRequestAngle true\n"),
    ("online parameters", ["--online-config", "{base}/params"],
     "net up\nwait 3.5\nexpect scene MenuScene\nexpect visible 7\n"),
]


def main():
    game, src = sys.argv[1], sys.argv[2]
    with open(os.path.join(src, "resources", "online-params.json")) as f:
        base = region_server.start(json.load(f), AREA_REPLY, PAUSE)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zq-slow-replies-") as scratch:
        for number, (name, args, script) in enumerate(CASES):
            folder = os.path.join(scratch, str(number))
            os.makedirs(folder)
            command = [game, "--headless", "--data-dir", folder, "--script", "-",
                       "--region-endpoints", base + "/echo," + base + "/area?ip="]
            command += [arg.format(base=base) for arg in args]
            result = subprocess.run(command, input=script, capture_output=True, text=True, timeout=120)
            if result.returncode != 0:
                failures.append("%s: exit status %d:\n%s" % (name, result.returncode, result.stderr[-2000:]))
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
