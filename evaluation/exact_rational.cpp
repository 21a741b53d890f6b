#include "evaluation/exact_rational.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "evaluation/small_rational.h"
#include "functions/functions.h"

namespace {

// Limb places of a non-zero x: it spans [bottom, top) in powers of 10^9.
std::int64_t top(const lfloat& x) {
    return x.exp();
}
std::int64_t bottom(const lfloat& x) {
    return std::int64_t(x.exp()) - x.length();
}

// Runs an operation at a precision of at least `limbs` limbs, which the
// caller has chosen so that its result is exact.
template <class Operation>
lfloat exactly(std::int64_t limbs, Operation operation) {
    lf_raised_precision raised(
        static_cast<int>(std::max<std::int64_t>(0, limbs + 1 - lf_prec_limbs)));
    return operation();
}

// The limbs that hold a + b (or a - b) exactly; either may be zero.
std::int64_t sum_limbs(const lfloat& a, const lfloat& b) {
    if (a.is_zero()) return b.length();
    if (b.is_zero()) return a.length();
    return std::max(top(a), top(b)) + 1 - std::min(bottom(a), bottom(b));
}

bool is_one(const lfloat& x) {
    return x.length() == 1 && x.sign() > 0 && x.exp() == 1 && x.limbs()[0] == 1;
}

// a * b exactly; a factor of 1 (most denominators) costs nothing.
lfloat product(const lfloat& a, const lfloat& b) {
    if (is_one(b)) return a;
    if (is_one(a)) return b;
    return exactly(a.length() + b.length(), [&] { return a * b; });
}

// The integer mantissa of x when it has at most two limbs.
bool small_mantissa(const lfloat& x, std::uint64_t& m) {
    if (x.length() > 2) return false;
    m = static_cast<std::uint64_t>(x.limbs()[0]);
    if (x.length() == 2) m = m * LF_BASE + static_cast<std::uint64_t>(x.limbs()[1]);
    return true;
}

// An operation on values that machine integers hold, when its result fits
// in them too (see small_rational.h); else nullopt.
template <class Operation>
maybe_exact in_machine_integers(const exact_rational& a, const exact_rational& b,
                                Operation operation) {
    const std::optional<small_rational> x = small_rational::of(a), y = small_rational::of(b);
    if (!x || !y) return std::nullopt;
    const std::optional<small_rational> result = operation(*x, *y);
    if (!result) return std::nullopt;
    return exact_rational(*result);
}

// The most limbs that a quotient of machine integers is rounded from here:
// a working precision of up to about 315 digits.
constexpr int quotient_limbs = 38;

// sign * p / q * 10^e for q > 1 rounded as exact_arithmetic::rounded does,
// by long division in machine integers: the quotient cut after its first
// working + 1 significant limbs (after its integer part, if that is longer),
// and rounded as shown. That rounding reads only the first dropped limb
// (half up on it alone) and the digits within the working limbs (the shown
// ones and the one after them), which the cut quotient has as the exact one
// does. Nullopt at a longer working precision.
std::optional<lfloat> rounded_quotient(const small_rational& x) {
    const int wanted = lf_prec_limbs + 1;
    if (wanted > quotient_limbs) return std::nullopt;
    __extension__ using u128 = unsigned __int128;
    // e = 9 E + s with 0 <= s < 9: the integer part of p 10^s / q is below
    // 2^64 10^8 / 2 < 10^36, four limbs at most.
    const std::int64_t s = ((x.e % 9) + 9) % 9, limb_exponent = (x.e - s) / 9;
    u128 numerator = x.p;
    for (std::int64_t k = 0; k < s; ++k) numerator *= 10;
    u128 integer = numerator / x.q;
    std::uint64_t rest = static_cast<std::uint64_t>(numerator % x.q);
    std::int32_t limbs[quotient_limbs + 4];
    int count = 0;
    for (u128 part = integer; part != 0; part /= LF_BASE) ++count;
    for (int k = count - 1; k >= 0; --k, integer /= LF_BASE)
        limbs[k] = static_cast<std::int32_t>(integer % LF_BASE);
    std::int64_t exponent = limb_exponent + count;
    // The fraction's limbs, leading zero ones only moving the point (p / q
    // is above 2^-64: at most two of them).
    while (count < wanted) {
        std::int32_t limb = 0;
        if (x.q >> 32 == 0) {   // rest * 10^9 < 2^62: a 64-bit division
            const std::uint64_t scaled = rest * LF_BASE;
            limb = static_cast<std::int32_t>(scaled / x.q);
            rest = scaled % x.q;
        } else {
            const u128 scaled = static_cast<u128>(rest) * LF_BASE;
            limb = static_cast<std::int32_t>(scaled / x.q);
            rest = static_cast<std::uint64_t>(scaled % x.q);
        }
        if (count == 0 && limb == 0)
            --exponent;
        else
            limbs[count++] = limb;
    }
    // From a digit other than 4 or 5 after the shown ones, rounding to the
    // working limbs prints as the quotient does: no lfloat of it is needed.
    if (first_dropped_shown_digit_is_4_or_5(limbs, count))
        return lf_rounded_as_shown(lf_from_limbs(x.sign, exponent, limbs, count));
    lfloat rounded;
    rounded.lf_normalize(x.sign, exponent, limbs, count);
    return rounded;
}

}   // namespace

