// e^t in fixed-point limbs by Brent's method ("The complexity of
// multiple-precision arithmetic", 1976): the series on a = t / 2^s, then s
// squarings, the series summed by rectangular splitting (Paterson and
// Stockmeyer, SIAM J. Comput. 2, 1973; Brent and Zimmermann, "Modern
// Computer Arithmetic", 4.4.3).
//
// The terms i = 0 .. N of sum a^i / i! go in blocks of m from f = 0, m,
// 2 m, ...: with l the last term of a block and R = (f + 1) ... (l + 1),
//
//     V_f = (sum over i = f .. l of a^(i - f) (i + 1) ... (l + 1)
//            + a^(l + 1 - f) V_(l + 1)) / R,
//
// the tail from f over its first term, V_0 the sum. The weights are
// integers below R, kept below B / 4: a block costs one product, one
// division by R and m products by a limb, against m + N / m + s products
// in all. V_f weighs a^f / f! in the sum and is formed with only the limbs
// that weight leaves.
//
// Errors, in units u of B^-(n - 1): a^r errs by (r - 1) (n + 2) u, and
// enters V_f with a weight below 1 / r!; with the product's cut, the
// division's and the block's own cut to its limbs (whose weight makes it
// below one u of the sum), each block adds less than 2 n + m + 6 units to
// the sum, and the series' tail less than one. Each squaring doubles the
// relative error and adds n + 2 units: e^t comes out within
// 2^s (J (2 n + m + 6) + n + 4) u, J the blocks; with s <= 12, m <= 6 and
// J <= 40 that is below 2 10^7 units for n <= 48.
#include "functions/fixed_exponential.h"
#include "functions/log_gamma.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "functions/fixed_plans.h"
#include "functions/working_precision.h"

namespace {

constexpr int MOST_HALVINGS = 12;
constexpr double LOG10_BASE = 9;

// The least N whose first term left out, a^(N + 1) / (N + 1)!, lies below
// 10^-digits for lg = log10 a < 0.
int terms_for(double lg, double digits) {
    double weight = 0;
    for (int i = 1;; ++i) {
        weight += lg - std::log10(static_cast<double>(i));
        if (weight < -digits) return i - 1;
    }
}

// The largest block whose R stays below B / 4 with factors up to N + 1;
// 1 for a series of no terms past the first (t far below the last digit).
int largest_block(int terms) {
    if (terms < 1) return 1;
    return std::max(1, static_cast<int>(std::log10(2.5e8) / std::log10(terms + 1.0)));
}

// Rough costs in instructions, from callgrind at 100 digits: a cut product
// or square of n limbs (about n^2 / 2 multiply-adds, some vectorised, and
// carry sweeps), a product by a limb added to a sum, a division by a limb.
double plan_cost(int n, const series_plan& p) {
    const double product = 3.0 * n * n + 10.0 * n + 50, linear = 10.0 * n + 10,
                 division = 10.0 * n + 10;
    const int blocks = p.terms / p.block + 1;
    return (p.block - 1 + blocks + p.reductions) * product + (p.terms + 1) * linear +
           blocks * division;
}

}   // namespace

fixed_point exp_in_fixed_point(const lfloat& t, int n) {
    assert(t.sign() >= 0 && 2 <= n && n <= FIXED_LIMBS);
    if (t.is_zero()) return fixed_integer(1);
    const double lg_t = lf_log10_estimate(t);
    const series_plan plan = cheapest_plan(
        n, lg_t, MOST_HALVINGS,
        [](int s, double lg, double digits) { return terms_for(lg - 0.30103 * s, digits); },
        largest_block, [n](const series_plan& p) { return plan_cost(n, p); });
    const int m = plan.block, N = plan.terms;
    fixed_point a = fixed_from(t, 0, n);
    if (plan.reductions > 0) a = fixed_div_small(a, 1u << plan.reductions, n);
    fixed_point power[7];
    power[1] = a;
    for (int r = 2; r <= m; ++r) power[r] = fixed_mul(power[r - 1], a, n);

    // The blocks from the last; log10 of each one's weight a^f / f!.
    const double lg_a = lg_t - 0.30103 * plan.reductions;
    fixed_point tail;   // V of the block after, none at first
    bool has_tail = false;
    for (int f = N / m * m; f >= 0; f -= m) {
        const int l = std::min(f + m - 1, N), size = l - f + 1;
        const double lg_weight = f * lg_a - log_gamma(f + 1.0) / std::log(10.0);
        const double drop = std::floor(-lg_weight / LOG10_BASE);
        const int limbs = n - static_cast<int>(std::clamp(drop, 0.0, n - 2.0));
        std::uint32_t weight = 1;   // (i + 1) ... (l + 1), from i = l down
        fixed_point sum = fixed_zero(limbs);
        for (int i = l; i > f; --i) {
            weight *= static_cast<std::uint32_t>(i + 1);
            fixed_add_multiple(sum, power[i - f], weight, limbs);
        }
        weight *= static_cast<std::uint32_t>(f + 1);   // R, the term at f
        sum.limb[0] += static_cast<std::int32_t>(weight);
        if (has_tail) sum = fixed_add(sum, fixed_mul(power[size], tail, limbs), limbs);
        tail = fixed_div_small(sum, weight, limbs);
        has_tail = true;
    }
    fixed_point e = tail;
    e.length = n;   // the first block has all n limbs
    for (int k = 0; k < plan.reductions; ++k) e = fixed_mul(e, e, n);
    return e;
}
