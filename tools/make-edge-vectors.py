#!/usr/bin/env python3
"""Writes tests/language/data/edge_vectors.txt: lines at the edges of what a
line's value can be decided from, at 6 to 2000 digits, with their true
values rounded once. Six families:

  jump          a rounding built-in (INT, ROUND, TRUNCATE, ...) exactly on
                its jump, reached through functions
  tie           a value exactly half way between two printed values
  huge          a trigonometric function of an argument far beyond 10^2000
  literal       a literal much longer than the working digits
  cancellation  a difference far smaller than its terms
  range         a term below or above the number type's range in a line
                whose value is in range

A value exactly on a jump or a tie cannot be decided from mpmath's digits:
for those lines the case names the part of the line that is a function of
exact values and the exact value it has (SQR(2)^2 is 2, SIN(PI/6) is 1/2),
and the line with that part replaced is evaluated in fractions. mpmath must
agree with the part's exact value to all but the last 40 digits of its
precision. Every other line is evaluated
with mpmath at three times the precision plus 3000 digits (plus the size of
a huge argument's exponent).

Each entry: precision, line, expected text, family.

Usage: python3 tools/make-edge-vectors.py
"""
import importlib.util
import os
import sys

import mpmath

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, os.path.join(ROOT, "tools", path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


lines = load("lines", "make-line-vectors.py")
lines.Line.FUNCTIONS.update({
    "TANH": mpmath.tanh, "SINH": mpmath.sinh, "COSH": mpmath.cosh, "LOG10": mpmath.log10,
    "ARCSIN": mpmath.asin, "ARCCOS": mpmath.acos, "DEG": mpmath.degrees,
})
lines.Line.DOMAINS.update({"ARCSIN": lambda x: abs(x) <= 1, "ARCCOS": lambda x: abs(x) <= 1,
                           "LOG10": lambda x: x > 0})

NINES_150 = "9" * 150
NINES_160 = "9" * 160
LONG_LITERAL = "1." + "3" * 2999 + "5"   # 3001 digits, its tail a tie at 2000

# family, line, precisions, (a part of the line, its exact value) for jumps
# and ties or None, extra digits
CASES = [
    ("jump", "TRUNCATE(SQR(2)^2,0)", [6, 15, 2000], ("SQR(2)^2", "2"), 0),
    ("jump", "TRUNCATE(DEG(PI),-1)", [15, 100], ("DEG(PI)", "180"), 0),
    ("jump", "TRUNCATE(TAN(PI/4),0)", [15], ("TAN(PI/4)", "1"), 0),
    ("jump", "ROUND(SIN(PI/6),0)", [6, 15, 2000], ("SIN(PI/6)", "0.5"), 0),
    ("jump", "ROUND(-COS(PI/3),0)", [15], ("COS(PI/3)", "0.5"), 0),
    ("jump", "ROUND(1.23456,SQR(2)^2+0.5)", [15], ("SQR(2)^2", "2"), 0),
    ("jump", "INT(SQR(2)^2)", [15, 2000], ("SQR(2)^2", "2"), 0),
    ("jump", "CEIL(-SQR(3)^2)", [15], ("SQR(3)^2", "3"), 0),
    ("jump", "MOD(SQR(2)^2,2)", [15], ("SQR(2)^2", "2"), 0),
    ("tie", "SIN(ARCSIN(0.3333333333333335))", [15],
     ("SIN(ARCSIN(0.3333333333333335))", "0.3333333333333335"), 0),
    ("tie", "SQR(0.33333335)^2", [7], ("SQR(0.33333335)^2", "0.33333335"), 0),
    ("tie", "2*COS(PI/3)+2.5e-6", [7], ("COS(PI/3)", "0.5"), 0),
    ("tie", "SQR(2)^2+5e-2000", [2000], ("SQR(2)^2", "2"), 0),
    ("tie", "-TAN(PI/4)-5e-100", [100], ("TAN(PI/4)", "1"), 0),
    ("huge", "SIN(1e2500)", [6, 15, 2000], None, 2500),
    ("huge", "COS(2^7000)", [15, 2000], None, 2200),
    ("huge", "TAN(-1e20000)", [15], None, 20000),
    ("huge", "COT(3^9000)", [100], None, 4300),
    ("literal", "1.000004" + NINES_150, [6], None, 0),
    ("literal", "INT(0." + NINES_160 + ")", [15], None, 0),
    ("literal", "1/(0." + NINES_160 + "-1)", [15], None, 0),
    ("literal", LONG_LITERAL, [2000], None, 0),
    ("literal", "SIN(" + LONG_LITERAL + ")", [2000], None, 0),
    ("cancellation", "TANH(200)-1", [15], None, 0),
    ("cancellation", "SINH(1000)/COSH(1000)-1", [15], None, 0),
    ("cancellation", "1e-200-SIN(1e-200)", [15], None, 0),
    ("cancellation", "(1+1e-200)^(1e200)-EXP(1)", [15], None, 0),
    ("cancellation", "FP((1+SQR(2))^500)", [15], None, 0),
    ("cancellation", "INT(LOG10(10^20000-1))", [15], None, 20000),
    ("range", "1234568^PI/23-4^-8^21*949.51", [15, 100], None, 0),
    ("range", "1+EXP(-1e11)", [6], None, 0),
    ("range", "2-SQR(2)^-(8^21)", [2000], None, 0),
    ("range", "ARCTAN(EXP(1e11))", [15, 2000], None, 0),
    ("range", "-ARCTAN(-EXP(1e11)*3)/PI", [100], None, 0),
    ("range", "EXP(1e11)/EXP(1e11+1)", [15, 100], None, 0),
    ("range", "LOG(EXP(1e11))", [15], None, 0),
    ("range", "LOG(EXP(1e11+1)-EXP(1e11))", [15, 100], None, 0),
    ("range", "LOG10(SINH(1e11)+EXP(1e11))/1e11", [15], None, 0),
    ("range", "SQR(SQR(SQR(EXP(1e11))))/EXP(1.25e10)", [15], None, 0),
    ("range", "(EXP(5e10)^3+7)/EXP(1.5e11)", [15], None, 0),
    ("range", "0^(0+1e-30^2000200150)", [15], None, 0),
    ("range", "1+0^(1e-30^2000200150*7-0)", [100], None, 0),
]


def value(line, p, extra):
    mpmath.mp.dps = 3 * p + 3000 + extra
    return lines.Line(line).expr()


def expected(line, p, exact_part, extra):
    if exact_part is None:
        return lines.printed(value(line, p, extra), p)
    # The part's exact value decides; mpmath must come within its digits of it.
    part, exact = exact_part
    computed, exact_value = value(part, p, extra), value(exact, p, extra)
    gap = abs(lines.real(computed) - lines.real(exact_value))
    assert gap < mpmath.mpf(10) ** (-(mpmath.mp.dps - 40)), line
    exact_line = line.replace(part, "(" + exact + ")")
    exact_result = value(exact_line, p, extra)
    assert isinstance(exact_result, lines.Fraction), exact_line
    return lines.printed(exact_result, p)


def main():
    path = os.path.join(ROOT, "tests", "language", "data", "edge_vectors.txt")
    out = ["# Lines at the edges and their true values rounded once, written by",
           "# tools/make-edge-vectors.py with mpmath " + mpmath.__version__ + ". Do not edit by hand.",
           "# precision <TAB> line <TAB> expected <TAB> family"]
    for family, line, precisions, exact_part, extra in CASES:
        for p in precisions:
            out.append(f"{p}\t{line}\t{expected(line, p, exact_part, extra)}\t{family}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print(f"{len(out) - 3} lines written to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
