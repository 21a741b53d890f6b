// Exact rational values of a line: p / q with p and q decimal numbers held
// with every digit, q > 0. The arithmetic raises the precision for each step
// far enough that nothing is rounded, and gives up (nullopt) past a size
// bound, where the line falls back to rounded evaluation.
//
// The bound: p and q each span at most 4 * W + 4 limbs, W the working
// precision's limbs (lf_prec_digits / 9 + 2), so about four times the
// working digits plus 50. Within it every step costs a few multiplications
// of numbers at most four times the working length.
#pragma once

#include <optional>

#include "language/small_rational.h"
#include "number/lfloat.h"

struct exact_rational {
    lfloat p;
    lfloat q = lf_one;
    // The same value in machine integers, when the arithmetic that made it
    // knows it: the next operation need not read p and q again.
    std::optional<small_rational> small;

    bool is_decimal() const;   // q is 1: p itself is the value
    int sign() const { return p.sign(); }
    void negate();
};

using maybe_exact = std::optional<exact_rational>;

class exact_arithmetic {
public:
    // The bound for the working precision in force now.
    exact_arithmetic();

    // A decimal number as it is, or nullopt beyond the bound.
    maybe_exact decimal(const lfloat& x) const;
    // The literal text read with all its digits, or nullopt beyond the bound.
    maybe_exact literal(const char* text) const;

    maybe_exact add(const exact_rational& a, const exact_rational& b) const;
    maybe_exact subtract(const exact_rational& a, exact_rational b) const;
    maybe_exact multiply(const exact_rational& a, const exact_rational& b) const;
    // b is not zero.
    maybe_exact divide(const exact_rational& a, const exact_rational& b) const;
    // a^n for an integer n; a is not zero when n <= 0.
    maybe_exact power(const exact_rational& a, const lfloat& n) const;

    // The largest integer not above a, and the integer part (toward zero).
    maybe_exact floor(const exact_rational& a) const;
    maybe_exact truncate(const exact_rational& a) const;

    static int compare(const exact_rational& a, const exact_rational& b);
    static exact_rational negated(exact_rational a);

    // The value rounded to the working precision so that it prints as the
    // exact value rounded once (see lf_rounded_as_shown).
    static lfloat rounded(const exact_rational& a);

private:
    maybe_exact reduced(lfloat p, lfloat q) const;
    bool fits(const lfloat& x) const;

    int bound_limbs;
};
