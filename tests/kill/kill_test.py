#!/usr/bin/env python3
"""Kill test: the game is stopped right after its 1st, 2nd, 3rd ... durable
write of the stores (ZQ_KILL_AFTER_WRITES=N makes it SIGKILL itself there)
while it plays journey.txt: offer-wall points becoming coins, a paid creation
and a revival. After every stop the game is started again on what was left
and must find it whole. The invariants:

- the store and the native settings always load (no damaged copy is made)
  and a restarted game reads the same values;
- coins + the scores they bought never decrease from one stop to the next;
- every offer-wall point that reached the wall's store is still stored or
  credited as a coin, and none is both: coins, scores and the points not yet
  credited are worth exactly the 540 the journey starts with, or 590 once the
  50 points earned on the wall have reached its store (never less afterwards);
- a released restart that runs past a 30-second check finishes any credit
  the stop interrupted: no points left, and exactly that worth in coins and
  scores;
- no value goes back in time: a later stop never shows a lower score.

Usage: kill_test.py GAME SOURCE_DIR
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SEED_STORE = """<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot><entry key="first_time">false</entry><entry key="LeftCoins_Number">500</entry>\
<entry key="boyScore">0</entry><entry key="girlScore">0</entry><entry key="sex">0</entry>\
<entry key="sound">true</entry><entry key="mainpageAd">0</entry></userDefaultRoot>
"""
SEED_SETTINGS = '{"HWSCORERECODE":{"int":40}}'
STORE_KEYS = ("LeftCoins_Number", "boyScore", "girlScore", "hp")
# An offer-wall credit under way (in the store), and the last one settled (in the settings).
CREDIT_KEYS = ("HWCreditNumber", "HWCreditPoints")
SETTLED_KEY = "HWSettledCredit"
# What the journey holds, in coins, scores and points: before and after the wall's 50 reach its store.
WORTH_BEFORE, WORTH_AFTER = 540, 590
MAX_WRITES = 200
# Released, past a 30-second check.
PAST_A_CHECK = "net up\nawait-http\nwait 3.5\nexpect scene MenuScene\nwait 35\n"


def released_args(src):
    """The options of a released game whose region lookup fails at once."""
    return ["--online-config", os.path.join(src, "resources/online-params.json"), "--seed", "3",
            "--region-endpoints",
            "http://127.0.0.1:9/server/myip.jsp,http://127.0.0.1:9/service/getIpInfo.php?ip="]


def read_state(folder):
    """The values on disk; raises when a file does not load."""
    root = ET.parse(os.path.join(folder, "UserDefault.xml")).getroot()
    if root.tag != "userDefaultRoot":
        raise ValueError("the store's root is " + root.tag)
    store = {e.get("key"): (e.text or "") for e in root.iter("entry")}
    state = {key: int(store[key]) for key in STORE_KEYS + CREDIT_KEYS if key in store}
    with open(os.path.join(folder, "native-settings.json"), encoding="utf-8") as f:
        settings = json.load(f)
    for key in ("HWSCORERECODE", SETTLED_KEY):
        state[key] = int(settings.get(key, {}).get("int", 0))
    return state


def bought(state):
    """Coins and what coins bought."""
    return state.get("LeftCoins_Number", 0) + state.get("boyScore", 0) + state.get("girlScore", 0)


def unsettled(state):
    """Points credited as coins whose credit the wall's store has not settled yet."""
    if state.get("HWCreditNumber", 0) > state.get(SETTLED_KEY, 0):
        return state.get("HWCreditPoints", 0)
    return 0


def worth(state):
    """Coins, what they bought, and offer-wall points not yet credited."""
    return bought(state) + state["HWSCORERECODE"] - unsettled(state)


def damaged_copies(folder):
    return [name for name in os.listdir(folder) if ".corrupt" in name]


def run_game(game, folder, script, args, env=None, stdin=None):
    return subprocess.run([game, "--headless", "--data-dir", folder, "--script", script] + args,
                          input=stdin, capture_output=True, text=True, timeout=120, env=env)


