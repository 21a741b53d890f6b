// The built-ins in double-double balls. Each reduces its argument to a small
// interval, sums a Taylor series there by Horner's rule with the tabled
// coefficients, and adds the series' remainder to the radius; the ball
// arithmetic bounds every rounding, the argument's radius and the tables'
// own error. The methods are those of the correctly rounded double
// libraries (tables of exact points near the argument, a short series
// beside them: S. Gal, "Computing elementary functions: a new approach for
// achieving high accuracy and good performance", 1986; the CORE-MATH
// project, J.-M. Muller et al.), carried out in double-double.
#include "functions/short_kernels.h"

#include <cmath>

#include "functions/double_double_tables.h"

namespace {

// Horner's rule for sum_i sign^i c[first + step i] t^i, i = 0 .. last, in
// balls: sign is 1 or -1.
dd_ball series(const double_double* c, int first, int step, int last, int sign, const dd_ball& t) {
    dd_ball p = ball_of(c[first + step * last]);
    for (int i = last - 1; i >= 0; --i) {
        if (sign < 0) p = ball_negated(p);
        p = ball_add(ball_mul(p, t), ball_of(c[first + step * i]));
    }
    return p;
}

dd_ball widened(dd_ball a, double by) {
    a.rad = dd_up(a.rad + by);
    return a;
}

// a^n from above, for a small a >= 0.
double power_up(double a, int n) {
    double p = 1;
    for (int i = 0; i < n; ++i) p *= a;
    return dd_up(p);
}

// sin r and cos r of r = x - k pi/2 for |x| below 10^6 (|k| below 2^20), with the quadrant
// k mod 4. Beside the nearest j/64, r = j/64 + s with |s| <= 1/128, and
// sin r = sin(j/64) cos s + cos(j/64) sin s, cos r the like; the series of
// sin s and cos s stop at s^13 / 13! and s^12 / 12!, their next terms below
// 2^-140 and 2^-128.
struct sine_and_cosine {
    dd_ball sine, cosine;
    int quadrant;
};

std::optional<sine_and_cosine> reduced_sine_and_cosine(const dd_ball& x) {
    if (!(std::fabs(x.mid.hi) < 1e6)) return std::nullopt;
    const double k = std::nearbyint(x.mid.hi / dd_half_pi.hi);
    // Cody and Waite: k times the head and the middle is exact below 2^20.
    const dd_ball r = ball_sub(
        ball_sub(ball_sub(x, ball_of(k * dd_half_pi_head)), ball_of(k * dd_half_pi_middle)),
        ball_mul_double(ball_of(dd_half_pi_rest), k));
    const double j = std::nearbyint(r.mid.hi * 64);
    if (!(std::fabs(j) <= 51)) return std::nullopt;
    const dd_ball s = ball_sub(r, ball_of(j / 64));
    const double size = ball_size(s);
    if (!(size < 0x1.01p-7)) return std::nullopt;
    const dd_ball s2 = ball_mul(s, s);
    const dd_ball sin_s = widened(ball_mul(s, series(dd_inverse_factorials, 1, 2, 6, -1, s2)),
                                  power_up(size, 15) / 1.3e12);
    const dd_ball cos_s =
        widened(series(dd_inverse_factorials, 0, 2, 6, -1, s2), power_up(size, 14) / 8.7e10);
    const int i = static_cast<int>(std::fabs(j));
    dd_ball sin_a = ball_of(dd_sin_of_64ths[i]);
    const dd_ball cos_a = ball_of(dd_cos_of_64ths[i]);
    if (j < 0) sin_a = ball_negated(sin_a);
    return sine_and_cosine{ball_add(ball_mul(sin_a, cos_s), ball_mul(cos_a, sin_s)),
                           ball_sub(ball_mul(cos_a, cos_s), ball_mul(sin_a, sin_s)),
                           static_cast<int>(static_cast<long long>(k) & 3)};
}

// arctan of b >= 0, b below 1 + 2^-20: beside c = j/64, arctan b =
// arctan c + arctan t with t = (b - c) / (1 + b c), |t| <= 1/128 and a
// little; the series of arctan t stops at t^25 / 25, its next term below 2^-180.
std::optional<dd_ball> arctan_of_small(const dd_ball& b) {
    const double j = std::nearbyint(b.mid.hi * 64);
    if (!(j >= 0 && j <= 64)) return std::nullopt;
    const double c = j / 64;
    const std::optional<dd_ball> t =
        ball_div(ball_sub(b, ball_of(c)), ball_add(ball_of(1.0), ball_mul_double(b, c)));
    if (!t) return std::nullopt;
    const double size = ball_size(*t);
    if (!(size < 0x1.01p-7)) return std::nullopt;
    const dd_ball tail = widened(
        ball_mul(*t, series(dd_inverse_odd, 0, 1, 12, -1, ball_mul(*t, *t))), power_up(size, 27));
    return ball_add(ball_of(dd_arctan_of_64ths[static_cast<int>(j)]), tail);
}

// sinh x for |x| <= 1/2 by its series to x^23 / 23!; the rest is below
// twice the next term, and that below 2^-108 |x|.
dd_ball small_sinh(const dd_ball& x) {
    return widened(ball_mul(x, series(dd_inverse_factorials, 1, 2, 11, 1, ball_mul(x, x))),
                   2 * power_up(ball_size(x), 25) / 1.5e25);
}

// ln(1 + t) for |t| <= 2^-14 and a little by its series to t^8 / 8, the
// rest below twice the next term, 2^-128; nothing for a larger t.
std::optional<dd_ball> log_of_one_plus_small(const dd_ball& t) {
    const double size = ball_size(t);
    if (!(size < 0x1.1p-14)) return std::nullopt;
    return widened(ball_mul(t, series(dd_inverses, 0, 1, 7, -1, t)), 2 * power_up(size, 9) / 9);
}

}   // namespace

