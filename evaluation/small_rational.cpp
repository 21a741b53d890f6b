#include "evaluation/small_rational.h"

#include "evaluation/exact_rational.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

namespace {

using u64 = std::uint64_t;

constexpr u64 limb_base = LF_BASE;

// Results whose decimal exponent stays within this have limb exponents far
// inside lfloat's 32-bit range: none of them raises where the lfloat
// arithmetic would.
constexpr std::int64_t widest_exponent = 9'000'000'000;

constexpr u64 powers_of_ten[] = {1,
                                 10,
                                 100,
                                 1'000,
                                 10'000,
                                 100'000,
                                 1'000'000,
                                 10'000'000,
                                 100'000'000,
                                 1'000'000'000,
                                 10'000'000'000,
                                 100'000'000'000,
                                 1'000'000'000'000,
                                 10'000'000'000'000,
                                 100'000'000'000'000,
                                 1'000'000'000'000'000,
                                 10'000'000'000'000'000,
                                 100'000'000'000'000'000,
                                 1'000'000'000'000'000'000,
                                 10'000'000'000'000'000'000u};

// r = a * b unless that leaves 64 bits.
bool multiply(u64 a, u64 b, u64& r) {
    if (std::bit_width(a) + std::bit_width(b) > 64 && b > UINT64_MAX / a) return false;
    r = a * b;
    return true;
}

// r = x * 10^k unless that leaves 64 bits.
bool scaled_up(u64 x, std::int64_t k, u64& r) {
    return k < std::ssize(powers_of_ten) && multiply(x, powers_of_ten[k], r);
}

// x = m * 10^e with m below 2^64 and no factor 10, when x has at most
// three limbs and m fits.
bool mantissa(const lfloat& x, u64& m, std::int64_t& e) {
    const int n = x.length();
    if (n > 3) return false;
    const std::int32_t* limbs = x.limbs();
    std::uint32_t last = static_cast<std::uint32_t>(limbs[n - 1]);   // not 0
    int zeros = 0;
    while (last % 10 == 0) last /= 10, ++zeros;
    m = 0;
    for (int k = 0; k < n - 1; ++k) m = m * limb_base + static_cast<u64>(limbs[k]);
    if (!multiply(m, powers_of_ten[9 - zeros], m) || m > UINT64_MAX - last) return false;
    m += last;
    e = 9 * (std::int64_t{x.exp()} - n) + zeros;
    return true;
}

// Decimal digits of m > 0: floor(log10(2) * bits), log10(2) ~ 1233 / 4096,
// is the count or one less.
std::int64_t digits_of(u64 m) {
    const int estimate = (std::bit_width(m) * 1233) >> 12;
    return estimate + (m >= powers_of_ten[estimate]);
}

// gcd(a, b), at once for the denominators of 1 that most values have.
// One remainder first: a denominator is most often far below the numerator
// it meets (a sum's p over 7), and the binary gcd then runs over the bits
// of the smaller alone.
u64 common_factor(u64 a, u64 b) {
    if (a == 1 || b == 1) return 1;
    if (a < b) std::swap(a, b);
    return b == 0 ? a : std::gcd(b, a % b);
}

// x / d for a divisor d of x: no division for the common d = 1.
u64 over(u64 x, u64 d) {
    return d == 1 ? x : x / d;
}

// The limb exponent of a value of `digits` digits before its point (those
// after it counted negative): it lies in [10^(digits - 1), 10^digits).
std::int64_t limb_exponent(std::int64_t digits) {
    const std::int64_t below = digits - 1;
    return (below >= 0 ? below / 9 : (below - 8) / 9) + 1;
}

// p * 10^e / q in the form small_rational keeps: a q of the form 2^a 5^b
// folded into p and e (p / q = p 2^b 5^a / 10^(a + b)), the factors 10 of
// p moved into e, and for e > 0 a q that shares a factor 2 or 5 with 10^e
// made smaller. Nullopt when the fold leaves 64 bits or e its range.
std::optional<small_rational> finished(int sign, u64 p, u64 q, std::int64_t e) {
    if (p == 0) return small_rational{};
    if (q == 1) {   // a decimal, as most values of a line are: its factors 10 alone
        while (p % 10 == 0) p /= 10, ++e;
        if (e > widest_exponent || e < -widest_exponent) return std::nullopt;
        return small_rational{sign, p, 1, e};
    }
    const int twos = std::countr_zero(q);
    u64 rest = q >> twos;
    int fives = 0;
    while (rest % 5 == 0) rest /= 5, ++fives;
    if (rest == 1) {
        for (int k = twos; k < fives; ++k)
            if (!multiply(p, 2, p)) return std::nullopt;
        for (int k = fives; k < twos; ++k)
            if (!multiply(p, 5, p)) return std::nullopt;
        q = 1;
        e -= std::max(twos, fives);
    }
    while (p % 10 == 0) p /= 10, ++e;
    for (; e > 0 && q != 1; --e) {
        if (q % 2 == 0 && multiply(p, 5, p))
            q /= 2;
        else if (q % 5 == 0 && multiply(p, 2, p))
            q /= 5;
        else
            break;
    }
    if (e > widest_exponent || e < -widest_exponent) return std::nullopt;
    return small_rational{sign, p, q, e};
}

}   // namespace

