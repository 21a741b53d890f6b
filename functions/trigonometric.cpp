// PI, the trigonometric functions and the angle conversions.
//
// PI sums the Chudnovsky series. SIN and COS reduce their argument modulo
// pi/2 with pi carried to as many extra limbs as the reduction consumes, and
// evaluate the sine of the reduced argument by a short Taylor series on it
// divided by 3^k, tripled back k times. Arguments that are what an expression
// such as k*PI/2 computes with the kept PI give the exact values the user
// means.
#include <algorithm>
#include <cmath>
#include <vector>

#include "functions/functions.h"
#include "functions/square_root.h"
#include "functions/trigonometric.h"
#include "functions/working_precision.h"

namespace {

const lfloat one_half("0.5");

// ---- PI ---------------------------------------------------------------------

// The Chudnovsky series, at the current precision:
//   1/pi = 12 / C^(3/2) * sum_k (-1)^k (6k)! (A + B k) / ((3k)! (k!)^3 C^(3k)),
// each term 14 digits below the last and formed from the one before by
// multiplications and divisions by small integers, so that the whole sum
// costs linear time per term (Brent & Zimmermann, "Modern Computer
// Arithmetic", 4.9.1). With C^3 / 24 = 640320^2 * 26680:
//   pi = 426880 sqrt(10005) / sum_k a_k (13591409 + 545140134 k),
//   a_k = -a_(k-1) (6k-5)(2k-1)(6k-1) / (k^3 C^3 / 24), a_0 = 1.
lfloat chudnovsky_pi() {
    lfloat a("1");
    lfloat sum_a = a;
    lfloat sum_ka;
    for (std::uint32_t k = 1; !a.is_zero(); ++k) {
        a = lf_mul_small(lf_mul_small(a, (6 * k - 5) * (6 * k - 1)), 2 * k - 1);
        a = lf_div_small(lf_div_small(a, k * k), k);
        a = lf_div_small(lf_div_small(lf_div_small(a, 640320), 640320), 26680);
        a.lf_negate();
        const lfloat old = sum_a;
        sum_a = sum_a + a;
        sum_ka = sum_ka + lf_mul_small(a, k);
        if (lf_compare(&sum_a, &old) == 0) break;
    }
    const lfloat sum = lf_mul_small(sum_a, 13591409) + lf_mul_small(sum_ka, 545140134);
    return lf_mul_small(sqrt_unrounded(lfloat("10005")), 426880) / sum;
}

// The kept pi: computed once with two guard limbs at the largest precision
// asked for so far, and handed out rounded to the precision in force, so a
// change of precision gets what a first call there would compute.
struct kept_pi {
    lfloat accurate;
    int accurate_limbs = 0;
    lfloat rounded;
    int rounded_limbs = 0;
};

kept_pi& pi_store() {
    static kept_pi store;
    return store;
}

// ---- The sine near zero -------------------------------------------------------

// Terms of the sine series for u that reach below the working precision:
// the first n with |u|^(2n) / (2n+1)! under 10^(-9 lf_prec_limbs).
int sine_terms(const lfloat& u) {
    const double log_u = static_cast<double>(lf_leading_exponent(u) + 1);   // |u| < 10^log_u
    const double wanted = -9.0 * lf_prec_limbs - 1.0;
    int n = 1;
    double log_factorial = std::log10(6.0);   // log10 (2n + 1)!, kept up as n grows
    while (2.0 * n * log_u - log_factorial > wanted) {
        ++n;
        log_factorial += std::log10(2.0 * n * (2.0 * n + 1));
    }
    return n;
}

// sin u = u sum_n (-y)^n / (2n+1)!, y = u^2, by Smith's concurrent series
// (Brent & Zimmermann, "Modern Computer Arithmetic", 4.4.3): the terms in
// blocks of m, each block from the powers y^0 .. y^(m-1) with divisions by
// small integers, the blocks joined by Horner's rule in y^m. About 2 sqrt(n)
// full products for n terms, where term by term takes n.
lfloat sine_series(const lfloat& u) {
    const int terms = sine_terms(u);
    const int m = std::max(2, static_cast<int>(std::sqrt(static_cast<double>(terms))));
    std::vector<lfloat> powers(m + 1);
    powers[0] = lf_one;
    powers[1] = u * u;
    for (int i = 2; i <= m; ++i) powers[i] = powers[i - 1] * powers[1];
    // Block j sums (-y)^i / ((2jm+2)(2jm+3) ... (2jm+2i+1)) for i < m, plus the
    // later blocks carried in as y^m times their sum, from the last term back.
    lfloat carried;
    for (int j = (terms + m - 1) / m - 1; j >= 0; --j) {
        lfloat r = carried;
        for (int i = m - 1; i >= 0; --i) {
            const auto n = static_cast<std::uint32_t>(j * m + i + 1);
            r = powers[i] - lf_div_small(r, 2 * n * (2 * n + 1));
        }
        carried = j > 0 ? r * powers[m] : r;
    }
    return u * carried;
}

}   // namespace

