// PI, the trigonometric functions and the angle conversions.
//
// PI sums the Chudnovsky series by binary splitting. SIN and COS reduce their
// argument modulo pi/2 with pi carried to as many extra limbs as the
// reduction consumes, and evaluate the sine of the reduced argument by a
// short Taylor series on it divided by 3^k, tripled back k times (in
// fixed-point limbs up to 400 digits), the cosine as 1 - 2 sin^2(r/2). A
// short fraction up to 1.5 takes the binary splitting of its series instead,
// and TAN one splitting of exp(i x) for both. Arguments that are what an
// expression such as k*PI/2 computes with the kept PI give the exact values
// the user means.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <numeric>
#include <vector>

#include "functions/circle_splitting.h"
#include "functions/fixed_sine.h"
#include "functions/functions.h"
#include "functions/operation_costs.h"
#include "functions/pi_limbs.h"
#include "functions/ratio_series.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/splitting_sums.h"
#include "functions/square_root.h"
#include "functions/trigonometric.h"
#include "functions/working_precision.h"

namespace {

const lfloat one_half("0.5");

// ---- PI ---------------------------------------------------------------------

// The Chudnovsky series (D. V. and G. V. Chudnovsky, 1988), with
// p(k) = -(6k-5)(2k-1)(6k-1), q(k) = k^3 640320^3 / 24 and
// a(k) = 13591409 + 545140134 k:
//   pi = 426880 sqrt(10005) / sum_k a(k) p(1) ... p(k) / (q(1) ... q(k)),
// each term more than 14.18 digits below the last (|p(k) / q(k)| < 72 * 24 /
// 640320^3). Summed by binary splitting (B. Haible and T. Papanikolaou, 1998;
// Brent & Zimmermann, "Modern Computer Arithmetic", 4.9.1): with p(0) = q(0)
// = 1, the sum over the terms [0, n) is T / Q of splitting_sums.h, where
//   T = sum over l <= k < r of a(k) p(l) ... p(k) q(k+1) ... q(r-1)
// for a range [l, r). A single term is P = p(k), Q = q(k), T = a(k) p(k);
// for the k < 10^5 of any precision p(k), k^3, 640320^3 / 24 and a(k) are
// machine integers, and Q and T exact products of two of them.
range_sum chudnovsky_range(int l, int r, bool with_p) {
    if (r - l == 1) {
        const std::int64_t k = l;
        if (k == 0) return {integer(1), integer(1), integer(13591409)};
        const std::int64_t p = -(6 * k - 5) * (2 * k - 1) * (6 * k - 1);
        const lfloat q = integer(k * k * k) * integer(std::int64_t{640320} * 640320 * 26680);
        return {integer(p), q, integer(13591409 + 545140134 * k) * integer(p)};
    }
    const int m = (l + r) / 2;
    return joined(chudnovsky_range(l, m, true), chudnovsky_range(m, r, with_p), with_p);
}

}   // namespace

// The integers are exact until a product outgrows the working limbs plus one
// guard limb, then rounded to them: each rounding errs by at most u, a unit
// of the guard limb relative to the number, 10^-9 of a unit of the last
// working limb. A join rounds three times, and P1 T2 lies 14
// digits below T1 Q2, so nothing cancels: relative errors add up the tree, at
// most 3 (2^depth - 1) u over `depth` levels, below 10^-5 of a unit of the
// last limb for the n < 2^10 terms of any precision.
lfloat chudnovsky_pi() {
    // The terms after the first n lie below 10^(-14.18 n) 41 n of the sum.
    const int n = static_cast<int>(9.0 * lf_prec_limbs / 14.18) + 2;
    range_sum sum;
    {
        guard_precision guard(1);
        sum = chudnovsky_range(0, n, false);
    }
    return lf_mul_small(sqrt_unrounded(lfloat("10005")), 426880) * sum.q / sum.t;
}

namespace {

// The kept pi: its stored limbs up to 2000 digits and their guard limbs
// (a cold PI costs no series), past them computed once with two guard limbs
// at the largest precision asked for so far (a huge argument's reduction
// asks for as many digits as it has before its point), and handed out rounded to the precision in
// force, so a change of precision gets what a first call there would
// compute. Each thread keeps its own, so that no lock is taken on a call.
struct kept_pi {
    lfloat accurate;
    int accurate_limbs = 0;
    lfloat rounded;
    int rounded_limbs = 0;
};

kept_pi& pi_store() {
    thread_local kept_pi store;
    return store;
}

}   // namespace