std::optional<small_rational> small_rational::of(const exact_rational& x) {
    if (x.small()) return x.small();
    if (x.sign() == 0) return small_rational{};
    u64 p = 0, q = 0;
    std::int64_t e = 0, e_of_q = 0;
    if (!mantissa(x.p(), p, e) || !mantissa(x.q(), q, e_of_q)) return std::nullopt;
    return finished(x.sign(), p, q, e - e_of_q);
}

lfloat small_rational::numerator() const {
    return lf_from_integer(sign, p, e);
}

lfloat small_rational::denominator() const {
    return lf_from_integer(1, q);
}

std::int64_t small_rational::exponent_of_numerator() const {
    return sign == 0 ? 0 : limb_exponent(digits_of(p) + e);
}

std::int64_t small_rational::exponent_of_denominator() const {
    return q == 1 ? 1 : limb_exponent(digits_of(q));
}

std::optional<small_rational> small_rational::read(const char* text) {
    // The scanner's form: digits with ' between them, a point and more
    // digits, an exponent.
    u64 m = 0;
    int digits = 0;       // significant ones read into m
    std::int64_t e = 0;   // less one for each digit after the point
    bool after_point = false;
    const char* c = text;
    for (;; ++c) {
        if (*c == '\'') continue;
        if (*c == '.') {
            after_point = true;
            continue;
        }
        if (*c < '0' || *c > '9') break;
        if (m != 0 || *c != '0') {
            if (++digits > 19) return std::nullopt;
            m = m * 10 + static_cast<u64>(*c - '0');
        }
        e -= after_point;
    }
    if (*c == 'e' || *c == 'E') {
        ++c;
        const bool negative = *c == '-';
        if (*c == '-' || *c == '+') ++c;
        std::int64_t exponent = 0;
        for (int k = 0; *c >= '0' && *c <= '9'; ++c, ++k) {
            if (k == 9) return std::nullopt;
            exponent = exponent * 10 + (*c - '0');
        }
        e += negative ? -exponent : exponent;
    }
    if (*c != '\0') return std::nullopt;
    if (m == 0) return small_rational{};
    return finished(1, m, 1, e);
}

std::optional<small_rational> small_sum(const small_rational& a, const small_rational& b) {
    if (a.sign == 0) return b;
    if (b.sign == 0) return a;
    // Over the lower exponent and the least common denominator.
    const std::int64_t e = std::min(a.e, b.e);
    const u64 g = common_factor(a.q, b.q);
    u64 pa = 0, pb = 0, left = 0, right = 0, q = 0;
    if (!scaled_up(a.p, a.e - e, pa) || !scaled_up(b.p, b.e - e, pb) ||
        !multiply(pa, over(b.q, g), left) || !multiply(pb, over(a.q, g), right) ||
        !multiply(over(a.q, g), b.q, q))
        return std::nullopt;
    int sign = a.sign;
    u64 p = 0;
    if (a.sign == b.sign) {
        if (left > UINT64_MAX - right) return std::nullopt;
        p = left + right;
    } else if (left >= right) {
        p = left - right;
    } else {
        p = right - left;
        sign = b.sign;
    }
    const u64 common = common_factor(p, q);
    return finished(sign, over(p, common), over(q, common), e);
}

std::optional<small_rational> small_product(const small_rational& a, const small_rational& b) {
    if (a.sign == 0 || b.sign == 0) return small_rational{};
    // Each numerator cancelled against the other's denominator.
    const u64 g = common_factor(a.p, b.q), h = common_factor(b.p, a.q);
    u64 p = 0, q = 0;
    if (!multiply(over(a.p, g), over(b.p, h), p) || !multiply(over(a.q, h), over(b.q, g), q))
        return std::nullopt;
    return finished(a.sign * b.sign, p, q, a.e + b.e);
}

std::optional<small_rational> small_quotient(const small_rational& a, const small_rational& b) {
    if (b.sign == 0) return std::nullopt;   // not for a machine-integer form: the caller's error
    return small_product(a, small_rational{b.sign, b.q, b.p, -b.e});
}

std::optional<small_rational> small_power(const small_rational& a, const small_rational& n) {
    u64 k = 0;
    if (n.q != 1 || n.e < 0 || !scaled_up(n.p, n.e, k) || k > 64) return std::nullopt;
    std::optional<small_rational> result = small_rational{1, 1, 1, 0}, square = a;
    for (; k != 0 && result && square; k >>= 1) {
        if (k & 1) result = small_product(*result, *square);
        if (k > 1) square = small_product(*square, *square);
    }
    if (!result || !square) return std::nullopt;
    if (n.sign >= 0) return result;
    return small_quotient(small_rational{1, 1, 1, 0}, *result);
}
