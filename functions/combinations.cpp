// COMB and PERM: the number of ways to choose k of n things, unordered and
// ordered, for integers n, k >= 0 (0 for k > n).
//
// Both are the falling product n (n - 1) ... (n - c + 1), COMB divided by c!
// along the way (c = min(k, n - k)): after step i the value is
// C(n - c + i, i), an integer, so each division is exact. Exact while the
// value fits four times the working limbs, then rounded once as it prints;
// beyond that rounded with guard limbs for the c steps, and for c beyond
// `longest_product` through ln Gamma.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/gamma.h"
#include "functions/log_gamma.h"
#include "functions/working_precision.h"

namespace {

constexpr double LN10 = 2.302585092994046;
constexpr double LARGEST_DIGITS = INT32_MAX;   // the largest printed exponent
constexpr double longest_product = 100000;

lfloat integer_of(std::uint64_t n) {
    return lf_from_integer(1, n);
}

bool is_natural(const lfloat& x) {
    return lf_is_integer(x) && x.sign() >= 0;
}

// x - y exactly, for integers.
lfloat exact_difference(const lfloat& x, const lfloat& y) {
    guard_precision exact(std::max(x.exp(), 0) + 2);
    return x - y;
}

// An upper estimate of log10 of n (n - 1) ... (n - c + 1), over c! when
// `choosing`.
double log10_estimate(const lfloat& n, double c, bool choosing) {
    const double over = choosing ? log_gamma(c + 1) / LN10 : 0;
    if (c < 1e6 || lf_log10_estimate(n) > 15) return c * (lf_log10_estimate(n) + 1e-9) - over + 1;
    const double m = lf_double_estimate(n);
    return (log_gamma(m + 1) - log_gamma(m - c + 1)) / LN10 - over + 1;
}

// The falling product of c steps from n, over c! when `choosing`, at the
// precision in force.
lfloat falling_product(const lfloat& n, std::uint32_t c, bool choosing) {
    const lfloat start = exact_difference(n, integer_of(c));
    lfloat p = lf_one;
    for (std::uint32_t i = 1; i <= c; ++i) {
        p = p * (start + integer_of(i));
        if (choosing) p = lf_div_small(p, i);
    }
    return p;
}

lfloat counted(const lfloat& n, const lfloat& k, bool choosing) {
    if (lf_compare(&k, &n) > 0) return lfloat();
    lfloat c = k;
    if (choosing) {
        const lfloat rest = exact_difference(n, k);
        if (lf_compare(&rest, &c) < 0) c = rest;
    }
    if (c.is_zero()) return lf_one;
    const double steps = lf_double_estimate(c);
    const double digits = log10_estimate(n, steps, choosing);
    if (digits > LARGEST_DIGITS) lf_raise(lf_errors::overflow);
    if (steps <= longest_product) {
        const auto count = static_cast<std::uint32_t>(steps);
        const int exact_limbs = static_cast<int>(digits / 9) + std::max(n.exp(), 0) + 3;
        if (exact_limbs <= 4 * lf_prec_limbs + 4) {
            lfloat p;
            {
                guard_precision exact(exact_limbs);
                p = falling_product(n, count, choosing);
            }
            return lf_rounded_as_shown(p);
        }
        // Each step adds up to two units of relative error.
        return correctly_rounded([&] {
            guard_precision guard(static_cast<int>(std::log10(2 * steps) / 9) + 1);
            return falling_product(n, count, choosing);
        });
    }
    // ln of the value, whose error of a unit is that much relative error:
    // guard limbs for its size, and for n + 1 exactly.
    const int guard =
        static_cast<int>(std::log10(digits * LN10 + 1) / 9) + std::max(n.exp(), 0) + 2;
    return correctly_rounded([&] {
        guard_precision raised(guard);
        const lfloat after = exact_difference(n, c);
        lfloat log_value = log_gamma_unrounded(n + lf_one) - log_gamma_unrounded(after + lf_one);
        if (choosing) log_value = log_value - log_gamma_unrounded(c + lf_one);
        return exp_unrounded(log_value);
    });
}

}   // namespace

lfloat lf_comb(const lfloat& n, const lfloat& k) {
    if (!is_natural(n) || !is_natural(k)) lf_raise(lf_errors::comb_domain);
    return counted(n, k, true);
}

lfloat lf_perm(const lfloat& n, const lfloat& k) {
    if (!is_natural(n) || !is_natural(k)) lf_raise(lf_errors::perm_domain);
    return counted(n, k, false);
}