// e^x = 2^(k / 4096) e^r with r = x - k ln(2) / 4096, |r| <= ln(2) / 8192
// and a little: 2^(k / 4096) = 2^q 2^(j / 64) 2^(i / 4096) from two tables
// (Tang's method: P. T. P. Tang, "Table-driven implementation of the
// exponential function in IEEE floating-point arithmetic", ACM TOMS 15(2),
// 1989), e^r by its series to r^7 / 7!, the next term below 2^-121.
std::optional<dd_ball> short_exp(const dd_ball& x) {
    if (!(std::fabs(x.mid.hi) < 550)) return std::nullopt;
    const double k = std::nearbyint(x.mid.hi * (4096 / dd_ln2.hi));
    // Cody and Waite: k times the head is exact below 2^23.
    const dd_ball r = ball_sub(ball_sub(x, ball_of(k * dd_ln2_4096ths_head)),
                               ball_mul_double(ball_of(dd_ln2_4096ths_rest), k));
    const double size = ball_size(r);
    if (!(size < 0x1.7p-13)) return std::nullopt;
    const dd_ball p =
        widened(series(dd_inverse_factorials, 0, 1, 7, 1, r), 2 * power_up(size, 8) / 4e4);
    const auto n = static_cast<long long>(k);
    const dd_ball power =
        ball_mul(ball_of(dd_exp2_64ths[(n >> 6) & 63]), ball_of(dd_exp2_4096ths[n & 63]));
    return ball_scaled(ball_mul(power, p), static_cast<int>(n >> 12));
}