def seeded_folder(scratch, n, store, settings):
    """A data folder of its own for the stop after write n, holding the two stores given."""
    folder = os.path.join(scratch, "kill-%d" % n)
    os.makedirs(folder)
    with open(os.path.join(folder, "UserDefault.xml"), "w", encoding="utf-8") as f:
        f.write(store)
    with open(os.path.join(folder, "native-settings.json"), "w", encoding="utf-8") as f:
        f.write(settings)
    return folder


def stop_after(game, src, scratch, n):
    """Plays the journey killed after write n, restarts; (finished, state, problem)."""
    folder = seeded_folder(scratch, n, SEED_STORE, SEED_SETTINGS)
    env = dict(os.environ, ZQ_KILL_AFTER_WRITES=str(n))
    played = run_game(game, folder, os.path.join(src, "tests/kill/journey.txt"), released_args(src), env=env)
    finished = played.returncode == 0
    if not finished and played.returncode != -9:
        return finished, None, "the journey failed (status %d):\n%s" % (played.returncode, played.stderr[-3000:])
    try:
        state = read_state(folder)
    except Exception as error:  # any reason the files do not load
        return finished, None, "the stores do not load: %s" % error
    # A restart reads exactly what was left.
    checks = "wait 0.5\n" + "".join("expect store %s %d\n" % (key, state[key]) for key in STORE_KEYS if key in state)
    again = run_game(game, folder, "-", [], stdin=checks)
    if again.returncode != 0:
        return finished, state, "the restarted game disagrees (status %d):\n%s" % (again.returncode,
                                                                                   again.stderr[-3000:])
    if damaged_copies(folder):
        return finished, state, "a store was taken for damaged: %s" % damaged_copies(folder)
    if read_state(folder) != state:
        return finished, state, "the restart changed %s into %s" % (state, read_state(folder))
    # Released, a check finishes what the stop interrupted: every point credited, once.
    again = run_game(game, folder, "-", released_args(src), stdin=PAST_A_CHECK)
    if again.returncode != 0:
        return finished, state, "the released restart failed (status %d):\n%s" % (again.returncode,
                                                                                 again.stderr[-3000:])
    final = read_state(folder)
    if final["HWSCORERECODE"] != 0 or unsettled(final) or bought(final) != worth(state):
        return finished, state, "a released restart past a check turned %s (worth %d) into %s" % (
            state, worth(state), final)
    return finished, state, None


def main():
    game, src = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="zq-kill-")
    results = {}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            n = 1
            while n <= MAX_WRITES:
                batch = range(n, n + 8)
                for k, result in zip(batch, pool.map(lambda k: stop_after(game, src, scratch, k), batch)):
                    results[k] = result
                n += 8
                if any(results[k][0] for k in batch):
                    break
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    failures = []
    previous = {"LeftCoins_Number": 500, "boyScore": 0, "girlScore": 0, "HWSCORERECODE": 40}
    owed = worth(previous)  # everything the player ever held, as coins, scores or stored points
    writes = 0
    for n in sorted(results):
        finished, state, problem = results[n]
        where = "stopped after write %d: " % n
        if problem:
            failures.append(where + problem)
        else:
            # Points that reached the wall's store are the player's from then on.
            owed += max(0, state["HWSCORERECODE"] - previous["HWSCORERECODE"])
            if worth(state) < owed:
                failures.append(where + "coins, scores and stored points %s are worth %d, not the %d owed"
                                % (state, worth(state), owed))
            elif worth(state) not in (WORTH_BEFORE, WORTH_AFTER):
                failures.append(where + "coins, scores and stored points %s are worth %d: points credited twice"
                                % (state, worth(state)))
            owed = max(owed, worth(state))
            if bought(state) < bought(previous):
                failures.append(where + "coins and scores went back from %d to %d" % (bought(previous),
                                                                                     bought(state)))
            if state.get("boyScore", 0) < previous.get("boyScore", 0):
                failures.append(where + "the score went back from %d to %d" % (previous["boyScore"],
                                                                               state["boyScore"]))
            previous = state
        if finished:
            writes = n - 1
            break
    if not writes:
        failures.append("the journey never ran to its end within %d writes" % MAX_WRITES)
    for failure in failures:
        print(failure)
    print("%d writes, each one a stop and a restart: %s" % (writes, "FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
