#!/usr/bin/env python3
"""Writes the key scripts that tovak-trace is checked against. Run once; the
scripts are kept in tests/data/keys/ so that every check replays the same
input.

    PYTHONPATH=. python3 tools/make_key_scripts.py
"""

import os
import random

from pysupport.game_model import C, D, JUMPS, READY, RUN, S, TITLE, Z, Game
from pysupport.paths import KEY_SCRIPTS


def line(keys):
    return "!" if keys is None else " ".join(str(k) for k in sorted(keys))


def random_presses(rng, frames):
    """Random key sets, with other keys, holds, codes 238..255 and failed reads."""
    out, held = [], set()
    for _ in range(frames):
        if rng.random() < 0.03:
            out.append(None)
            continue
        for key in (Z, S, D, C):
            if rng.random() < 0.15:
                held ^= {key}
        extra = {rng.randrange(256) for _ in range(rng.randrange(3))}
        out.append(held | extra)
    return out


def played_runs(rng, runs, careless):
    """A player that starts runs and jumps to floor cells it can see, so that
    runs last long enough to reach the time limit, often in mid-jump."""
    game, out = Game(), []

    def play(keys):
        game.frame(keys)
        out.append(keys)

    for _ in range(runs):
        while game.mode != TITLE:
            play(set())
        play(set())
        play({Z})
        while game.mode in (READY, RUN):
            keys = set()
            standing = game.mode == RUN and game.timer == 0
            if standing and rng.random() < 0.9:
                choices = []
                for key, allowed, dl, dr, _ in JUMPS:
                    lane, row = game.lane + 10 * dl, game.row + 10 * dr
                    if game.hold[key] == 0 and allowed(game.lane):
                        lane, row = int(lane + 0.2), int(row + 0.2)
                        # Near the limit any jump will do: the limit cuts it short.
                        safe = game.course[row][lane] == 1 or game.timeleft <= 10
                        if safe or rng.random() < careless:
                            choices.append(key)
                if choices:
                    keys = {rng.choice(choices)}
            if rng.random() < 0.01:
                keys = None
            play(keys)
        for _ in range(rng.randrange(100, 200)):
            play(set())
    return out


def main():
    rng = random.Random(20261218)
    scripts = {
        "random_presses.keys": random_presses(rng, 4000),
        "played_runs.keys": played_runs(rng, 4, careless=0.0),
        "careless_runs.keys": played_runs(rng, 12, careless=0.2),
    }
    for name, frames in scripts.items():
        with open(os.path.join(KEY_SCRIPTS, name), "w") as f:
            f.writelines(line(keys) + "\n" for keys in frames)


if __name__ == "__main__":
    main()
