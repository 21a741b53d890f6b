#!/usr/bin/env python3
"""Random lines at random precisions from 6 to 2000, through tarvix-cli,
against their true values rounded once (tools/make-line-vectors.py's
evaluator: fractions for the rational parts, mpmath at 3 * digits + 200 for
the rest). The lines are literals, + - * /, small integer powers, INT, MOD
and ABS, and with --functions also PI, SQR, LOG, SIN, COS, TAN, ARCTAN and
EXP of a literal; with --edges literals up to 200 digits long and SIN, COS
and TAN of arguments up to 10^3000 as well. A result that tarvix-cli says
is not decided (on standard error) is counted apart when the truth lies
within its bound of 0. Prints the mismatches and a count.

Usage: python3 tools/sweep-lines-against-mpmath.py [--cli build/cli/tarvix-cli] [--lines N] [--seed S] [--functions] [--edges]
"""
import argparse
import importlib.util
import os
import random
import subprocess

import mpmath

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location("lines", os.path.join(ROOT, "tools", "make-line-vectors.py"))
lines = importlib.util.module_from_spec(spec)
spec.loader.exec_module(lines)


def literal(rng):
    longest = 200 if EDGES and rng.random() < 0.2 else 25
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, longest)))
    text = digits.lstrip("0") or "1"
    if rng.random() < 0.5:
        cut = rng.randint(0, len(text))
        text = text[:cut] + "." + text[cut:] if cut < len(text) else text
        text = "0" + text if text.startswith(".") else text
    if rng.random() < 0.3:
        text += f"e{rng.randint(-30, 30)}"
    return text


FUNCTIONS = False
EDGES = False


def expression(rng, depth):
    if depth == 0 or rng.random() < 0.25:
        if FUNCTIONS and rng.random() < 0.2:
            return rng.choice(["PI", f"EXP({rng.randint(-99, 99)}.{rng.randint(0, 999)})"])
        return literal(rng)
    if EDGES and rng.random() < 0.1:
        return f"{rng.choice(['SIN', 'COS', 'TAN'])}({rng.randint(1, 9)}e{rng.randint(20, 3000)})"
    if FUNCTIONS and rng.random() < 0.35:
        return f"{rng.choice(['SQR', 'LOG', 'SIN', 'COS', 'TAN', 'ARCTAN'])}({expression(rng, depth - 1)})"
    kind = rng.random()
    if kind < 0.6:
        op = rng.choice("+-*/")
        return f"({expression(rng, depth - 1)}){op}({expression(rng, depth - 1)})"
    if kind < 0.75:
        return f"({expression(rng, depth - 1)})^{rng.randint(-4, 6)}"
    if kind < 0.85:
        return f"INT({expression(rng, depth - 1)})"
    if kind < 0.95:
        return f"MOD({expression(rng, depth - 1)}, {expression(rng, depth - 1)})"
    return f"ABS({expression(rng, depth - 1)})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "cli", "tarvix-cli"))
    ap.add_argument("--lines", type=int, default=300)
    ap.add_argument("--seed", type=int, default=19)
    ap.add_argument("--functions", action="store_true")
    ap.add_argument("--edges", action="store_true")
    args = ap.parse_args()
    global FUNCTIONS, EDGES
    FUNCTIONS = args.functions or args.edges
    EDGES = args.edges
    rng = random.Random(args.seed)
    checked = wrong = errors = capped = 0
    for _ in range(args.lines):
        p = rng.randint(6, 2000) if rng.random() < 0.5 else rng.randint(6, 40)
        line = expression(rng, rng.randint(1, 4))
        try:
            # A huge argument's reduction needs as many more digits as it has
            # (a power of a long literal grows as large).
            mpmath.mp.dps = 3 * p + 200 + (3100 if EDGES else 0)
            value = lines.Line(line).expr()
            want = lines.printed(value, p)
        except (ZeroDivisionError, TypeError, ValueError):
            want = "ERR"   # a division by zero, or a complex value (a domain error)
        run = subprocess.run([args.cli, "-p", str(p), "-e", line], capture_output=True, text=True)
        got, said = run.stdout.strip(), run.stderr
        checked += 1
        if want == "ERR":
            errors += 1
            if not got.startswith("ERR"):
                wrong += 1
                print(f"{p}\t{line}\twant an error\tgot {got}")
        elif got != want:
            # Past the work budget a ball still holding 0 is 0, and said so.
            if got == "0" and "not decided" in said:
                bound = int(said.rsplit("1e", 1)[1].split(";")[0])
                if abs(lines.real(value)) < mpmath.mpf(10) ** bound:
                    capped += 1
                    continue
            wrong += 1
            print(f"{p}\t{line}\twant {want}\tgot {got}")
    print(f"{checked} lines, {errors} of them errors, {capped} undecided printed 0, {wrong} wrong")


if __name__ == "__main__":
    main()