bool exact_rational::is_decimal() const {
    return small_ ? small_->q == 1 : is_one(q_);
}

bool exact_rational::is_integer() const {
    if (small_) return small_->q == 1 && (small_->sign == 0 || small_->e >= 0);
    return is_one(q_) && (p_.is_zero() || p_.exp() >= p_.length());
}

void exact_rational::negate() {
    if (built) p_.lf_negate();
    if (small_) small_->negate();
}

void exact_rational::build() const {
    p_ = small_->numerator();
    q_ = small_->denominator();
    built = true;
}

exact_arithmetic::exact_arithmetic() : bound_limbs(4 * lf_prec_limbs + 4) {}

bool exact_arithmetic::fits(const lfloat& x) const {
    return x.length() <= bound_limbs;
}

maybe_exact exact_arithmetic::decimal(const lfloat& x) const {
    if (!fits(x)) return std::nullopt;
    return exact_rational{x};
}

exact_rational exact_arithmetic::literal(const char* text) {
    if (const std::optional<small_rational> small = small_rational::read(text))
        return exact_rational(*small);
    // Every digit in a limb of its own, and two for the alignment: ample.
    // A literal is held exactly whatever its length, which the line's
    // limit bounds: the first operation past the bound takes it as a ball
    // of radius 0, with all its digits still.
    const std::int64_t limbs = static_cast<std::int64_t>(std::strlen(text)) / 9 + 3;
    lfloat x = exactly(limbs, [&] {
        lfloat read;
        lf_from_text(&read, text);
        return read;
    });
    return exact_rational{std::move(x)};
}

