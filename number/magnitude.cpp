#include "number/magnitude.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Each double operation is off by at most half a unit in 2^-52 of its
// result; a factor of this size on every step covers them with room.
constexpr double up = 1 + 1e-14;
constexpr double down = 1 - 1e-14;
constexpr std::int64_t huge_exponent = INT64_MAX / 4;

// 10^k for k = 0 .. 22, exact doubles.
constexpr double powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^-k for k = 0 .. 30, each the double nearest it, as pow gives them.
constexpr double negative_powers_of_ten[31] = {
    1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
    1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21,
    1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30};

// 10^k for an integer k, as pow gives it.
double power_of_ten(std::int64_t k) {
    if (k >= 0 && k <= 22) return powers_of_ten[k];
    if (k < 0 && k >= -30) return negative_powers_of_ten[-k];
    return std::pow(10.0, static_cast<double>(k));
}

magnitude normalized(double m, std::int64_t e) {
    if (!(m > 0)) return {};
    if (std::isinf(m)) return magnitude::infinite();
    // Most sizes lie within 10^+-22 of [1, 10): an exact power of ten from
    // the table, found by comparison, does what log10 and pow do, without
    // their cost.
    int shift = 0;
    if (m >= 10 && m < 1e22) {
        while (m >= powers_of_ten[shift + 1]) ++shift;
    } else if (m < 1 && m >= 1e-21) {
        while (m * powers_of_ten[-shift] < 1) --shift;
    } else if (m >= 10 || m < 1) {
        shift = static_cast<int>(std::floor(std::log10(m)));
    }
    if (shift > 0) {
        m /= shift <= 22 ? powers_of_ten[shift] : std::pow(10.0, shift);
    } else if (shift < 0) {
        m *= shift >= -22 ? powers_of_ten[-shift] : std::pow(10.0, -shift);
    }
    e += shift;
    // log10 and pow are not exact: put m back into [1, 10) from the side it
    // left, keeping it a bound (a step of 10 is exact enough at these sizes).
    while (m >= 10) m /= 10, ++e;
    while (m < 1) m *= 10, --e;
    if (e > huge_exponent) return magnitude::infinite();
    if (e < -huge_exponent) return {1, -huge_exponent};
    return {m, e};
}

// A double near the first three limbs of x, and the exponent of its unit.
double leading(const lfloat& x, std::int64_t& e) {
    double lead = x.limbs()[0];
    if (x.length() > 1) lead += x.limbs()[1] / 1e9;
    if (x.length() > 2) lead += x.limbs()[2] / 1e18;
    e = 9 * (static_cast<std::int64_t>(x.exp()) - 1);
    return lead;
}

}   // namespace

magnitude magnitude::of(double v) {
    return normalized(v * up, 0);
}

magnitude magnitude::upper(const lfloat& x) {
    if (x.is_zero()) return {};
    std::int64_t e = 0;
    // The limbs past the third add less than 10^-18 of the leading one.
    const double lead = leading(x, e) * (1 + 1e-13);
    return normalized(lead, e);
}

magnitude magnitude::lower(const lfloat& x) {
    if (x.is_zero()) return {};
    std::int64_t e = 0;
    const double lead = leading(x, e) * down;
    return normalized(lead, e);
}

magnitude magnitude::unit(const lfloat& x, int limbs) {
    if (x.is_zero()) return {};
    return normalized(1.0, 9 * (static_cast<std::int64_t>(x.exp()) - limbs));
}

magnitude magnitude::infinite() {
    return {1, huge_exponent + 1};
}

bool magnitude::is_infinite() const {
    return e > huge_exponent;
}

double magnitude::log10() const {
    if (is_zero()) return -INFINITY;
    if (is_infinite()) return INFINITY;
    return std::log10(m) + static_cast<double>(e);
}