// ln x = q ln 2 + ln m with x = 2^q m, m in [1, 2); m (1 + j/64)^-1 (1 +
// i/8192)^-1 = 1 + t by two tables of doubles r near those reciprocals and
// their logarithms, so that |t| <= 2^-14 and a little (the method of the
// correctly rounded logarithms: W. F. Wong and E. Goto, "Fast hardware-based
// algorithms for elementary function computations using rectangular
// multipliers", IEEE Trans. Computers 43(3), 1994); ln(1 + t) by its series
// (log_of_one_plus_small).
std::optional<dd_ball> short_log(const dd_ball& x) {
    if (!(x.mid.hi > 0) || !ball_is_narrow(x)) return std::nullopt;
    const int q = std::ilogb(x.mid.hi);
    const dd_ball m = ball_scaled(x, -q);
    const double j = std::nearbyint((m.mid.hi - 1) * 64);
    if (!(j >= 0 && j <= 64)) return std::nullopt;
    const log_step& first = dd_log_steps_64ths[static_cast<int>(j)];
    const dd_ball p = ball_mul_double(m, first.r);
    const double i = std::nearbyint((p.mid.hi - 1) * 8192);
    if (!(i >= -64 && i <= 64)) return std::nullopt;
    const log_step& second = dd_log_steps_8192ths[static_cast<int>(i) + 64];
    const std::optional<dd_ball> log_1p =
        log_of_one_plus_small(ball_sub(ball_mul_double(p, second.r), ball_of(1.0)));
    if (!log_1p) return std::nullopt;
    const dd_ball tables = ball_add(ball_of(first.minus_log), ball_of(second.minus_log));
    return ball_add(ball_mul_double(ball_of(dd_ln2), q), ball_add(tables, *log_1p));
}

// ln(1 + u) for a u given apart from the 1 (LOG(1+1e-25): the ball of 1 + u
// itself would hold u to only about 10^-32, a relative 10^-7 of it): the
// series for |u| within 2^-14, else the logarithm of 1 + u, whose value is
// then at least 2^-15, well above that rounding.
std::optional<dd_ball> short_log1p(const dd_ball& u) {
    if (std::optional<dd_ball> small = log_of_one_plus_small(u)) return small;
    if (!(u.mid.hi > -0.5)) return std::nullopt;
    return short_log(ball_add(ball_of(1.0), u));
}

// sqrt x = y sqrt(1 + t) with y = sqrt(hi) in doubles, e = x - y^2 and t =
// e / y^2 (|t| about 2^-52): y + e / (2y), off by less than y t^2 / 7. The
// factor h = 0.5 / y is a double within u of its value.
std::optional<dd_ball> short_sqrt(const dd_ball& x) {
    if (!(x.mid.hi > 0) || !ball_is_narrow(x)) return std::nullopt;
    const double y = std::sqrt(x.mid.hi), h = 0.5 / y;
    const dd_ball e = ball_sub(x, dd_ball{dd_two_product(y, y), 0});
    const double size_e = ball_size(e), t = dd_up(size_e / (y * y));
    if (!(t < 0x1p-40)) return std::nullopt;
    const dd_ball r = ball_add(ball_of(y), ball_mul_double(e, h));
    return widened(r, dd_up(size_e * h * 0x1p-52 + y * t * t / 7));
}

std::optional<dd_ball> short_power(const dd_ball& x, const dd_ball& y) {
    const std::optional<dd_ball> log_x = short_log(x);
    if (!log_x) return std::nullopt;
    return short_exp(ball_mul(y, *log_x));
}

std::optional<dd_ball> short_sin(const dd_ball& x) {
    const std::optional<sine_and_cosine> r = reduced_sine_and_cosine(x);
    if (!r) return std::nullopt;
    const dd_ball& v = r->quadrant % 2 == 0 ? r->sine : r->cosine;
    return r->quadrant >= 2 ? ball_negated(v) : v;
}

std::optional<dd_ball> short_cos(const dd_ball& x) {
    const std::optional<sine_and_cosine> r = reduced_sine_and_cosine(x);
    if (!r) return std::nullopt;
    const dd_ball& v = r->quadrant % 2 == 0 ? r->cosine : r->sine;
    return r->quadrant == 1 || r->quadrant == 2 ? ball_negated(v) : v;
}

std::optional<dd_ball> short_tan(const dd_ball& x) {
    const std::optional<sine_and_cosine> r = reduced_sine_and_cosine(x);
    if (!r) return std::nullopt;
    if (r->quadrant % 2 == 0) return ball_div(r->sine, r->cosine);
    const std::optional<dd_ball> t = ball_div(r->cosine, r->sine);
    if (!t) return std::nullopt;
    return ball_negated(*t);
}