// sin t for |t| <= pi/2, with an error of a few units of the last limb: the
// series on u = t / 3^k, then k triplings sin 3u = sin u (3 - 4 sin^2 u).
// Below pi/6 a tripling does not raise the relative error (Brent & Zimmermann,
// "Modern Computer Arithmetic", 4.3.4; Muller, "Elementary Functions", 11.2).
// k, about a third of the cube root of the digits, balances the series'
// products against the triplings' two each.
lfloat sine_near_zero(const lfloat& t) {
    if (t.is_zero()) return t;
    const auto balanced = static_cast<long long>(std::cbrt(9.0 * lf_prec_limbs) / 3.0 + 0.5);
    const long long zeros = leading_zeros(t);   // each is worth two triplings
    const int k = static_cast<int>(std::max(0LL, balanced - 2 * zeros));
    lfloat u = t;
    for (int left = k; left > 0; left -= 18) {   // 3^18 < 10^9
        std::uint32_t divisor = 1;
        for (int i = 0; i < std::min(left, 18); ++i) divisor *= 3;
        u = lf_div_small(u, divisor);
    }
    lfloat s = sine_series(u);
    static const lfloat three("3");
    for (int i = 0; i < k; ++i) s = s * (three - lf_mul_small(s * s, 4));
    return s;
}

// cos t from s = sin t for |t| <= pi/4, where 1 - s^2 >= 1/2 cancels nothing.
lfloat cosine_from_sine(const lfloat& s) {
    return sqrt_unrounded(lf_one - s * s);
}

