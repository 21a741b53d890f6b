#!/usr/bin/env python3
"""tarvix-cli at a terminal, driven through tmux as a person would: Ctrl+C
interrupts a long line and drops a half-typed one while the variables live
on, two Ctrl+C in a row end the session, and the history survives the run,
overlapping sessions, SIGTERM and a link planted at its path; UTF-8 typed
at the prompt reads as a pipe reads it, and a history the line editor
cannot parse is kept aside.

    interactive_test.py TARVIX_CLI"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

CLI = sys.argv[1]
SOCKET = None   # a server of its own for each session: one that just lost
                # its last session may still be shutting down
LONG_LINE = "+".join(["3^.3"] * 1500)   # seconds at 2000 digits


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=True,
                          capture_output=True, text=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-J", "-S", "-200")


def wait_for(what, condition, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    sys.exit(f"FAIL: {what}; the terminal shows:\n{screen()}")


def prompts():
    return [line for line in screen().splitlines() if line.startswith(">")]


def send(*keys):
    tmux("send-keys", *keys)


def session(state, status_file, errors="/dev/tty", locale=""):
    global SOCKET
    if SOCKET:
        subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)
    SOCKET = f"tarvix-cli-test-{os.getpid()}-{time.monotonic_ns()}"
    tmux("new-session", "-d", "-x", "200", "-y", "50",
         f"env {locale} XDG_STATE_HOME={state} {CLI} -p 2000 2>{errors}; echo $? > {status_file}")
    wait_for("the first prompt", lambda: len(prompts()) == 1)


def history_of(state):
    path = os.path.join(state, "tarvix", "history")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def start_in_window(state, window):
    """Another session in a window of the running server; its pane's pid."""
    tmux("new-window", "-d", "-n", window,
         f"env XDG_STATE_HOME={state} {CLI}")
    pane = f":{window}"
    wait_for(f"the prompt in {window}",
             lambda: tmux("capture-pane", "-p", "-t", pane).startswith(">"))
    return pane


def history_checks(state):
    shared = os.path.join(state, "shared")
    status_file = os.path.join(state, "status")

    # Two sessions at once: the one that ends last keeps the other's lines.
    os.remove(status_file)
    session(shared, status_file)
    send("first=1", "Enter")
    wait_for("the first session's line", lambda: len(prompts()) == 2)
    second = start_in_window(shared, "second")
    tmux("send-keys", "-t", second, "second=2", "Enter")
    wait_for("the second session's line", lambda: tmux(
        "capture-pane", "-p", "-t", second).count(">") == 2)
    send("C-d")
    wait_for("the first session to end", lambda: os.path.exists(status_file))
    tmux("send-keys", "-t", second, "C-d")
    wait_for("both sessions' lines in the history",
             lambda: "first=1" in history_of(shared) and "second=2" in history_of(shared))

    # SIGTERM ends a session with its history written.
    os.remove(status_file)
    session(shared, status_file)
    send("third=3", "Enter")
    wait_for("the prompt after third=3", lambda: len(prompts()) == 2)
    shell = tmux("display-message", "-p", "#{pane_pid}").strip()
    cli = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout.split()
    subprocess.run(["kill", "-TERM", *cli], check=True)
    wait_for("third=3 written on SIGTERM", lambda: "third=3" in history_of(shared))
    if "first=1" not in history_of(shared):
        sys.exit(f"FAIL: the SIGTERM session lost older lines:\n{history_of(shared)}")

    # A link at the history's path is refused, once, and its target untouched.
    linked = os.path.join(state, "linked")
    os.makedirs(os.path.join(linked, "tarvix"), mode=0o700)
    target = os.path.join(state, "target")
    with open(target, "w") as f:
        f.write("precious\n")
    os.chmod(target, 0o644)
    os.symlink(target, os.path.join(linked, "tarvix", "history"))
    errors = os.path.join(state, "errors")
    session(linked, status_file, errors)
    send("4*5", "Enter")
    wait_for("a result beside a refused history", lambda: "20" in screen().split())
    send("C-d")
    wait_for("the session to end", lambda: os.path.exists(status_file))
    with open(errors) as f:
        said = f.read()
    if said.count("symbolic link") != 1:
        sys.exit(f"FAIL: the refusal is not said exactly once:\n{said}")
    with open(target) as f:
        if f.read() != "precious\n" or os.stat(target).st_mode & 0o777 != 0o644:
            sys.exit("FAIL: the link's target was changed")