// ---- The sine near zero -------------------------------------------------------

namespace {

// sin t for 10^-4 <= |t| <= pi/2 in fixed-point limbs, where they hold the
// working limbs and two more: the kernel's error, below 4 10^7 units of its
// last limb, is then below 0.04 units of the last working limb of a sine of
// at least 10^-4, whose first limb is the first after the point. Nothing
// outside that.
std::optional<lfloat> sine_in_fixed_limbs(const lfloat& t) {
    static const lfloat smallest("1e-4");
    const int n = lf_prec_limbs + 2;
    const lfloat size = lf_abs(t);
    if (n > FIXED_LIMBS || lf_compare(&size, &smallest) < 0) return std::nullopt;
    lfloat s = lf_rounded(lfloat_from(sine_in_fixed_point(size, n), 0));
    if (t.sign() < 0) s.lf_negate();
    return s;
}

}   // namespace

// sin t for |t| <= pi/2, with an error of a few units of the last limb: the
// series sin u = u (1 - u^2 / (2 3) + u^4 / (2 3 4 5) - ...) on u = t / 3^k,
// then k triplings sin 3u = sin u (3 - 4 sin^2 u). Below pi/6 a tripling does
// not raise the relative error (Brent & Zimmermann, "Modern Computer
// Arithmetic", 4.3.4; Muller, "Elementary Functions", 11.2). k balances the
// triplings, two full products each, against the terms they save, by the
// costs of operation_costs.h.
lfloat sine_near_zero(const lfloat& t) {
    if (t.is_zero()) return t;
    if (std::optional<lfloat> s = sine_in_fixed_limbs(t)) return *s;
    assert(std::fabs(lf_double_estimate(t)) <= 1.5707963268);
    const double digits = 9.0 * lf_prec_limbs + 2;
    const double lg = 2 * lf_log10_estimate(t);   // of t^2
    const double limbs = lf_prec_limbs;
    const double tripling_cost =
        square_cost(limbs) + product_cost(limbs) + small_product_cost(limbs) + sum_cost(limbs);
    const double log_9 = std::log10(9.0);
    const int k = cheapest_reduction(lg, log_9, 2, tripling_cost);
    lfloat u = t;
    for (int left = k; left > 0; left -= 18) {   // 3^18 < 10^9
        std::uint32_t divisor = 1;
        for (int i = 0; i < std::min(left, 18); ++i) divisor *= 3;
        u = lf_div_small(u, divisor);
    }
    std::vector<std::uint32_t> divisors(series_terms(lg - log_9 * k, digits, 2));
    for (std::size_t i = 0; i < divisors.size(); ++i)
        divisors[i] = static_cast<std::uint32_t>((2 * i + 2) * (2 * i + 3));
    lfloat s = u * ratio_series(negated(u * u), divisors);
    static const lfloat three("3");
    for (int i = 0; i < k; ++i) s = s * (three - lf_mul_small(s * s, 4));
    return s;
}

// cos t = 1 - 2 sin^2(t / 2) for |t| <= pi/4 (and a little), to a few units
// of its last limb: the sine's error of a few units in its last limb weighs
// 2 sin^2(t / 2) <= 0.3 in a result of at least 0.7. Beside sin(pi/2 - |t|)
// the series runs on an argument a quarter the size and more, with fewer
// terms and reductions.
lfloat cosine_near_zero(const lfloat& t) {
    const lfloat h = sine_near_zero(lf_div_small(t, 2));
    return lf_one - lf_mul_small(h * h, 2);
}