namespace {

// ---- Multiples of PI/2 ------------------------------------------------------

// k mod 4 when x > 0 is, at the working precision, what k*PI/2, k*PI,
// PI/2*k, k*PI/4*2 and the like compute for an integer k with the kept PI, or
// -1. Such expressions land within a unit of the last limb of x (or of 4x,
// whose limb an intermediate k*PI or 2*k*PI may have been rounded to) of
// k*PI/2, or of k times the rounded PI/2; their sine and cosine are taken as
// the exact 0 and +-1 that the user means. Only x with at least one limb
// after the point qualify: a longer integer is taken as itself.
int multiple_of_half_pi(const lfloat& x) {
    const int working_limbs = lf_prec_limbs;
    if (x.exp() > working_limbs - 1) return -1;
    const lfloat pi = lf_pi();
    const lfloat rounded_half = lf_div_small(pi, 2);
    guard_precision guard(2);
    const lfloat half = lf_div_small(pi, 2);   // exact with the guard limbs
    const lfloat k = lf_int(x / half + one_half);
    if (k.is_zero()) return -1;
    const lfloat four_x = lf_mul_small(x, 4);
    // Forms such as k*PI/4*2 pass through 2x or 4x. Where that has no limb
    // after the point, its rounding is coarser than the spacing of the
    // multiples, and any number there would pass: it is taken as itself.
    if (four_x.exp() > working_limbs - 1) return -1;
    const lfloat tolerance = lf_scaled(lf_one, four_x.exp() - working_limbs) +
                             lf_scaled(lf_two, x.exp() - working_limbs);
    for (const lfloat* step : {&half, &rounded_half}) {
        const lfloat gap = lf_abs(x - k * *step);
        if (lf_compare(&gap, &tolerance) <= 0) {
            // k mod 4 is its units limb mod 4, as 4 divides 10^9.
            const int units = k.exp() - 1;
            return units < k.length() ? k.limbs()[units] % 4 : 0;
        }
    }
    return -1;
}

// ---- Reduction modulo pi/2 with guard limbs -------------------------------

// Beyond this the reduction would need pi to more limbs than is sensible.
constexpr int largest_reducible_exp = 223;   // |x| < 10^2007

// x = n * pi/2 + r with |r| <= pi/4 for x >= 0, with r carried as computed
// at a raised precision: pi goes far enough that r keeps lf_prec_limbs + 1
// correct limbs whatever the cancellation.
struct reduced {
    lfloat r;
    int quadrant = 0;   // n mod 4
};

reduced reduce_modulo_half_pi(const lfloat& x) {
    static const lfloat below_quarter_pi("0.785");
    if (lf_compare(&x, &below_quarter_pi) < 0) return {x, 0};
    if (x.exp() > largest_reducible_exp) lf_raise(lf_errors::overflow);
    const int working_limbs = lf_prec_limbs;
    const int whole_limbs = std::max(x.exp(), 1);
    int extra = whole_limbs + 2;
    for (;;) {
        guard_precision guard(extra);
        const lfloat half = half_pi();
        const lfloat n = lf_int(x / half + one_half);
        reduced result{x - n * half, 0};
        // n mod 4 is its units limb mod 4, as 4 divides 10^9.
        const int units = n.exp() - 1;
        result.quadrant = (!n.is_zero() && units < n.length()) ? n.limbs()[units] % 4 : 0;
        // r carries about 9 * (whole_limbs + 1 - lf_prec_limbs) of absolute
        // error; retry with more limbs when it lost too many to cancellation.
        const long long wanted = static_cast<long long>(lf_prec_limbs) - extra + 1;
        const long long have = result.r.is_zero() ? -1
                                                  : static_cast<long long>(result.r.exp()) +
                                                        lf_prec_limbs - whole_limbs - 1;
        if (have >= wanted || extra > 2 * (working_limbs + whole_limbs) + 16)
            return result;   // the second test a safety net: no argument below 10^2007 comes near it
        extra += result.r.is_zero() ? extra : static_cast<int>(wanted - have) + 1;
    }
}

// x >= 0 reduced once for the precision in force, and again only when a
// retry of correctly_rounded asks for more limbs than it was reduced for.
class reduction {
public:
    explicit reduction(const lfloat& x) : x_(x) {}
    const reduced& here() {
        if (limbs_ < lf_prec_limbs) {
            value_ = reduce_modulo_half_pi(x_);
            limbs_ = lf_prec_limbs;
        }
        return value_;
    }

private:
    const lfloat& x_;
    reduced value_;
    int limbs_ = 0;
};

// k mod 4 when x >= 0 is a multiple of PI/2 as multiple_of_half_pi judges,
// or -1. A multiple lies within its tolerance (a unit of the limb above x's
// last and two of its last) plus k |PI - pi| / 2 (half a unit of the limb
// above) of k pi/2: only a reduced value below four units of the limb above
// x's last needs the judging.
int exact_quadrant(const lfloat& x, reduction& reduced_x) {
    const lfloat bound = lf_scaled(lf_four, static_cast<std::int64_t>(x.exp()) + 1 - lf_prec_limbs);
    lfloat r;
    {
        guard_precision guard(2);
        r = lf_abs(reduced_x.here().r);
    }
    if (lf_compare(&r, &bound) > 0) return -1;
    return multiple_of_half_pi(x);
}

// sin x (cosine: cos x) from the reduced x, at the current precision.
lfloat sin_or_cos(const reduced& x, bool cosine) {
    const lfloat r = lf_rounded(x.r);
    const int quadrant = x.quadrant;
    // sin: +sin r, +cos r, -sin r, -cos r; cos: +cos r, -sin r, -cos r, +sin r.
    const bool use_cos = (quadrant % 2 == 0) == cosine;
    lfloat value = use_cos ? sine_near_zero(half_pi() - lf_abs(r)) : sine_near_zero(r);
    const bool negative = cosine ? (quadrant == 1 || quadrant == 2) : (quadrant >= 2);
    if (negative) value.lf_negate();
    return value;
}

// sin x (cosine: cos x) of x >= 0, or with reciprocal its reciprocal (COSEC,
// SEC), rounded once. At multiples of PI/2, judged at the working precision
// where the argument was computed with the kept PI, the value is exactly 0 or
// +-1, and the reciprocal of 0 is a division by zero.
lfloat sin_or_cos_of(const lfloat& x, bool cosine, bool reciprocal = false) {
    reduction reduced_x(x);
    const int quadrant = exact_quadrant(x, reduced_x);
    if (quadrant >= 0) {
        static const int sine_of_quarter_turns[4] = {0, 1, 0, -1};
        const int value = sine_of_quarter_turns[(quadrant + (cosine ? 1 : 0)) % 4];
        if (value == 0 && reciprocal) lf_raise(lf_errors::division_by_zero);
        return value == 0 ? lfloat() : value > 0 ? lf_one : negated(lf_one);
    }
    return correctly_rounded([&] {
        const lfloat value = sin_or_cos(reduced_x.here(), cosine);
        return reciprocal ? lf_one / value : value;
    });
}

// sin x / cos x (cotangent: cos x / sin x), rounded once; at multiples of
// PI/2, 0 or the error of the pole.
lfloat tangent_or_cotangent(const lfloat& x, bool cotangent) {
    const lfloat ax = lf_abs(x);
    reduction reduced_x(ax);
    const int quadrant = exact_quadrant(ax, reduced_x);
    if (quadrant >= 0) {
        if ((quadrant % 2 == 1) != cotangent)
            lf_raise(cotangent ? lf_errors::division_by_zero : lf_errors::tan_undefined);
        return lfloat();
    }
    const lfloat t = correctly_rounded([&] {
        // tan x is +-tan r or -+cot r by the quadrant.
        const reduced& reduced_here = reduced_x.here();
        const lfloat r = lf_rounded(reduced_here.r);
        const lfloat s = sine_near_zero(r);
        const lfloat c = cosine_from_sine(s);
        const bool odd = reduced_here.quadrant % 2 == 1;
        lfloat ratio = (cotangent != odd) ? c / s : s / c;
        if (odd) ratio.lf_negate();
        return ratio;
    });
    return x.sign() < 0 ? negated(t) : t;
}

}   // namespace

