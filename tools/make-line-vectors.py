#!/usr/bin/env python3
"""Writes tests/language/data/line_vectors.txt: whole lines at several
precisions with their true values, for the rule that a line prints its exact
value rounded once. Rational parts are evaluated exactly with fractions, the
rest with mpmath at three times the precision plus 200 digits; a value below
10^-(that precision / 2) is taken as 0.

Each entry: precision, line, expected text, and "exact" or "ball": the lines
marked "ball" need the error-bounded evaluation of transcendental values.

Usage: python3 tools/make-line-vectors.py
"""
import importlib.util
import os
import sys
from decimal import Decimal, ROUND_HALF_UP, localcontext
from fractions import Fraction

import mpmath

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location("vectors", os.path.join(ROOT, "tools", "make-reference-vectors.py"))
vectors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(vectors)

PI_PRECISIONS = [7, 8, 9, 16, 17, 18, 25, 26, 27]

# line, precisions, kind
CASES = [
    ("INT(3*(1/3))", [6, 15, 100], "exact"),
    ("(1/3)*3-1", [6, 15, 100], "exact"),
    ("(1+1e-20)-1", [15, 40], "exact"),
    ("1.00000000000000000001-1", [15], "exact"),
    ("1/((1+1e-20)-1)", [15], "exact"),
    ("LOG(1+1e-25)", [15, 30], "exact"),
    ("(2/3)^5-32/243", [15], "exact"),
    ("(7/3)^-4", [6, 15, 50], "exact"),
    ("(1+1/7)^20", [15, 60], "exact"),
    ("1/7+2/9+3/11-(1/7+2/9+3/11)", [15], "exact"),
    ("(1e20+1)-1e20", [15], "exact"),
    ("1e-30+1-1", [15], "exact"),
    ("MOD(10/3, 1/3)", [15], "exact"),
    ("MOD(-7/3, 2)", [15], "exact"),
    ("REMAINDER(-7/3, 2)", [15], "exact"),
    ("INT(-1/3*3)", [15], "exact"),
    ("CEIL(10/3*3)", [15], "exact"),
    ("IP(-(2/3)*3)", [15], "exact"),
    ("FP(22/7)", [15], "exact"),
    ("ROUND(2.5/10*10, 0)", [15], "exact"),
    ("ROUND(1/3*3-0.5, 0)", [15], "exact"),
    ("TRUNCATE(2/3, 5)", [6, 15], "exact"),
    ("SGN(1/3*3-1)", [15], "exact"),
    ("SGN((1+1e-40)-1)", [15], "exact"),
    ("MAX(1/3, 0.3333333333333333333333)", [15], "exact"),
    ("ABS(1/3-1)", [15], "exact"),
    ("INT(100*(1/100))", [15], "exact"),
    ("(1/3)^2^2", [15], "exact"),
    ("SQR(1e20+1)-1e10", [15], "ball"),
    ("SQR(2)^2-2", [15], "ball"),
    ("(2/3)^0.5", [15, 40], "ball"),
    ("(1/4)^(1/2)", [15], "ball"),
    ("SIN(PI)", [15], "ball"),
    ("COS(PI/2)", [15], "ball"),
    # Digits past the shown ones that read 49 to the last working limb,
    # where the limb past it would round them up to 50 first.
    ("7555502579798692649834057159/3e27", [17], "exact"),
    ("(9.8058626580623693403e58)^6.8e-3", [17], "ball"),
    ("COT(1000*PI/3)", [17], "ball"),
    ("SEC(-1000*PI/6)", [17], "ball"),
] + [(line, PI_PRECISIONS, "ball") for line in ("1000*PI", "PI/3*7", "PI^2-9")]


