#!/usr/bin/env python3
"""Sweeps every deterministic built-in function and "^" against mpmath
(Debian: python3-mpmath) at precisions from 6 to 2000 digits and reports
every printed result that is not the correctly rounded text.

Arguments are drawn with a fixed seed: random mantissas of up to the
precision's length with magnitudes from 1e-300 to 1e300 (narrower where the
result would leave the number range), typical values, values near 0 and 1,
near the folding bounds (pi/4, pi/2, sqrt 2 -+ 1) and integers. Each
precision's lines go through one tarvix-cli process (--aligned). The true
values come from tools/make-reference-vectors.py, so the two agree on how a
result is printed; a line reads its literals with every digit written, and
so do the true values here.

Allowed, and counted apart as a known, intended exception: SIN, COS, TAN,
SEC, COSEC, COT within four units of the last limb of a multiple of pi/2,
where the kept PI stands for pi.

Usage: python3 tools/sweep-against-mpmath.py [--cli build/cli/tarvix-cli]
       [--seed N] [--scale F] [--only GAMMA,FACT]
Exit status 1 when a result is not correctly rounded.
"""

import argparse
import importlib.util
import os
import random
import subprocess
import sys
import time
from decimal import Decimal

import mpmath

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location(
    "vectors", os.path.join(ROOT, "tools", "make-reference-vectors.py"))
vectors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(vectors)

PRECISIONS = [6, 7, 9, 10, 15, 16, 17, 20, 25, 30, 40, 50, 64, 75, 100,
              150, 200, 300, 400, 500, 700, 1000, 1500, 2000]
PERIODIC = ("SIN", "COS", "TAN", "SEC", "COSEC", "COT")

TYPICAL = ["0", "1", "-1", "0.5", "2", "3", "10", "0.1", "-2.5", "100", "1e-10",
           "355", "1e22", "7", "0.3", "1.1", "-0.75"]
# Near the folding bounds: sqrt 2 - 1, sqrt 2 + 1, pi/4, pi/2, pi, 1/sqrt 2.
BOUNDS = ["0.41421356237309504880168872420969807856967187537694",
          "2.41421356237309504880168872420969807856967187537694",
          "0.78539816339744830961566084581987572104929234984377",
          "1.57079632679489661923132169163975144209858469968755",
          "3.14159265358979323846264338327950288419716939937510",
          "0.70710678118654752440084436210484903928483593768847",
          "1.41421356237309504880168872420969807856967187537694"]