def utf8_checks(state):
    """Non-ASCII lines at a UTF-8 terminal (and at one whose locale is C),
    their history, and a history file of another format set aside."""
    status_file = os.path.join(state, "status")
    errors = os.path.join(state, "errors")
    for locale in ("LC_ALL=C.UTF-8", "LC_ALL=C"):
        folder = os.path.join(state, "utf8-" + locale[-5:], "tarvix")
        os.makedirs(folder, mode=0o700)
        history = os.path.join(folder, "history")
        with open(history, "w") as f:
            f.write("written by another editor\n")
        if os.path.exists(status_file):
            os.remove(status_file)
        session(os.path.dirname(folder), status_file, errors, locale)
        for line in ("2×3", "１０÷４", "x = 1 # コメント", "x+1"):
            send("-l", line)
            send("Enter")
        wait_for("the results of the UTF-8 lines", lambda: len(prompts()) == 5)
        shown = [line for line in screen().splitlines() if line and not line.startswith(">")]
        if shown[:3] != ["6", "2.5", "2"]:
            sys.exit(f"FAIL ({locale}): the UTF-8 lines gave\n{screen()}")
        send("C-d")
        wait_for("the session to end", lambda: os.path.exists(status_file))
        kept = history_of(os.path.dirname(folder))
        for line in ("2×3", "１０÷４", "#\\040コメント"):
            if line not in kept:
                sys.exit(f"FAIL ({locale}): {line!r} not in the history:\n{kept}")
        aside = [name for name in os.listdir(folder) if name.startswith("history.damaged-")]
        with open(errors) as f:
            said = f.read()
        if len(aside) != 1 or "cannot be read" not in said:
            sys.exit(f"FAIL ({locale}): the old history was not kept aside: {aside}\n{said}")
        with open(os.path.join(folder, aside[0])) as f:
            if f.read() != "written by another editor\n":
                sys.exit(f"FAIL ({locale}): the old history was changed")


def main():
    state = tempfile.mkdtemp(prefix="tarvix-state-")
    status_file = os.path.join(state, "status")
    try:
        session(os.path.join(state, "fresh"), status_file)
        send("x=7", "Enter")
        wait_for("the prompt after x=7", lambda: len(prompts()) == 2)
        send(LONG_LINE)
        wait_for("the long line echoed", lambda: screen().count("3^.3") >= 1500)
        send("Enter")
        time.sleep(0.2)
        started = time.monotonic()
        send("C-c")
        wait_for("the interruption's error line", lambda: "ERR9001: 計算を中断した" in screen())
        print(f"Ctrl+C stopped the line after {time.monotonic() - started:.2f} s (tmux round trips included)")
        send("x*2", "Enter")
        wait_for("x*2 after the interruption", lambda: "14" in screen().split())
        send("1+2+3")
        send("C-c")
        wait_for("the half-typed line dropped", lambda: "Ctrl+C again" in screen())
        send("x+1", "Enter")
        wait_for("x+1 after the dropped line", lambda: "8" in screen().split())
        check_screen = screen()
        if "6" in check_screen.split():
            sys.exit(f"FAIL: the dropped line was evaluated:\n{check_screen}")
        send("C-c")
        send("C-c")
        wait_for("the session to end", lambda: os.path.exists(status_file))
        with open(status_file) as f:
            status = f.read().strip()
        if status != "0":
            sys.exit(f"FAIL: exit status {status}")

        history = os.path.join(state, "fresh", "tarvix", "history")
        for folder in (os.path.dirname(history), os.path.dirname(os.path.dirname(history))):
            mode = os.stat(folder).st_mode & 0o777
            if mode != 0o700:
                sys.exit(f"FAIL: {folder} has mode {oct(mode)}")
        with open(history, encoding="utf-8", errors="replace") as f:
            kept = f.read()
        for line in ("x=7", "x*2", "x+1"):   # (the file escapes blanks)
            if line not in kept:
                sys.exit(f"FAIL: {line!r} not in the history:\n{kept}")

        # The next run offers the last line at the Up key; Ctrl+D ends it.
        os.remove(status_file)
        session(os.path.join(state, "fresh"), status_file)
        send("Up")
        wait_for("the history's last line at the prompt", lambda: prompts()[-1].startswith("> x+1"))
        send("C-u", "C-d")
        wait_for("Ctrl+D to end the session", lambda: os.path.exists(status_file))

        # A history folder that cannot be made is no error.
        os.remove(status_file)
        blocker = os.path.join(state, "file")
        open(blocker, "w").close()
        session(blocker, status_file)
        send("2*3", "Enter")
        wait_for("a result without history", lambda: "6" in screen().split())
        send("C-d")
        wait_for("the session to end", lambda: os.path.exists(status_file))
        history_checks(state)
        utf8_checks(state)
        print("PASS")
    finally:
        if SOCKET:
            subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)
        shutil.rmtree(state, ignore_errors=True)


main()
