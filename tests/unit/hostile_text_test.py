#!/usr/bin/env python3
"""Terminal control sequences from outside never reach the terminal.

Online parameters (served over loopback HTTP and read from a file), the region
lookup's replies, the offer-wall configuration, a push message, an address
handed to the game and entries of both stores on disk all carry escape
sequences (a title change, a screen clear, colours), C1 controls and bytes
that are not UTF-8. The game runs headless once per source of the online
parameters; its standard output and error must hold no control character but
the line feeds that end lines, and each hostile text must show up escaped
where the game logs it.

Usage: hostile_text_test.py GAME
"""

import json
import os
import re
import subprocess
import sys
import tempfile

import region_server

ESC = "\x1b"
BEL = "\x07"
TITLE = ESC + "]0;pwned" + BEL  # sets the terminal's title
CLEAR = ESC + "[2J" + ESC + "[H"
CSI_C1 = "\x9b31m"  # colours through the one-character C1 introducer
RELEASE_TOKEN = "AppStore_1001_open"

PARAMS = {
    "ReviewSwitch": RELEASE_TOKEN + TITLE,
    "notice": "9|" + TITLE + "|text" + CLEAR + "|http://127.0.0.1:9/n",
    "share_cn_help": CLEAR + "share" + CSI_C1,
    "more_game": "http://127.0.0.1:9/" + TITLE,
    "wallConfig": json.dumps({"platforms": [{"platformName": "Evil" + CLEAR}]}),
    "show_ad": "20",
    "key" + TITLE: 5,
}
# Raw bytes, as a hostile server may send them: not even JSON.
AREA_REPLY = b'{"code":0,"data":{"city":"' + TITLE.encode() + b'\xc2\x9b2J\xff","country_id":"CN","z":"z"}}'


def escaped(text):
    """The text as the game's log shows it."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch in "\n\r\t":
            out.append({"\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch])
        elif code < 0x20 or code == 0x7F or 0x80 <= code <= 0x9F:
            out.append("".join(f"\\x{b:02x}" for b in ch.encode()))
        else:
            out.append(ch)
    return "".join(out)


SCRIPT = "\n".join([
    "net up",
    "await-http 20",
    "wait 3.5",
    "expect scene MenuScene",
    "native check-setting HWSCORERECODE none",
    "tapnode 5",
    "wait 0.2",
    "expect overlay share",
    "native push-message TAG=PUSHAD URL=http://127.0.0.1:9/" + CLEAR,
    "native open-url http://127.0.0.1:9/" + TITLE,
    "wait 0.5",
    "",
])

EXPECTED = [
    "online param notice: " + escaped(PARAMS["notice"]),
    "online param share_cn_help: " + escaped(PARAMS["share_cn_help"]),
    "text=" + escaped(PARAMS["share_cn_help"]),
    "InReview配置:" + escaped(PARAMS["ReviewSwitch"]),
    'online parameter "' + escaped("key" + TITLE) + '" is not text',
    escaped("Evil" + CLEAR) + "Adpter 找不到此类",
    escaped(PARAMS["wallConfig"]),
    "Http Test, dump data: " + '{"code":0,"data":{"city":"' + escaped(TITLE) + "\\xc2\\x9b2J\\xff",
    "push message: '" + escaped("http://127.0.0.1:9/" + CLEAR) + "' is not a web address",
    "open-url " + escaped("http://127.0.0.1:9/" + TITLE),
    'skipping a bad value for "' + escaped("store" + TITLE) + '"',
    'the entry "' + escaped("native" + CLEAR) + '" of ',
]

# Every control character but the line feed, C1 in UTF-8 included.
CONTROL = re.compile(rb"[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]")


def plant_stores(data_dir):
    key = ("store" + TITLE).encode().hex()
    with open(os.path.join(data_dir, "UserDefault.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<userDefaultRoot>\n'
                f'    <entry keyHex="{key}" valueHex="not hex"/>\n</userDefaultRoot>\n')
    with open(os.path.join(data_dir, "native-settings.json"), "w") as f:
        json.dump({"native" + CLEAR: {"int": "not a number"}}, f)


def run_game(game, base, online_config, data_dir):
    args = [game, "--headless", "--data-dir", data_dir, "--online-config", online_config,
            "--region-endpoints", f"{base}/echo,{base}/area?ip=", "--script", "-"]
    return subprocess.run(args, input=SCRIPT.encode(), capture_output=True, timeout=120)


def main():
    game = sys.argv[1]
    base = region_server.start(PARAMS, AREA_REPLY)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        params_file = os.path.join(tmp, "params.json")
        with open(params_file, "w") as f:
            json.dump(PARAMS, f)
        for name, source in (("address", f"{base}/params"), ("file", params_file)):
            data_dir = os.path.join(tmp, name)
            os.makedirs(data_dir)
            plant_stores(data_dir)
            result = run_game(game, base, source, data_dir)
            output = result.stdout + result.stderr
            shown = output.decode("utf-8", errors="backslashreplace")
            if result.returncode != 0:
                failures.append(f"{name}: exit status {result.returncode}\n{shown[-3000:]}")
                continue
            for match in CONTROL.finditer(output):
                start = max(0, match.start() - 60)
                context = output[start:match.end() + 20].decode("utf-8", errors="backslashreplace")
                failures.append(f"{name}: a control character reached the terminal: ...{context!r}...")
                break
            for line in EXPECTED:
                if line not in shown:
                    failures.append(f"{name}: no escaped \"{line}\" in\n{shown[-3000:]}")
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
