// ROOT, the real n-th root, and HYPOT.
//
// ROOT(x, n) = e^(ln |x| / n), negated for a negative x and an odd n. A root
// that is an exact decimal may lie on a rounding tie, which no approximation
// settles: the approximation is rounded to as many limbs as x has (an exact
// root c of x has no more, since c^n spans at least the digits of c), and c
// is taken when c^n gives x back exactly.
//
// HYPOT(x, y) = sqrt(x^2 + y^2) with x and y scaled by the same power of the
// limb base first, so that neither square leaves the exponent range; the sum
// of the squares is exact, and SQR rounds its root once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/working_precision.h"

namespace {

bool is_integer(const lfloat& x) {
    return x.is_zero() || x.exp() >= x.length();
}

// e^(ln m / n) for m > 0, m != 1, n != 0, with guard limbs for the size of
// ln m / n, whose error of one unit is one unit of relative error in the
// result.
lfloat root_unrounded(const lfloat& m, const lfloat& n) {
    const double log_size =
        std::fabs(lf_log10_estimate(m)) * 2.31 / std::fabs(lf_double_estimate(n)) + 1.0;
    guard_precision guard(std::max(0, static_cast<int>(std::log10(log_size) / 9) + 1));
    return exp_unrounded(log_unrounded(m) / n);
}

// The root c of m (> 0) with c^k = m exactly (k > 1), when there is one that
// the exact check affords.
std::optional<lfloat> exact_root(const lfloat& m, std::int64_t k, const lfloat& n) {
    lfloat c;
    {
        guard_precision guard(2);
        const lfloat approximation = root_unrounded(m, n);
        precision_in_limbs limbs(std::min(m.length() + 1, lf_prec_limbs - 1));
        c = lf_rounded(approximation);
    }
    // c^k spans at least k (|c| - 1) limbs, and is held exactly within
    // four times the working limbs.
    const std::int64_t span = k * c.length();
    if (k * (c.length() - 1) > m.length() + 1 || span > 4LL * lf_prec_limbs + 4)
        return std::nullopt;
    guard_precision exact(static_cast<int>(span) + 2);
    const lfloat power = lf_ipow(c, n);
    if (lf_compare(&power, &m) != 0) return std::nullopt;
    return c;
}

lfloat root_of_positive(const lfloat& m, const lfloat& n) {
    if (lf_compare(&m, &lf_one) == 0) return lf_one;
    const lfloat order = lf_abs(n);
    // Orders beyond 2^62 have no exact root but 1.
    static const lfloat largest_checked("4e18");
    if (lf_compare(&order, &largest_checked) < 0) {
        std::int64_t k = 0;
        for (int i = 0; i < order.exp(); ++i)
            k = k * LF_BASE + (i < order.length() ? order.limbs()[i] : 0);
        if (const auto c = exact_root(m, k, order))
            return n.sign() > 0 ? lf_rounded_as_shown(*c)
                                : correctly_rounded([&] { return lf_one / *c; });
    }
    return correctly_rounded([&] { return root_unrounded(m, n); });
}

}   // namespace

lfloat lf_root(const lfloat& x, const lfloat& n) {
    if (n.is_zero() || !is_integer(n)) lf_raise(lf_errors::root_order);
    const bool odd = !lf_mod(n, lf_two).is_zero();
    if (x.sign() < 0 && !odd) lf_raise(lf_errors::root_domain);
    if (x.is_zero()) {
        if (n.sign() < 0) lf_raise(lf_errors::division_by_zero);
        return x;
    }
    if (lf_compare(&n, &lf_two) == 0) return lf_sqr(x);
    if (lf_compare(&n, &lf_one) == 0) return lf_rounded_as_shown(x);
    const lfloat r = root_of_positive(lf_abs(x), n);
    return x.sign() < 0 ? negated(r) : r;
}

lfloat lf_hypot(const lfloat& x, const lfloat& y) {
    lfloat a = lf_abs(x), b = lf_abs(y);
    if (lf_compare(&a, &b) < 0) std::swap(a, b);
    if (b.is_zero()) return lf_rounded_as_shown(a);
    // b below a unit of a's limb two past the working ones: the root lies
    // above a by less than that unit, and rounds as a moved up by it.
    if (static_cast<std::int64_t>(a.exp()) - b.exp() > lf_prec_limbs + 2) {
        lfloat moved;
        {
            guard_precision raised(2);
            moved = a + lf_unit_of_limb(a, lf_prec_limbs + 1);
        }
        return lf_rounded_as_shown(moved);
    }
    const std::int64_t scale = a.exp();
    a = lf_scaled(a, -scale);
    b = lf_scaled(b, -scale);
    lfloat sum;
    {
        // Both squares and their sum exactly: b lies at most
        // lf_prec_limbs + 2 limbs below a.
        guard_precision exact(3 * lf_prec_limbs + 8);
        sum = a * a + b * b;
    }
    return lf_scaled(lf_sqr(sum), scale);
}

// |d/dx x^(1/n)| = |x|^(1/n - 1) / |n|, largest at the ball's least |x|
// (1/n - 1 <= 0). ROOT is defined at integers n only: the integer n's ball
// stands for is taken, as the midpoint is one.
magnitude lf_root_spread(const ball_argument& x, const ball_argument& n) {
    if (x.least.is_zero()) return magnitude::infinite();
    const double order = lf_double_estimate(n.mid);
    const magnitude slope =
        raised_to(x.least, 1 / order - 1) * magnitude::of((1 + 1e-12) / std::fabs(order));
    return slope * x.radius;
}

// Both partial derivatives of sqrt(x^2 + y^2) are at most 1.
magnitude lf_hypot_spread(const ball_argument& x, const ball_argument& y) {
    return x.radius + y.radius;
}
