// Balls of double-doubles to and from lfloat. A value's first four limbs
// make an integer N below 10^36 < 2^120, which a double-double holds within
// u^2 of itself; N and the power of 10^9 that scales it are multiplied as
// balls. Back, the ball is scaled so that N lies in [10^27, 10^36), N's
// midpoint read exactly into a 128-bit integer, and the radius rounded up
// to whole units of N.
#include "functions/double_double_ball.h"

#include <cassert>

#include "functions/double_double_tables.h"

namespace {

// 128-bit integers, a GCC and Clang extension.
__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

constexpr u128 limb_power(int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) p *= LF_BASE;
    return p;
}

constexpr u128 N_LEAST = limb_power(3), N_BOUND = limb_power(4);   // 10^27, 10^36

// 10^(9 k) as a ball, k within the table.
dd_ball limb_power_ball(std::int64_t k) {
    assert(k >= DD_POWER_MIN && k <= DD_POWER_MAX);
    return ball_of(dd_powers_of_limb[k - DD_POWER_MIN]);
}

// A ball y > 0 as integers: its value times 10^(9 (4 - exponent)) lies in
// [low, high] within [10^27, 10^36), and mid is the midpoint's floor.
struct scaled_ball {
    std::int64_t exponent;   // in limbs, as lfloat's
    u128 mid, low, high;
};

std::optional<scaled_ball> scaled(const dd_ball& y) {
    const double size = std::fabs(y.mid.hi);
    if (!(size > 1e-240 && size < 1e240) || !ball_is_narrow(y)) return std::nullopt;
    const dd_ball positive = y.mid.hi < 0 ? ball_negated(y) : y;
    // Limb exponent e: the value lies in [10^(9e - 9), 10^(9e)).
    std::int64_t e = static_cast<std::int64_t>(std::floor(std::log10(size) / 9)) + 1;
    for (int tries = 0; tries < 2; ++tries) {
        const dd_ball n = ball_mul(positive, limb_power_ball(4 - e));
        if (n.mid.hi < 1e27) {
            --e;
            continue;
        }
        if (n.mid.hi >= 1e36) {
            ++e;
            continue;
        }
        // hi is an integer (above 2^89); lo's floor is exact, its fraction
        // below 1.
        const double floor_lo = std::floor(n.mid.lo);
        const i128 mid = static_cast<i128>(n.mid.hi) + static_cast<i128>(floor_lo);
        if (!(n.rad < 1e30)) return std::nullopt;
        const i128 reach = static_cast<i128>(std::ceil(n.rad));
        const i128 low = mid - reach, high = mid + 1 + reach;
        if (low < static_cast<i128>(N_LEAST) || high >= static_cast<i128>(N_BOUND))
            return std::nullopt;
        return scaled_ball{e, static_cast<u128>(mid), static_cast<u128>(low),
                           static_cast<u128>(high)};
    }
    return std::nullopt;
}

int decimal_digits(u128 n) {
    int digits = 1;
    for (u128 p = 10; p <= n && digits < 39; p *= 10) ++digits;
    return digits;
}

u128 power_of_ten(int k) {
    u128 p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

lfloat from_integer(int sign, std::int64_t exponent, u128 n) {
    assert(n < N_BOUND);
    std::int32_t limbs[4];
    for (int k = 3; k >= 0; --k) {
        limbs[k] = static_cast<std::int32_t>(n % LF_BASE);
        n /= LF_BASE;
    }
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
    // |x| in [10^-243, 10^243): x = m 10^(9 k) with m < 10^36 and k in the table.
    if (x.exp() < -26 || x.exp() > 27) return std::nullopt;
    const std::int64_t k = static_cast<std::int64_t>(x.exp()) - 4;
    const std::int32_t* limbs = x.limbs();
    const int n = x.length();
    u128 m = 0;
    for (int i = 0; i < 4; ++i) m = m * LF_BASE + static_cast<u128>(i < n ? limbs[i] : 0);
    // m = hi + lo within u^2 |hi|: hi is m rounded, lo what is left rounded.
    const double hi = static_cast<double>(m);
    const double lo = static_cast<double>(static_cast<i128>(m) - static_cast<i128>(hi));
    dd_ball integer{dd_fast_two_sum(hi, lo), dd_up(hi * DD_U2)};
    if (n > 4) integer.rad = dd_up(integer.rad + 1);   // the limbs past the fourth
    dd_ball value = ball_mul(integer, limb_power_ball(k));
    return x.sign() < 0 ? ball_negated(value) : value;
}

std::optional<lfloat> ball_rounded_as_shown(const dd_ball& y, int digits, int limbs) {
    assert(limbs >= 1 && limbs <= 3 && digits <= 9 * limbs);
    const std::optional<scaled_ball> s = scaled(y);
    if (!s) return std::nullopt;
    // Printing rounds half up at the digits'th digit: a unit of 10^(d - digits).
    const int d = decimal_digits(s->low);
    if (decimal_digits(s->high) != d) return std::nullopt;
    const u128 unit = power_of_ten(d - digits);
    const auto shown = [&](u128 n) { return (n + unit / 2) / unit; };
    if (shown(s->low) != shown(s->high)) return std::nullopt;
    // The midpoint rounded half up to `limbs` limbs (its fraction below 1
    // cannot carry it over a half), kept only when it prints so too.
    const u128 place = limb_power(4 - limbs);
    const u128 rounded = (s->mid + place / 2) / place * place;
    if (rounded >= N_BOUND || decimal_digits(rounded) != d || shown(rounded) != shown(s->low))
        return std::nullopt;
    return from_integer(y.mid.hi < 0 ? -1 : 1, s->exponent, rounded);
}

std::optional<lfloat> ball_midpoint(const dd_ball& y, int digits, decimal_error& error) {
    const std::optional<scaled_ball> s = scaled(y);
    if (!s) return std::nullopt;
    const double reach = static_cast<double>(s->high - s->mid);
    if (!(reach * std::pow(10.0, digits + 6) < static_cast<double>(s->low))) return std::nullopt;
    error.units = reach;
    error.exponent = 9 * (s->exponent - 4);
    return from_integer(y.mid.hi < 0 ? -1 : 1, s->exponent, s->mid);
}