// 1 / f(x) for a short kernel f.
template <std::optional<dd_ball> (*f)(const dd_ball&)>
std::optional<dd_ball> reciprocal_of(const dd_ball& x) {
    const std::optional<dd_ball> v = f(x);
    if (!v) return std::nullopt;
    return ball_reciprocal(*v);
}

std::optional<dd_ball> short_sec(const dd_ball& x) {
    return reciprocal_of<short_cos>(x);
}

std::optional<dd_ball> short_cosec(const dd_ball& x) {
    return reciprocal_of<short_sin>(x);
}

std::optional<dd_ball> short_cot(const dd_ball& x) {
    return reciprocal_of<short_tan>(x);
}

// Above 1, arctan b = pi/2 - arctan(1/b).
std::optional<dd_ball> short_arctan(const dd_ball& x) {
    const dd_ball b = x.mid.hi < 0 ? ball_negated(x) : x;
    std::optional<dd_ball> r;
    if (b.mid.hi <= 1) {
        r = arctan_of_small(b);
    } else if (const std::optional<dd_ball> inverse = ball_reciprocal(b)) {
        if (const std::optional<dd_ball> a = arctan_of_small(*inverse))
            r = ball_sub(ball_of(dd_half_pi), *a);
    }
    if (!r) return std::nullopt;
    return x.mid.hi < 0 ? ball_negated(*r) : *r;
}

// arcsin x = arctan(x / sqrt((1 - x)(1 + x))).
std::optional<dd_ball> short_arcsin(const dd_ball& x) {
    const dd_ball one = ball_of(1.0);
    const std::optional<dd_ball> c = short_sqrt(ball_mul(ball_sub(one, x), ball_add(one, x)));
    if (!c) return std::nullopt;
    const std::optional<dd_ball> t = ball_div(x, *c);
    if (!t) return std::nullopt;
    return short_arctan(*t);
}

// arccos x = pi/2 - arcsin x, which cancels only near x = 1, where the
// ball then widens and decides nothing.
std::optional<dd_ball> short_arccos(const dd_ball& x) {
    const std::optional<dd_ball> a = short_arcsin(x);
    if (!a) return std::nullopt;
    return ball_sub(ball_of(dd_half_pi), *a);
}

// sinh x = (e - 1/e) / 2 with e = e^|x|; its series up to 1/2, where the
// difference would cancel.
std::optional<dd_ball> short_sinh(const dd_ball& x) {
    if (std::fabs(x.mid.hi) < 0.5) {
        if (!(ball_size(x) <= 0.5)) return std::nullopt;
        return small_sinh(x);
    }
    const dd_ball b = x.mid.hi < 0 ? ball_negated(x) : x;
    const std::optional<dd_ball> e = short_exp(b);
    if (!e) return std::nullopt;
    const std::optional<dd_ball> inverse = ball_reciprocal(*e);
    if (!inverse) return std::nullopt;
    const dd_ball r = ball_scaled(ball_sub(*e, *inverse), -1);
    return x.mid.hi < 0 ? ball_negated(r) : r;
}

std::optional<dd_ball> short_cosh(const dd_ball& x) {
    const std::optional<dd_ball> e = short_exp(x);
    if (!e) return std::nullopt;
    const std::optional<dd_ball> inverse = ball_reciprocal(*e);
    if (!inverse) return std::nullopt;
    return ball_scaled(ball_add(*e, *inverse), -1);
}

// tanh x = (e - 1) / (e + 1) with e = e^(2x); near 0 sinh x / cosh x, cosh
// x = sqrt(1 + sinh^2 x).
std::optional<dd_ball> short_tanh(const dd_ball& x) {
    const dd_ball one = ball_of(1.0);
    if (std::fabs(x.mid.hi) < 0.5) {
        if (!(ball_size(x) <= 0.5)) return std::nullopt;
        const dd_ball s = small_sinh(x);
        const std::optional<dd_ball> c = short_sqrt(ball_add(one, ball_mul(s, s)));
        if (!c) return std::nullopt;
        return ball_div(s, *c);
    }
    const std::optional<dd_ball> e = short_exp(ball_scaled(x, 1));
    if (!e) return std::nullopt;
    return ball_div(ball_sub(*e, one), ball_add(*e, one));
}
