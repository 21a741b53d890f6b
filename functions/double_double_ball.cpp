// Balls of double-doubles to and from lfloat, in 64-bit integers. In: a
// value's first two limbs make an integer below 10^18, which a double-double
// holds exactly, and the next two another; they and the power of 10^9 that
// scales them are combined as balls. Out: the ball is scaled so that its
// midpoint N lies in [10^18, 10^27), three limbs before the point, and split
// exactly into A 10^9 + B + f (A below 10^18, B below 10^9, f in [0, 1)):
// the digits it prints and its limbs come from those.
#include "functions/double_double_ball.h"

#include <cassert>

#include "functions/double_double_tables.h"

namespace {

constexpr std::uint64_t BASE = LF_BASE;

constexpr std::uint64_t power_of_ten(int k) {
    std::uint64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

// 10^(9 k) as a ball, k within the table.
dd_ball limb_power_ball(std::int64_t k) {
    assert(k >= DD_POWER_MIN && k <= DD_POWER_MAX);
    return ball_of(dd_powers_of_limb[k - DD_POWER_MIN]);
}

// An integer below 2^63 as an exact double-double.
double_double exact_of(std::uint64_t n) {
    const double hi = static_cast<double>(n);
    const auto rest = static_cast<std::int64_t>(n - static_cast<std::uint64_t>(hi));
    return {hi, static_cast<double>(rest)};
}

// A ball y > 0 scaled: y 10^(9 (3 - exponent)) = A 10^9 + B + f within rad.
struct scaled_ball {
    std::int64_t exponent;   // in limbs, as lfloat's
    std::uint64_t a, b;
    double f, rad;
};

std::optional<scaled_ball> scaled(const dd_ball& y) {
    const double size = std::fabs(y.mid.hi);
    if (!(size > 1e-240 && size < 1e240) || !ball_is_narrow(y)) return std::nullopt;
    const dd_ball positive = y.mid.hi < 0 ? ball_negated(y) : y;
    // Limb exponent e: the value lies in [10^(9e - 9), 10^(9e)).
    std::int64_t e = static_cast<std::int64_t>(std::floor(std::log10(size) / 9)) + 1;
    for (int tries = 0; tries < 2; ++tries) {
        const dd_ball n = ball_mul(positive, limb_power_ball(3 - e));
        if (n.mid.hi < 1e18) {
            --e;
            continue;
        }
        if (n.mid.hi >= 1e27) {
            ++e;
            continue;
        }
        if (!(n.rad < 1e6)) return std::nullopt;
        // a0 10^9 is exact by Dekker, and hi less its head exact by
        // Sterbenz; the pieces left are integers below 2^40, but for lo's
        // fraction. a0 is off by a few hundred at most: carried into a.
        const double a0 = std::floor(n.mid.hi * 1e-9);
        const double_double head = dd_two_product(a0, 1e9);
        const double floor_lo = std::floor(n.mid.lo);
        std::int64_t b = static_cast<std::int64_t>(n.mid.hi - head.hi) -
                         static_cast<std::int64_t>(head.lo) + static_cast<std::int64_t>(floor_lo);
        std::int64_t carry = b / static_cast<std::int64_t>(BASE);
        if (b - carry * static_cast<std::int64_t>(BASE) < 0) --carry;
        b -= carry * static_cast<std::int64_t>(BASE);
        const auto a = static_cast<std::uint64_t>(static_cast<std::int64_t>(a0) + carry);
        if (a < BASE || a >= BASE * BASE) return std::nullopt;
        return scaled_ball{e, a, static_cast<std::uint64_t>(b), n.mid.lo - floor_lo, n.rad};
    }
    return std::nullopt;
}

int decimal_digits(std::uint64_t n) {
    int digits = 1;
    for (std::uint64_t p = 10; p <= n && digits < 19; p *= 10) ++digits;
    return digits;
}

lfloat from_limbs(int sign, std::int64_t exponent, std::uint64_t a, std::uint64_t b,
                  std::int32_t last = 0) {
    const std::int32_t limbs[4] = {static_cast<std::int32_t>(a / BASE),
                                   static_cast<std::int32_t>(a % BASE),
                                   static_cast<std::int32_t>(b), last};
    return lf_from_limbs(sign, exponent, limbs, 4);
}

}   // namespace

std::optional<dd_ball> ball_reciprocal(const dd_ball& b) {
    const double least = ball_least(b);
    if (!(least > 0)) return std::nullopt;
    const double z = 1 / b.mid.hi;
    const dd_ball e = ball_sub(ball_of(1.0), ball_mul_double(b, z));
    const double reach = ball_size(e);
    if (!(reach < 0x1p-40)) return std::nullopt;
    const dd_ball series = ball_add(ball_of(1.0), ball_add(e, ball_mul(e, e)));
    dd_ball r = ball_mul_double(series, z);
    r.rad = dd_up(r.rad + std::fabs(z) * reach * reach * reach * 2);
    return r;
}

std::optional<dd_ball> ball_of(const lfloat& x) {
    if (x.is_zero()) return ball_of(0.0);
    // |x| in [10^-243, 10^243): the powers of 10^9 below stay in the table.
    if (x.exp() < -26 || x.exp() > 27) return std::nullopt;
    const std::int32_t* limbs = x.limbs();
    const int n = x.length();
    const auto pair = [&](int i) {
        return (i < n ? static_cast<std::uint64_t>(limbs[i]) * BASE : 0) +
               (i + 1 < n ? static_cast<std::uint64_t>(limbs[i + 1]) : 0);
    };
    const std::int64_t e = x.exp();
    dd_ball value;
    if (n <= 2) {
        value = ball_mul({exact_of(pair(0)), 0}, limb_power_ball(e - 2));
    } else {
        dd_ball integer =
            ball_add(ball_mul_double({exact_of(pair(0)), 0}, 1e18), {exact_of(pair(2)), 0});
        if (n > 4) integer.rad = dd_up(integer.rad + 1);   // the limbs past the fourth
        value = ball_mul(integer, limb_power_ball(e - 4));
    }
    return x.sign() < 0 ? ball_negated(value) : value;
}

std::optional<lfloat> ball_rounded_as_shown(const dd_ball& y, int digits, int limbs) {
    assert(limbs >= 2 && limbs <= 3 && digits <= 9 * limbs - 10);
    const std::optional<scaled_ball> s = scaled(y);
    if (!s) return std::nullopt;
    // Printing rounds half up at the digits'th digit, a unit of 10^k: the
    // ball prints as one where no point at which that rounding turns lies
    // within its reach of N, nor within the distance of N rounded to
    // `limbs` limbs (one, or 10^9 for two limbs), which is what is kept.
    const int k = decimal_digits(s->a) + 9 - digits;
    const std::uint64_t leading = power_of_ten(decimal_digits(s->a) - 1);
    if (s->a == leading || s->a + 1 == 10 * leading) return std::nullopt;   // near a power of ten
    __extension__ using u128 = unsigned __int128;
    const u128 unit = static_cast<u128>(power_of_ten(k / 2)) * power_of_ten(k - k / 2);
    // (N's integer part + unit / 2) mod unit; 10^9 A only counts below 10^k.
    const u128 below = k > 9 ? static_cast<u128>(s->a % power_of_ten(k - 9)) * BASE + s->b
                             : s->b % power_of_ten(k);
    u128 m = below + unit / 2;
    if (m >= unit) m -= unit;
    const u128 reach = static_cast<u128>(std::ceil(s->rad)) + 1 + (limbs == 3 ? 1 : BASE);
    if (m < reach || m + reach >= unit) return std::nullopt;
    // N rounded half up to the limbs.
    std::uint64_t a = s->a, b = s->b;
    if (limbs == 3) {
        if (s->f >= 0.5 && ++b == BASE) {
            b = 0;
            ++a;
        }
    } else {
        if (b >= BASE / 2) ++a;
        b = 0;
    }
    if (a >= BASE * BASE) return std::nullopt;
    return from_limbs(y.mid.hi < 0 ? -1 : 1, s->exponent, a, b);
}

std::optional<lfloat> ball_midpoint(const dd_ball& y, int digits, decimal_error& error) {
    const std::optional<scaled_ball> s = scaled(y);
    // Narrow against the scaled value itself, A 10^9 and more: against its
    // least, 10^18, a ball of an argument past its fourth limb (SIN(PI/3),
    // where 1.047... keeps 27 decimals) would be refused as nine digits too
    // wide.
    if (!s || !(s->rad * std::pow(10.0, digits + 6) < static_cast<double>(s->a) * 1e9))
        return std::nullopt;
    // The fourth limb from f, within one unit below it.
    const auto last = static_cast<std::int32_t>(std::floor(s->f * 1e9));
    error.units = dd_up(s->rad * 1e9 + 2);
    error.exponent = 9 * (s->exponent - 4);
    return from_limbs(y.mid.hi < 0 ? -1 : 1, s->exponent, s->a, s->b, std::min(last, LF_BASE - 1));
}
