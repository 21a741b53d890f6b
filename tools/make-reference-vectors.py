#!/usr/bin/env python3
"""Writes tests/functions/data/reference_vectors.txt: reference results of the
built-in functions and of "^", computed with mpmath (Debian: python3-mpmath)
independently of Tarvix's own arithmetic.

One case a line, fields separated by a tab:

    precision  call  expected  accepted  true

- precision: the working precision in digits;
- call: NAME(arg) or NAME(arg1,arg2) with number literals, or x^y;
- expected: the true value printed the way Tarvix prints at that precision
  (round half up to that many significant digits, "'" grouping, exponent
  form outside the fixed range), or ERR<number> for an error;
- accepted: every printed text within one unit of its last digit of the true
  value, separated by spaces (the expected text among them);
- true: the true value to precision + 5 significant digits ("-" for errors).

"True value" means the function's value at its arguments as Tarvix holds
them: each literal rounded half up to lf_prec_limbs = precision / 9 + 2 limbs
of nine digits, the limbs aligned on the decimal point.

Run from anywhere: python3 tools/make-reference-vectors.py
"""

import decimal
import os
import sys
from decimal import Decimal, ROUND_CEILING, ROUND_FLOOR, ROUND_HALF_UP

import mpmath

PRECISIONS = [6, 15, 16, 17, 30, 100, 500, 2000]

sys.set_int_max_str_digits(0)
D = decimal.Context(prec=6000, Emax=10**15, Emin=-10**15)
decimal.setcontext(D)


# Decimal digits that a 32-bit exponent counted in limbs of nine digits spans.
LIMB_RANGE_DIGITS = 9 * 2**31
# A printed value's decimal exponent must fit 32 bits as well.
TEXT_RANGE_DIGITS = 2**31 - 1


def limbs_for(p):
    return p // 9 + 2


