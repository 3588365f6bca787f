"""Starts of the game at the same moment, as a double click on the menu
entry makes them, round after round: each round must leave exactly one copy
running with its window, end every other one with status 255 and no window,
and the one left with 0 by its close box."""

import os
import signal
import subprocess
import tempfile
import time

COPIES = 8
REPEATS = 2
# Only a copy that never shows its window nor ends stops this; it is a
# guard, not a measure.
ROUND_GUARD_SECONDS = 90


def start_at_once(session, copies, waits_itself):
    """`copies` starts of the session's command, let go together: held back
    by a pipe until the last one exists, unless the command `waits_itself`
    for all its copies. Each one's standard error goes to a file of its own
    (its `said`), read when it is at fault."""
    gate, release = os.pipe()
    held = (session.command if waits_itself else
            ["sh", "-c", 'cat >/dev/null; exec "$@"', "sh", *session.command])
    starts = []
    try:
        for _ in range(copies):
            said = tempfile.TemporaryFile()
            start = subprocess.Popen(held, cwd=session.work, env=session.env, stdin=gate,
                                     stdout=subprocess.DEVNULL, stderr=said,
                                     start_new_session=True)
            start.said = said
            starts.append(start)
        return starts
    finally:
        os.close(gate)
        os.close(release)


def last_words(start):
    start.said.seek(0)
    lines = start.said.read().decode(errors="replace").splitlines()
    return " / ".join(lines[-3:])


def windows(session):
    return session.run("xdotool", "search", "--onlyvisible", "--name", "^Tovak$",
                       check=False).split()


def settle(session, starts):
    """Waits until every copy still running shows a window, or none runs;
    the running copies and the windows then."""
    deadline = time.monotonic() + ROUND_GUARD_SECONDS
    while True:
        running = [p for p in starts if p.poll() is None]
        shown = windows(session)
        if len(shown) == len(running) or time.monotonic() > deadline:
            return running, shown
        time.sleep(0.05)


def never_started(start):
    """Wine, started many times at once, now and then ends a copy with status
    1 and not a word before the program runs; the program itself ends only
    with 0 or 255."""
    return start.returncode == 1 and last_words(start) == ""


def one_round(session, copies, waits_itself):
    """The faults of one round, and whether a copy never started; no copy
    outlives it."""
    starts = start_at_once(session, copies, waits_itself)
    try:
        running, shown = settle(session, starts)
        faults = []
        if len(running) != 1 or len(shown) != 1:
            faults.append(f"{len(running)} copies kept running, with {len(shown)} windows")
        for p in starts:
            if p not in running and p.returncode != 255:
                faults.append(f"a copy that stopped ended with {p.returncode}, saying "
                              f"{last_words(p)!r}")
        for window in shown:
            session.run(session.xtool, "close", window, check=False)
        deadline = time.monotonic() + ROUND_GUARD_SECONDS
        for p in running:
            try:
                status = p.wait(timeout=max(0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                status = "no end"
            if status != 0:
                faults.append(f"a copy that ran ended with {status} after its close box")
        return faults, any(p.returncode is not None and never_started(p) for p in starts)
    finally:
        for p in starts:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            p.said.close()


def rounds(session, count, copies=COPIES, waits_itself=False):
    """The faults of `count` rounds, each named by its number. A round in
    which a copy never started shows nothing of the program: it runs again,
    up to REPEATS times, and says so."""
    faults = []
    for number in range(1, count + 1):
        for attempt in range(REPEATS + 1):
            found, unstarted = one_round(session, copies, waits_itself)
            if not unstarted or attempt == REPEATS:
                break
            print(f"round {number}: a copy never started; the round runs again")
        faults += [f"round {number}: {fault}" for fault in found]
    return faults
