#!/usr/bin/env python3
"""End-to-end tests of reading and typing comfort: the help on a dark
palette (its body text's contrast measured from a screenshot), zooming the
console by keys, and a screen reader's view of the console through AT-SPI
(a private session bus with the accessibility bus of at-spi2-core).

    access_e2e.py --tarvix build/ui/tarvix CASE     run one case
    access_e2e.py --list                            name the cases

TARVIX_E2E_SHOTS=DIR saves the screenshots."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarvix_e2e  # noqa: E402
from desktop_e2e import active_window_named, window_shot  # noqa: E402
from desktop_session import Cases, run_cases, wait_until  # noqa: E402
from tarvix_e2e import Tarvix, check, read_settings, session_file, write_settings  # noqa: E402

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_reader.py")
# pyatspi is Debian's python3-pyatspi, for the system's Python.
SYSTEM_PYTHON = "/usr/bin/python3"
case = Cases()


def contrast(a, b):
    """WCAG 2's contrast ratio of two (red, green, blue) colours, 0 to 255."""
    def luminance(colour):
        def channel(v):
            v /= 255
            return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
        r, g, b = (channel(v) for v in colour)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def colours(d, x, y, width, height):
    """{(r, g, b): pixels} of a part of the screen."""
    screen = os.path.join(d.root, "screen", "Xvfb_screen0")
    out = d.run(["convert", "xwd:" + screen, "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                 "-format", "%c", "histogram:info:-"]).stdout
    found = {}
    for count, r, g, b in re.findall(r"^\s*(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)", out, re.M):
        found[(int(r), int(g), int(b))] = int(count)
    return found


@case
def help_reads_on_a_dark_palette(d):
    """The help's body text on the dark colours, measured on screen: the grey
    text (links are coloured and left out) against the page's background."""
    write_settings(d, ColorScheme=2)
    t = Tarvix(d)
    d.xdotool("key", "F1")
    help_window = active_window_named(d, "Tarvix ヘルプ")
    d.run(["wmctrl", "-i", "-r", help_window, "-e", "0,20,20,720,640"])
    wait_until("the help to be placed", lambda: d.geometry(help_window)[2] == 720)
    x, y, width, height = d.geometry(help_window)
    d.screenshot("help-dark")
    # The first paragraphs, below the tool bar.
    found = colours(d, x + width // 10, y + 60, width * 8 // 10, height // 3)
    background = max(found, key=found.get)
    check(sum(background) < 3 * 80, f"the page is not dark: {background}")
    greys = [c for c in found if max(c) - min(c) <= 12]
    text = max(greys, key=lambda c: contrast(c, background))
    ratio = contrast(text, background)
    check(ratio >= 4.5, f"body text {text} on {background}: contrast {ratio:.1f}")
    # Esc closes it.
    d.xdotool("key", "Escape")
    t.wait_shown_and_active()


def stored_points(d):
    """The point size of the stored console font (QFont::toString's second field)."""
    font = read_settings(d).get("font", "")
    fields = font.strip('"').split(",")
    return float(fields[1]) if len(fields) > 1 else None


@case
def zoom_by_keys(d):
    t = Tarvix(d)
    t.type_line("1+2")
    d.screenshot("zoom-before")
    d.xdotool("key", "ctrl+plus")
    wait_until("a larger font to be stored", lambda: stored_points(d) == 10)
    d.xdotool("key", "ctrl+plus")
    wait_until("a larger font to be stored", lambda: stored_points(d) == 11)
    d.screenshot("zoom-in")
    d.xdotool("key", "ctrl+minus")
    wait_until("a smaller font to be stored", lambda: stored_points(d) == 10)
    d.xdotool("key", "ctrl+0")
    # The default size is in pixels: the point field reads -1.
    wait_until("the default size to be stored", lambda: stored_points(d) == -1)
    check("1+2\n3\n" in t.text(), "zooming changed the text")


def start_accessibility_bus(d):
    """A private session bus, and on it the accessibility bus, as a desktop
    with a screen reader has them; Qt's bridge is switched on."""
    address = "unix:path=" + os.path.join(d.root, "bus")
    d.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address])
    d.env["DBUS_SESSION_BUS_ADDRESS"] = address
    d.env.pop("NO_AT_BRIDGE", None)
    d.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    wait_until("the session bus", lambda: d.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"], check=False).returncode == 0)
    d.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    wait_until("the accessibility bus", lambda: d.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], check=False).returncode == 0)


