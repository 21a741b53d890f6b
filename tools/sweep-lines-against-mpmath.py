#!/usr/bin/env python3
"""Random rational lines (literals, + - * /, small integer powers, INT, MOD,
ABS) at random precisions from 6 to 2000, through tarvix-cli, against their
exact values rounded once (tools/make-line-vectors.py's evaluator). Prints
the mismatches and a count.

Usage: python3 tools/sweep-lines-against-mpmath.py [--cli build/cli/tarvix-cli] [--lines N] [--seed S]
"""
import argparse
import importlib.util
import os
import random
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location("lines", os.path.join(ROOT, "tools", "make-line-vectors.py"))
lines = importlib.util.module_from_spec(spec)
spec.loader.exec_module(lines)


def literal(rng):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 25)))
    text = digits.lstrip("0") or "1"
    if rng.random() < 0.5:
        cut = rng.randint(0, len(text))
        text = text[:cut] + "." + text[cut:] if cut < len(text) else text
        text = "0" + text if text.startswith(".") else text
    if rng.random() < 0.3:
        text += f"e{rng.randint(-30, 30)}"
    return text


def expression(rng, depth):
    if depth == 0 or rng.random() < 0.25:
        return literal(rng)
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
    args = ap.parse_args()
    rng = random.Random(args.seed)
    checked = wrong = errors = 0
    for _ in range(args.lines):
        p = rng.randint(6, 2000) if rng.random() < 0.5 else rng.randint(6, 40)
        line = expression(rng, rng.randint(1, 4))
        try:
            want = lines.expected(line, p)
        except ZeroDivisionError:
            want = "ERR"
        got = subprocess.run([args.cli, "-p", str(p), "-e", line], capture_output=True, text=True).stdout.strip()
        checked += 1
        if want == "ERR":
            errors += 1
            if not got.startswith("ERR"):
                wrong += 1
                print(f"{p}\t{line}\twant an error\tgot {got}")
        elif got != want:
            wrong += 1
            print(f"{p}\t{line}\twant {want}\tgot {got}")
    print(f"{checked} lines, {errors} of them errors, {wrong} wrong")


if __name__ == "__main__":
    main()
