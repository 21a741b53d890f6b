// The exact values of SQR, ROOT and HYPOT where they are rational. The n-th
// root of p / q (p, q decimals) is rational only as the root of p q^(n-1)
// over q, and a rational root of a decimal is a decimal: if m = r^n with
// r = R 10^f, R has at most (d - 1) / n + 1 digits for the d digits of m.
// That root is computed with room for those digits and checked by its n-th
// power; any other value is left to the ball.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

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

std::uint64_t power_mod(std::uint64_t x, std::uint64_t k, std::uint64_t q) {
    std::uint64_t result = 1;
    for (x %= q; k > 0; k >>= 1, x = x * x % q)
        if (k & 1) result = result * x % q;
    return result;
}

// Whether residues modulo small primes show that a decimal m > 0 of any
// length has no decimal n-th root (SQR(1e20+1)). m = I 10^(9 s) for the
// integer I of its limbs, and I = p 10^t with p free of a factor 10 (t the
// trailing zeros of the last limb). For a prime q other than 2 and 5, with
// g = gcd(n, q - 1) and h = (q - 1) / g, an n-th power p not divisible by q
// has p^h = 1 (mod q) (Euler's criterion), that is I^h = 10^(t h). Each
// prime with g > 1 passes a non-power by chance about once in g; twelve
// primes leave the computed root to few of them.
bool has_no_decimal_root_by_residues(const lfloat& m, long n) {
    static constexpr std::uint64_t primes[] = {3, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
    const std::int32_t* limbs = m.limbs();
    const int count = m.length();
    int t = 0;
    for (std::int32_t last = limbs[count - 1]; last % 10 == 0; last /= 10) ++t;
    const std::int64_t e = 9 * (static_cast<std::int64_t>(m.exp()) - count) + t;
    if (e % n != 0) return true;
    for (const std::uint64_t q : primes) {
        const std::uint64_t g = std::gcd(static_cast<std::uint64_t>(n), q - 1);
        if (g == 1) continue;
        std::uint64_t i = 0;
        for (int k = 0; k < count; ++k)
            i = (i * (1000000000 % q) + static_cast<std::uint64_t>(limbs[k])) % q;
        if (i == 0) continue;
        const std::uint64_t h = (q - 1) / g;
        if (power_mod(i, h, q) != power_mod(10, static_cast<std::uint64_t>(t) * h, q)) return true;
    }
    return false;
}

// Whether machine integers show at once that a decimal m > 0 has no
// decimal n-th root, before any root is computed (SQR(2)): m = p 10^e with
// p free of a factor 10 has one only when n divides e and p is an n-th
// power, as a root R 10^f with R free of a factor 10 has R^n free of one.
// A longer m is judged by its residues.
bool surely_no_decimal_root(const exact_rational& m, long n) {
    if (!m.is_decimal() || m.sign() <= 0) return false;
    const std::optional<small_rational>& small = m.small();
    if (!small) return has_no_decimal_root_by_residues(m.p(), n);
    std::uint64_t p = small->p;
    std::int64_t e = small->e;
    for (; p % 10 == 0; p /= 10) ++e;
    return e % n != 0 || !is_power(p, n);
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