def read_through_atspi(d, what, name):
    result = d.run([SYSTEM_PYTHON, READER, what, name], check=False, timeout=30)
    check(result.returncode == 0, f"AT-SPI: {result.stderr.strip()}")
    return result.stdout


@case
def a_screen_reader_reads_the_console_and_hears_results(d):
    start_accessibility_bus(d)
    t = Tarvix(d)
    t.type_line("1+2")
    read = read_through_atspi(d, "text", "コンソール")
    check("role=text" in read, f"the console's role: {read!r}")
    check("1+2\n3\n" in read, f"the console read as {read!r}")
    role = read_through_atspi(d, "role", "状態行").strip()
    check(role == "status bar", f"the status line's role: {role!r}")

    # A new result and an error line, as they come, through the events a
    # screen reader listens to.
    heard = os.path.join(d.root, "heard.txt")
    d.spawn([SYSTEM_PYTHON, READER, "inserted", "コンソール", heard])
    wait_until("the reader to listen", lambda: os.path.exists(heard) and "ready" in open(heard).read())
    t.type_line("2*21")
    t.type_line("1/0")
    wait_until("the result to be heard", lambda: "42" in open(heard).read())
    wait_until("the error to be heard", lambda: "ERR3001: 0除算" in open(heard).read())


@case
def completion_by_typing(d):
    """Two letters open the list by itself; Tab takes its first name, with
    the opening parenthesis of a built-in."""
    t = Tarvix(d)
    d.xdotool("type", "--delay", "60", "ro")
    time.sleep(0.5)
    d.screenshot("completion-list")
    d.xdotool("key", "Tab")
    t.type_line("2.567, 2)")
    text = t.text()
    check("ROUND(2.567, 2)\n2.57\n" in text, f"the console holds {text!r}")


@case
def windows_in_both_languages_and_palettes(d):
    """Screenshots of the first window, the panel of variables, completion,
    the help and the options, in Japanese and English, light and dark."""
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        d.env.pop(name, None)
    for locale, language in (("ja_JP.UTF-8", "ja"), ("en_US.UTF-8", "en")):
        for scheme, palette in ((1, "light"), (2, "dark")):
            shot = f"{language}-{palette}"
            d.env["LANG"] = locale
            # A first start each time: no placement, no kept session.
            write_settings(d, ColorScheme=scheme)
            if os.path.exists(session_file(d)):
                os.remove(session_file(d))
            t = Tarvix(d)
            window_shot(d, t.window(), "first-window-" + shot)
            for line in ["x = 2^0.5", "x*x", "SQR(2", "2**3", "ROUND(2.5)", "rate = 1/3 # a third"]:
                t.type_line(line)
            d.xdotool("type", "ROUND(x*(1+rate)")
            t.open_menu(lambda: d.xdotool("key", "alt+v"))
            d.xdotool("key", "l")
            time.sleep(0.3)
            window_shot(d, t.window(), "panel-" + shot)
            d.xdotool("key", "ctrl+End")
            d.xdotool("key", "Return")
            d.xdotool("type", "--delay", "60", "si")
            time.sleep(0.5)
            d.screenshot("completion-" + shot)
            d.xdotool("key", "Escape")
            d.xdotool("key", "F1")
            help_window = active_window_named(d, "Tarvix ヘルプ" if language == "ja" else "Tarvix Help")
            window_shot(d, help_window, "help-" + shot)
            d.xdotool("key", "Escape")
            t.wait_shown_and_active()
            d.xdotool("key", "alt+s")
            d.xdotool("key", "o")
            dialog = active_window_named(d, "オプション" if language == "ja" else "Options")
            d.xdotool("key", "--window", dialog, "alt+g" if language == "ja" else "alt+k")
            d.xdotool("key", "BackSpace")
            d.xdotool("type", "1")
            window_shot(d, dialog, "options-" + shot)
            d.xdotool("key", "Escape")
            t.wait_shown_and_active()
            for keys, name in ((("alt+h", "a"), "about"), (("alt+s", "f"), "font")):
                t.open_menu(lambda: d.xdotool("key", keys[0]))
                d.xdotool("key", keys[1])
                time.sleep(0.5)
                d.screenshot(f"{name}-{shot}")
                d.xdotool("key", "Escape")
                t.wait_shown_and_active()
            t.exit_by_menu()


if __name__ == "__main__":
    sys.exit(run_cases(case, tarvix_e2e.use_program,
                       logs=("tarvix", "at-spi-bus-launcher", "python3", "dbus-daemon")))