lfloat lf_pi() {
    kept_pi& store = pi_store();
    if (store.rounded_limbs != lf_prec_limbs) {
        if (store.accurate_limbs < lf_prec_limbs + 2) {
            lfloat pi;
            {
                guard_precision guard(2);
                pi = chudnovsky_pi();
            }
            store.accurate = pi;
            store.accurate_limbs = lf_prec_limbs + 2;
        }
        store.rounded = lf_rounded(store.accurate);
        store.rounded_limbs = lf_prec_limbs;
    }
    return store.rounded;
}

void lf_forget_kept_pi() {
    pi_store() = kept_pi{};
}

lfloat half_pi() {
    return lf_div_small(lf_pi(), 2);
}

lfloat lf_sin(const lfloat& x) {
    const lfloat s = sin_or_cos_of(lf_abs(x), false);
    return x.sign() < 0 ? negated(s) : s;
}

lfloat lf_cos(const lfloat& x) {
    return sin_or_cos_of(lf_abs(x), true);
}

lfloat lf_tan(const lfloat& x) {
    return tangent_or_cotangent(x, false);
}

lfloat lf_sec(const lfloat& x) {
    return sin_or_cos_of(lf_abs(x), true, true);
}

lfloat lf_cosec(const lfloat& x) {
    const lfloat s = sin_or_cos_of(lf_abs(x), false, true);
    return x.sign() < 0 ? negated(s) : s;
}

lfloat lf_cot(const lfloat& x) {
    return tangent_or_cotangent(x, true);
}

lfloat lf_deg(const lfloat& x) {
    static const lfloat degrees("180.0");
    return correctly_rounded([&] { return (x * degrees) / lf_pi(); });
}

lfloat lf_rad(const lfloat& x) {
    static const lfloat degrees("180");
    return correctly_rounded([&] { return (x * lf_pi()) / degrees; });
}
