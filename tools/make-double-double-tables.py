#!/usr/bin/env python3
"""Writes functions/double_double_tables.h: the constants of the short
precision path as double-double pairs (hi, lo), hi the double nearest the
value and lo the double nearest what is left, so that each pair is within
2^-106 of its value relative to it. Computed by mpmath at 300 bits.

    python3 tools/make-double-double-tables.py > functions/double_double_tables.h
"""
import mpmath
from mpmath import mp, mpf

mp.prec = 300


def pair(v):
    hi = float(v)
    lo = float(v - mpf(hi))
    return "{%s, %s}" % (hi.hex(), lo.hex())


def table(name, values, comment):
    print("// " + comment)
    print("inline constexpr double_double %s[] = {" % name)
    for v in values:
        print("    %s," % pair(v))
    print("};")
    print()


print("// Written by tools/make-double-double-tables.py; do not edit.")
print("#pragma once")
print()
print('#include "functions/double_double.h"')
print()
print("constexpr int DD_POWER_MIN = -32, DD_POWER_MAX = 32;")
table("dd_powers_of_limb", [mpf(10) ** (9 * k) for k in range(-32, 33)],
      "10^(9 k) for k = DD_POWER_MIN .. DD_POWER_MAX.")
print("inline constexpr double_double dd_ln2 = %s;" % pair(mp.log(2)))
print("inline constexpr double_double dd_half_pi = %s;" % pair(mp.pi / 2))
print()


def leading_bits(v, bits):
    m, e = mpmath.frexp(v)
    return float(mpmath.ldexp(mpmath.floor(mpmath.ldexp(m, bits)), e - bits))


# Cody and Waite's reduction: c = c1 + rest, c1 of few bits so that k c1
# is exact for the k a reduction meets.
ln2_head = leading_bits(mp.log(2), 42)
ln2_4096_head = leading_bits(mp.log(2) / 4096, 30)
half_pi_head = leading_bits(mp.pi / 2, 32)
half_pi_middle = leading_bits(mp.pi / 2 - half_pi_head, 32)
print("// ln 2 = dd_ln2_head + dd_ln2_rest, the head of 42 bits.")
print("inline constexpr double dd_ln2_head = %s;" % ln2_head.hex())
print("inline constexpr double_double dd_ln2_rest = %s;" % pair(mp.log(2) - ln2_head))
print("// ln(2) / 4096 = head + rest, the head of 30 bits.")
print("inline constexpr double dd_ln2_4096ths_head = %s;" % ln2_4096_head.hex())
print("inline constexpr double_double dd_ln2_4096ths_rest = %s;" %
      pair(mp.log(2) / 4096 - ln2_4096_head))
print("// pi/2 = head + middle + rest, head and middle of 32 bits.")
print("inline constexpr double dd_half_pi_head = %s;" % half_pi_head.hex())
print("inline constexpr double dd_half_pi_middle = %s;" % half_pi_middle.hex())
print("inline constexpr double_double dd_half_pi_rest = %s;" %
      pair(mp.pi / 2 - half_pi_head - half_pi_middle))
print()
table("dd_sin_of_64ths", [mp.sin(mpf(j) / 64) for j in range(52)], "sin(j / 64), j = 0 .. 51.")
table("dd_cos_of_64ths", [mp.cos(mpf(j) / 64) for j in range(52)], "cos(j / 64), j = 0 .. 51.")
table("dd_arctan_of_64ths", [mp.atan(mpf(j) / 64) for j in range(65)],
      "arctan(j / 64), j = 0 .. 64.")
table("dd_inverse_factorials", [1 / mp.factorial(k) for k in range(25)], "1 / k!, k = 0 .. 24.")
table("dd_inverse_odd", [mpf(1) / (2 * k + 1) for k in range(13)], "1 / (2 k + 1), k = 0 .. 12.")
table("dd_inverses", [mpf(1) / k for k in range(1, 25)], "1 / k, k = 1 .. 24.")
table("dd_exp2_64ths", [mpf(2) ** (mpf(j) / 64) for j in range(64)], "2^(j / 64), j = 0 .. 63.")
table("dd_exp2_4096ths", [mpf(2) ** (mpf(j) / 4096) for j in range(64)],
      "2^(j / 4096), j = 0 .. 63.")

# Logarithm steps: r the double nearest 1 / (1 + j h), and -ln r, with h =
# 1/64 for j = 0 .. 64 and h = 1/8192 for j = -64 .. 64.
def log_steps(name, h, js, comment):
    print("// " + comment)
    print("inline constexpr log_step %s[] = {" % name)
    for j in js:
        r = float(1 / (1 + mpf(j) * h))
        print("    {%s, %s}," % (r.hex(), pair(-mp.log(mpf(r)))))
    print("};")
    print()


print("struct log_step {")
print("    double r;                // about 1 / (1 + j h)")
print("    double_double minus_log;   // -ln r")
print("};")
print()
log_steps("dd_log_steps_64ths", mpf(1) / 64, range(65), "j = 0 .. 64, h = 1/64.")
log_steps("dd_log_steps_8192ths", mpf(1) / 8192, range(-64, 65), "j = -64 .. 64, h = 1/8192.")
