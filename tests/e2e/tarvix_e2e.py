#!/usr/bin/env python3
"""End-to-end tests of the window beside the desktop, driven as a person
would: keys and clicks through xdotool, window commands through wmctrl, on a
private Xvfb with openbox and trayer.

    tarvix_e2e.py --tarvix build/ui/tarvix CASE     run one case
    tarvix_e2e.py --list                            name the cases

TARVIX_E2E_SHOTS=DIR saves screenshots of the moments that matter;
TARVIX_E2E_KEEP=1 keeps each run's folder (settings, logs)."""

import configparser
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Cases, Failure, run_cases, wait_until  # noqa: E402

TARVIX = None
HOT_KEY = "ctrl+alt+a"
TAKEN_MESSAGE = "呼び出しキーは既に使われています。「設定」-「オプション」で変更してください。"
case = Cases()


def use_program(path):
    """The program under test, as the command line names it."""
    global TARVIX
    TARVIX = path


def check(condition, what):
    if not condition:
        raise Failure(what)


# -- the program ------------------------------------------------------------

class Tarvix:
    """One started copy of the program and its main window."""

    def __init__(self, desktop, *args, shown=True, wrapper=()):
        """wrapper: a command that runs the program in its own process (exec)."""
        self.d = desktop
        self.proc = desktop.spawn([*wrapper, TARVIX, *args])
        self._window = None
        if shown:
            wait_until("the window to show", lambda: self.window() and self.d.viewable(self.window()))

    def window(self):
        """The main window, once it exists (a copy started hidden has none yet)."""
        if not self._window:
            for w in self.d.xdotool("search", "--all", "--pid", str(self.proc.pid),
                                    "--name", "^Tarvix$", check=False).split():
                if "_NET_WM_WINDOW_TYPE_NORMAL" in self.d.prop(w, "_NET_WM_WINDOW_TYPE"):
                    self._window = w
        return self._window

    def state(self):
        return self.d.wm_state(self.window()) if self.window() else "Withdrawn"

    def wait_state(self, state):
        wait_until(f"the window to be {state}", lambda: self.state() == state)

    def wait_shown_and_active(self):
        wait_until("the window to show", lambda: self.window() and self.d.viewable(self.window()))
        self.wait_state("Normal")
        wait_until("the window to be active", lambda: self.d.active_window() == self.window())

    def close(self):
        """The window manager's close request, as the close box sends it."""
        self.d.run(["wmctrl", "-i", "-c", self.window()])

    def type_line(self, text):
        self.d.xdotool("type", "--delay", "20", text)
        self.d.xdotool("key", "Return")

    def text(self):
        """The console's whole text, through select-all and copy."""
        self.d.xdotool("key", "ctrl+a")
        self.d.xdotool("key", "ctrl+c")
        text = wait_until("the copied text", self.d.clipboard)
        self.d.xdotool("key", "ctrl+End")  # drop the selection again
        return text

    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def exit_by_menu(self):
        self.open_menu(lambda: self.d.xdotool("key", "alt+f"))
        self.d.xdotool("key", "x")
        check(self.wait_exit() == 0, "exit status not 0")

    def visible_windows(self):
        return set(self.d.xdotool("search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                                  check=False).split())

    def open_menu(self, opener):
        """Runs `opener` and waits for the menu it opens: a window of ours
        that was not on the screen before."""
        before = self.visible_windows()
        opener()
        return wait_until("the menu to open", lambda: self.visible_windows() - before)

    def message_box(self):
        """A visible message box of the program, if any."""
        for w in self.d.xdotool("search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                                "--name", "^Tarvix$", check=False).split():
            if "_NET_WM_WINDOW_TYPE_DIALOG" in self.d.prop(w, "_NET_WM_WINDOW_TYPE"):
                return w
        return None

    def answer_message(self):
        """Presses Enter on the message box once it has the focus."""
        box = wait_until("a message box", self.message_box)
        wait_until("the message box to take the focus", lambda: self.d.active_window() == box)
        self.d.xdotool("key", "Return")
        wait_until("the message box to close", lambda: not self.message_box())

    def message_text(self):
        """The text of the open message box, which the program also writes
        to its standard error."""
        wait_until("a message box", self.message_box)
        return self.d.log("tarvix")

    # -- the tray icon ------------------------------------------------------

    def tray_icon(self):
        """(x, y, width, height) of the docked icon, or None until the tray docks it."""
        tree = self.d.run(["xwininfo", "-root", "-tree"]).stdout
        m = re.search(r'"panel": \("panel" "trayer"\)(.*?)(?=\n     0x|\Z)', tree, re.S)
        if not m:
            return None
        icon = re.search(r'"Tarvix": \("tarvix" "Tarvix"\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)',
                         m.group(1))
        if not icon:
            return None
        w, h, x, y = map(int, icon.groups())
        return (x, y, w, h) if w > 1 and h > 1 else None

    def click_tray_icon(self, button, repeat=1):
        x, y, w, h = wait_until("the tray to dock the icon", self.tray_icon)
        # (mousemove --sync waits for a motion that never comes when the
        # pointer is already there)
        self.d.xdotool("mousemove", str(x + w // 2), str(y + h // 2),
                       "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def tray_menu(self, mnemonic):
        wait_until("the tray to dock the icon", self.tray_icon)
        # Right after the window hides, the window manager may still hold the
        # pointer for a moment, and the menu could not take it; a person is
        # never that quick.
        time.sleep(0.5)
        self.open_menu(lambda: self.click_tray_icon(3))
        self.d.screenshot("tray-menu")
        self.d.xdotool("key", mnemonic)


def settings_file(d):
    return os.path.join(d.env["XDG_CONFIG_HOME"], "Fendrel", "Tarvix.conf")


def write_settings(d, **values):
    os.makedirs(os.path.dirname(settings_file(d)), exist_ok=True)
    with open(settings_file(d), "w") as f:
        f.write("[Settings]\n" + "".join(f"{k}={v}\n" for k, v in values.items()))


def read_settings(d):
    parser = configparser.ConfigParser()
    parser.optionxform = str
    parser.read(settings_file(d))
    return dict(parser["Settings"]) if parser.has_section("Settings") else {}


def toggle(d, lock):
    if lock:
        d.xdotool("key", lock)


# -- the cases --------------------------------------------------------------

@case
def hot_key_brings_back_hidden_window(d):
    t = Tarvix(d)
    t.type_line("1+2")
    before = t.text()
    check("3" in before.split(), f"no result in {before!r}")
    for lock in (None, "Caps_Lock", "Num_Lock"):
        toggle(d, lock)
        t.close()
        t.wait_state("Withdrawn")
        d.screenshot(f"hidden-{lock or 'no-lock'}")
        d.xdotool("key", HOT_KEY)
        t.wait_shown_and_active()
        d.screenshot(f"hot-key-{lock or 'no-lock'}")
        toggle(d, lock)  # off again: the console's text is typed below
        check(t.text() == before, f"text changed with {lock}: {t.text()!r}")
    # The focus is in the console, and the key never hides the window.
    d.xdotool("key", HOT_KEY)
    t.type_line("4*5")
    check("20" in t.text().split(), "typing after the hot key did not reach the console")
    t.wait_shown_and_active()


@case
def taken_hot_key_is_reported(d):
    # The window manager holds Ctrl+Alt+A, as another program might.
    t = Tarvix(d, shown=False)
    text = t.message_text()
    d.screenshot("hot-key-taken")
    check(TAKEN_MESSAGE in text, f"message was {text!r}")
    t.answer_message()
    t.wait_shown_and_active()


@case
def options_reopen_on_taken_key_and_keep_the_old_one(d):
    # The window manager holds Ctrl+Alt+Q.
    t = Tarvix(d)
    t.open_menu(lambda: d.xdotool("key", "alt+s"))
    d.xdotool("key", "o")
    dialog = lambda: d.xdotool("search", "--all", "--onlyvisible", "--pid", str(t.proc.pid),
                               "--name", "^オプション$", check=False).strip()
    wait_until("the options dialog", dialog)
    d.xdotool("key", "alt+g", "ctrl+a")
    d.xdotool("type", "q")
    d.screenshot("options-taken-key")
    d.xdotool("key", "Return")
    wait_until("the message", lambda: "指定された呼び出しキーは既に使われています。" in d.log("tarvix"))
    t.answer_message()
    wait_until("the dialog to open again", dialog)
    d.screenshot("options-reopened")
    d.xdotool("key", "Escape")
    wait_until("the dialog to close", lambda: not dialog())
    # Cancelling kept the settings and took the previous key back.
    check("HotKeyChar" not in read_settings(d), f"settings changed: {read_settings(d)}")
    t.close()
    t.wait_state("Withdrawn")
    d.xdotool("key", HOT_KEY)
    t.wait_shown_and_active()


@case
def tray_clicks_bring_forward_and_hide(d):
    t = Tarvix(d)
    d.xdotool("windowminimize", "--sync", t.window())
    t.wait_state("Iconic")
    t.click_tray_icon(1)  # a single click brings the window forward...
    t.wait_shown_and_active()
    time.sleep(1)  # (two clicks in quick succession would be a double-click)
    t.click_tray_icon(1)  # ...or hides it when it is in front
    t.wait_state("Withdrawn")
    time.sleep(1)
    t.click_tray_icon(1, repeat=2)  # a double-click brings it forward, never toggles twice
    t.wait_shown_and_active()
    d.screenshot("tray-double-click")
    time.sleep(1)
    t.click_tray_icon(1, repeat=2)
    time.sleep(1)
    check(t.state() == "Normal" and d.viewable(t.window()), "a double-click hid the window")
    d.xdotool("windowminimize", "--sync", t.window())
    t.wait_state("Iconic")
    t.click_tray_icon(1, repeat=2)
    t.wait_shown_and_active()


@case
def tray_menu_opens_and_ends_the_program(d):
    t = Tarvix(d)
    t.close()
    t.wait_state("Withdrawn")
    t.tray_menu("o")
    t.wait_shown_and_active()
    t.close()
    t.wait_state("Withdrawn")
    t.tray_menu("x")  # ends the program even while the window is hidden
    check(t.wait_exit() == 0, "exit status not 0")
    wait_until("the icon to leave the tray", lambda: t.tray_icon() is None)
    d.screenshot("after-exit")


@case
def close_hides_with_tray(d):
    t = Tarvix(d)
    for close in (t.close,
                  lambda: d.xdotool("key", "Escape"),
                  lambda: (t.open_menu(lambda: d.xdotool("key", "alt+f")), d.xdotool("key", "c"))):
        close()
        t.wait_state("Withdrawn")
        check(t.tray_icon() is not None, "the icon left the tray")
        d.xdotool("key", HOT_KEY)
        t.wait_shown_and_active()


@case
def close_minimises_without_tray(d):
    # Started hidden where no tray exists: only the hot key or a later start
    # brings the window.
    t = Tarvix(d, "/s", shown=False)
    time.sleep(1)
    check(t.state() == "Withdrawn", "the window showed despite /s")
    second = d.start(TARVIX)
    check(second.wait(timeout=10) == 0, "the later copy did not end with status 0")
    t.wait_shown_and_active()
    for close in (t.close, lambda: d.xdotool("key", "Escape")):
        close()
        t.wait_state("Iconic")
        d.screenshot("minimised-without-tray")
        d.xdotool("key", HOT_KEY)
        t.wait_shown_and_active()


@case
def icon_docks_when_a_tray_appears_later(d):
    t = Tarvix(d)
    t.close()
    t.wait_state("Iconic")
    d.xdotool("key", HOT_KEY)
    t.wait_shown_and_active()
    d.start_tray()
    wait_until("the tray to dock the icon", t.tray_icon)
    t.close()
    t.wait_state("Withdrawn")
    d.screenshot("docked-later")


@case
def second_start_activates_first_copy(d):
    first = Tarvix(d)
    first.type_line("7*6")
    first.close()
    first.wait_state("Withdrawn")
    second = d.start(TARVIX)
    check(second.wait(timeout=10) == 0, "the later copy did not end with status 0")
    first.wait_shown_and_active()
    check("42" in first.text().split(), "the first copy's text is gone")
    d.screenshot("second-start")

    # A copy that cannot answer (stopped here) is reported, and the later
    # copy ends with failure.
    first.proc.send_signal(signal.SIGSTOP)
    try:
        blocked = Tarvix(d, shown=False)
        text = blocked.message_text()
        d.screenshot("already-running")
        check("Tarvixは既に起動しています" in text, f"message was {text!r}")
        blocked.answer_message()
        check(blocked.wait_exit() == 1, "a copy that found no answer should fail")
    finally:
        first.proc.send_signal(signal.SIGCONT)

    # A crashed copy leaves its lock and socket behind; the next start takes over.
    first.proc.kill()
    first.proc.wait()
    Tarvix(d)


@case
def window_stays_above(d):
    t = Tarvix(d)
    check("_NET_WM_STATE_ABOVE" in d.net_wm_state(t.window()), "not above other windows")


@case
def exit_while_maximised_stores_normal_geometry(d):
    write_settings(d, left=100, top=80, right=500, bottom=380)
    t = Tarvix(d)
    normal = d.geometry(t.window())
    d.run(["wmctrl", "-i", "-r", t.window(), "-b", "add,maximized_vert,maximized_horz"])
    wait_until("the window to maximise",
                lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in d.net_wm_state(t.window()))
    d.screenshot("maximised")
    t.exit_by_menu()
    stored = read_settings(d)
    check({k: stored.get(k) for k in ("left", "top", "right", "bottom")}
          == {"left": "100", "top": "80", "right": "500", "bottom": "380"},
          f"stored {stored}")

    again = Tarvix(d)
    check(d.geometry(again.window()) == normal, "the next start is not in the normal place")
    check("_NET_WM_STATE_MAXIMIZED_VERT" not in d.net_wm_state(again.window()), "started maximised")

    # Logging out (SIGTERM) ends it the same way, from wherever it was moved.
    d.xdotool("windowmove", "--sync", again.window(), "200", "150")
    d.run(["wmctrl", "-i", "-r", again.window(), "-b", "add,maximized_vert,maximized_horz"])
    wait_until("the window to maximise",
                lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in d.net_wm_state(again.window()))
    again.proc.send_signal(signal.SIGTERM)
    check(again.wait_exit() == 0, "exit status not 0 after SIGTERM")
    stored = {k: int(v) for k, v in read_settings(d).items() if k in ("left", "top", "right", "bottom")}
    check(stored["left"] > 150 and stored["top"] > 100, f"the move was not stored: {stored}")
    check((stored["right"] - stored["left"], stored["bottom"] - stored["top"]) == (400, 300),
          f"the normal size was not stored: {stored}")


@case
def first_start_is_useful(d):
    """No settings: a window of some 40 columns by 12 lines, wide enough for
    the status line's longest progress text, in the middle of the screen, a
    hint in the empty console, the precision below."""
    t = Tarvix(d)
    x, y, width, height = d.geometry(t.window())
    check(250 <= width <= 800 and 200 <= height <= 500, f"size {width}x{height}")
    check(x > 100 and y > 100 and x + width < 1024 and y + height < 768, f"at {x},{y}")
    d.screenshot("first-start")
    t.type_line("1+2")
    check("3" in t.text().split(), "no result")
    d.screenshot("first-start-typed")


@case
def oversized_stored_placement_is_fitted(d):
    """50000 x 40000 stored: under a 4 GB address-space limit the program
    starts, its window fits the 1024 x 768 screen, and the fitted value is
    what is stored from then on."""
    write_settings(d, left=100, top=100, right=50000, bottom=40000)
    # A sanitizer build maps terabytes of shadow memory up front and cannot
    # start under an address-space limit; it checks the fitting without one.
    limit = [] if "ASAN_OPTIONS" in os.environ else ["prlimit", f"--as={4 << 30}"]
    t = Tarvix(d, wrapper=limit)
    x, y, width, height = d.geometry(t.window())
    check(x >= 0 and y >= 0 and x + width <= 1024 and y + height <= 768, f"{width}x{height} at {x},{y}")
    stored = {k: int(v) for k, v in read_settings(d).items() if k in ("left", "top", "right", "bottom")}
    check(stored["right"] - stored["left"] <= 1024 and stored["bottom"] - stored["top"] <= 768,
          f"stored {stored}")
    t.type_line("6*7")
    check("42" in t.text().split(), "no result")
    d.screenshot("oversized-fitted")
    t.exit_by_menu()
    stored = {k: int(v) for k, v in read_settings(d).items() if k in ("left", "top", "right", "bottom")}
    check(stored["right"] <= 1024 and stored["bottom"] <= 768, f"stored at exit {stored}")


@case
def slash_s_starts_hidden(d):
    t = Tarvix(d, "/S", shown=False)
    wait_until("the tray icon", t.tray_icon)
    check(t.state() == "Withdrawn", "the window showed despite /S")
    d.screenshot("started-hidden")
    d.xdotool("key", HOT_KEY)
    t.wait_shown_and_active()
    t.exit_by_menu()

    Tarvix(d, "-s")  # not the switch: the window shows


# -- the kept session --------------------------------------------------------

def session_file(d):
    return os.path.join(d.env["HOME"], ".local", "state", "tarvix", "session.json")


def last_result(text):
    return [line for line in text.split("\n") if line][-1]


@case
def session_is_kept_across_runs(d):
    t = Tarvix(d)
    t.type_line("x = 2^0.5")
    t.type_line("x*x")
    t.type_line("1/0")
    t.d.xdotool("type", "--delay", "20", "# not entered")
    before = wait_until("the results", lambda: (lambda text: "ERR3001: 0除算" in text and text)(t.text()))
    d.screenshot("session-before-exit")
    t.close()
    t.wait_state("Withdrawn")
    t.tray_menu("x")
    check(t.wait_exit() == 0, "exit status not 0")
    check(os.stat(session_file(d)).st_mode & 0o777 == 0o600, "the session file is not user-only")
    check(os.stat(os.path.dirname(session_file(d))).st_mode & 0o777 == 0o700,
          "the session folder is not user-only")

    again = Tarvix(d)
    check(again.text() == before, f"the text came back as {again.text()!r}, not {before!r}")
    d.screenshot("session-restored")   # results and the error in their colours
    # x kept every limb: at 15 digits a rounded x would give 4.00000000000001.
    d.xdotool("key", "ctrl+End")
    again.type_line("")
    again.type_line("x*x*x*x")
    wait_until("x*x*x*x", lambda: last_result(again.text()) == "4")

    # Logging out (SIGTERM) keeps it too.
    again.proc.send_signal(signal.SIGTERM)
    check(again.wait_exit() == 0, "exit status not 0 after SIGTERM")
    third = Tarvix(d)
    text = third.text()
    check(text.startswith(before) and text.endswith("x*x*x*x\n4\n"), f"after SIGTERM: {text!r}")


@case
def damaged_session_starts_empty(d):
    os.makedirs(os.path.dirname(session_file(d)), mode=0o700)
    with open(session_file(d), "wb") as f:
        f.write(b'{"tarvix-session":1,"lines":["1+')
    t = Tarvix(d)
    d.screenshot("damaged-session")   # the status line says so
    check(not os.path.exists(session_file(d)), "the damaged file was not set aside")
    aside = [n for n in os.listdir(os.path.dirname(session_file(d))) if n.startswith("session.json.damaged-")]
    check(len(aside) == 1, f"set aside: {aside}")
    check("前回の作業内容を読めないため" in d.log("tarvix") and aside[0] in d.log("tarvix"),
          "the damaged file was not reported")
    t.type_line("2+3")
    check("5" in t.text().split("\n"), "the console does not work")


def state_folder(d):
    return os.path.dirname(os.path.dirname(session_file(d)))


@case
def full_disk_is_shown_and_the_session_kept_elsewhere(d):
    """A state folder on a full tmpfs (where this may mount one; else a
    folder where the file goes makes every save fail): the system's reason
    on the status line and standard error, SIGTERM keeps the session in the
    runtime folder and ends with status 1, and the next start brings it back."""
    state = state_folder(d)
    os.makedirs(state, mode=0o700)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k,mode=0700", "tmpfs", state],
                             capture_output=True).returncode == 0
    try:
        t = Tarvix(d)
        t.type_line("keep = 41")
        wait_until("the first save", lambda: os.path.exists(session_file(d)))
        if mounted:
            with open(os.path.join(state, "filler"), "wb") as filler:
                try:
                    while True:
                        filler.write(b"\0" * 65536)
                        filler.flush()
                except OSError:
                    pass
            reason = "No space left on device"
        else:
            print("no tmpfs could be mounted here: the save fails at a folder instead")
            os.remove(session_file(d))
            os.mkdir(session_file(d))
            reason = "Is a directory"
        t.type_line("keep = keep + 1")
        wait_until("the failure told", lambda: "作業内容を保存できません：" + reason in d.log("tarvix"))
        d.screenshot("save-failed")   # the reason on the status line
        t.proc.send_signal(signal.SIGTERM)
        check(t.wait_exit() == 1, "an exit whose save failed did not end with status 1")
        fallback = (os.path.join(d.env["XDG_RUNTIME_DIR"], "tarvix", "unsaved-session.json")
                    if mounted else os.path.join(state, "tarvix-unsaved", "session.json"))
        check(os.path.exists(fallback), f"no session kept in {fallback}: {d.log('tarvix')}")

        if mounted:
            os.remove(os.path.join(state, "filler"))
        else:
            os.rmdir(session_file(d))
        again = Tarvix(d)
        wait_until("the restore told", lambda: "前回の終了時に保存できなかった作業内容を戻しました" in d.log("tarvix"))
        d.xdotool("key", "ctrl+End")
        again.type_line("")
        again.type_line("keep")
        wait_until("keep", lambda: last_result(again.text()) == "42")
        again.exit_by_menu()
        check(not os.path.exists(fallback), "the fallback file stayed after a save went through")
    finally:
        if mounted:
            subprocess.run(["umount", "-l", state], capture_output=True)


@case
def second_copy_on_the_same_home_keeps_nothing(d):
    """Two copies whose single-instance guards live in different runtime
    folders both run; only the first keeps the session, and the second says so."""
    first = Tarvix(d)
    first.type_line("mine = 7")
    wait_until("the first copy's save", lambda: os.path.exists(session_file(d))
               and "mine = 7" in open(session_file(d), encoding="utf-8").read())
    own_runtime = d.env
    d.env = dict(own_runtime, XDG_RUNTIME_DIR=d._dir("run-second"))
    try:
        second = Tarvix(d)
    finally:
        d.env = own_runtime
    wait_until("the second copy's word", lambda: "別のTarvixが作業内容を保存しているため" in d.log("tarvix"))
    second.wait_shown_and_active()
    second.type_line("theirs = 1")
    time.sleep(1.5)   # a save would have come by now
    second.proc.send_signal(signal.SIGTERM)
    check(second.wait_exit() == 0, "the second copy did not end with status 0")
    with open(session_file(d), encoding="utf-8") as f:
        kept = f.read()
    check("mine = 7" in kept and "theirs" not in kept, f"the second copy wrote the session: {kept}")
    d.run(["wmctrl", "-i", "-a", first.window()])
    first.wait_shown_and_active()
    first.exit_by_menu()
    third = Tarvix(d)
    check("mine = 7" in third.text(), "the first copy's work was lost")


@case
def sigterm_while_a_start_up_message_shows_saves_and_ends(d):
    """The invalid stored hot key's message box at start; logging out then
    ends the program as its exit command does, not by the signal."""
    write_settings(d, HotKeyChar=1)
    t = Tarvix(d, shown=False)
    wait_until("the hot key's message", t.message_box)
    t.proc.send_signal(signal.SIGTERM)
    check(t.wait_exit() == 0, "SIGTERM with a message box open did not end with status 0")
    check("right" in read_settings(d), f"placement not saved: {read_settings(d)}")


@case
def umask_000_leaves_files_private(d):
    """Whatever the umask, what the window makes is the user's alone."""
    t = Tarvix(d, wrapper=["sh", "-c", 'umask 000; exec "$0" "$@"'])
    t.type_line("1+1")
    t.close()
    t.wait_state("Withdrawn")
    t.tray_menu("x")
    check(t.wait_exit() == 0, "exit status not 0")
    home = d.env["HOME"]
    for path, mode in ((os.path.join(home, ".local"), 0o700),
                       (os.path.join(home, ".local", "state"), 0o700),
                       (os.path.dirname(session_file(d)), 0o700),
                       (session_file(d), 0o600),
                       (os.path.dirname(settings_file(d)), 0o700),
                       (settings_file(d), 0o600)):
        got = os.stat(path).st_mode & 0o777
        check(got == mode, f"{path} has mode {oct(got)}, not {oct(mode)}")


# -- long work -------------------------------------------------------------

# 300 lines of 100 calls each: a tenth of a second a line at 2000 digits.
SLOW_LINES = ["+".join([call] * 100) for call in ("ARCTAN(0.5)", "EXP(1.1)", "LOG(3)")] * 100
INTERRUPTED = "ERR9001: 計算を中断した"


def set_clipboard(d, text):
    """Owns the clipboard with xclip, which serves it until someone else takes it."""
    p = subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], env=d.env,
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.communicate(text.encode())


def answer_time(d):
    """Seconds the program takes to answer a request for its selection's
    targets: a round trip through its event loop."""
    start = time.monotonic()
    d.run(["xclip", "-o", "-selection", "primary", "-t", "TARGETS"], check=False, timeout=10)
    return time.monotonic() - start


def results_in(text):
    return sum(1 for line in text.split("\n") if re.match(r"^-?[0-9]", line))


@case
def slow_paste_stays_responsive_and_esc_stops_it(d):
    write_settings(d, MaxPrec=2000, left=0, top=0, right=640, bottom=420)
    t = Tarvix(d)
    t.type_line("x = 7")
    d.xdotool("key", "ctrl+a")   # the program owns the primary selection from here
    d.xdotool("key", "ctrl+End")
    idle = sorted(answer_time(d) for _ in range(10))
    set_clipboard(d, "\n".join(SLOW_LINES) + "\n")
    d.xdotool("key", "ctrl+v")
    pasted = time.monotonic()

    # Live while it works: every request is answered at once.
    busy = [answer_time(d) for _ in range(40)]
    d.screenshot("slow-paste-busy")
    # Select-all and copy give the text as it stands: the first results and
    # the pasted lines shown so far (a paste shows its lines as the work
    # reaches them; a slow build may need a while), never all of them.
    def copied_with_results():
        copied = t.text()
        shown = all(line in copied for line in ("ARCTAN(0.5)", "EXP(1.1)", "LOG(3)"))
        return copied if shown and results_in(copied) > 0 else None
    text = wait_until("select-all and copy to give the first results", copied_with_results)
    done = results_in(text)
    check(done < len(SLOW_LINES), f"select-all and copy gave all {done} results, not the partial text")

    # A resize repaints: the status line follows the window's new bottom.
    d.xdotool("windowsize", "--sync", t.window(), "800", "560")
    time.sleep(0.5)
    x, y, w, h = d.geometry(t.window())
    shot = d.screenshot("slow-paste-resized")
    if shot:
        colours = d.run(["convert", shot, "-crop", f"{w}x24+{x}+{y + h - 24}", "-format", "%k", "info:"]).stdout
        check(int(colours) > 2, "the bottom of the resized window shows no status line")

    d.xdotool("key", "Escape")
    stopped = time.monotonic()
    wait_until("the interruption's error line", lambda: INTERRUPTED in t.text())
    noticed = time.monotonic() - stopped
    text = t.text()
    check(t.state() == "Normal", "Esc while busy hid the window")
    check(text.count(INTERRUPTED) == 1, "not exactly one interrupted line")
    left = text.split(INTERRUPTED, 1)[1]
    check(results_in(left) == 0 and left.count("\n") > 10, "lines after the interrupted one were evaluated")
    d.xdotool("key", "ctrl+Home")   # the results so far, wrapped anywhere, and the interrupted line
    d.screenshot("slow-paste-cancelled")
    d.xdotool("key", "ctrl+End")

    # Ready for the next line, with the variables it had.
    t.type_line("x*6")
    t.type_line("1/0")
    wait_until("the next results", lambda: "42" in t.text().split("\n") and "ERR3001: 0除算" in t.text())
    d.screenshot("styled-results")
    print(f"idle answer: median {idle[5] * 1000:.0f} ms; while busy: median "
          f"{sorted(busy)[20] * 1000:.0f} ms, longest {max(busy) * 1000:.0f} ms over {len(busy)} requests; "
          f"{done} of {len(SLOW_LINES)} lines done {time.monotonic() - pasted:.1f} s in; "
          f"Esc seen through select-all and copy after {noticed * 1000:.0f} ms")
    check(max(busy) < 2, f"the window went {max(busy):.1f} s without answering")


@case
def exit_while_busy_is_prompt_and_saves(d):
    write_settings(d, MaxPrec=2000, left=40, top=30, right=440, bottom=330)
    t = Tarvix(d)
    set_clipboard(d, "\n".join(SLOW_LINES) + "\n")
    d.xdotool("key", "ctrl+v")
    time.sleep(1)
    start = time.monotonic()
    t.exit_by_menu()
    print(f"ended {time.monotonic() - start:.2f} s after the exit command (menu keys included)")
    check(read_settings(d).get("right") == "440", f"placement not saved: {read_settings(d)}")


@case
def reentered_line_replaces_its_result_and_the_caret_is_not_trapped(d):
    t = Tarvix(d)
    t.type_line("a=2")
    t.type_line("a*a")
    wait_until("the first result", lambda: t.text() == "a=2\na*a\n4\n")
    # Back to a*a, made a*a*a and entered again; then the next line typed
    # where the caret went.
    d.xdotool("key", "Up", "Up", "End")
    t.type_line("*a")
    t.type_line("5*3")
    wait_until("15 for 5*3", lambda: t.text() == "a=2\na*a*a\n8\n5*3\n15\n")


@case
def f9_recalculates_the_worksheet(d):
    t = Tarvix(d)
    for line in ("r=2", "r*3", "r+1"):
        t.type_line(line)
    wait_until("the results", lambda: t.text() == "r=2\nr*3\n6\nr+1\n3\n")
    d.xdotool("key", "ctrl+Home", "End", "BackSpace")
    d.xdotool("type", "5")
    d.xdotool("key", "F9")
    wait_until("the recalculated results", lambda: t.text() == "r=5\nr*3\n15\nr+1\n6\n")
    d.screenshot("recalculated")


DESKTOPS = {
    "taken_hot_key_is_reported": dict(wm_keybinds=["C-A-a"]),
    "options_reopen_on_taken_key_and_keep_the_old_one": dict(wm_keybinds=["C-A-q"]),
    "close_minimises_without_tray": dict(tray=False),
    "icon_docks_when_a_tray_appears_later": dict(tray=False),
}


if __name__ == "__main__":
    sys.exit(run_cases(case, use_program, desktops=DESKTOPS))