// p / q with q made positive, common factors removed where both are short,
// and a q that divides a power of ten folded into p.
maybe_exact exact_arithmetic::reduced(lfloat p, lfloat q) const {
    if (q.sign() < 0) {
        p.lf_negate();
        q.lf_negate();
    }
    if (p.is_zero()) return exact_rational{};
    std::uint64_t mp = 0, mq = 0;
    if (!is_one(q) && small_mantissa(p, mp) && small_mantissa(q, mq)) {
        const std::uint64_t g = std::gcd(mp, mq);
        mp /= g;
        mq /= g;
        std::int64_t scale = bottom(p) - bottom(q);
        // q = 2^a 5^b: p / q = p * 2^b 5^a / 10^(a + b), a finite decimal.
        std::uint64_t rest = mq, multiplier = 1;
        int twos = 0, fives = 0;
        while (rest % 2 == 0) rest /= 2, ++twos;
        while (rest % 5 == 0) rest /= 5, ++fives;
        if (rest == 1 && std::max(twos, fives) <= 18) {
            for (int k = twos; k < fives; ++k) multiplier *= 2;
            for (int k = fives; k < twos; ++k) multiplier *= 5;
            if (mp <= UINT64_MAX / multiplier) {
                const int digits = std::max(twos, fives);   // q * multiplier = 10^digits
                const lfloat scaled = lf_from_integer(p.sign(), mp * multiplier, 9 * scale);
                // Divide by 10^digits exactly: a multiplication by 10^(9 - digits)
                // and a shift by one limb (digits <= 18 takes at most two).
                lfloat r = scaled;
                int left = digits;
                while (left > 0) {
                    const int step = std::min(left, 9);
                    std::uint32_t up = 1;
                    for (int k = step; k < 9; ++k) up *= 10;
                    r = exactly(r.length() + 2, [&] { return lf_scaled(lf_mul_small(r, up), -1); });
                    left -= step;
                }
                return decimal(r);
            }
        }
        if (g != 1 || bottom(q) != 0) {   // else p and q are that already
            p = lf_from_integer(p.sign(), mp, 9 * scale);
            q = lf_from_integer(1, mq);
        }
    }
    if (!fits(p) || !fits(q)) return std::nullopt;
    return exact_rational{std::move(p), std::move(q)};
}

maybe_exact exact_arithmetic::add(const exact_rational& a, const exact_rational& b) const {
    if (maybe_exact sum = in_machine_integers(a, b, small_sum)) return sum;
    if (a.is_decimal() && b.is_decimal()) {
        const std::int64_t limbs = sum_limbs(a.p(), b.p());
        if (limbs > bound_limbs) return std::nullopt;
        return exact_rational{exactly(limbs, [&] { return a.p() + b.p(); })};
    }
    const lfloat left = product(a.p(), b.q()), right = product(b.p(), a.q());
    const std::int64_t limbs = sum_limbs(left, right);
    if (limbs > bound_limbs) return std::nullopt;
    return reduced(exactly(limbs, [&] { return left + right; }), product(a.q(), b.q()));
}

maybe_exact exact_arithmetic::subtract(const exact_rational& a, exact_rational b) const {
    return add(a, negated(std::move(b)));
}

maybe_exact exact_arithmetic::multiply(const exact_rational& a, const exact_rational& b) const {
    if (maybe_exact product = in_machine_integers(a, b, small_product)) return product;
    if (a.p().length() + b.p().length() > bound_limbs ||
        a.q().length() + b.q().length() > bound_limbs)
        return std::nullopt;
    lfloat p = product(a.p(), b.p());
    if (a.is_decimal() && b.is_decimal()) return exact_rational{std::move(p)};
    return reduced(std::move(p), product(a.q(), b.q()));
}

maybe_exact exact_arithmetic::divide(const exact_rational& a, const exact_rational& b) const {
    if (maybe_exact quotient = in_machine_integers(a, b, small_quotient)) return quotient;
    if (a.p().length() + b.q().length() > bound_limbs ||
        a.q().length() + b.p().length() > bound_limbs)
        return std::nullopt;
    return reduced(product(a.p(), b.q()), product(a.q(), b.p()));
}

maybe_exact exact_arithmetic::power(const exact_rational& a, const lfloat& n) const {
    if (n.is_zero()) return exact_rational{lf_one};
    if (a.p().is_zero()) return exact_rational{};
    const lfloat size_of_a = lf_abs(a.p());
    const bool unit = a.is_decimal() && lf_compare(&a.p(), &lf_one) == 0;
    const bool minus_unit = a.is_decimal() && lf_compare(&size_of_a, &lf_one) == 0 && a.sign() < 0;
    if (unit || minus_unit) {
        const bool odd = !lf_mod(n, lf_two).is_zero();
        return exact_rational{minus_unit && odd ? a.p() : lf_one};
    }
    // Squaring gives up at the bound within 64 steps; an exponent that would
    // leave the range of the result is left to the rounded power, which
    // reports it as it always has.
    const double count = std::abs(lf_double_estimate(n));
    const double size = std::abs(lf_log10_estimate(a.p()) - lf_log10_estimate(a.q())) + 1;
    if (count > 1e15 || count * size > 1e8) return std::nullopt;
    std::uint64_t k = static_cast<std::uint64_t>(count);
    exact_rational result{lf_one}, square = a;
    for (;;) {
        if (k & 1) {
            maybe_exact next = multiply(result, square);
            if (!next) return std::nullopt;
            result = std::move(*next);
        }
        k >>= 1;
        if (k == 0) break;
        maybe_exact next = multiply(square, square);
        if (!next) return std::nullopt;
        square = std::move(*next);
    }
    if (n.sign() < 0) return divide(exact_rational{lf_one}, result);
    return result;
}

