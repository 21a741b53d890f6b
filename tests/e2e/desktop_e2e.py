#!/usr/bin/env python3
"""End-to-end tests of Tarvix on today's desktops: the hot key through a
GlobalShortcuts portal (a fake one on a private D-Bus session bus, with the
Wayland path forced by XDG_SESSION_TYPE=wayland), the desktop's dark
preference through the same fake's Settings interface, the help window, the
options dialog, and a start without any display.

    desktop_e2e.py --tarvix build/ui/tarvix CASE     run one case
    desktop_e2e.py --list                            name the cases

TARVIX_E2E_SHOTS=DIR saves the screenshots (those of the case
store_screenshots are the ones the package's metainfo shows)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarvix_e2e  # noqa: E402
from desktop_session import Cases, run_cases, wait_until  # noqa: E402
from tarvix_e2e import Tarvix, check, read_settings  # noqa: E402

FAKE_PORTAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_portal.py")
# The fake needs Debian's python3-dbus and python3-gi, so the system's Python.
SYSTEM_PYTHON = "/usr/bin/python3"
FALLBACK = "このデスクトップでは呼び出しキー（グローバルホットキー）を使えません"
case = Cases()


# -- a session bus with the fake portal ---------------------------------------

def start_bus(d):
    """A private session bus for everything started after it."""
    address = "unix:path=" + os.path.join(d.root, "bus")
    d.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address])
    d.env["DBUS_SESSION_BUS_ADDRESS"] = address
    wait_until("the session bus", lambda: d.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"], check=False).returncode == 0)
    # The Wayland path of the hot key, while the window itself stays on Xvfb.
    d.env["XDG_SESSION_TYPE"] = "wayland"


def start_portal(d, *args):
    log = os.path.join(d.root, "portal-calls.log")
    open(log, "w").close()
    portal = d.spawn([SYSTEM_PYTHON, FAKE_PORTAL, "--log", log, *args])
    wait_until("the fake portal", lambda: "ready" in portal_calls(d))
    return portal


def portal_calls(d):
    with open(os.path.join(d.root, "portal-calls.log")) as f:
        return f.read()


def press_portal_shortcut(d):
    d.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
           "/org/freedesktop/portal/desktop", "org.tarvix.test.FakePortal.Press"])


def active_window_named(d, title):
    """The active window once its title is `title`."""
    def active():
        window = d.active_window()
        return window if window and d.xdotool("getwindowname", window, check=False).strip() == title else None
    return wait_until(f"the window {title} to be active", active)


def open_options(t):
    t.d.xdotool("key", "alt+s")
    t.d.xdotool("key", "o")
    return active_window_named(t.d, "オプション")


def window_shot(d, window, name):
    """The screen cropped to a window and its frame."""
    path = d.screenshot(name)
    if path:
        x, y, width, height = d.geometry(window)
        d.run(["convert", path, "-crop", f"{width + 8}x{height + 30}+{max(x - 4, 0)}+{max(y - 26, 0)}",
               "+repage", path])


# -- the cases ------------------------------------------------------------------

@case
def portal_binds_the_hot_key_and_summons(d):
    start_bus(d)
    start_portal(d)
    t = Tarvix(d, "/s", shown=False)
    wait_until("the shortcut to be bound", lambda: "ListShortcuts" in portal_calls(d))
    check("BindShortcuts summon=CTRL+ALT+a" in portal_calls(d), portal_calls(d))
    check(not t.window() or not d.viewable(t.window()), "the window showed before the key")

    press_portal_shortcut(d)
    t.wait_shown_and_active()
    check(FALLBACK not in d.log("tarvix"), "the fallback was reported though the portal bound the key")
    d.screenshot("summoned-by-portal")

    # Hidden again, the next activation brings it back once more.
    t.close()
    t.wait_state("Withdrawn")
    press_portal_shortcut(d)
    t.wait_shown_and_active()

    # The options show the key as the desktop reports it; a changed key is
    # bound anew with its own preferred trigger.
    dialog = open_options(t)
    window_shot(d, dialog, "options-portal")
    d.xdotool("key", "--window", dialog, "alt+g")
    d.xdotool("type", "b")
    d.xdotool("key", "Return")
    wait_until("the new key to be bound", lambda: "summon=CTRL+ALT+b" in portal_calls(d))
    check("Close " in portal_calls(d), "the old session was not closed")


@case
def portal_refusal_and_absence_fall_back(d):
    start_bus(d)
    portal = start_portal(d, "--refuse")
    t = Tarvix(d)
    wait_until("the fallback message", lambda: FALLBACK in d.log("tarvix"))
    check("BindShortcuts" in portal_calls(d), "the portal was never asked")
    # As before the portal: starting tarvix again brings the window forward.
    d.run(["wmctrl", "-i", "-r", t.window(), "-b", "add,hidden"], check=False)
    d.xdotool("windowminimize", t.window())
    t.wait_state("Iconic")
    second = d.start(tarvix_e2e.TARVIX)
    check(second.wait(timeout=20) == 0, "the later copy did not end with status 0")
    t.wait_shown_and_active()
    check(d.log("tarvix").count(FALLBACK) == 1, "the fallback was said more than once")
    t.exit_by_menu()

    # No portal on the bus at all: the same fallback, said once.
    portal.terminate()
    portal.wait()
    open(os.path.join(d.root, "tarvix.log"), "w").close()
    t = Tarvix(d)
    wait_until("the fallback message", lambda: FALLBACK in d.log("tarvix"))
    t.exit_by_menu()
    check(d.log("tarvix").count(FALLBACK) == 1, "the fallback was said more than once")


def set_color_scheme(d, value):
    d.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
           "/org/freedesktop/portal/desktop", "org.tarvix.test.FakePortal.SetColorScheme",
           f"uint32:{value}"])


def console_is_dark(d, t):
    """Whether the console's empty background, below its first lines, is dark."""
    x, y, width, height = d.geometry(t.window())
    return sum(d.pixel(x + width * 3 // 4, y + height * 2 // 3)) < 3 * 100


@case
def dark_preference_follows_the_portal(d):
    start_bus(d)
    # A portal of the first version: Read only, the value in two variants.
    portal = start_portal(d, "--settings-version", "1", "--color-scheme", "1")
    t = Tarvix(d)
    wait_until("the window to turn dark", lambda: console_is_dark(d, t))
    check("Read org.freedesktop.appearance color-scheme" in portal_calls(d), portal_calls(d))
    t.exit_by_menu()
    portal.terminate()
    portal.wait()

    start_portal(d, "--color-scheme", "1")
    t = Tarvix(d)
    wait_until("the window to turn dark", lambda: console_is_dark(d, t))
    check("ReadOne org.freedesktop.appearance color-scheme" in portal_calls(d), portal_calls(d))
    for line in ["x = 2^0.5", "x*x", "SQR(-1)", "1/0"]:
        t.type_line(line)
    window_shot(d, t.window(), "dark")

    # The desktop turns light: the window follows at once.
    set_color_scheme(d, 2)
    wait_until("the window to turn light", lambda: not console_is_dark(d, t))
    window_shot(d, t.window(), "light-again")

    # The setting ダーク holds whatever the desktop prefers, and is kept.
    dialog = open_options(t)
    d.xdotool("key", "--window", dialog, "alt+c")
    d.xdotool("key", "End")
    window_shot(d, dialog, "options-dark")
    d.xdotool("key", "Return")
    wait_until("the window to turn dark", lambda: console_is_dark(d, t))
    check(read_settings(d).get("ColorScheme") == "2", f"stored {read_settings(d)}")
    t.exit_by_menu()


@case
def store_screenshots(d):
    """The main window, the help window and the options dialog, as the
    package's metainfo shows them."""
    t = Tarvix(d)
    d.run(["wmctrl", "-i", "-r", t.window(), "-e", "0,40,40,520,300"])
    for line in ["x = 2^0.5", "x*x", "SQR(2)", "PI", "1/0", "EXP(1)"]:
        t.type_line(line)
    window_shot(d, t.window(), "main-window")

    d.xdotool("key", "F1")
    help_window = active_window_named(d, "Tarvix ヘルプ")
    window_shot(d, help_window, "help-window")
    d.xdotool("key", "--window", help_window, "ctrl+f")
    d.xdotool("type", "ARCTAN")
    d.xdotool("key", "Return")
    window_shot(d, help_window, "help-window-find")
    d.run(["wmctrl", "-i", "-c", help_window])

    t.wait_shown_and_active()
    dialog = open_options(t)
    window_shot(d, dialog, "options")
    d.xdotool("key", "Escape")


@case
def words_follow_the_locale(d):
    """English menus, help and error lines where the desktop is English;
    Japanese where it is Japanese and under C. The open Edit menu of each is
    kept as a screenshot."""
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        d.env.pop(name, None)
    for locale, shot, help_title, errors in [
        ("en_US.UTF-8", "english", "Tarvix Help",
         ["ERR3101: uninitialized variable: sqrt (did you mean SQR?)", "ERR1: syntax error: column 5"]),
        ("ja_JP.UTF-8", "japanese", "Tarvix ヘルプ",
         ["ERR3101: 初期化されていない変数: sqrt (SQRのことですか?)", "ERR1: 構文エラー: 5文字目"]),
        ("C", "c-locale", "Tarvix ヘルプ",
         ["ERR3101: 初期化されていない変数: sqrt (SQRのことですか?)", "ERR1: 構文エラー: 5文字目"]),
    ]:
        d.env["LANG"] = locale
        t = Tarvix(d)
        d.run(["wmctrl", "-i", "-r", t.window(), "-e", "0,40,40,520,300"])
        t.type_line("sqrt(2)")
        t.type_line("1 + * 2")
        text = t.text()
        for error in errors:
            check(error in text, f"{locale}: no {error!r} in {text!r}")
        t.open_menu(lambda: d.xdotool("key", "alt+e"))
        d.screenshot("edit-menu-" + shot)
        d.xdotool("key", "Escape")
        d.xdotool("key", "Escape")
        d.xdotool("key", "F1")
        d.run(["wmctrl", "-i", "-c", active_window_named(d, help_title)])
        t.wait_shown_and_active()
        t.exit_by_menu()


@case.without_desktop
def no_display(tarvix):
    """Without a display: one clear line, status 1, no Qt abort."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["XDG_RUNTIME_DIR"] = "/nonexistent"
    result = subprocess.run([tarvix], env=env, capture_output=True, text=True, timeout=30)
    check(result.returncode == 1, f"status {result.returncode}: {result.stderr}")
    lines = result.stderr.splitlines()
    check(len(lines) == 1 and "tarvix-cli" in lines[0], f"said {result.stderr!r}")
    check(result.stdout == "", f"wrote {result.stdout!r}")


if __name__ == "__main__":
    sys.exit(run_cases(case, tarvix_e2e.use_program,
                       logs=("tarvix", "python3", "dbus-daemon", "portal-calls")))
