// The exact values of SQR, ROOT and HYPOT where they are rational. The n-th
// root of p / q (p, q decimals) is rational only as the root of p q^(n-1)
// over q, and a rational root of a decimal is a decimal: if m = r^n with
// r = R 10^f, R has at most (d - 1) / n + 1 digits for the d digits of m.
// That root is computed with room for those digits and checked by its n-th
// power; any other value is left to the ball.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "evaluation/line_session.h"

namespace {

// Higher orders are left to the rounded root: the check's power grows as n.
constexpr long highest_order = 64;

exact_rational integer_value(long n) {
    return exact_rational{
        lf_from_integer(n < 0 ? -1 : 1, static_cast<std::uint64_t>(std::labs(n)))};
}

// Whether p > 0 is r^n for an integer r: a double's root, and its
// neighbours checked exactly: for n >= 2 a root below 2^32, where doubles
// count by ones (for n = 1 near 2^64 they do not, and every p is a power).
bool is_power(std::uint64_t p, long n) {
    if (n == 1) return true;
    const double guess = std::round(std::pow(static_cast<double>(p), 1.0 / static_cast<double>(n)));
    for (double r = std::max(1.0, guess - 1); r <= guess + 1; ++r) {
        std::uint64_t power = 1;
        bool fits = true;
        for (long k = 0; k < n && fits; ++k)
            fits = !__builtin_mul_overflow(power, static_cast<std::uint64_t>(r), &power);
        if (fits && power == p) return true;
    }
    return false;
}

// Whether n-th powers modulo 9 can leave the residue r.
bool is_power_residue_mod_9(int r, long n) {
    for (int root = 0; root < 9; ++root) {
        int power = 1;
        for (long k = 0; k < n; ++k) power = power * root % 9;
        if (power == r) return true;
    }
    return false;
}

// Whether a decimal m > 0 surely has no decimal n-th root, told before any
// root is computed (SQR(2), SQR(1e20+1)): m = p 10^e with p free of a
// factor 10 has one only when n divides e and p is an n-th power, as a root
// R 10^f with R free of a factor 10 has R^n free of one. Machine integers
// tell whether p is a power; a longer p is judged by its residue modulo 9,
// the sum of its limbs (10^9 leaves 1), which an n-th power's must be.
bool surely_no_decimal_root(const exact_rational& m, long n) {
    if (const std::optional<small_rational>& small = m.small()) {
        if (small->q != 1 || small->sign == 0) return false;
        std::uint64_t p = small->p;
        std::int64_t e = small->e;
        for (; p % 10 == 0; p /= 10) ++e;
        return e % n != 0 || !is_power(p, n);
    }
    const lfloat& x = m.p();
    const std::int32_t* limbs = x.limbs();
    std::int64_t e = 9 * (std::int64_t{x.exp()} - x.length());
    for (std::int32_t last = limbs[x.length() - 1]; last % 10 == 0; last /= 10) ++e;
    std::uint64_t sum = 0;
    for (int k = 0; k < x.length(); ++k) sum += static_cast<std::uint64_t>(limbs[k]);
    return e % n != 0 || !is_power_residue_mod_9(static_cast<int>(sum % 9), n);
}

// The n-th root of a decimal m > 0 when it is a decimal, else nullopt.
maybe_exact root_of_decimal(const exact_arithmetic& exact, const lfloat& m, long n) {
    lfloat r;
    {
        // (9 L - 1) / n + 1 digits, and a limb for where the point falls.
        const int limbs = m.length() / static_cast<int>(n) + 4;
        lf_raised_precision room(limbs - lf_prec_limbs);
        r = lf_root(m, integer_value(n).p());
    }
    const maybe_exact power = exact.power(exact_rational{r}, integer_value(n).p());
    if (!power || exact_arithmetic::compare(*power, exact_rational{m}) != 0) return std::nullopt;
    return exact_rational{r};
}

// The n-th root of x >= 0 for 1 <= n <= highest_order.
maybe_exact root_of_positive(const exact_arithmetic& exact, const exact_rational& x, long n) {
    if (x.sign() == 0) return exact_rational{};
    if (x.is_decimal())
        return surely_no_decimal_root(x, n) ? std::nullopt : root_of_decimal(exact, x.p(), n);
    const exact_rational q{x.q()};
    const maybe_exact scale = exact.power(q, integer_value(n - 1).p());
    const maybe_exact m = scale ? exact.multiply(exact_rational{x.p()}, *scale) : std::nullopt;
    if (!m || !m->is_decimal() || surely_no_decimal_root(*m, n)) return std::nullopt;
    const maybe_exact r = root_of_decimal(exact, m->p(), n);
    return r ? exact.divide(*r, q) : std::nullopt;
}

}   // namespace

maybe_exact exact_root(const exact_arithmetic& exact, const exact_rational& x,
                       const exact_rational& n) {
    if (!n.is_integer() || n.sign() == 0) return std::nullopt;   // the handler raises
    const double order = lf_double_estimate(n.p());
    if (std::abs(order) > highest_order) return std::nullopt;
    const long k = static_cast<long>(order);
    const bool odd = k % 2 != 0;
    if (x.sign() < 0 && !odd) return std::nullopt;   // the handler raises
    if (x.sign() == 0 && k < 0) return std::nullopt;
    maybe_exact r =
        root_of_positive(exact, x.sign() < 0 ? exact_arithmetic::negated(x) : x, std::labs(k));
    if (!r) return std::nullopt;
    if (x.sign() < 0) r = exact_arithmetic::negated(*r);
    return k < 0 ? exact.divide(integer_value(1), *r) : r;
}

maybe_exact exact_hypotenuse(const exact_arithmetic& exact, const exact_rational& x,
                             const exact_rational& y) {
    const maybe_exact xx = exact.multiply(x, x), yy = exact.multiply(y, y);
    const maybe_exact sum = xx && yy ? exact.add(*xx, *yy) : std::nullopt;
    return sum ? root_of_positive(exact, *sum, 2) : std::nullopt;
}
