// Rectangular splitting of a series with small integer ratios between its
// terms (M. S. Paterson and L. J. Stockmeyer, SIAM J. Comput. 2, 1973; D. M.
// Smith, "Efficient multiple-precision evaluation of elementary functions",
// Math. Comp. 52, 1989; R. P. Brent and P. Zimmermann, "Modern Computer
// Arithmetic", 4.4.3). The terms go in blocks of m that share the powers
// x^1 .. x^m, so n terms cost about m + n / m full products; the rest are
// products and quotients by small integers. Block j weighs about its first
// term, and is summed with only the limbs that weight leaves.
//
// Horner's rule runs from the last term down, with the sum so far held as
// N / D for a small integer D: the step W -> P + W / d becomes
// N -> N + (D d) P (one pass over the limbs, lf_add_multiple), D -> D d,
// and N is divided by D only when D d would reach the base. A division by a
// small integer costs about twice a product by one, so this saves most of
// them.
#include "functions/ratio_series.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <tuple>

#include "functions/operation_costs.h"
#include "functions/working_precision.h"

namespace {

// The terms per block for n + 1 terms: the m powers at the full precision
// against the n / m products that join the blocks, which work at falling
// precisions (about a third of a full product on average).
int block_size(int n) {
    return std::max(1, static_cast<int>(std::lround(std::sqrt(n / 2.5))));
}

// x cut after the limbs that a precision of `limbs` reads (one beyond).
lfloat leading(const lfloat& x, int limbs) {
    if (x.length() <= limbs + 1) return x;
    return lf_from_limbs(x.sign(), x.exp(), x.limbs(), limbs + 1);
}

// log10 k!, kept as far as it has been needed.
double log10_factorial(int k) {
    thread_local std::vector<double> table{0.0};
    while (static_cast<int>(table.size()) <= k)
        table.push_back(table.back() + std::log10(static_cast<double>(table.size())));
    return table[k];
}

}   // namespace

int series_terms(double lg, double digits, int step) {
    // Bisection: the weight of the term falls with n.
    const auto reaches = [&](int n) {
        return (n + 1) * lg - log10_factorial(step * (n + 1) + 1) < -digits;
    };
    int low = 0, high = 1;
    while (!reaches(high)) high *= 2;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (reaches(middle) ? high : low) = middle;
    }
    return high;
}

double ratio_series_cost(int n) {
    const double limbs = lf_prec_limbs;
    const int m = block_size(n);
    const int blocks = n / m + 1;
    // The linear operations average half the limbs, the products joining the
    // blocks about a third of a full one.
    return (m - 1) * product_cost(limbs) + blocks * product_cost(0.6 * limbs) +
           n * (small_product_cost(limbs / 2) + sum_cost(limbs / 2) +
                small_division_cost(limbs / 2) / 2);
}

lfloat ratio_series(const lfloat& x, const std::vector<std::uint32_t>& divisors) {
    const int n = static_cast<int>(divisors.size());
    assert(std::all_of(divisors.begin(), divisors.end(),
                       [](std::uint32_t d) { return d >= 1 && d < LF_BASE; }));
    if (n == 0 || x.is_zero()) return lf_one;
    const int limbs = lf_prec_limbs;
    const int m = std::min(block_size(n), n);
    std::vector<lfloat> power(m + 1);
    power[0] = lf_one;
    power[1] = lf_rounded(x);
    for (int i = 2; i <= m; ++i)
        power[i] = i % 2 == 0 ? power[i / 2] * power[i / 2] : power[i - 1] * power[1];

    // log10 of the size of each block's first term, from the running product
    // of the divisors (its logarithm taken before it could overflow).
    const int blocks = n / m + 1;
    std::vector<double> weight(blocks);
    const double lg = lf_log10_estimate(x);
    double log_of_product = 0.0, product = 1.0;
    for (int i = 0; i < n; ++i) {
        if (i % m == 0) weight[i / m] = i * lg - log_of_product - std::log10(product);
        product *= divisors[i];
        if (product > 1e250) {
            log_of_product += std::log10(product);
            product = 1.0;
        }
    }
    if (n % m == 0) weight[n / m] = n * lg - log_of_product - std::log10(product);

    lfloat numerator;
    std::uint64_t denominator = 1;
    for (int j = blocks - 1; j >= 0; --j) {
        // A tiny x gives weights past any int: the precision has a floor anyway.
        const double dropped = std::clamp(-weight[j] / 9, -double(limbs), double(limbs));
        precision_in_limbs precision(limbs - static_cast<int>(dropped));
        const int here = lf_prec_limbs;
        const int first = j * m;
        const int last = std::min(n, first + m - 1);
        int i = last;
        if (j == blocks - 1) {
            numerator = leading(power[last - first], here);
            --i;
        } else {
            numerator = numerator * leading(power[m], here);
        }
        for (; i >= first; --i) {
            if (denominator * divisors[i] >= static_cast<std::uint64_t>(LF_BASE)) {
                numerator = lf_div_small(numerator, static_cast<std::uint32_t>(denominator));
                denominator = 1;
            }
            denominator *= divisors[i];
            const auto scale = static_cast<std::uint32_t>(denominator);
            if (i == first)
                lf_add_multiple(numerator, lf_one, scale);
            else if (power[i - first].length() <= here + 1)
                lf_add_multiple(numerator, power[i - first], scale);
            else
                lf_add_multiple(numerator, leading(power[i - first], here), scale);
        }
    }
    return denominator == 1 ? numerator
                            : lf_div_small(numerator, static_cast<std::uint32_t>(denominator));
}

int cheapest_reduction(double lg, double lg_step, int step, double reduction_cost) {
    // Far below 10^-digits nothing needs reducing; the clamp keeps the key an int.
    const int quarter = static_cast<int>(std::floor(4 * std::max(lg, -1e6)));
    const auto key = std::make_tuple(lf_prec_limbs, quarter, step, std::lround(reduction_cost));
    thread_local std::map<decltype(key), int> kept;
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    const double digits = 9.0 * lf_prec_limbs + 2;
    int best = 0;
    double best_cost = 1e300;
    // The cost falls, then rises with k: stop a few steps past its least.
    for (int k = 0; k <= best + 4 && k < 200; ++k) {
        const double cost = k * reduction_cost + ratio_series_cost(series_terms(
                                                     quarter / 4.0 - lg_step * k, digits, step));
        if (cost < best_cost) {
            best_cost = cost;
            best = k;
        }
    }
    kept.emplace(key, best);
    return best;
}
