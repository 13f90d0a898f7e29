#!/usr/bin/env python3
"""Kills headless autoplay with SIGKILL at random moments and checks every restart.

Each round plays autoplay on one data directory, kills it without warning (the moment is random, so over
many rounds kills land inside the once-a-second save, inside a commit and inside record-file writes),
then checks what a player's next start would find:

- the settings store passes SQLite's integrity check;
- every balance and counter lies within 0 and its cap, and the stored ball strings are readable;
- the record files of the SDK stand-ins are readable JSON (a .jsonl file may end in one torn line, which
  its reader skips);
- a fresh start restores exactly what the store holds: balances, the balls on the table, the ball count;
- the game plays on: it answers, drops balls when it has some, quits cleanly, and its last save is
  readable again.

The store commits every frame's writes in one transaction, so a store that restores is one frame's
state; what a commit acknowledged is what the restart finds.
"""

import argparse
import json
import math
import os
import random
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

CAP = 2_000_000_000
INT_KEYS = ["DollarAmount", "GCAmount", "LotteryAmount", "SurlusNormalBall", "dropNormalBallCount",
            "partytimeStartTotalCount", "wheelTotalwinTotalCount", "SuperBouns"]


class Child:
    """velmoor headless, driven through --script on its standard input."""

    def __init__(self, binary, data_dir, log):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--seconds", "100000", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1)

    def ask(self, command, timeout=60.0):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        if not ready:
            raise RuntimeError(f'no answer to "{command}" within {timeout:.0f} s')
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError(f'the game ended while answering "{command}"')
        return json.loads(line)

    def close(self):
        try:
            self.ask("quit")
            self.proc.stdin.close()
            return self.proc.wait(timeout=60)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()


def parse_balls(text, fields):
    """The entries of a stored ball string, or raises ValueError."""
    if not text:
        return []
    balls = []
    for entry in text.split(","):
        values = [float(v) for v in entry.split("&")]
        if len(values) != fields or not all(math.isfinite(v) for v in values):
            raise ValueError(f"ball entry {entry!r} is not {fields} finite numbers")
        balls.append(values)
    return balls


def read_rows(path):
    """Every stored key and value, after SQLite's integrity check; raises when the check fails."""
    connection = sqlite3.connect(path)
    try:
        verdict = connection.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            raise ValueError(f"integrity check: {verdict}")
        return dict(connection.execute("SELECT key, value FROM settings"))
    finally:
        connection.close()


def read_store(path):
    """The stored values the checks need, after SQLite's integrity check; raises on any fault."""
    rows = read_rows(path)
    values = {}
    for key in INT_KEYS:
        value = rows.get(key, 0)
        if not isinstance(value, int) or not 0 <= value <= CAP:
            raise ValueError(f"{key} = {value!r} is outside 0 ... {CAP}")
        values[key] = value
    values["small"] = parse_balls(rows.get("smallBallString", ""), 3)
    values["big"] = parse_balls(rows.get("bigBallString", ""), 4)
    return values


def check_records(data_dir):
    """Raises when a record file of the SDK stand-ins is not readable JSON; returns torn .jsonl tails."""
    torn = 0
    folder = os.path.join(data_dir, "sdk")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
        if name.endswith(".jsonl"):
            lines = text.split("\n")
            for number, line in enumerate(lines):
                if not line:
                    continue
                try:
                    json.loads(line)
                except ValueError:
                    if number != len(lines) - 1:
                        raise ValueError(f"{name} line {number + 1} is not JSON")
                    torn += 1
        elif name.endswith(".json") and text:
            json.loads(text)
    return torn


def compare_balls(kind, stored, saved):
    """Raises unless the restart's first save holds the stored balls where they lay.

    Its first frame has already run physics: a ball restored over the scoring area or the ground may have
    left play in it, but no ball may appear that was not stored, nor one stored ball come back twice.
    """
    unused = list(stored)
    for ball in saved:
        near = [b for b in unused if sum((b[i] - ball[i]) ** 2 for i in range(3)) <= 0.05 ** 2]
        if not near or (len(ball) == 4 and near[0][3] != ball[3]):
            raise ValueError(f"{kind} ball at {ball[:3]} after the restart was not stored "
                             f"({len(stored)} stored, {len(saved)} saved)")
        unused.remove(near[0])
    if len(unused) > 3:
        raise ValueError(f"{len(unused)} of {len(stored)} stored {kind} balls are gone after the restart")


def enter_game_scene(game):
    for _ in range(3000):
        found = game.ask("find turntable").get("exists", False)
        game.ask("frames 1")
        if found:
            return
    raise RuntimeError("the game scene never started")


