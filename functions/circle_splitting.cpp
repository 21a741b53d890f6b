// cos x and sin x together for a short x = a / b, by binary splitting of
// exp(i x) = sum_k (i x)^k / k! (B. Haible and T. Papanikolaou, "Fast
// multiprecision evaluation of series of rational numbers", 1998; R. P. Brent
// and P. Zimmermann, "Modern Computer Arithmetic", 4.9.1, where the complex
// series serves the sine and cosine at once). Step j multiplies the term by
// p_j / q_j with p_j = i a and q_j = b j; over a range of steps [l, r)
//
//     P = (i a)^(r - l),   Q = q_l ... q_(r-1),
//     T = sum over l <= k < r of p_l ... p_k q_(k+1) ... q_(r-1),
//
// and neighbouring ranges join as P = P1 P2, Q = Q1 Q2, T = T1 Q2 + P1 T2.
// P is a real power of a turned by a power of i, so that P1 T2 is two real
// products with the parts of T2 swapped and negated by the turn. Over the
// steps 1 .. n, cos x = (Q + Re T) / Q and sin x = Im T / Q: the tangent is
// one quotient of the two, with no division by Q at all.
//
// Each of Re T and Im T sums terms of alternating signs that fall from the
// first for x <= 1.5 (the ratio x / j), so it lies within a factor of 2 of
// its largest term and no join cancels: the relative errors of the roundings
// add up the tree as in binary_splitting.cpp, far below the last limb.
#include "functions/circle_splitting.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "functions/ratio_series.h"
#include "functions/splitting_sums.h"
#include "functions/working_precision.h"

namespace {

// The parts of T, and P as a^count turned by i^turns (turns mod 4).
struct turned_range {
    lfloat power, q, re, im;
    int turns = 0;
};

// i^turns (re + i im).
void turn(int turns, lfloat& re, lfloat& im) {
    switch (turns & 3) {
    case 1:
        std::swap(re, im);
        re.lf_negate();
        break;
    case 2:
        re.lf_negate();
        im.lf_negate();
        break;
    case 3:
        std::swap(re, im);
        im.lf_negate();
        break;
    default:
        break;
    }
}

bool is_one(const lfloat& x) {
    return x.length() == 1 && x.exp() == 1 && x.sign() > 0 && x.limbs()[0] == 1;
}

// For a = 1 (x = 1, 1/2, ...) every power is 1, and its products are left out.
turned_range joined(const turned_range& left, const turned_range& right, bool with_power) {
    const bool unit = is_one(left.power);
    lfloat re = unit ? right.re : left.power * right.re;
    lfloat im = unit ? right.im : left.power * right.im;
    turn(left.turns, re, im);
    lfloat power;
    if (with_power) power = unit ? right.power : left.power * right.power;
    return {power, left.q * right.q, left.re * right.q + re, left.im * right.q + im,
            left.turns + right.turns};
}

__extension__ using i128 = __int128;

// sign |n| exactly, for |n| < 2^126.
lfloat signed_integer(i128 n) {
    return n < 0 ? wide_integer(-1, static_cast<splitting_u128>(-n))
                 : wide_integer(1, static_cast<splitting_u128>(n));
}

// The steps from `first` (up to `last`) that keep Q below 2^123, at least
// one; a < 2^31 and b last < 2^31. Over the steps [l, r), T / Q sums
// x / l, (x / l) (x / (l + 1)), ..., each at most x^n / n! for its n
// factors, so that the parts of T lie below (e^x - 1) Q < 3.5 Q and
// a^count = x^count b^count below 1.5 Q: bounding Q bounds them all, below
// 2^125. The 128-bit integers take twice the steps of 64-bit ones, and so
// halve the ranges and the joins of the smallest numbers, where an lfloat
// product costs far more than its limbs.
turned_range short_range(std::uint64_t a, std::uint64_t b, int& first, int last) {
    splitting_u128 q = 1;
    i128 power = 1, re = 0, im = 0;
    int turns = 0;
    while (first <= last) {
        const std::uint64_t down = b * static_cast<std::uint64_t>(first);
        if (!product_below(q, down, 123)) break;
        q *= down;
        power *= static_cast<std::int64_t>(a);
        re *= static_cast<std::int64_t>(down);
        im *= static_cast<std::int64_t>(down);
        switch (++turns & 3) {   // T gains i^turns a^turns
        case 0:
            re += power;
            break;
        case 1:
            im += power;
            break;
        case 2:
            re -= power;
            break;
        default:
            im -= power;
            break;
        }
        ++first;
    }
    return {signed_integer(power), wide_integer(1, q), signed_integer(re), signed_integer(im),
            turns};
}

}   // namespace

circle_point circle_point_of_fraction(std::int64_t a, std::uint64_t b, int terms) {
    assert(a > 0 && a < (std::int64_t{1} << 31) && b > 0 && terms > 0);
    assert(2 * static_cast<std::uint64_t>(a) <= 3 * b);   // x <= 1.5, as the bounds need
    assert(b * static_cast<std::uint64_t>(terms) < (std::uint64_t{1} << 31));
    turned_range sum;
    {
        // As in ratio_series_of_fraction: exact until the numbers outgrow
        // two guard limbs, then rounded to them.
        guard_precision guard(2);
        std::vector<turned_range> ranges;
        for (int first = 1; first <= terms;)
            ranges.push_back(short_range(static_cast<std::uint64_t>(a), b, first, terms));
        while (ranges.size() > 1) {
            std::vector<turned_range> level;
            const bool last_join = ranges.size() == 2;   // its power goes unused
            for (std::size_t k = 0; k + 1 < ranges.size(); k += 2)
                level.push_back(joined(ranges[k], ranges[k + 1], !last_join));
            if (ranges.size() % 2 == 1) level.push_back(ranges.back());
            ranges.swap(level);
        }
        sum = ranges.front();
    }
    return {sum.q + sum.re, sum.im, sum.q};
}

int circle_terms(double lg, double digits) {
    // The terms after the n-th, x^(n+1) / (n+1)! and on, lie below
    // 10^-digits of sin x (near x) and of cos x (at least 0.07 up to 1.5)
    // when x^n / (n+1)! does, with two digits to spare.
    return series_terms(lg, digits + 2, 1) + 1;
}