def mantissa(rng, p):
    """A random digit string of 1 to p + 9 digits, short ones more often."""
    n = min(p + 9, rng.choice([1, 2, 3, 5, 8, 15, 20, p // 2 + 1, p, p + 9]))
    return str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(n - 1))


def number(rng, p, lo, hi, negative=True):
    """A literal with a random mantissa and a decimal exponent in [lo, hi]."""
    d = mantissa(rng, p)
    e = rng.randint(lo, hi)
    sign = "-" if negative and rng.random() < 0.5 else ""
    return f"{sign}{d[0]}.{d[1:] or '0'}e{e}"


def near_bound(rng, p):
    """A folding bound cut to fewer digits than the precision, nudged."""
    b = rng.choice(BOUNDS)
    keep = rng.randint(3, max(4, min(len(b) - 2, p // 2)))
    return b[:keep + 2]


def near_one(rng, p):
    k = rng.randint(1, max(2, p - 2))
    return rng.choice(["1", "-1"]) + rng.choice(["+", "-"]) + f"1e-{k}"


def argument(rng, name, p):
    """One argument suited to a one-argument function."""
    r = rng.random()
    if r < 0.15:
        return rng.choice(TYPICAL)
    if r < 0.3:
        return near_bound(rng, p)
    if name in ("ARCSIN", "ARCCOS"):
        if r < 0.5:
            return f"({near_one(rng, p)})"
        return number(rng, p, -300, -1) if rng.random() < 0.5 else rng.choice(["0.", "-0."]) + mantissa(rng, p)
    if name == "EXP":
        return number(rng, p, -300, 8)
    if name in ("SINH", "COSH"):
        return number(rng, p, -300, 5)
    if name in ("SQR", "LOG", "LOG10", "LOG2"):
        if r < 0.45:
            return f"({near_one(rng, p).lstrip('-')})"
        return number(rng, p, -300, 300, negative=False)
    return number(rng, p, -300, 300)


def pair(rng, name, p):
    if name == "ANGLE":
        return number(rng, p, -300, 300), number(rng, p, -300, 300)
    if name in ("ROUND", "TRUNCATE"):
        return number(rng, p, -20, 20), str(rng.randint(-25, 25))
    if name in ("MOD", "REMAINDER"):
        return number(rng, p, -30, 30), number(rng, p, -10, 10)
    return number(rng, p, -300, 300), number(rng, p, -300, 300)


def power(rng, p):
    """x^y with |y log10 |x|| well inside the number range."""
    r = rng.random()
    if r < 0.3:   # integer exponents, negative bases allowed
        x = number(rng, p, -5, 5)
        y = str(rng.randint(-300, 300))
    elif r < 0.5:  # near 1 to a large power
        x = f"{near_one(rng, p).lstrip('-')}"
        return f"({x})^{rng.randint(1, 10**6)}"
    else:
        x = number(rng, p, -100, 100, negative=False)
        y = number(rng, p, -6, 1)
    base = f"({x})" if x.startswith("-") else x
    return f"{base}^{y}"


def calls_for(rng, p, count, only):
    calls = []
    for name, (arity, _) in vectors.FUNCTIONS.items():
        if name in ("DATE", "TIME") or (only and name not in only):
            continue
        if arity == 0:
            calls.append(name)
            continue
        for _ in range(count):
            if name == "^":
                calls.append(power(rng, p))
            elif arity == 1:
                calls.append(f"{name}({argument(rng, name, p)})")
            else:
                calls.append(f"{name}({','.join(pair(rng, name, p))})")
    return calls


def literal_call(call):
    """The call in the generator's form: literals only, no parentheses or
    sums around an argument (the sweep writes 1+1e-5 for a value near one)."""
    def fold(text):
        text = text.strip("()")
        for op in ("+", "-"):
            i = text.find(op, 1)
            if i > 0 and text[i - 1] not in "eE":
                a, b = Decimal(text[:i]), Decimal(text[i + 1:])
                return str(a + b if op == "+" else a - b)
        return text
    if "^" in call:
        base, expo = call.split("^")
        return f"({fold(base)})^{fold(expo)}"
    if "(" not in call:
        return call
    name, rest = call.split("(", 1)
    return f"{name}({','.join(fold(a) for a in rest[:-1].split(','))})"


def near_multiple_of_half_pi(call, p):
    name, texts = vectors.parse_call(call)
    if name not in PERIODIC:
        return False
    x = vectors.held(texts[0], p)
    if x == 0:
        return False
    mpmath.mp.dps = p + 60 + max(0, x.adjusted())
    half = mpmath.pi / 2
    k = mpmath.nint(vectors.mp(x) / half)
    if k == 0:
        return False
    gap = abs(vectors.mp(x) - k * half)
    unit = mpmath.mpf(10) ** (9 * (vectors.exponent_limbs(x) - vectors.limbs_for(p)))
    return gap <= 4 * unit


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "cli", "tarvix-cli"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--scale", type=float, default=1.0, help="cases per function and precision, relative")
    ap.add_argument("--only", default="", help="the functions to sweep, comma-separated (default: all)")
    args = ap.parse_args()
    only = {name.strip().upper() for name in args.only.split(",") if name.strip()}
    unknown = only - set(vectors.FUNCTIONS)
    if unknown:
        sys.exit(f"no such function: {', '.join(sorted(unknown))}")
    rng = random.Random(args.seed)

    total = 0
    wrong = []
    allowed = 0   # near a multiple of pi/2
    started = time.time()
    for p in PRECISIONS:
        count = 24 if p <= 100 else 8 if p <= 500 else 3 if p < 2000 else 2
        count = max(1, round(count * args.scale))
        calls = calls_for(rng, p, count, only)
        run = subprocess.run([args.cli, "-p", str(p), "--aligned"], input="\n".join(calls) + "\n",
                             capture_output=True, text=True)
        if run.returncode not in (0, 1):   # 1: some line printed an error, as expected here
            sys.exit(f"tarvix-cli failed at {p} digits: {run.stderr}")
        out = run.stdout.split("\n")
        for call, got in zip(calls, out):
            total += 1
            got = got.split(":")[0] if got.startswith("ERR") else got
            literal = literal_call(call)
            expected = vectors.expected_text(vectors.true_value(literal, p, literals_exact=True), p)
            if got == expected:
                continue
            if near_multiple_of_half_pi(literal, p):
                allowed += 1
            else:
                wrong.append((p, literal, got, expected))
        print(f"{p:5d} digits: {len(calls)} results, {time.time() - started:.0f} s", file=sys.stderr)

    for p, call, got, expected in wrong:
        print(f"{p}\t{call}\tprinted {got}\tcorrectly rounded {expected}")
    print(f"{total} results at {len(PRECISIONS)} precisions from {PRECISIONS[0]} to {PRECISIONS[-1]} digits: "
          f"{len(wrong)} not correctly rounded; allowed: {allowed} near a multiple of pi/2")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
