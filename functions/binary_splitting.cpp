// Binary splitting of a series with small integer ratios between its terms
// (B. Haible and T. Papanikolaou, "Fast multiprecision evaluation of series
// of rational numbers", 1998; R. P. Brent and P. Zimmermann, "Modern Computer
// Arithmetic", 4.9.1; as MPFR's mpfr_exp_3 and mpfr_sincos_fast do for their
// short pieces of the argument). Step j multiplies the term by p_j / q_j with
// p_j = a c_j and q_j = b d_j; for a range of steps [l, r)
//
//     P = p_l ... p_(r-1),   Q = q_l ... q_(r-1),
//     T = sum over l <= k < r of p_l ... p_k q_(k+1) ... q_(r-1),
//
// so that the sum of the range's partial products is T / Q. Two neighbouring
// ranges join as P = P1 P2, Q = Q1 Q2, T = T1 Q2 + P1 T2. The numbers double
// in length at each level, so the time goes into a few products at the top,
// where the series' n terms would take n linear operations and about 2 sqrt(n)
// full products. Short ranges are summed in 128-bit integers.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "functions/ratio_series.h"
#include "functions/splitting_sums.h"
#include "functions/working_precision.h"

namespace {

// The steps from `first` on that keep P, Q and T below 2^126, at least one,
// in 128-bit integers: twice the steps of 64-bit ones, so half the ranges
// and the joins of the smallest numbers, where an lfloat product costs far
// more than its limbs. T gathers its positive and its negative terms apart.
range_sum short_range(std::int64_t a, std::uint64_t b, const std::vector<std::uint32_t>& divisors,
                      const std::vector<std::uint32_t>& factors, int& first) {
    using u128 = splitting_u128;
    const auto size_of_a = static_cast<std::uint64_t>(std::llabs(a));
    u128 p = 1, q = 1, t_plus = 0, t_minus = 0;
    bool p_negative = false;
    const int n = static_cast<int>(divisors.size());
    while (first < n) {
        const u128 up = factors.empty() ? size_of_a : static_cast<u128>(size_of_a) * factors[first];
        const u128 down = static_cast<u128>(b) * divisors[first];
        // Q and P below 2^126, each part of T below 2^125 + 2^125.
        if (!product_below(q, down, 126) || !product_below(p, up, 125) ||
            !product_below(std::max(t_plus, t_minus), down, 125))
            break;
        p *= up;
        p_negative = p_negative != (a < 0);
        t_plus *= down;
        t_minus *= down;
        (p_negative ? t_minus : t_plus) += p;
        q *= down;
        ++first;
    }
    return {wide_integer(p_negative ? -1 : 1, p), wide_integer(1, q),
            wide_difference(t_plus, t_minus)};
}

}   // namespace

lfloat ratio_series_of_fraction(std::int64_t a, std::uint64_t b,
                                const std::vector<std::uint32_t>& divisors,
                                const std::vector<std::uint32_t>& factors) {
    const series_quotient sum = ratio_series_quotient(a, b, divisors, factors);
    return sum.numerator / sum.denominator;
}

series_quotient ratio_series_quotient(std::int64_t a, std::uint64_t b,
                                      const std::vector<std::uint32_t>& divisors,
                                      const std::vector<std::uint32_t>& factors) {
    const int n = static_cast<int>(divisors.size());
    assert(a != 0 && b > 0);
    for (int j = 0; j < n; ++j) {
        assert(static_cast<std::uint64_t>(a < 0 ? -a : a) * (factors.empty() ? 1 : factors[j]) <
               (1ULL << 31));
        assert(b * divisors[j] < (1ULL << 31));
    }
    if (n == 0) return {lf_one, lf_one};
    range_sum sum;
    {
        // The joined numbers are rounded to two guard limbs once they outgrow
        // them; the few roundings on the way up stay far below the last limb.
        guard_precision guard(2);
        std::vector<range_sum> ranges;
        for (int first = 0; first < n;)
            ranges.push_back(short_range(a, b, divisors, factors, first));
        while (ranges.size() > 1) {
            std::vector<range_sum> level;
            const bool last_join = ranges.size() == 2;   // its P goes unused
            for (std::size_t k = 0; k + 1 < ranges.size(); k += 2)
                level.push_back(joined(ranges[k], ranges[k + 1], !last_join));
            if (ranges.size() % 2 == 1) level.push_back(ranges.back());
            ranges.swap(level);
        }
        sum = ranges.front();
    }
    return {sum.q + sum.t, sum.q};
}

bool as_short_fraction(const lfloat& x, short_fraction& fraction) {
    if (x.is_zero() || x.length() > 2) return false;
    // x = m 10^(9 (exp - length)) for the integer m of its limbs.
    std::uint64_t m = 0;
    for (int k = 0; k < x.length(); ++k) m = m * LF_BASE + static_cast<std::uint64_t>(x.limbs()[k]);
    const long long shift = static_cast<long long>(x.exp()) - x.length();
    if (shift > 0 || shift < -1) return false;
    std::uint64_t b = shift == 0 ? 1 : LF_BASE;
    while (b > 1 && m % 10 == 0) {
        m /= 10;
        b /= 10;
    }
    if (m >= (std::uint64_t{1} << 31)) return false;
    fraction.a = x.sign() * static_cast<std::int64_t>(m);
    fraction.b = b;
    return true;
}

bool worth_splitting(const short_fraction& fraction) {
    return lf_prec_limbs >= 40 ||
           static_cast<std::uint64_t>(std::llabs(fraction.a)) * fraction.b <= 200;
}
