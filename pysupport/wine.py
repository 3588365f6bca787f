"""Windows programs under Wine, in a Wine prefix of their own: the prefix
made afresh, the programs run in it under a timeout, and every process of
the prefix ended afterwards."""

import os
import shutil
import signal
import subprocess

WINE_TIMEOUT = 60


class StepFailed(Exception):
    pass


def raise_faults(session):
    """Fails the step with the faults a window session has found."""
    if session.faults:
        raise StepFailed("; ".join(session.faults))


def wine_env(prefix):
    return {"WINEPREFIX": prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
            # No Mono or Gecko installer, and never the debugger on a crash.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d"}


class WinePrefix:
    """The prefix `work`/prefix and the environment that runs Wine in it."""

    def __init__(self, work):
        self.work = work
        self.prefix = os.path.join(work, "prefix")
        # No display: nothing of the prefix's set-up may show on the user's.
        self.env = dict(os.environ, XDG_RUNTIME_DIR=work, **wine_env(self.prefix))
        self.env.pop("DISPLAY", None)

    def run(self, *args, timeout=WINE_TIMEOUT, **kwargs):
        done = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                              timeout=timeout, stdin=subprocess.DEVNULL, **kwargs)
        if done.returncode != 0:
            raise StepFailed(f"{' '.join(args)} gave {done.returncode}: {done.stderr[-800:]}")
        return done.stdout

    def make_prefix(self):
        """A new prefix, tried twice: on a loaded machine a first wineboot
        has been seen to give up within a second, before the program under
        test ever runs."""
        try:
            self.run("wineboot", "--init")
        except StepFailed as first:
            self.end_wine()
            shutil.rmtree(self.prefix, ignore_errors=True)
            print(f"wineboot failed once, trying again: {first}")
            self.run("wineboot", "--init")
        self.run("wineserver", "--wait")

    def end_wine(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=30,
                       stdin=subprocess.DEVNULL, capture_output=True)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=30,
                       stdin=subprocess.DEVNULL, capture_output=True)

    def end_wine_and_leftovers(self):
        """Ends the prefix's Wine and kills what is left of it; the processes killed."""
        self.end_wine()
        left = self.leftover_processes()
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        return left

    def leftover_processes(self):
        """Processes still running with this prefix."""
        marker = f"WINEPREFIX={self.prefix}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
        return found


def expect_exit_zero(process):
    try:
        status = process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise StepFailed("it did not end")
    if status != 0:
        raise StepFailed(f"exit status {status}")


def kill_if_running(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