def held(text, p):
    """The value of a number literal as Tarvix holds it at precision p."""
    v = Decimal(text)
    if v == 0:
        return Decimal(0)
    n = v.adjusted() + 1                 # digits before the point
    e = -((-n) // 9)                     # ceil(n / 9): exponent in limbs
    unit = Decimal(1).scaleb(9 * (e - limbs_for(p)))
    q = (abs(v) / unit).to_integral_value(rounding=ROUND_HALF_UP)
    r = q * unit
    return -r if v < 0 else r


def exponent_limbs(v):
    n = v.adjusted() + 1
    return -((-n) // 9)


# ---------------------------------------------------------------- printing

def digits_of(r):
    """Significant digits (no trailing zeros) and the count of digits before
    the point of a positive Decimal."""
    t = r.normalize()
    digits = "".join(map(str, t.as_tuple().digits)).rstrip("0")
    return digits, t.adjusted() + 1


def fmt(r, negative):
    """Tarvix's display text of the P-digit value r > 0."""
    d, i = digits_of(r)
    c = len(d)
    sign = "-" if negative else ""
    if i < -3 or i > 14:
        return f"{sign}{d[0]}.{d[1:] or '0'}e{i - 1}"
    if i <= 0:
        return f"{sign}0.{'0' * (-i)}{d}"
    whole = d[:i] if c >= i else d + "0" * (i - c)
    frac = d[i:]
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    text = "'".join(groups)
    return sign + text + ("." + frac if frac else "")


def round_sig(v, p, rounding):
    """|v| rounded to p significant digits."""
    v = abs(v)
    q = Decimal(1).scaleb(v.adjusted() - p + 1)
    r = v.quantize(q, rounding=rounding)
    if r.adjusted() > v.adjusted():      # the carry made one more digit
        r = r.quantize(Decimal(1).scaleb(r.adjusted() - p + 1), rounding=rounding)
    return r


def accepted_texts(t, p):
    """Every P-digit printed value within one unit of its last digit of t."""
    if t == 0:
        return ["0"]
    neg = t < 0
    a = abs(t)
    out = []
    for e in (a.adjusted() - 1, a.adjusted(), a.adjusted() + 1):
        ulp = Decimal(1).scaleb(e - p + 1)
        k0 = (a / ulp).to_integral_value(rounding=ROUND_FLOOR)
        for k in range(int(k0) - 2, int(k0) + 3):
            r = Decimal(k) * ulp
            if r <= 0 or r.adjusted() != e:
                continue
            if abs(r - a) <= ulp:
                out.append(r)
    texts = []
    for r in sorted(set(out)):
        s = fmt(r, neg)
        if s not in texts:
            texts.append(s)
    return texts


def true_text(t, p):
    if t == 0:
        return "0"
    r = round_sig(t, p + 5, ROUND_HALF_UP)
    d, i = digits_of(r)
    return ("-" if t < 0 else "") + f"{d[0]}.{d[1:] or '0'}e{i - 1}"


# ---------------------------------------------------------------- functions

class Error(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def mp(v):
    return mpmath.mpf(str(v))


def to_dec(x, p):
    """An mpf as a Decimal with p + 40 significant digits."""
    return Decimal(mpmath.nstr(x, p + 40, strip_zeros=False))


def floor_dec(v):
    return v.to_integral_value(rounding=ROUND_FLOOR)


def trunc_dec(v):
    return v.to_integral_value(rounding=decimal.ROUND_DOWN)


def exact_mod(x, y, floor):
    if y == 0:
        raise Error(3006)
    q = x / y if x.adjusted() - y.adjusted() < 5000 else None
    if q is not None:
        n = floor_dec(q) if floor else trunc_dec(q)
        return x - y * n
    # quotient too long for the context: reduce through integers
    from fractions import Fraction
    fx, fy = Fraction(x), Fraction(y)
    n = fx / fy
    n = n.numerator // n.denominator if floor or n >= 0 else -((-n.numerator) // n.denominator)
    r = fx - fy * n
    return Decimal(r.numerator) / Decimal(r.denominator)


def places(y):
    return int(floor_dec(y + Decimal("0.5")))


def round_fn(x, y):
    k = places(y)
    if abs(k) > LIMB_RANGE_DIGITS:
        raise Error(1001)
    d = Decimal(1).scaleb(k)
    return floor_dec(x * d + Decimal("0.5")) / d


def truncate_fn(x, y):
    k = places(y)
    if abs(k) > LIMB_RANGE_DIGITS:
        raise Error(1001)
    d = Decimal(1).scaleb(k)
    return trunc_dec(x * d) / d


def eps_fn(x, p):
    if x == 0:
        raise Error(10)
    return Decimal(1).scaleb(9 * (exponent_limbs(x) - limbs_for(p)))


def sqr(x):
    if x < 0:
        raise Error(3005)
    return mpmath.sqrt(mp(x))


def log_checked(x, f):
    if x <= 0:
        raise Error(3004)
    return f(mp(x))


def power(x, y):
    if x != 0 and y == 0:
        return Decimal(1)
    if x == 0 and y <= 0:
        raise Error(3003)
    if y == y.to_integral_value():
        if x != 0 and abs(y) * abs(mpmath.log10(abs(mp(x)))) > TEXT_RANGE_DIGITS:
            raise Error(1001)
        return mpmath.power(mp(x), int(y))
    if x < 0:
        raise Error(3002)
    if x == 0:
        return Decimal(0)
    return mpmath.power(mp(x), mp(y))


def exp_fn(x, f=mpmath.exp):
    """f(x) for EXP, SINH and COSH, whose size is about e^|x|."""
    if abs(mp(x)) / mpmath.log(10) > TEXT_RANGE_DIGITS:
        raise Error(1001)
    return f(mp(x))


def asin_checked(x, f):
    if abs(x) > 1:
        raise Error(3007)
    return f(mp(x))


def angle(x, y):
    if x == 0 and y == 0:
        raise Error(3008)
    return mpmath.atan2(mp(y), mp(x))


def is_whole(x):
    return x == x.to_integral_value()


def gamma_fn(x, shift, code):
    """Gamma(x + shift), exact at the integers."""
    y = x + shift
    if is_whole(y) and y <= 0:
        raise Error(code)
    if is_whole(y) and y < 100000:
        import math
        return Decimal(math.factorial(int(y) - 1))
    if abs(y) > 10**12 or mpmath.loggamma(mp(abs(y))) / mpmath.log(10) > TEXT_RANGE_DIGITS:
        raise Error(1001 if y > 0 else 1002)
    # A distance d to the nearest pole costs mpmath's gamma about log10(1/d)
    # of its working digits (GAMMA(2.5e-258) at 1700 digits is wrong from
    # the 1449th on): work with that many more.
    pole = y.to_integral_value()
    extra = -(y - pole).adjusted() if pole <= 0 else 0
    with mpmath.workdps(mpmath.mp.dps + max(0, extra)):
        return mpmath.gamma(mp(y))


def gcd_fn(a, b, lcm):
    import math
    if not is_whole(a) or not is_whole(b):
        raise Error(3010)
    g = math.gcd(int(a), int(b))
    if not lcm:
        return Decimal(g)
    return Decimal(0) if g == 0 else Decimal(abs(int(a) * int(b)) // g)


def counting_fn(n, k, comb):
    import math
    if not is_whole(n) or not is_whole(k) or n < 0 or k < 0:
        raise Error(3010)
    if k > n:
        return Decimal(0)
    if min(k, n - k) <= 100000 and n < Decimal("1e1000"):
        return Decimal(math.comb(int(n), int(k)) if comb else math.perm(int(n), int(k)))
    v = mpmath.binomial(mp(n), mp(k)) if comb else mpmath.ff(mp(n), mp(k))
    if mpmath.log10(v) > TEXT_RANGE_DIGITS:
        raise Error(1001)
    return v


def root_fn(x, n):
    if n == 0 or not is_whole(n):
        raise Error(3010)
    odd = int(n) % 2 == 1
    if x < 0 and not odd:
        raise Error(3005)
    if x == 0:
        if n < 0:
            raise Error(3001)
        return Decimal(0)
    r = mpmath.root(mp(abs(x)), abs(int(n)))
    if n < 0:
        r = 1 / r
    return -r if x < 0 else r


def domain_checked(x, inside, f):
    if not inside(x):
        raise Error(3007)
    return f(mp(x))


FUNCTIONS = {
    # name: (argument count, function of the held Decimal arguments and p)
    "ABS": (1, lambda x, p: abs(x)),
    "SGN": (1, lambda x, p: Decimal((x > 0) - (x < 0))),
    "MAX": (2, lambda x, y, p: max(x, y)),
    "MIN": (2, lambda x, y, p: min(x, y)),
    "MAXNUM": (0, lambda p: held("1.79769313486232e308", p)),
    "EPS": (1, lambda x, p: eps_fn(x, p)),
    "DATE": (0, lambda p: Decimal(-1)),
    "TIME": (0, lambda p: Decimal(-1)),
    "INT": (1, lambda x, p: floor_dec(x)),
    "IP": (1, lambda x, p: trunc_dec(x)),
    "FP": (1, lambda x, p: x - trunc_dec(x)),
    "CEIL": (1, lambda x, p: x.to_integral_value(rounding=ROUND_CEILING)),
    "MOD": (2, lambda x, y, p: exact_mod(x, y, True)),
    "REMAINDER": (2, lambda x, y, p: exact_mod(x, y, False)),
    "ROUND": (2, lambda x, y, p: round_fn(x, y)),
    "TRUNCATE": (2, lambda x, y, p: truncate_fn(x, y)),
    "SQR": (1, lambda x, p: sqr(x)),
    "LOG": (1, lambda x, p: log_checked(x, mpmath.log)),
    "LOG10": (1, lambda x, p: log_checked(x, mpmath.log10)),
    "LOG2": (1, lambda x, p: log_checked(x, lambda v: mpmath.log(v, 2))),
    "EXP": (1, lambda x, p: exp_fn(x)),
    "^": (2, lambda x, y, p: power(x, y)),
    "PI": (0, lambda p: +mpmath.pi),
    "SIN": (1, lambda x, p: mpmath.sin(mp(x))),
    "COS": (1, lambda x, p: mpmath.cos(mp(x))),
    "TAN": (1, lambda x, p: mpmath.tan(mp(x))),
    "SEC": (1, lambda x, p: mpmath.sec(mp(x))),
    "COSEC": (1, lambda x, p: mpmath.csc(mp(x))),
    "COT": (1, lambda x, p: mpmath.cot(mp(x))),
    "DEG": (1, lambda x, p: mp(x) * 180 / mpmath.pi),
    "RAD": (1, lambda x, p: mp(x) * mpmath.pi / 180),
    "ARCTAN": (1, lambda x, p: mpmath.atan(mp(x))),
    "ARCSIN": (1, lambda x, p: asin_checked(x, mpmath.asin)),
    "ARCCOS": (1, lambda x, p: asin_checked(x, mpmath.acos)),
    "ANGLE": (2, lambda x, y, p: angle(x, y)),
    "SINH": (1, lambda x, p: exp_fn(x, mpmath.sinh)),
    "COSH": (1, lambda x, p: exp_fn(x, mpmath.cosh)),
    "TANH": (1, lambda x, p: mpmath.tanh(mp(x))),
    "ARSINH": (1, lambda x, p: mpmath.asinh(mp(x))),
    "ARCOSH": (1, lambda x, p: domain_checked(x, lambda v: v >= 1, mpmath.acosh)),
    "ARTANH": (1, lambda x, p: domain_checked(x, lambda v: abs(v) < 1, mpmath.atanh)),
    "ROOT": (2, lambda x, n, p: root_fn(x, n)),
    "HYPOT": (2, lambda x, y, p: mpmath.hypot(mp(x), mp(y))),
    "GAMMA": (1, lambda x, p: gamma_fn(x, 0, 3009)),
    "FACT": (1, lambda x, p: gamma_fn(x, 1, 3009)),
    "COMB": (2, lambda n, k, p: counting_fn(n, k, True)),
    "PERM": (2, lambda n, k, p: counting_fn(n, k, False)),
    "GCD": (2, lambda a, b, p: gcd_fn(a, b, False)),
    "LCM": (2, lambda a, b, p: gcd_fn(a, b, True)),
}

ALL = PRECISIONS
UP_TO_500 = [6, 15, 16, 30, 100, 500]

# Values close to a tie between two texts, where a function that is not
# correctly rounded prints the text one unit off (Tarvix's old algorithms
# did).
NEAR_TIES = [
    ("EXP(-4.0e3)", [16]), ("EXP(-2.4552656138968e3)", [16]),
    ("SIN(1.4142)", [17]), ("ARCCOS(-0.20095379272271930215496778)", [17]),
    ("COS(-2.5)", [17]), ("COSH(2.41421356237309504880168872)", [17]), ("EXP(10)", [17]),
]

# (call, precisions). Arguments within a few units of the last limb of a
# multiple of pi/2 are left out: there the kept PI/2 stands for pi/2.
CASES = [
    # elementary
    ("ABS(-2.5)", ALL), ("ABS(1e-400)", UP_TO_500), ("SGN(-0.001)", UP_TO_500),
    ("SGN(0)", UP_TO_500), ("SGN(7e300)", UP_TO_500),
    ("MAX(1,2)", UP_TO_500), ("MIN(1,2)", UP_TO_500), ("MAX(-1e-20,-1e-21)", UP_TO_500),
    ("MIN(3.14159,3.1416)", UP_TO_500),
    ("MAXNUM", ALL), ("DATE", UP_TO_500), ("TIME", UP_TO_500),
    ("EPS(1)", ALL), ("EPS(-5)", UP_TO_500), ("EPS(999999999)", UP_TO_500),
    ("EPS(2000000000)", UP_TO_500), ("EPS(0.5)", UP_TO_500), ("EPS(1e-300)", UP_TO_500),
    ("EPS(0)", [15]),
    ("INT(0.5)", UP_TO_500), ("INT(-0.5)", UP_TO_500), ("INT(-3)", UP_TO_500),
    ("INT(-3.5)", UP_TO_500), ("INT(1e18)", UP_TO_500), ("INT(1000000000.5)", UP_TO_500),
    ("INT(-123456789012.75)", ALL), ("INT(1e-30)", UP_TO_500),
    ("IP(-3.5)", UP_TO_500), ("IP(98765.4321)", UP_TO_500), ("IP(-1e-5)", UP_TO_500),
    ("FP(-3.5)", UP_TO_500), ("FP(1234.5678)", ALL), ("FP(123456789.123456789)", UP_TO_500),
    ("CEIL(3.2)", UP_TO_500), ("CEIL(-3.5)", UP_TO_500), ("CEIL(1e-20)", UP_TO_500),
    ("MOD(7,3)", UP_TO_500), ("MOD(-7,3)", UP_TO_500), ("MOD(7,-3)", UP_TO_500),
    ("MOD(6,3)", UP_TO_500), ("MOD(5.5,-2)", UP_TO_500), ("MOD(-1e-30,1)", UP_TO_500),
    ("MOD(1e30,3)", ALL), ("MOD(1e100,7)", ALL), ("MOD(-1e300,1.2345678)", ALL),
    ("MOD(12345.678,0.001)", UP_TO_500), ("MOD(2.5e-10,1e-11)", UP_TO_500),
    ("MOD(3.14159,1e50)", UP_TO_500), ("MOD(-3.14159,1e50)", UP_TO_500),
    ("MOD(5,0)", [15]),
    ("REMAINDER(-7,3)", UP_TO_500), ("REMAINDER(7,-3)", UP_TO_500),
    ("REMAINDER(1e30,-7)", ALL), ("REMAINDER(-1e50,3.14159)", UP_TO_500),
    ("REMAINDER(5,0)", [15]),
    ("ROUND(2.5,0)", UP_TO_500), ("ROUND(-2.5,0)", UP_TO_500),
    ("ROUND(1234.5678,2)", ALL), ("ROUND(1234.5678,-2)", UP_TO_500),
    ("ROUND(1.23456,1.5)", UP_TO_500), ("ROUND(-987.654321,3)", UP_TO_500),
    ("ROUND(1.5,1e30)", [6, 15]),
    ("ROUND(123456789.049999999999999999999999999999999999,1)", [6, 15, 16, 30, 100]),
    ("TRUNCATE(0.999999999999999999999999999999999999999999279421079,11)", [15, 16, 30, 100]),
    ("TRUNCATE(-1.239,2)", UP_TO_500), ("TRUNCATE(1.999,0)", UP_TO_500),
    ("TRUNCATE(123.456,-1)", UP_TO_500), ("TRUNCATE(2.71828182845904523536,10)", UP_TO_500),
    # square root, logarithms, exponential, power
    ("SQR(2)", ALL), ("SQR(4)", UP_TO_500), ("SQR(0.25)", UP_TO_500), ("SQR(0)", [15]),
    ("SQR(3)", UP_TO_500), ("SQR(12345.6789)", UP_TO_500), ("SQR(1e-100)", UP_TO_500),
    ("SQR(2e-101)", UP_TO_500), ("SQR(1e300)", UP_TO_500), ("SQR(99999999999999999999)", UP_TO_500),
    ("SQR(1.0000000000000000000001)", UP_TO_500), ("SQR(1e-100000)", ALL),
    ("SQR(7e99999)", UP_TO_500), ("SQR(-1)", [15]),
    ("LOG(2)", UP_TO_500), ("LOG(3)", ALL), ("LOG(0.5)", UP_TO_500), ("LOG(10)", UP_TO_500),
    ("LOG(1e-100)", UP_TO_500), ("LOG(1.0000001)", UP_TO_500), ("LOG(0.9999999)", UP_TO_500),
    ("LOG(1.4142135623731)", UP_TO_500), ("LOG(0.70710678118655)", UP_TO_500),
    ("LOG(123456.789)", UP_TO_500), ("LOG(1e30)", UP_TO_500), ("LOG(3e-40)", UP_TO_500),
    ("LOG(1e-1000000)", ALL), ("LOG(9.87e999999)", UP_TO_500), ("LOG(1e-999999999)", UP_TO_500),
    ("LOG(0)", [15]),
    ("LOG10(1000)", ALL), ("LOG10(100)", UP_TO_500), ("LOG10(2)", ALL), ("LOG10(3)", UP_TO_500),
    ("LOG10(1e-300)", UP_TO_500), ("LOG10(0.5)", UP_TO_500), ("LOG10(-1)", [15]),
    ("LOG2(8)", UP_TO_500), ("LOG2(1024)", UP_TO_500), ("LOG2(3)", ALL), ("LOG2(1e100)", UP_TO_500),
    ("LOG2(0.1)", UP_TO_500), ("LOG2(0)", [15]),
    ("EXP(0)", UP_TO_500), ("EXP(1)", ALL), ("EXP(-1)", UP_TO_500), ("EXP(100)", UP_TO_500),
    ("EXP(0.5)", UP_TO_500), ("EXP(1e-20)", UP_TO_500), ("EXP(-1e-20)", UP_TO_500),
    ("EXP(1000)", ALL), ("EXP(-1000)", UP_TO_500), ("EXP(0.34657359)", UP_TO_500),
    ("EXP(12345.678)", UP_TO_500), ("EXP(-123456789.123)", UP_TO_500),
    ("EXP(1e9)", ALL), ("EXP(-2e9)", UP_TO_500), ("EXP(1e11)", [15]),
    ("2^0.5", ALL), ("10^0.5", UP_TO_500), ("3^-2", UP_TO_500), ("2^10", UP_TO_500),
    ("2^-1", UP_TO_500), ("(-2)^3", UP_TO_500), ("(-2)^-3", UP_TO_500), ("0^2", UP_TO_500),
    ("0^0.5", UP_TO_500), ("4^0.5", UP_TO_500), ("5^0", UP_TO_500), ("0.5^0.5", UP_TO_500),
    ("1.5^10.5", UP_TO_500), ("2^1e12", [15]),
    ("1.0000001^1000000000", ALL), ("7^-123456789", ALL), ("(-3)^-1234567", UP_TO_500),
    ("3^123456.789", ALL), ("0.5^-98765.4321", UP_TO_500), ("2^-0.5", UP_TO_500),
    ("1.0000000000000000000001^1e23", ALL), ("(-1)^1e30", UP_TO_500),
    ("(-1.0000000000000000000001)^1000000000000000000001", UP_TO_500),
    ("0.999999999999999999999999999999^-3e29", [30, 100, 500]), ("0^0", [15]), ("0^-2", [15]), ("(-8)^0.5", [15]),
    # trigonometric
    ("PI", ALL),
    ("SIN(1)", ALL), ("SIN(0.5)", UP_TO_500), ("SIN(-2)", UP_TO_500), ("SIN(1e-20)", UP_TO_500),
    ("SIN(0.78539816339744831)", UP_TO_500), ("SIN(3.9269908169872414)", UP_TO_500),
    ("SIN(355)", ALL), ("SIN(1e20)", UP_TO_500), ("SIN(1e300)", UP_TO_500),
    ("SIN(-7.5e1500)", [6, 15, 30, 100]), ("SIN(1e-400)", UP_TO_500),
    ("COS(0)", UP_TO_500), ("COS(1)", UP_TO_500), ("COS(3)", UP_TO_500), ("COS(1e-10)", UP_TO_500),
    ("COS(1e24)", UP_TO_500), ("COS(1e30)", [6, 15, 30]), ("COS(3.9269908169872414)", UP_TO_500),
    ("TAN(1)", ALL), ("TAN(-0.5)", UP_TO_500), ("TAN(1.5707963)", UP_TO_500), ("TAN(1e-20)", UP_TO_500),
    ("TAN(1e10)", UP_TO_500),
    ("SEC(1)", UP_TO_500), ("SEC(2.5)", UP_TO_500), ("COSEC(1)", UP_TO_500), ("COSEC(-0.25)", UP_TO_500),
    ("COT(1)", UP_TO_500), ("COT(1e-10)", UP_TO_500),
    ("DEG(1)", UP_TO_500), ("DEG(-3.5)", UP_TO_500), ("RAD(180)", UP_TO_500), ("RAD(1e-5)", UP_TO_500),
    # inverse trigonometric and hyperbolic
    ("ARCTAN(0.5)", ALL), ("ARCTAN(1)", UP_TO_500), ("ARCTAN(-3)", UP_TO_500),
    ("ARCTAN(1e-10)", UP_TO_500), ("ARCTAN(1e-17)", UP_TO_500), ("ARCTAN(1e20)", UP_TO_500),
    ("ARCTAN(0.41421356237)", UP_TO_500), ("ARCTAN(2.41421356237)", UP_TO_500),
    ("ARCSIN(0.5)", ALL), ("ARCSIN(1e-15)", UP_TO_500), ("ARCSIN(0.9999999)", UP_TO_500),
    ("ARCSIN(-1)", UP_TO_500), ("ARCSIN(2)", [15]),
    ("ARCCOS(0.5)", UP_TO_500), ("ARCCOS(-1)", UP_TO_500), ("ARCCOS(0.9999999)", UP_TO_500),
    ("ARCCOS(1e-12)", UP_TO_500), ("ARCCOS(0)", UP_TO_500), ("ARCCOS(1)", UP_TO_500),
    ("ANGLE(1,1)", ALL), ("ANGLE(-1,0.5)", ALL), ("ANGLE(1e-400,1e-400)", ALL), ("ANGLE(0,-2)", ALL),
    ("ANGLE(1000,1)", ALL), ("ANGLE(-1,-1)", ALL), ("ANGLE(-1,0)", ALL), ("ANGLE(3,-4)", ALL),
    ("ANGLE(5.8e5,4.9e5)", ALL), ("ANGLE(1e400,1)", ALL), ("ANGLE(-1,-1e-400)", ALL),
    ("ANGLE(-0.3,1e-20)", ALL), ("ANGLE(0,0)", [15]),
    ("SINH(1)", ALL), ("SINH(1e-20)", UP_TO_500), ("SINH(-5)", UP_TO_500), ("SINH(100)", UP_TO_500),
    ("COSH(1)", UP_TO_500), ("COSH(1e-10)", UP_TO_500), ("COSH(-20)", UP_TO_500),
    ("TANH(0.5)", ALL), ("TANH(1e-20)", UP_TO_500), ("TANH(20)", UP_TO_500), ("TANH(-1e-5)", UP_TO_500),
    ("ARSINH(1)", ALL), ("ARSINH(-1e-20)", UP_TO_500), ("ARSINH(1e300)", UP_TO_500),
    ("ARCOSH(2)", ALL), ("ARCOSH(1.0000001)", UP_TO_500), ("ARCOSH(1e300)", UP_TO_500),
    ("ARCOSH(0.5)", [15]),
    ("ARTANH(0.5)", ALL), ("ARTANH(-0.9999999)", UP_TO_500), ("ARTANH(1e-10)", UP_TO_500),
    ("ARTANH(1)", [15]),
    # roots, gamma, counting
    ("ROOT(2,3)", ALL), ("ROOT(-8,3)", UP_TO_500), ("ROOT(1e300,7)", UP_TO_500),
    ("ROOT(2,-5)", UP_TO_500), ("ROOT(1e-9,3)", UP_TO_500), ("ROOT(-4,2)", [15]),
    ("ROOT(8,1.5)", [15]),
    ("HYPOT(1,1)", ALL), ("HYPOT(3,-4)", UP_TO_500), ("HYPOT(1e300,1e300)", UP_TO_500),
    ("HYPOT(1e-400,3e-401)", UP_TO_500), ("HYPOT(0.600003,0.800004)", [6]),
    ("GAMMA(0.5)", ALL), ("GAMMA(5)", UP_TO_500), ("GAMMA(-2.5)", UP_TO_500),
    ("GAMMA(1e-20)", UP_TO_500), ("GAMMA(171.5)", ALL), ("GAMMA(1.4616321449683623)", UP_TO_500),
    ("GAMMA(0)", [15]), ("GAMMA(-3)", [15]),
    ("FACT(20)", ALL), ("FACT(170)", UP_TO_500), ("FACT(1000)", UP_TO_500), ("FACT(0.5)", ALL),
    ("FACT(-0.5)", UP_TO_500), ("FACT(-1.5)", UP_TO_500), ("FACT(-1)", [15]),
    ("COMB(52,5)", ALL), ("COMB(1000,500)", UP_TO_500), ("COMB(5,7)", [15]),
    ("COMB(1e30,3)", UP_TO_500), ("COMB(2.5,1)", [15]),
    ("PERM(10,3)", ALL), ("PERM(100,50)", UP_TO_500), ("PERM(-1,1)", [15]),
    ("GCD(12,18)", ALL), ("GCD(-12,18)", UP_TO_500), ("GCD(1e400,1024)", UP_TO_500),
    ("GCD(0,0)", [15]), ("GCD(1.5,3)", [15]),
    ("LCM(4,6)", ALL), ("LCM(-4,6)", UP_TO_500), ("LCM(123456789,987654321)", UP_TO_500),
] + NEAR_TIES


def parse_call(call):
    if "^" in call:
        base, expo = call.split("^")
        return "^", [base.strip("()"), expo]
    if "(" not in call:
        return call, []
    name, rest = call.split("(", 1)
    return name, rest.rstrip(")").split(",")


def magnitude(args):
    m = 0
    for a in args:
        if a != 0:
            m = max(m, a.adjusted())
    return m


def true_value(call, p, literals_exact=False):
    """The true value of a call at precision p as a Decimal (to p + 20
    digits), or an Error. The arguments are the literals as the functions
    hold them, or, with literals_exact, with every digit written, as a whole
    line reads them."""
    name, texts = parse_call(call)
    count, f = FUNCTIONS[name]
    assert count == len(texts), call
    args = [Decimal(t) if literals_exact else held(t, p) for t in texts]
    # The periodic functions need the argument's integer digits on top, and a
    # power the exponent's: mpmath loses them as Tarvix would.
    periodic = name in ("SIN", "COS", "TAN", "SEC", "COSEC", "COT")
    extra = max(0, magnitude(args)) if periodic else max(0, magnitude(args[1:])) if name == "^" else 0
    # And every digit of the arguments: near 1, a binary argument with fewer
    # would lose the digits of x - 1 that LOG and ARCCOS answer with.
    extra += max([len(a.as_tuple().digits) for a in args], default=0)
    mpmath.mp.dps = p + 60 + extra
    try:
        v = f(*args, p)
    except Error as e:
        return e
    except ZeroDivisionError:   # COT(0), COSEC(0)
        return Error(3001)
    t = v if isinstance(v, Decimal) else to_dec(v, p + 20)
    return +t


def expected_text(t, p):
    """The correctly rounded text of a true value t, or ERR<number>."""
    if isinstance(t, Error):
        return f"ERR{t.code}"
    return "0" if t == 0 else fmt(round_sig(t, p, ROUND_HALF_UP), t < 0)


def case_line(call, p):
    t = true_value(call, p)
    expected = expected_text(t, p)
    if isinstance(t, Error):
        return f"{p}\t{call}\t{expected}\t{expected}\t-"
    accepted = accepted_texts(t, p)
    assert expected in accepted, (call, p, expected, accepted)
    return f"{p}\t{call}\t{expected}\t{' '.join(accepted)}\t{true_text(t, p)}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "tests", "functions", "data", "reference_vectors.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = [
        "# Reference results of Tarvix's built-in functions, written by",
        "# tools/make-reference-vectors.py with mpmath " + mpmath.__version__ + ". Do not edit by hand.",
        "# precision <TAB> call <TAB> expected <TAB> accepted texts <TAB> true value to precision + 5 digits",
    ]
    for p in PRECISIONS:
        for call, ps in CASES:
            if p in ps:
                lines.append(case_line(call, p))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 3} cases written to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