// cos t from s = sin t for |t| <= pi/4, where 1 - s^2 >= 1/2 cancels nothing.
lfloat cosine_from_sine(const lfloat& s) {
    assert(std::fabs(lf_double_estimate(s)) <= 0.9975);   // |t| up to 1.5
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

// The reduction takes pi to as many digits as x has before its point: past
// 10^100000 the first call would take more than a second.
constexpr long long reducible_digits = 100000;   // |x| < 10^100000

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
    if (lf_leading_exponent(x) >= reducible_digits) lf_raise(lf_errors::trigonometric_argument);
    const int working_limbs = lf_prec_limbs;
    const int whole_limbs = std::max(x.exp(), 1);
    int extra = whole_limbs + 2;
    for (;;) {
        guard_precision guard(extra);
        const lfloat half = half_pi();
        // n has at most whole_limbs limbs, and a quotient with two more
        // finds it: where it rounds across a half, n is off by one and |r|
        // exceeds pi/4 by about 10^-18, which nothing after minds.
        lfloat n;
        {
            precision_in_limbs quotient(whole_limbs + 2);
            n = lf_int(lf_rounded(x) / lf_rounded(half) + one_half);
        }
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
            return result;   // the second test a safety net: no reducible argument comes near it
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
    lfloat value = use_cos ? cosine_near_zero(r) : sine_near_zero(r);
    const bool negative = cosine ? (quadrant == 1 || quadrant == 2) : (quadrant >= 2);
    if (negative) value.lf_negate();
    return value;
}

// Whether 0 < x <= 1.5, which is no multiple of PI/2 as exact_quadrant
// judges: the nearest, PI/2, lies 0.07 away.
bool below_first_multiple(const lfloat& x) {
    static const lfloat largest("1.5");
    return !x.is_zero() && lf_compare(&x, &largest) <= 0;
}

// A short x > 0 as a / b in lowest terms: the splittings' numbers grow with
// b, and 0.75 goes as 3 / 4.
bool as_lowest_short_fraction(const lfloat& x, short_fraction& f) {
    if (!as_short_fraction(x, f)) return false;
    const std::uint64_t common = std::gcd(static_cast<std::uint64_t>(f.a), f.b);
    f.a /= static_cast<std::int64_t>(common);
    f.b /= common;
    return true;
}

// sin x (cosine: cos x) for a short x = a / b >= 0 up to 1.5, where neither
// series cancels more than a digit, by binary splitting of its Taylor series
// on x itself: sin x = x (1 - x^2 / (2 3) + ...), cos x = 1 - x^2 / (1 2) + ...
// At every precision this beats the reduction and ratio_series wherever a
// and b fit (at 100 digits SIN(0.37) takes 64k instructions, not 91k).
// With reciprocal, 1 / sin x or 1 / cos x, from the series' quotient turned
// over. False when x is longer, larger or its a and b too large for it.
bool short_sine_or_cosine(const lfloat& x, bool cosine, lfloat& value, bool reciprocal = false) {
    short_fraction f;
    if (!below_first_multiple(x) || !as_lowest_short_fraction(x, f) || f.a >= 46341) return false;
    const int terms = series_terms(2 * lf_log10_estimate(x), 9.0 * lf_prec_limbs + 2, 2) + 1;
    const std::uint64_t b = f.b * f.b;
    const std::uint64_t last = static_cast<std::uint64_t>(2 * terms + 1) * (2 * terms + 2);
    if (b >= (std::uint64_t{1} << 31) / last) return false;   // b d_j < 2^31
    std::vector<std::uint32_t> divisors(terms);
    for (int i = 0; i < terms; ++i)
        divisors[i] = static_cast<std::uint32_t>(cosine ? (2 * i + 1) * (2 * i + 2)
                                                        : (2 * i + 2) * (2 * i + 3));
    const series_quotient sum = ratio_series_quotient(-f.a * f.a, b, divisors);
    if (reciprocal)
        value = sum.denominator / (cosine ? sum.numerator : sum.numerator * x);
    else
        value = cosine ? sum.numerator / sum.denominator : sum.numerator / sum.denominator * x;
    return true;
}

// cos x and sin x over a common scale for a short x = a / b >= 0 up to 1.5,
// from one splitting of the series of exp(i x): for the tangent, which is then
// one quotient. False when x is longer, larger or a and b too large for it.
bool short_circle_point(const lfloat& x, circle_point& point) {
    short_fraction f;
    if (!below_first_multiple(x) || !as_lowest_short_fraction(x, f)) return false;
    // Below 40 limbs a longer fraction costs more than the sine of the
    // reduced argument with its cosine and quotient (at 100 digits 1.23
    // costs the same either way, 1.234 more by the splitting).
    if (lf_prec_limbs < 40 && static_cast<std::uint64_t>(f.a) * f.b > 20000) return false;
    const int terms = circle_terms(lf_log10_estimate(x), 9.0 * lf_prec_limbs + 2);
    if (f.b * static_cast<std::uint64_t>(terms) >= (std::uint64_t{1} << 31)) return false;
    point = circle_point_of_fraction(f.a, f.b, terms);
    return true;
}

// sin x (cosine: cos x) of x >= 0, or with reciprocal its reciprocal (COSEC,
// SEC), rounded once. At multiples of PI/2, judged at the working precision
// where the argument was computed with the kept PI, the value is exactly 0 or
// +-1, and the reciprocal of 0 is a division by zero.
lfloat sin_or_cos_of(const lfloat& x, bool cosine, bool reciprocal = false) {
    reduction reduced_x(x);
    const int quadrant = below_first_multiple(x) ? -1 : exact_quadrant(x, reduced_x);
    if (quadrant >= 0) {
        static const int sine_of_quarter_turns[4] = {0, 1, 0, -1};
        const int value = sine_of_quarter_turns[(quadrant + (cosine ? 1 : 0)) % 4];
        if (value == 0 && reciprocal) lf_raise(lf_errors::division_by_zero);
        return value == 0 ? lfloat() : value > 0 ? lf_one : negated(lf_one);
    }
    const short_kernel kernel =
        reciprocal ? (cosine ? short_sec : short_cosec) : (cosine ? short_cos : short_sin);
    if (std::optional<lfloat> r = short_value(x, kernel)) return *r;
    return correctly_rounded([&] {
        lfloat value;
        if (short_sine_or_cosine(x, cosine, value, reciprocal)) return value;
        value = sin_or_cos(reduced_x.here(), cosine);
        return reciprocal ? lf_one / value : value;
    });
}

// sin x / cos x (cotangent: cos x / sin x), rounded once; at multiples of
// PI/2, 0 or the error of the pole.
lfloat tangent_or_cotangent(const lfloat& x, bool cotangent) {
    const lfloat ax = lf_abs(x);
    reduction reduced_x(ax);
    const int quadrant = below_first_multiple(ax) ? -1 : exact_quadrant(ax, reduced_x);
    if (quadrant >= 0) {
        if ((quadrant % 2 == 1) != cotangent)
            lf_raise(cotangent ? lf_errors::division_by_zero : lf_errors::tan_undefined);
        return lfloat();
    }
    const std::optional<lfloat> short_t = short_value(ax, cotangent ? short_cot : short_tan);
    const lfloat t = short_t ? *short_t : correctly_rounded([&] {
        if (circle_point p; short_circle_point(ax, p))
            return cotangent ? p.cosine / p.sine : p.sine / p.cosine;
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
        constexpr int stored = static_cast<int>(std::size(pi_limbs));
        if (store.accurate_limbs < lf_prec_limbs + 2 && lf_prec_limbs + 2 <= stored) {
            // As many limbs as the series would give: rounding reads the
            // first dropped limb alone, and a short value rounds cheaply.
            store.accurate = lf_from_limbs(1, 1, pi_limbs, lf_prec_limbs + 2);
            store.accurate_limbs = lf_prec_limbs + 2;
        } else if (store.accurate_limbs < lf_prec_limbs + 2) {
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
    if (!x.is_zero() && rounds_to_itself(x)) return odd_function_near_zero(x, -1);
    const lfloat s = sin_or_cos_of(lf_abs(x), false);
    return x.sign() < 0 ? negated(s) : s;
}

lfloat lf_cos(const lfloat& x) {
    return sin_or_cos_of(lf_abs(x), true);
}

lfloat lf_tan(const lfloat& x) {
    if (!x.is_zero() && rounds_to_itself(x)) return odd_function_near_zero(x, 1);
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

namespace {

// The -2nd power of a lower bound of the denominator (|cos| for TAN and SEC,
// |sin| for COT and COSEC) over the ball, from its value at the midpoint
// less the radius; infinite when the ball may reach a zero of it.
magnitude over_squared_denominator(magnitude at_mid, magnitude radius) {
    const magnitude least = lower_difference(at_mid, radius);
    return least.is_zero() ? magnitude::infinite() : raised_to(least, -2);
}

}   // namespace

// The denominator at the midpoint is 1 / sqrt(1 + t^2), t the value.
magnitude lf_tan_cot_slope(const ball_argument& x) {
    return over_squared_denominator(
        lower_reciprocal(square_root(magnitude::of(1) + x.value_size * x.value_size)), x.radius);
}

// The denominator at the midpoint is 1 / |s|, s the value.
magnitude lf_sec_cosec_slope(const ball_argument& x) {
    return over_squared_denominator(lower_reciprocal(x.value_size), x.radius);
}
