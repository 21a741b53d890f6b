// Exact rationals small enough for machine integers: sign * p / q * 10^e
// with p and q below 2^64, in lowest terms as far as the operations keep
// them, and q = 1 whenever the value is a finite decimal. Most values of a
// plain arithmetic line are such; their sums, products and quotients cost a
// few integer operations and a gcd, in place of lfloat products at a raised
// precision, and their lfloat form is built only when it is asked for. Each
// operation gives up (nullopt) when a result leaves 64 bits, and the caller
// falls back to the lfloat arithmetic.
#pragma once

#include <cstdint>
#include <optional>

#include "number/lfloat.h"

class exact_rational;

struct small_rational {
    int sign = 0;          // -1, 0 or 1; p is 0 when sign is 0
    std::uint64_t p = 0;   // no factor 10 when q is 1
    std::uint64_t q = 1;   // > 0; 1 for every finite decimal
    std::int64_t e = 0;    // decimal exponent of p

    // x when its numerator and denominator fit (x.small() when it is known).
    static std::optional<small_rational> of(const exact_rational& x);
    // A literal's text when its significant digits fit (at most 19 of them)
    // and its exponent has at most nine digits; else nullopt.
    static std::optional<small_rational> read(const char* text);
    // The numerator and the denominator as lfloats, exactly.
    lfloat numerator() const;
    lfloat denominator() const;
    // Limb exponents (lfloat::exp) of the two, without building them.
    std::int64_t exponent_of_numerator() const;
    std::int64_t exponent_of_denominator() const;
    void negate() { sign = -sign; }
};

std::optional<small_rational> small_sum(const small_rational& a, const small_rational& b);
std::optional<small_rational> small_product(const small_rational& a, const small_rational& b);
// Nullopt for a zero b too.
std::optional<small_rational> small_quotient(const small_rational& a, const small_rational& b);
// a^n for an integer n of at most 64 in size, by squaring; a is not zero
// when n <= 0.
std::optional<small_rational> small_power(const small_rational& a, const small_rational& n);
