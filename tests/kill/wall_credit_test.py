#!/usr/bin/env python3
"""A wall credit stopped at every write: the data folder holds 5,000 coins
and 40 offer-wall points, which the released game's first 30-second check
turns into coins. The game is killed right after its 1st, 2nd, 3rd ... write
(ZQ_KILL_AFTER_WRITES=N). Before it starts again, 30 more points are put in
the wall's store (the native settings), then the game runs released past a
check: it must hold exactly 5,070 coins and no points left, whichever write
it was stopped after. The 40 are neither lost nor credited twice, and a
credit whose points are out but whose record the store still holds must not
take them out again: with the wall's store empty such a second debit stops
at zero and goes unseen, so the 30 are there for it to take. The game only
brings the wall's points into its store at a check, after it has dealt with
the record, so they are written in the file between the two runs.

Usage: wall_credit_test.py GAME SOURCE_DIR
"""
import json
import os
import shutil
import sys
import tempfile

from kill_test import PAST_A_CHECK, read_state, released_args, run_game, seeded_folder

SEED_STORE = """<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot><entry key="first_time">false</entry><entry key="LeftCoins_Number">5000</entry></userDefaultRoot>
"""
SEED_SETTINGS = '{"HWSCORERECODE":{"int":40}}'
LATER_POINTS = 30
MAX_WRITES = 20


def add_wall_points(folder, points):
    """Adds points to the wall's store in the native settings of a game that is not running."""
    path = os.path.join(folder, "native-settings.json")
    with open(path, encoding="utf-8") as f:
        settings = json.load(f)
    score = settings.setdefault("HWSCORERECODE", {"int": 0})
    score["int"] = int(score.get("int", 0)) + points
    with open(path, "w", encoding="utf-8") as f:
        json.dump(settings, f)


def main():
    game, src = sys.argv[1], sys.argv[2]
    released = released_args(src)
    scratch = tempfile.mkdtemp(prefix="zq-wall-credit-")
    failures = []
    finished = False
    try:
        for n in range(1, MAX_WRITES + 1):
            folder = seeded_folder(scratch, n, SEED_STORE, SEED_SETTINGS)
            env = dict(os.environ, ZQ_KILL_AFTER_WRITES=str(n))
            played = run_game(game, folder, "-", released, env=env, stdin=PAST_A_CHECK)
            finished = played.returncode == 0
            if not finished and played.returncode != -9:
                failures.append("write %d: the first run failed (status %d):\n%s"
                                % (n, played.returncode, played.stderr[-3000:]))
                break
            killed = read_state(folder)
            add_wall_points(folder, LATER_POINTS)
            again = run_game(game, folder, "-", released, stdin=PAST_A_CHECK)
            final = read_state(folder)
            if again.returncode != 0:
                failures.append("write %d: the restart failed (status %d):\n%s"
                                % (n, again.returncode, again.stderr[-3000:]))
            elif (final["LeftCoins_Number"], final["HWSCORERECODE"]) != (5070, 0):
                failures.append("stopped after write %d (coins %d, points %d, credit %d settled %d), %d points "
                                "more: after a restart %d coins and %d points, not 5070 and 0"
                                % (n, killed["LeftCoins_Number"], killed["HWSCORERECODE"],
                                   killed.get("HWCreditNumber", 0), killed["HWSettledCredit"], LATER_POINTS,
                                   final["LeftCoins_Number"], final["HWSCORERECODE"]))
            if finished:
                break
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if not finished:
        failures.append("the credit never ran to its end within %d writes" % MAX_WRITES)
    for failure in failures:
        print(failure)
    print("a wall credit of 40 points stopped after each of its writes, 30 more points before the restart: %s"
          % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
