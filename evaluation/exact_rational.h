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

#include "evaluation/small_rational.h"
#include "number/lfloat.h"

class exact_rational {
public:
    exact_rational() = default;   // 0
    exact_rational(lfloat p, lfloat q = lf_one) : p_(std::move(p)), q_(std::move(q)) {}
    // The value of a machine-integer form; p and q are built when first
    // asked for (q is not even set to 1 until then).
    explicit exact_rational(const small_rational& value) : q_(), small_(value), built(false) {}

    const lfloat& p() const {
        if (!built) build();
        return p_;
    }
    const lfloat& q() const {
        if (!built) build();
        return q_;
    }
    // The same value in machine integers, when the arithmetic that made it
    // knows it: the next operation need not read p and q again.
    const std::optional<small_rational>& small() const { return small_; }

    bool is_decimal() const;   // q is 1: p itself is the value
    bool is_integer() const;
    int sign() const { return small_ ? small_->sign : p_.sign(); }
    void negate();
    // The limb exponents of p and q (lfloat::exp), without building them.
    std::int64_t exponent_of_p() const {
        return built ? p_.exp() : small_->exponent_of_numerator();
    }
    std::int64_t exponent_of_q() const {
        return built ? q_.exp() : small_->exponent_of_denominator();
    }

private:
    void build() const;

    mutable lfloat p_;
    mutable lfloat q_ = lf_one;
    std::optional<small_rational> small_;
    mutable bool built = true;   // p_ and q_ hold the value
};

using maybe_exact = std::optional<exact_rational>;

class exact_arithmetic {
public:
    // The bound for the working precision in force now.
    exact_arithmetic();

    // A decimal number as it is, or nullopt beyond the bound.
    maybe_exact decimal(const lfloat& x) const;
    // The literal text read with all its digits, whatever its length.
    static exact_rational literal(const char* text);

    maybe_exact add(const exact_rational& a, const exact_rational& b) const;
    maybe_exact subtract(const exact_rational& a, exact_rational b) const;
    maybe_exact multiply(const exact_rational& a, const exact_rational& b) const;
    // b is not zero.
    maybe_exact divide(const exact_rational& a, const exact_rational& b) const;
    // a^n for an integer n; a is not zero when n <= 0.
    maybe_exact power(const exact_rational& a, const lfloat& n) const;
    // The same for an integer n given exactly.
    maybe_exact power(const exact_rational& a, const exact_rational& n) const;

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