def restart_and_check(binary, data_dir, stored, log):
    """Starts the game on the killed directory and checks that it restores and plays on."""
    game = Child(binary, data_dir, log)
    try:
        enter_game_scene(game)
        facts = game.ask("dump")["game"]
        for key, fact in (("DollarAmount", "dollars"), ("GCAmount", "gc"), ("LotteryAmount", "lottery")):
            if facts[fact] != stored[key]:
                raise ValueError(f"{key}: the store holds {stored[key]}, the restart shows {facts[fact]}")
        for key, fields in (("small", 3), ("big", 4)):
            saved = parse_balls(game.ask(f"get {key}BallString")["value"], fields)
            compare_balls(key, stored[key], saved)
        # The ball and drop counts come back once the opening second has passed.
        facts = game.ask("wait 1.5")
        facts = game.ask("dump")["game"]
        if facts["balls"] != stored["SurlusNormalBall"]:
            raise ValueError(f"balls: the store holds {stored['SurlusNormalBall']}, the restart shows "
                             f"{facts['balls']}")
        if facts["dropCount"] != stored["dropNormalBallCount"]:
            raise ValueError(f"drop count: the store holds {stored['dropNormalBallCount']}, the restart shows "
                             f"{facts['dropCount']}")
        # A restored wheel ball may hold the camera on the wheel for a few seconds; taps meanwhile do not
        # drop. A table with balls must take a drop within ten taps a second apart, unless one of the
        # game's popups or first-start guides is over it and waits for the player (autoplay answers
        # those; this check does not). A kill before the guides were passed brings them back.
        if stored["SurlusNormalBall"] > 0:
            drops = facts["dropCount"]
            for _ in range(10):
                hit = game.ask("tap 360 700").get("hit", "")
                game.ask("wait 1")
                if game.ask("dump")["game"]["dropCount"] > drops or "/pop_" in hit or "/guide_" in hit:
                    break
            else:
                raise ValueError("the restarted game dropped no ball for ten taps (the last hit "
                                 f"{hit or 'nothing'})")
        game.ask("wait 2")
    finally:
        code = game.close()
    if code != 0:
        raise ValueError(f"the restarted game quit with status {code}")
    read_store(os.path.join(data_dir, "settings.db"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", nargs="?", type=int, default=100)
    parser.add_argument("--binary", default="build/default/app/velmoor")
    parser.add_argument("--data-dir", help="kept after the run (default: a temporary folder, removed)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments and autoplay seeds")
    parser.add_argument("--max-wait", type=float, default=3.0, help="longest play before a kill, seconds")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("rounds must be at least 1")
    if not os.access(args.binary, os.X_OK):
        parser.error(f"{args.binary} is not an executable; build first")

    keep = args.data_dir is not None
    work = args.data_dir or tempfile.mkdtemp(prefix="velmoor-kill-")
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir, exist_ok=True)
    picker = random.Random(args.seed)
    consistent = 0
    torn = 0
    # A game on a fresh data directory has to load and pass the first-run screens before play starts:
    # in the first round, and in the round after a fault (which starts afresh).
    fresh = True
    with open(os.path.join(work, "game.log"), "a") as log:
        for round_number in range(1, args.rounds + 1):
            seed = picker.randrange(1, 1 << 31)
            wait = picker.uniform(0.2, args.max_wait) + (2.0 if fresh else 0.0)
            fresh = False
            log.write(f"--- round {round_number}: autoplay seed {seed}, killed after {wait:.2f} s\n")
            log.flush()
            play = subprocess.Popen([args.binary, "--headless", "--autoplay", "--seconds", "100000",
                                     "--seed", str(seed), "--data-dir", data_dir],
                                    stdout=subprocess.DEVNULL, stderr=log)
            time.sleep(wait)
            play.send_signal(signal.SIGKILL)
            play.wait()
            if keep:
                shutil.rmtree(os.path.join(work, "killed"), ignore_errors=True)
                shutil.copytree(data_dir, os.path.join(work, "killed"))
            try:
                stored = read_store(os.path.join(data_dir, "settings.db"))
                torn += check_records(data_dir)
                log.write("--- checking restart\n")
                log.flush()
                restart_and_check(args.binary, data_dir, stored, log)
                consistent += 1
            except (ValueError, RuntimeError, sqlite3.Error, OSError, KeyError) as fault:
                print(f"round {round_number} (autoplay seed {seed}, killed after {wait:.2f} s): {fault}",
                      file=sys.stderr)
                # Kept for a look; the next round starts from a store the game wrote itself.
                if keep:
                    os.rename(os.path.join(work, "killed"), os.path.join(work, f"killed-round-{round_number}"))
                shutil.rmtree(data_dir, ignore_errors=True)
                os.makedirs(data_dir)
                fresh = True
    if torn:
        print(f"{torn} record-file line(s) were torn by a kill and skipped by their reader")
    print(f"kill campaign: {consistent} of {args.rounds} restarts consistent")
    if not keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"data and log kept in {work}")
    return 0 if consistent == args.rounds else 1


if __name__ == "__main__":
    sys.exit(main())