maybe_exact exact_arithmetic::power(const exact_rational& a, const exact_rational& n) const {
    if (const std::optional<small_rational> x = small_rational::of(a); x && n.small())
        if (const std::optional<small_rational> r = small_power(*x, *n.small()))
            return exact_rational(*r);
    return power(a, n.p());
}

maybe_exact exact_arithmetic::floor(const exact_rational& a) const {
    if (a.p().is_zero()) return a;
    if (a.is_decimal()) return decimal(exactly(a.p().length(), [&] { return lf_int(a.p()); }));
    // n from a quotient carried two limbs past the point, then corrected by
    // the exact remainder p - n q, which must lie in [0, q).
    const std::int64_t limbs = std::max<std::int64_t>(0, top(a.p()) - top(a.q()) + 1) + 2;
    if (limbs > bound_limbs) return std::nullopt;
    lfloat n = exactly(limbs, [&] { return lf_int(a.p() / a.q()); });
    const lfloat nq = product(n, a.q());
    // p and n q can lie far apart (p = -1e-2000000000, q = 3): the remainder
    // spans both, so it is held only within the bound.
    const std::int64_t remainder_limbs = sum_limbs(a.p(), nq);
    if (remainder_limbs > bound_limbs) return std::nullopt;
    const lfloat r = exactly(remainder_limbs, [&] { return a.p() - nq; });
    if (r.sign() < 0)
        n = exactly(n.length() + 1, [&] { return n - lf_one; });
    else if (lf_compare(&r, &a.q()) >= 0)
        n = exactly(n.length() + 1, [&] { return n + lf_one; });
    return decimal(n);
}

maybe_exact exact_arithmetic::truncate(const exact_rational& a) const {
    if (a.sign() >= 0) return floor(a);
    maybe_exact n = floor(negated(a));
    if (n) n->negate();
    return n;
}

int exact_arithmetic::compare(const exact_rational& a, const exact_rational& b) {
    if (a.sign() != b.sign()) return a.sign() < b.sign() ? -1 : 1;
    if (a.is_decimal() && b.is_decimal()) return lf_compare(&a.p(), &b.p());
    const lfloat left = product(a.p(), b.q()), right = product(b.p(), a.q());
    return lf_compare(&left, &right);
}

exact_rational exact_arithmetic::negated(exact_rational a) {
    a.negate();
    return a;
}

lfloat exact_arithmetic::rounded(const exact_rational& a) {
    if (a.is_decimal()) return lf_rounded_as_shown(a.p());
    if (a.small())
        if (std::optional<lfloat> quotient = rounded_quotient(*a.small()))
            return std::move(*quotient);
    // Most quotients are plainly rounded from two guard limbs, and kept so
    // that they print that one rounding (not a second of the kept limbs).
    const int working_limbs = lf_prec_limbs;
    lfloat quotient;
    {
        lf_raised_precision raised(2);
        quotient = a.p() / a.q();
    }
    if (quotient.length() >= working_limbs + 2 &&
        lf_digits_settle(quotient, quotient.length() - 2, 1, working_limbs))
        return lf_rounded_as_shown(quotient);
    return correctly_rounded([&] { return a.p() / a.q(); });
}
