#!/usr/bin/env python3
"""Writes damaged values into a data directory and plays autoplay on it.

Each round starts from a fresh data directory, stores one family of hostile values through the script
driver (balances and counters at the integer limits and below 0, values of the wrong type, ball strings
and lists that are too long, too short or not lists, dates in the future), then plays headless autoplay
on it. The round passes when the game plays to the end (a sanitizer build turns any memory or undefined
behaviour fault into a failed run), drops balls, and leaves a store whose every balance and counter lies
within 0 and its cap and whose ball strings and lists read back.
"""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

from kill_campaign import CAP, parse_balls, read_rows

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)
BALANCES = ["DollarAmount", "GCAmount", "LotteryAmount"]
COUNTERS = ["SurlusNormalBall", "dropNormalBallCount", "partytimeStartTotalCount", "wheelTotalwinTotalCount",
            "SuperBouns", "surplusAddBallCount", "slotTotalCount", "totalSlotsCount", "PartyTimeLightCount"]
LISTS = ["zodiacCollectList", "zodiacCollectAwardList", "zodiacCollectAwardDictionary", "wheelColoreList"]


def ints(keys, value):
    return [(key, "int", str(value)) for key in keys]


def strings(keys, value):
    return [(key, "string", value) for key in keys]


ROUNDS = {
    "at the integer limit": ints(BALANCES + COUNTERS, INT_MAX),
    "just under the limit": ints(BALANCES, INT_MAX - 1) + ints(COUNTERS, CAP + 1),
    "below zero": ints(BALANCES, -5) + ints(COUNTERS, INT_MIN),
    "not numbers": strings(BALANCES + COUNTERS, "many") + [(key, "float", "1e30") for key in BALANCES[:1]],
    "ball strings": [
        ("smallBallString", "string", ",".join(["0.1&0.41&4.9"] * 20000)),
        ("bigBallString", "string", "1&0.5&4&99,nan&0.5&4&-1,1e39&0.5&4&-1,,&&&,1&2"),
    ],
    "ball strings not lists": strings(["smallBallString", "bigBallString"], "{\"balls\": []}"),
    "lists too long": strings(LISTS, ",".join(["2147483647"] * 500)),
    "lists too short or not lists": [
        ("zodiacCollectList", "string", "1,2"),
        ("zodiacCollectAwardList", "string", "yes"),
        ("zodiacCollectAwardDictionary", "string", ",,,"),
        ("wheelColoreList", "string", "-7,9,x"),
    ],
    "dates in the future": [
        ("lastLoginDate", "int", "99991231"),
        ("curUTCTimeStamp", "int", str(INT_MAX)),
        ("curMarqueeCount", "float", "-1e30"),
    ],
}


def store_values(binary, data_dir, values, log):
    commands = "".join(f"set {key} {kind} {value}\n" for key, kind, value in values) + "quit\n"
    run = subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", "-"], input=commands,
                         text=True, stdout=subprocess.PIPE, stderr=log, timeout=600)
    if run.returncode != 0:
        raise ValueError(f"storing the values failed with status {run.returncode}")
    for line in run.stdout.splitlines():
        if '"ok":false' in line.replace(" ", ""):
            raise ValueError(f"the script driver refused a value: {line[:200]}")


def check_store(path, damaged):
    """Raises unless the store after play is readable. The balances and the ball count are written back
    every second, so they must lie within their caps; another key may still hold the damaged value when
    play never wrote it (the game reads it within bounds), but whatever the game wrote must read back."""
    rows = read_rows(path)
    written = {key: value for key, value in rows.items() if key not in damaged or str(value) != damaged[key]}
    for key in BALANCES + COUNTERS:
        value = rows.get(key, 0) if key in BALANCES + ["SurlusNormalBall"] else written.get(key, 0)
        if not isinstance(value, int) or not 0 <= value <= CAP:
            raise ValueError(f"after play {key} = {value!r}, outside 0 ... {CAP}")
    for key, fields in (("smallBallString", 3), ("bigBallString", 4)):
        parse_balls(rows.get(key, ""), fields)
    for key in LISTS:
        text = written.get(key)
        if text is None:
            continue
        if not all(item.lstrip("-").isdigit() for item in text.split(",")):
            raise ValueError(f"after play {key} = {text[:80]!r} is not a list of integers")
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/sanitize/app/velmoor")
    parser.add_argument("--seconds", type=int, default=120, help="game seconds of autoplay per round")
    parser.add_argument("--keep", help="keep each round's data directory and log under this folder")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        parser.error(f"{args.binary} is not an executable; build first")

    work = args.keep or tempfile.mkdtemp(prefix="velmoor-stored-")
    passed = 0
    for number, (name, values) in enumerate(ROUNDS.items(), start=1):
        data_dir = os.path.join(work, f"round-{number}")
        shutil.rmtree(data_dir, ignore_errors=True)
        os.makedirs(data_dir)
        with open(os.path.join(work, f"round-{number}.log"), "w") as log:
            try:
                # A returning player: the first-run screens would only delay the play.
                store_values(args.binary, data_dir,
                             [("firstRedeemClick", "int", "1"), ("firstGive", "int", "1")] + values, log)
                play = subprocess.run([args.binary, "--headless", "--autoplay", "--seconds", str(args.seconds),
                                       "--data-dir", data_dir], stdout=subprocess.PIPE, stderr=log, text=True,
                                      timeout=1800)
                if play.returncode != 0:
                    raise ValueError(f"autoplay ended with status {play.returncode} (see its log)")
                if "wall time:" not in play.stdout:
                    raise ValueError("autoplay printed no session report")
                rows = check_store(os.path.join(data_dir, "settings.db"),
                                   {key: value for key, _, value in values})
                if rows.get("dropNormalBallCount", 0) == 0 and rows.get("SurlusNormalBall", 0) > 0:
                    raise ValueError("autoplay dropped no ball")
                passed += 1
                print(f"round {number} ({name}): plays on")
            except (ValueError, OSError, sqlite3.Error, subprocess.TimeoutExpired) as fault:
                print(f"round {number} ({name}): {fault}", file=sys.stderr)
    print(f"stored-state campaign: {passed} of {len(ROUNDS)} rounds play on")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if passed == len(ROUNDS) else 1


if __name__ == "__main__":
    sys.exit(main())