class Line:
    """A tiny evaluator of Tarvix's syntax over fractions and mpmath."""

    FUNCTIONS = {
        "SQR": mpmath.sqrt, "LOG": mpmath.ln, "EXP": mpmath.exp, "SIN": mpmath.sin,
        "COS": mpmath.cos, "TAN": mpmath.tan, "COT": mpmath.cot, "SEC": mpmath.sec,
        "COSEC": mpmath.csc, "ARCTAN": mpmath.atan,
    }
    DOMAINS = {"SQR": lambda x: x >= 0, "LOG": lambda x: x > 0}

    def __init__(self, text):
        self.text, self.at = text.replace(" ", ""), 0

    def peek(self):
        return self.text[self.at] if self.at < len(self.text) else ""

    def take(self, c):
        assert self.peek() == c, (self.text, self.at, c)
        self.at += 1

    def expr(self):
        sign = 1
        if self.peek() in "+-":
            sign = -1 if self.peek() == "-" else 1
            self.at += 1
        v = sign * self.term()
        while self.peek() in ("+", "-") and self.peek():
            op = self.peek()
            self.at += 1
            r = self.term()
            v, r = same_kind(v, r)
            v = v + r if op == "+" else v - r
        return v

    def term(self):
        v = self.factor()
        while self.peek() in ("*", "/") and self.peek():
            op = self.peek()
            self.at += 1
            r = self.signed(self.factor)
            if op == "/":
                r = snapped(r)   # SIN(PI) as a divisor is 0
            v, r = same_kind(v, r)
            if op == "/" and r == 0:
                raise ZeroDivisionError
            v = v * r if op == "*" else v / r
        return v

    def signed(self, rule):
        if self.peek() == "-":
            self.at += 1
            return -rule()
        return rule()

    def factor(self):
        v = self.primary()
        if self.peek() == "^":
            self.at += 1
            y = self.signed(self.factor)
            v = snapped(v)   # TAN(k*PI) as a base is 0
            if v == 0 and y <= 0:
                raise ZeroDivisionError
            if (isinstance(v, Fraction) and isinstance(y, Fraction) and y.denominator == 1 and
                    abs(y) <= 10000):
                return v ** int(y)
            return mpmath.power(real(v), real(y))
        return v

    def primary(self):
        c = self.peek()
        if c == "(":
            self.take("(")
            v = self.expr()
            self.take(")")
            return v
        start = self.at
        if c.isdigit() or c == ".":
            while self.peek() and (self.peek().isdigit() or self.peek() in ".eE" or
                                   (self.peek() in "+-" and self.text[self.at - 1] in "eE")):
                self.at += 1
            return Fraction(Decimal(self.text[start:self.at]))
        while self.peek().isalnum():
            self.at += 1
        name = self.text[start:self.at]
        if name == "PI":
            return mpmath.pi
        self.take("(")
        args = [self.expr()]
        while self.peek() == ",":
            self.take(",")
            args.append(self.expr())
        self.take(")")
        return call(name, args)


def real(v):
    v = mpmath.mpf(v.numerator) / v.denominator if isinstance(v, Fraction) else v
    if isinstance(v, mpmath.mpc):
        raise ValueError("a complex value")
    return v


def same_kind(a, b):
    """Both fractions, or both mpmath numbers."""
    if isinstance(a, Fraction) and isinstance(b, Fraction):
        return a, b
    return real(a), real(b)


def floor(v):
    return Fraction(int(mpmath.floor(v))) if not isinstance(v, Fraction) else Fraction(v.numerator // v.denominator)


def snapped(v):
    """An mpmath value within the working error of 0 as exactly 0: the true
    value of a line such as INT(SIN(PI)) or SQR(TAN(PI))."""
    if not isinstance(v, Fraction) and abs(v) < mpmath.mpf(10) ** (-(mpmath.mp.dps - 40)):
        return Fraction(0)
    return v


def call(name, args):
    args = [snapped(a) for a in args]
    x = args[0]
    if name == "INT":
        return floor(x)
    if name == "CEIL":
        return -floor(-x)
    if name == "IP":
        return floor(x) if x >= 0 else -floor(-x)
    if name == "FP":
        return x - call("IP", [x])
    if name == "ABS":
        return abs(x)
    if name == "SGN":
        return Fraction((x > 0) - (x < 0))
    if name == "MAX":
        return max(args)
    if name == "MOD":
        x, y = same_kind(x, args[1])
        if y == 0:
            raise ZeroDivisionError
        return x - y * floor(x / y)
    if name == "REMAINDER":
        x, y = same_kind(x, args[1])
        return x - y * call("IP", [x / y])
    if name in ("ROUND", "TRUNCATE"):
        k = floor(args[1] + Fraction(1, 2))
        d = Fraction(10) ** int(k)
        n = floor(x * d + Fraction(1, 2)) if name == "ROUND" else call("IP", [x * d])
        return n / d
    x = real(x)
    if name in Line.DOMAINS and not Line.DOMAINS[name](x):
        raise ValueError("outside the domain")
    return real(Line.FUNCTIONS[name](x))


def true_value(line, p):
    mpmath.mp.dps = 3 * p + 200
    return Line(line).expr()


def expected(line, p):
    return printed(true_value(line, p), p)


def printed(v, p):
    """Tarvix's text of the value v rounded once to p digits."""
    with localcontext() as c:
        c.prec = p + 60
        if isinstance(v, Fraction):
            # All the digits of a long literal: a shorter quotient could
            # round its tail into a tie (1.000004 and 150 nines).
            c.prec += len(str(v.numerator)) + len(str(v.denominator))
            t = Decimal(v.numerator) / Decimal(v.denominator)
        else:
            if abs(v) < mpmath.mpf(10) ** (-(mpmath.mp.dps - 40)):
                return "0"
            t = Decimal(mpmath.nstr(v, p + 40, strip_zeros=False))
    if t == 0:
        return "0"
    return vectors.fmt(vectors.round_sig(t, p, ROUND_HALF_UP), t < 0)


def main():
    path = os.path.join(ROOT, "tests", "language", "data", "line_vectors.txt")
    lines = ["# Lines and their true values rounded once, written by tools/make-line-vectors.py",
             "# with mpmath " + mpmath.__version__ + ". Do not edit by hand.",
             "# precision <TAB> line <TAB> expected <TAB> exact or ball"]
    for line, precisions, kind in CASES:
        for p in precisions:
            lines.append(f"{p}\t{line}\t{expected(line, p)}\t{kind}")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 3} lines written to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
