#!/usr/bin/env python3
"""Start-up side by side: the time from exec to the main window viewable on a
private X desktop (Xvfb and openbox, as the end-to-end tests run them), and
the CPU time of `tarvix-cli -e 1+1` beside `calc 1+1`.

The window is watched by polling xwininfo every 2 ms, so its figure is
within a few milliseconds; each start is a fresh process with fresh settings,
ended by its PID. Medians of --runs starts.

    python3 bench/window_startup.py [--tarvix build/ui/tarvix]
        [--cli build/cli/tarvix-cli] [--runs 15]
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from desktop_session import Desktop  # noqa: E402


def viewable_tarvix_window(d, pid):
    for w in d.xdotool("search", "--all", "--pid", str(pid), "--name", "^Tarvix$",
                       check=False).split():
        info = subprocess.run(["xwininfo", "-id", w], env=d.env, capture_output=True,
                              text=True).stdout
        if "IsViewable" in info:
            return True
    return False


def window_times(tarvix, runs):
    times = []
    with Desktop(tray=False) as d:
        for _ in range(runs):
            settings = os.path.join(d.env["XDG_CONFIG_HOME"], "Fendrel")
            shutil.rmtree(settings, ignore_errors=True)
            start = time.monotonic()
            proc = d.spawn([tarvix])
            while not viewable_tarvix_window(d, proc.pid):
                if time.monotonic() - start > 20:
                    raise SystemExit("the window did not show within 20 s")
                time.sleep(0.002)
            times.append(time.monotonic() - start)
            proc.terminate()
            proc.wait(timeout=20)
    return times


def cpu_per_run(argv, runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for _ in range(runs):
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    used = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return used / runs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tarvix", default=os.path.join(ROOT, "build", "ui", "tarvix"))
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "cli", "tarvix-cli"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    cli, calc = [], []
    for _ in range(5):   # interleaved
        cli.append(cpu_per_run([args.cli, "-e", "1+1"], 40))
        calc.append(cpu_per_run(["calc", "1+1"], 40))
    cli_ms, calc_ms = statistics.median(cli) * 1e3, statistics.median(calc) * 1e3
    print(f"tarvix-cli -e 1+1: {cli_ms:.2f} ms of CPU, calc 1+1: {calc_ms:.2f} ms "
          f"({cli_ms / calc_ms:.2f}x)")
    times = window_times(args.tarvix, args.runs)
    print(f"window viewable after exec: median {statistics.median(times) * 1e3:.0f} ms "
          f"(least {min(times) * 1e3:.0f}, most {max(times) * 1e3:.0f}) of {len(times)} starts")


if __name__ == "__main__":
    main()
