#!/usr/bin/env python3
"""A wall credit stopped at every write: the data folder holds 5,000 coins
and 40 offer-wall points, which the released game's first 30-second check
turns into coins. The game is killed right after its 1st, 2nd, 3rd ... write
(ZQ_KILL_AFTER_WRITES=N), then started again, released, past a check: it must
hold exactly 5,040 coins and no points left, whichever write it was stopped
after. The 40 are neither lost nor credited twice.

Usage: wall_credit_test.py GAME SOURCE_DIR
"""
import os
import shutil
import sys
import tempfile

from kill_test import PAST_A_CHECK, read_state, released_args, run_game, seeded_folder

SEED_STORE = """<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot><entry key="first_time">false</entry><entry key="LeftCoins_Number">5000</entry></userDefaultRoot>
"""
SEED_SETTINGS = '{"HWSCORERECODE":{"int":40}}'
MAX_WRITES = 20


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
            again = run_game(game, folder, "-", released, stdin=PAST_A_CHECK)
            final = read_state(folder)
            if again.returncode != 0:
                failures.append("write %d: the restart failed (status %d):\n%s"
                                % (n, again.returncode, again.stderr[-3000:]))
            elif (final["LeftCoins_Number"], final["HWSCORERECODE"]) != (5040, 0):
                failures.append("stopped after write %d (coins %d, points %d): after a restart %d coins and %d "
                                "points, not 5040 and 0" % (n, killed["LeftCoins_Number"], killed["HWSCORERECODE"],
                                                            final["LeftCoins_Number"], final["HWSCORERECODE"]))
            if finished:
                break
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if not finished:
        failures.append("the credit never ran to its end within %d writes" % MAX_WRITES)
    for failure in failures:
        print(failure)
    print("a wall credit of 40 points stopped after each of its writes: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
