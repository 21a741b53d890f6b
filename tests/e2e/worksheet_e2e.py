#!/usr/bin/env python3
"""End-to-end tests of the worksheet, typed as a person types: every
result shown as fresh is what the sheet gives from the top, across a
restart, an undo, typing during a long paste and a change above.

    worksheet_e2e.py --tarvix build/ui/tarvix CASE     run one case
    worksheet_e2e.py --list                            name the cases

TARVIX_E2E_SHOTS=DIR saves the screenshots, among them a sheet with stale
lines in light and in dark colours."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarvix_e2e  # noqa: E402
from desktop_session import Cases, run_cases, wait_until  # noqa: E402
from tarvix_e2e import SLOW_LINES, Tarvix, check, set_clipboard, write_settings  # noqa: E402

case = Cases()


def lines_of(t):
    return t.text().split("\n")


def lines_with_kinds(t):
    """The console's lines as Tarvix copies them for itself: each line's
    kind ("i" input, "r" result, "e" error) and its text."""
    t.text()   # select-all and copy
    copied = t.d.run(["xclip", "-o", "-selection", "clipboard", "-t", "application/x-tarvix-lines"],
                     check=False, timeout=5).stdout
    return [(line[:1], line[1:]) for line in copied.split("\n")]


def enter_again(d, line_number):
    """Enter on a line, counted from 1, as the arrows reach it."""
    d.xdotool("key", "ctrl+Home")
    for _ in range(line_number - 1):
        d.xdotool("key", "Down")
    d.xdotool("key", "End", "Return")


def change_line(d, line_number, text):
    """Retypes a line (counted from 1) and enters it."""
    d.xdotool("key", "ctrl+Home")
    for _ in range(line_number - 1):
        d.xdotool("key", "Down")
    d.xdotool("key", "End", "shift+Home")
    d.xdotool("type", "--delay", "20", text)
    d.xdotool("key", "Return")


def typed_then_restarted(d, lines, sheet):
    """Types the lines, waits for the sheet, quits from the tray and starts
    again: the copy that restored the sheet."""
    t = Tarvix(d)
    for line in lines:
        t.type_line(line)
    wait_until("the results", lambda: t.text() == sheet)
    t.close()
    t.wait_state("Withdrawn")
    t.tray_menu("x")
    check(t.wait_exit() == 0, "exit status not 0")
    again = Tarvix(d)
    check(again.text() == sheet, f"restored as {again.text()!r}")
    return again


def enter_and_f9_change_nothing(d, again, sheet, lines):
    """Enter on the given lines, then F9: the restored sheet stays as it was."""
    for line in lines:
        enter_again(d, line)
    time.sleep(0.5)
    check(again.text() == sheet, f"Enter after the restart gave {again.text()!r}")
    d.xdotool("key", "F9")
    time.sleep(0.5)
    check(again.text() == sheet, f"F9 after the restart gave {again.text()!r}")


@case
def answers_are_the_same_after_a_restart(d):
    sheet = "q = 1/3\nINT(q*3)\n1\nbig = 2^200\nMOD(big, 7)\n4\n"
    again = typed_then_restarted(d, ("q = 1/3", "INT(q*3)", "big = 2^200", "MOD(big, 7)"), sheet)
    enter_and_f9_change_nothing(d, again, sheet, (2, 5))   # INT(q*3), MOD(big, 7)


@case
def a_definition_is_kept_with_the_sheet(d):
    sheet = "V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3\nV(1, 2, 3)\n21.9911485751286\n"
    again = typed_then_restarted(
        d, ("V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3", "V(1, 2, 3)"), sheet)
    enter_and_f9_change_nothing(d, again, sheet, (2,))   # the call, with the kept definition


@case
def undo_and_redo_keep_each_result_with_its_record(d):
    t = Tarvix(d)
    t.type_line("1/3")
    wait_until("1/3", lambda: t.text() == "1/3\n0.333333333333333\n")
    change_line(d, 1, "1/7")
    wait_until("1/7", lambda: t.text() == "1/7\n0.142857142857143\n")
    d.xdotool("key", "ctrl+z")
    # One step: the line with its result, as they were.
    wait_until("the undo", lambda: t.text() == "1/3\n0.333333333333333\n")
    d.screenshot("undone")
    d.xdotool("key", "ctrl+y")
    wait_until("the redo", lambda: t.text() == "1/7\n0.142857142857143\n")
    d.xdotool("key", "ctrl+z", "ctrl+shift+z")
    wait_until("the redo by Ctrl+Shift+Z", lambda: t.text() == "1/7\n0.142857142857143\n")


@case
def typing_during_a_long_paste_goes_into_input_lines(d):
    write_settings(d, MaxPrec=2000, left=0, top=0, right=640, bottom=420)
    t = Tarvix(d)
    set_clipboard(d, "1+1\n" + "\n".join(SLOW_LINES[:60]) + "\n")
    d.xdotool("key", "ctrl+v")
    d.xdotool("type", "--delay", "20", "xyz")   # letters no pasted line holds
    # Into the first result, as a click there would put the caret, and type.
    wait_until("the first result", lambda: "2" in lines_of(t))
    d.xdotool("key", "ctrl+Home", "Down")
    d.xdotool("type", "--delay", "20", "77")
    d.screenshot("typed-while-busy")
    d.xdotool("key", "Escape")
    wait_until("the stop", lambda: tarvix_e2e.INTERRUPTED in t.text())
    # Both went into input lines, wherever the caret was when they were
    # typed (77 at the end of the result's line): the result 2 is as it was
    # and no result holds a typed letter (77 may well be among its digits).
    lines = lines_with_kinds(t)
    inputs = "\n".join(text for kind, text in lines if kind == "i")
    outputs = [text for kind, text in lines if kind != "i"]
    # Once typed into, the caret no longer moves on with the paste: xyz
    # stays together on the line it was typed on.
    check("xyz" in inputs and all(inputs.count(c) == 1 for c in "xyz") and "1+177" in inputs,
          f"typed text lost: {[t[-20:] for t in inputs.split(chr(10)) if re.search('[xyz]', t)]!r}")
    check(lines[1] == ("r", "2"), f"the first result is {lines[1]!r}")
    check(not any(re.search("[xyz]", text) for text in outputs), "a typed letter landed in a result")


@case
def a_change_reaches_the_lines_that_depend_on_it(d):
    t = Tarvix(d)
    for line in ("x = 2", "y = 1/x", "y*10"):
        t.type_line(line)
    wait_until("y*10", lambda: t.text() == "x = 2\ny = 1/x\ny*10\n5\n")
    change_line(d, 1, "x = 0")
    wait_until("the lines below recalculated", lambda: t.text() == (
        "x = 0\ny = 1/x\nERR3001: 0除算\ny*10\nERR3101: 初期化されていない変数: y\n"))

    d.xdotool("key", "ctrl+a", "Delete")
    for line in ("5", "ANS+1", "ANS+1"):
        t.type_line(line)
    wait_until("the ANS chain", lambda: t.text() == "5\n5\nANS+1\n6\nANS+1\n7\n")
    change_line(d, 1, "10")
    wait_until("ANS from the line above", lambda: t.text() == "10\n10\nANS+1\n11\nANS+1\n12\n")
    d.xdotool("key", "F9")
    time.sleep(0.5)
    d.xdotool("key", "ctrl+Home", "Down", "Down", "shift+F9")
    time.sleep(0.5)
    check(t.text() == "10\n10\nANS+1\n11\nANS+1\n12\n", f"after F9 and Shift+F9: {t.text()!r}")


@case
def double_click_puts_the_whole_number_on_the_primary_selection(d):
    write_settings(d, left=40, top=30, right=520, bottom=330)
    t = Tarvix(d)
    t.type_line("0-2^0.5*1e30")
    wait_until("the result", lambda: t.text() == "0-2^0.5*1e30\n-1.4142135623731e30\n")
    # The result's line, the second of the console, at its sign's end.
    x, y, w, h = d.geometry(t.window())
    for row in range(y + 50, y + 80, 4):   # the second line lies in here whatever the font
        d.xdotool("mousemove", str(x + 30), str(row), "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.3)
        primary = d.run(["xclip", "-o", "-selection", "primary"], check=False, timeout=5).stdout
        if primary.startswith("-1.4"):
            break
    check(primary == "-1.4142135623731e30", f"the primary selection holds {primary!r}")
    d.xdotool("key", "ctrl+c")
    check(d.clipboard() == primary, f"Ctrl+C copied {d.clipboard()!r}")


def stale_sheet(d, scheme, name):
    """A sheet whose lower results are stale: automatic recalculation off
    and the first line changed."""
    write_settings(d, ColorScheme=scheme, AutoRecalculate="false",
                   left=40, top=30, right=520, bottom=330)
    t = Tarvix(d)
    for line in ("rate = 0.05", "100*(1+rate)^10", "years = 20", "100*(1+rate)^years", "1/0"):
        t.type_line(line)
    wait_until("the results", lambda: "162.889462677744" in t.text() and "ERR3001" in t.text())
    change_line(d, 1, "rate = 0.07")
    time.sleep(0.5)
    check("162.889462677744" in t.text(), "a stale result was recalculated with the setting off")
    d.xdotool("key", "ctrl+End")
    # The pointer over a stale result: its tooltip says why.
    x, y, w, h = d.geometry(t.window())
    d.xdotool("mousemove", str(x + 60), str(y + h // 2 - 20))
    time.sleep(1.5)
    d.screenshot(name)


@case
def stale_results_in_light_colours(d):
    stale_sheet(d, 1, "stale-light")


@case
def stale_results_in_dark_colours(d):
    stale_sheet(d, 2, "stale-dark")


if __name__ == "__main__":
    sys.exit(run_cases(case, tarvix_e2e.use_program))
