// sin t in fixed-point limbs: the series on a = t / 3^k, then k triplings
// sin 3u = sin u (3 - 4 sin^2 u) (Brent & Zimmermann, "Modern Computer
// Arithmetic", 4.3.4), the series summed by rectangular splitting over
// integer weights as the exponential's is (fixed_exponential.cpp).
//
// sin a = a S(y) with y = a^2 and S(y) = sum (-1)^i y^i / (2i + 1)!. Its
// terms i = 0 .. N go in blocks of m from f = 0, m, 2 m, ...: with l the last
// term of a block and w_i = (2i + 2) (2i + 3) ... (2l + 2) (2l + 3),
//
//     V_f = (sum over i = f .. l of (-y)^(i - f) w_i + (-y)^(l + 1 - f) V_(l + 1))
//           / w_f,
//
// the tail from f over its first term, V_0 = S(y). The terms fall from the
// first (y < 6), so that each V_f lies in (0, 1]: its positive and negative
// parts are summed apart and subtracted. The weights are integers, w_f below
// B / 4: a block costs one product, one division by w_f and m products by a
// limb.
//
// Errors, in units u of B^-(n - 1): a errs by 2 u, y by n + 6; a power y^r
// by r (n + 8) u, entering V_f with a weight below 1 / (2r + 1)!. As for the
// exponential, each block adds less than 2 n + m + 6 units to S, so that
// a S comes within J (2 n + m + 6) + n + 4 units, J the blocks. A tripling
// multiplies an error by at most 3 (|3 - 12 s^2| <= 3 for s <= 1/2, which
// holds as u <= pi/6 before the last one) and adds 6 n + 12 units: sin t
// comes out within 3^k (J (2 n + m + 6) + 4 n + 10) u, with k <= 8, m <= 6
// and J <= 40 below 4 10^7 units for n <= 48.
#include "functions/fixed_sine.h"
#include "functions/log_gamma.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "functions/fixed_plans.h"
#include "functions/working_precision.h"

namespace {

constexpr int MOST_TRIPLINGS = 8;
constexpr double LOG10_BASE = 9;
constexpr double LOG10_3 = 0.47712125472;

// The least N whose first term left out, y^(N + 1) / (2N + 3)!, lies below
// 10^-digits for lg = log10 y.
int terms_for(double lg, double digits) {
    double weight = 0;
    for (int i = 1;; ++i) {
        weight += lg - std::log10((2.0 * i) * (2.0 * i + 1));
        if (weight < -digits) return i - 1;
    }
}

// The largest block whose weights stay below B / 4 with factors up to
// (2N + 2) (2N + 3).
int largest_block(int terms) {
    const double factor = (2.0 * terms + 2) * (2.0 * terms + 3);
    return std::max(1, static_cast<int>(std::log10(2.5e8) / std::log10(factor)));
}

// Rough costs in instructions, as the exponential's plan weighs them: a cut
// product of n limbs, a product by a limb added to a sum, a division by a
// limb. A tripling is two products and two linear passes.
double plan_cost(int n, const series_plan& p) {
    const double product = 3.0 * n * n + 10.0 * n + 50, linear = 10.0 * n + 10;
    const int blocks = p.terms / p.block + 1;
    return (p.block + blocks + 1 + 2 * p.reductions) * product +
           (2 * p.terms + 2 + 2 * p.reductions + blocks) * linear;
}

}   // namespace

fixed_point sine_in_fixed_point(const lfloat& t, int n) {
    assert(t.sign() > 0 && 2 <= n && n <= FIXED_LIMBS);
    assert(lf_double_estimate(t) <= 1.5707963268);
    const double lg_t = lf_log10_estimate(t);
    const series_plan plan = cheapest_plan(
        n, lg_t, MOST_TRIPLINGS,
        [](int k, double lg, double digits) { return terms_for(2 * (lg - LOG10_3 * k), digits); },
        largest_block, [n](const series_plan& p) { return plan_cost(n, p); });
    const int m = plan.block, N = plan.terms;
    std::uint32_t three_to_k = 1;
    for (int k = 0; k < plan.reductions; ++k) three_to_k *= 3;
    fixed_point a = fixed_from(t, 0, n);
    if (three_to_k > 1) a = fixed_div_small(a, three_to_k, n);
    fixed_point power[7];
    power[1] = fixed_mul(a, a, n);
    for (int r = 2; r <= m; ++r) power[r] = fixed_mul(power[r - 1], power[1], n);

    // The blocks from the last; log10 of each one's weight y^f / (2f + 1)!.
    const double lg_y = 2 * (lg_t - LOG10_3 * plan.reductions);
    fixed_point tail;   // V of the block after, none at first
    bool has_tail = false;
    for (int f = N / m * m; f >= 0; f -= m) {
        const int l = std::min(f + m - 1, N), size = l - f + 1;
        const double lg_weight = f * lg_y - log_gamma(2.0 * f + 2) / std::log(10.0);
        const int drop = static_cast<int>(std::floor(-lg_weight / LOG10_BASE));
        const int limbs = std::clamp(n - drop, 2, n);
        std::uint32_t weight = 1;                                       // w_i, from i = l down
        fixed_point sums[2] = {fixed_zero(limbs), fixed_zero(limbs)};   // even and odd i - f
        for (int i = l; i >= f; --i) {
            weight *= static_cast<std::uint32_t>((2 * i + 2) * (2 * i + 3));
            if (i > f) fixed_add_multiple(sums[(i - f) % 2], power[i - f], weight, limbs);
        }
        sums[0].limb[0] += static_cast<std::int32_t>(weight);   // the term at f, w_f
        if (has_tail) {
            fixed_point& part = sums[size % 2];
            part = fixed_add(part, fixed_mul(power[size], tail, limbs), limbs);
        }
        tail = fixed_div_small(fixed_sub(sums[0], sums[1], limbs), weight, limbs);
        has_tail = true;
    }
    fixed_point s = tail;
    s.length = n;   // the first block has all n limbs
    s = fixed_mul(a, s, n);
    const fixed_point three = fixed_integer(3);
    for (int k = 0; k < plan.reductions; ++k) {
        const fixed_point four_squares = fixed_mul_small(fixed_mul(s, s, n), 4, n);
        s = fixed_mul(s, fixed_sub(three, four_squares, n), n);
    }
    return s;
}
