// Exact rationals small enough for machine integers: sign * p / q * 10^e
// with p and q below 2^64. Most values of a plain arithmetic line are such;
// their sums, products and quotients cost a few integer operations and a
// gcd, in place of lfloat products at a raised precision. Each operation
// gives up (nullopt) when a result leaves 64 bits, and the caller falls back
// to the lfloat arithmetic.
#pragma once

#include <cstdint>
#include <optional>

#include "number/lfloat.h"

struct exact_rational;

struct small_rational {
    int sign = 0;          // -1, 0 or 1; p is 0 when sign is 0
    std::uint64_t p = 0;   // no factor 10
    std::uint64_t q = 1;   // > 0
    std::int64_t e = 0;    // decimal exponent of p

    // x when its numerator and denominator fit (x.small when it is known).
    static std::optional<small_rational> of(const exact_rational& x);
    // A literal's text when its significant digits fit (at most 19 of them)
    // and its exponent has at most nine digits; else nullopt.
    static std::optional<small_rational> read(const char* text);
    // The value as an exact rational, this form kept with it: a decimal when
    // q divides a power of 10.
    exact_rational exact() const;
    void negate() { sign = -sign; }
};

std::optional<small_rational> small_sum(const small_rational& a, const small_rational& b);
std::optional<small_rational> small_product(const small_rational& a, const small_rational& b);
// b is not zero.
std::optional<small_rational> small_quotient(const small_rational& a, const small_rational& b);