lfloat magnitude::to_lfloat() const {
    if (is_zero()) return {};
    // m * 10^e = v * 10^(9 q) with v = m * 10^r in [1, 10^9).
    const std::int64_t q = e >= 0 ? e / 9 : -((-e + 8) / 9);
    const int r = static_cast<int>(e - 9 * q);
    const double v = m * power_of_ten(r) * up;
    std::int64_t high = static_cast<std::int64_t>(v);
    std::int64_t low = static_cast<std::int64_t>((v - static_cast<double>(high)) * 1e9) + 2;
    if (low >= LF_BASE) low -= LF_BASE, ++high;
    std::int32_t buffer[3] = {static_cast<std::int32_t>(high / LF_BASE),
                              static_cast<std::int32_t>(high % LF_BASE),
                              static_cast<std::int32_t>(low)};
    // Beyond the exponents an lfloat holds: the largest or the least one.
    const std::int64_t exponent = std::clamp<std::int64_t>(q + 2, INT32_MIN + 4, INT32_MAX);
    lfloat result;
    lf_raised_precision raised(3);
    result.lf_normalize(1, exponent, buffer, 3);
    return result;
}

magnitude operator+(magnitude a, magnitude b) {
    if (a.is_zero()) return b;
    if (b.is_zero()) return a;
    if (a.is_infinite() || b.is_infinite()) return magnitude::infinite();
    if (a.e < b.e) std::swap(a, b);
    const std::int64_t d = a.e - b.e;
    if (d > 30) return normalized(a.m * (1 + 1e-13), a.e);
    return normalized((a.m + b.m * power_of_ten(-d)) * up, a.e);
}

magnitude operator*(magnitude a, magnitude b) {
    if (a.is_zero() || b.is_zero()) return {};
    if (a.is_infinite() || b.is_infinite()) return magnitude::infinite();
    return normalized(a.m * b.m * up, a.e + b.e);
}

magnitude operator/(magnitude a, magnitude b) {
    if (a.is_zero()) return {};
    if (b.is_zero() || a.is_infinite()) return magnitude::infinite();
    if (b.is_infinite()) return {1, -huge_exponent};
    return normalized(a.m / b.m * up, a.e - b.e);
}

magnitude lower_difference(magnitude a, magnitude b) {
    if (a.is_zero() || a.is_infinite() || b.is_infinite()) return {};
    if (b.is_zero()) return a;
    if (a.e < b.e) return {};
    const std::int64_t d = a.e - b.e;
    if (d > 30) return normalized(a.m * (1 - 1e-13), a.e);
    const double difference = a.m - b.m * power_of_ten(-d) * up - 1e-14 * a.m;
    return difference > 0 ? normalized(difference, a.e) : magnitude{};
}

bool operator<(magnitude a, magnitude b) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() && !b.is_zero();
    return a.e < b.e || (a.e == b.e && a.m < b.m);
}

magnitude max(magnitude a, magnitude b) {
    return a < b ? b : a;
}

magnitude raised_to(magnitude a, double k) {
    if (a.is_zero()) return k > 0 ? magnitude{} : magnitude::infinite();
    if (a.is_infinite()) return k > 0 ? magnitude::infinite() : magnitude{1, -huge_exponent};
    const double l = a.log10() * k;
    if (!std::isfinite(l) || std::abs(l) > 9e17)
        return l > 0 ? magnitude::infinite() : magnitude{1, -huge_exponent};
    // The error of l grows with its size; a slack of 10^-12 of it covers it.
    const double bound = l + 1e-12 * (std::abs(l) + 1);
    const double whole = std::floor(bound);
    return normalized(std::pow(10.0, bound - whole) * up, static_cast<std::int64_t>(whole));
}

magnitude square_root(magnitude a) {
    return raised_to(a, 0.5);
}

magnitude exponential(double x) {
    if (!(x <= 2e18)) return magnitude::infinite();   // NaN too
    if (x < -2e18) return {1, -huge_exponent};        // below any exponent a bound meets
    const double l = x / std::log(10.0);
    const double bound = l + 1e-12 * (std::abs(l) + 1);
    const double whole = std::floor(bound);
    return normalized(std::pow(10.0, bound - whole) * up, static_cast<std::int64_t>(whole));
}

magnitude lower_reciprocal(magnitude a) {
    if (a.is_zero()) return magnitude::infinite();
    if (a.is_infinite()) return {};
    return normalized(1 / a.m * down, -a.e);
}

double to_double(magnitude a) {
    if (a.is_zero()) return 0;
    if (a.e > 308) return INFINITY;
    if (a.e < -300) return 1e-300;   // still a bound from above
    return a.m * power_of_ten(a.e) * up;
}
