// The elementary built-ins: sign and magnitude, integer parts, remainders,
// rounding, EPS, MAXNUM, DATE, TIME, RND, and the integer power lf_ipow.
#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "functions/functions.h"
#include "functions/working_precision.h"

namespace {

// x cut to its first `keep` limbs (0 < keep < |x|), trailing zero limbs
// dropped, not rounded.
lfloat leading_limbs(const lfloat& x, int keep) {
    return lf_from_limbs(x.sign(), x.exp(), x.limbs(), keep);
}

// ---- Exact remainders -----------------------------------------------------
//
// Non-negative integers as limbs in base 10^9, least significant first, with
// no leading (high) zero limbs; zero is the empty vector.
using natural = std::vector<std::uint32_t>;
constexpr std::uint64_t BASE = LF_BASE;

void trim(natural& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// The limbs of |x| as an integer (x = that integer * 10^(9 * (exp - |x|))).
natural mantissa(const lfloat& x) {
    natural a(x.length());
    for (int i = 0; i < x.length(); ++i)
        a[i] = static_cast<std::uint32_t>(x.limbs()[x.length() - 1 - i]);
    trim(a);
    return a;
}

natural multiply(const natural& a, const natural& b) {
    if (a.empty() || b.empty()) return {};
    natural r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            std::uint64_t t = std::uint64_t(a[i]) * b[j] + r[i + j] + carry;
            carry = t / BASE;
            r[i + j] = static_cast<std::uint32_t>(t % BASE);
        }
        std::size_t k = i + b.size();
        while (carry != 0) {
            std::uint64_t t = r[k] + carry;
            r[k++] = static_cast<std::uint32_t>(t % BASE);
            carry = t / BASE;
        }
    }
    trim(r);
    return r;
}

// a times a single limb m (< 10^9).
natural multiply_small(const natural& a, std::uint32_t m) {
    natural r(a.size() + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t t = std::uint64_t(a[i]) * m + carry;
        r[i] = static_cast<std::uint32_t>(t % BASE);
        carry = t / BASE;
    }
    r[a.size()] = static_cast<std::uint32_t>(carry);
    trim(r);
    return r;
}

// a mod v (v non-zero), by long division with a normalised divisor.
natural remainder_of(const natural& a, const natural& v) {
    const std::size_t n = v.size();
    if (a.size() < n) return a;
    if (n == 1) {
        std::uint64_t rem = 0;
        for (std::size_t i = a.size(); i-- > 0;) rem = (rem * BASE + a[i]) % v[0];
        natural r{static_cast<std::uint32_t>(rem)};
        trim(r);
        return r;
    }
    const auto d = static_cast<std::uint32_t>(BASE / (std::uint64_t(v[n - 1]) + 1));
    natural u = multiply_small(a, d);
    natural w = multiply_small(v, d);
    u.resize(a.size() + 1, 0);
    const std::size_t m = a.size() - n;
    const std::uint64_t w1 = w[n - 1], w2 = w[n - 2];
    for (std::size_t j = m + 1; j-- > 0;) {
        std::uint64_t top = std::uint64_t(u[j + n]) * BASE + u[j + n - 1];
        std::uint64_t qhat = top / w1;
        if (qhat >= BASE) qhat = BASE - 1;
        std::uint64_t rhat = top - qhat * w1;
        while (rhat < BASE && qhat * w2 > rhat * BASE + u[j + n - 2]) {
            --qhat;
            rhat += w1;
        }
        // u[j .. j+n] -= qhat * w
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t p = qhat * w[i] + carry;
            carry = p / BASE;
            std::int64_t t = std::int64_t(u[i + j]) - std::int64_t(p % BASE) - borrow;
            borrow = t < 0;
            u[i + j] = static_cast<std::uint32_t>(t + (t < 0 ? std::int64_t(BASE) : 0));
        }
        std::int64_t t = std::int64_t(u[j + n]) - std::int64_t(carry) - borrow;
        if (t < 0) {   // qhat was one too large: add w back
            u[j + n] = static_cast<std::uint32_t>(t + std::int64_t(BASE));
            std::uint64_t c = 0;
            for (std::size_t i = 0; i < n; ++i) {
                std::uint64_t s = std::uint64_t(u[i + j]) + w[i] + c;
                u[i + j] = static_cast<std::uint32_t>(s % BASE);
                c = s / BASE;
            }
            u[j + n] = static_cast<std::uint32_t>((u[j + n] + c) % BASE);
        } else {
            u[j + n] = static_cast<std::uint32_t>(t);
        }
    }
    // The remainder is u[0 .. n-1] / d.
    natural r(n, 0);
    std::uint64_t rem = 0;
    for (std::size_t i = n; i-- > 0;) {
        std::uint64_t t = rem * BASE + u[i];
        r[i] = static_cast<std::uint32_t>(t / d);
        rem = t % d;
    }
    trim(r);
    return r;
}

// a - b for a >= b.
natural subtract(natural a, const natural& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t(a[i]) - (i < b.size() ? std::int64_t(b[i]) : 0) - borrow;
        borrow = t < 0;
        a[i] = static_cast<std::uint32_t>(t + (t < 0 ? std::int64_t(BASE) : 0));
    }
    trim(a);
    return a;
}

natural shifted(const natural& a, std::int64_t limbs) {
    if (a.empty()) return a;
    natural r(static_cast<std::size_t>(limbs), 0);
    r.insert(r.end(), a.begin(), a.end());
    return r;
}

// (10^9)^k mod v by binary powering: the time grows with log k, not k.
natural power_of_base_mod(std::int64_t k, const natural& v) {
    natural result = remainder_of(natural{1}, v);
    natural square = remainder_of(natural{0, 1}, v);
    while (k > 0) {
        if (k & 1) result = remainder_of(multiply(result, square), v);
        k >>= 1;
        if (k > 0) square = remainder_of(multiply(square, square), v);
    }
    return result;
}

// The value sign * a * 10^(9 * scale), rounded to the working precision.
lfloat make_value(int sign, const natural& a, std::int64_t scale) {
    lfloat r;
    if (a.empty()) return r;
    const std::int64_t top = scale + std::int64_t(a.size());
    if (top > INT32_MAX) lf_raise(lf_errors::overflow);
    if (top < INT32_MIN) lf_raise(lf_errors::underflow);
    std::vector<std::int32_t> buffer(a.rbegin(), a.rend());
    {
        // Held whole first, then rounded once as its text will show it.
        guard_precision whole(std::max(0, static_cast<int>(buffer.size()) - lf_prec_limbs));
        r.lf_normalize(sign, static_cast<int>(top), buffer.data(), static_cast<int>(buffer.size()));
    }
    return lf_rounded_as_shown(r);
}

// |x| mod |y| exactly, as an integer times 10^(9 * scale). Both non-zero.
natural exact_remainder(const lfloat& x, const lfloat& y, std::int64_t& scale) {
    const natural xm = mantissa(x), ym = mantissa(y);
    const std::int64_t ex = std::int64_t(x.exp()) - x.length();
    const std::int64_t ey = std::int64_t(y.exp()) - y.length();
    if (x.exp() < y.exp()) {   // |x| < |y|: x is its own remainder
        scale = ex < ey ? ex : ey;
        return shifted(xm, ex - scale);
    }
    if (ex >= ey) {
        // |x| = xm * B^(ex - ey) * B^ey.
        scale = ey;
        return remainder_of(multiply(remainder_of(xm, ym), power_of_base_mod(ex - ey, ym)), ym);
    }
    // ey - ex <= |x| - |y| here, so the shifted divisor is no longer than xm.
    scale = ex;
    return remainder_of(xm, shifted(ym, ey - ex));
}

// MOD and REMAINDER: the exact x - y * n with n = INT(x / y) (floor) or
// IP(x / y) (toward zero), rounded once to the working precision.
lfloat remainder_with(const lfloat& x, const lfloat& y, bool floor_quotient) {
    if (x.is_zero()) return lfloat();
    std::int64_t scale = 0;
    natural r = exact_remainder(x, y, scale);
    if (r.empty()) return lfloat();
    if (!floor_quotient || x.sign() == y.sign()) return make_value(x.sign(), r, scale);
    // Signs differ and the quotient is floored: the result is
    // sign(y) * (|y| - r), with |y| at the scale of r.
    const std::int64_t ey = std::int64_t(y.exp()) - y.length();
    // Rounding reads |y| - r only down to the first limb past the working
    // precision. A remainder wholly below that acts there like one unit at
    // any lower place, so use one just below |y| rather than shift |y| by
    // millions of limbs down to r (MOD(-1e-2000000000, 3)).
    const std::int64_t cut = std::min(ey, std::int64_t(y.exp()) - lf_prec_limbs - 2) - 1;
    if (scale + std::int64_t(r.size()) <= cut + 1) {
        r = natural{1};
        scale = cut;
    }
    return make_value(y.sign(), subtract(shifted(mantissa(y), ey - scale), r), scale);
}

// The generator lent to this thread; null when none is.
constinit thread_local rnd_generator* lent_rnd = nullptr;

// k = INT(y + 0.5) and d = 10^k, shared by ROUND and TRUNCATE.
lfloat scale_for_places(const lfloat& y) {
    const lfloat half("0.5");
    const lfloat k = lf_int(y + half);
    return lf_ipow(lfloat("10"), k);
}

}   // namespace

lfloat lf_abs(const lfloat& x) {
    lfloat r(x);
    if (r.sign() < 0) r.lf_negate();
    return r;
}

lfloat lf_sgn(const lfloat& x) {
    if (x.sign() == 0) return lf_zero;
    lfloat r(lf_one);
    if (x.sign() < 0) r.lf_negate();
    return r;
}

lfloat lf_max(const lfloat& x, const lfloat& y) {
    return lf_compare(&x, &y) >= 0 ? x : y;
}

lfloat lf_min(const lfloat& x, const lfloat& y) {
    return lf_compare(&x, &y) <= 0 ? x : y;
}

lfloat lf_maxnum() {
    return lfloat(DBL_MAX);
}

lfloat lf_eps(const lfloat& x) {
    if (x.is_zero()) lf_raise(lf_errors::eps_of_zero);
    const std::int64_t e = std::int64_t(x.exp()) - lf_prec_limbs + 1;
    if (e < INT32_MIN) lf_raise(lf_errors::underflow);
    const std::int32_t one = 1;
    return lf_from_limbs(1, e, &one, 1);
}

lfloat lf_date() {
    return lfloat("-1.0");
}

lfloat lf_time() {
    return lfloat("-1");
}

rnd_in_use::rnd_in_use(rnd_generator& generator) : outer(lent_rnd) {
    lent_rnd = &generator;
}

rnd_in_use::~rnd_in_use() {
    lent_rnd = outer;
}

lfloat lf_rnd() {
    assert(lent_rnd && "RND draws from a generator lent by its owner");
    std::uint32_t& state = lent_rnd->state;
    state = state * 214013u + 2531011u;
    const unsigned draw = (state >> 16) & 32767u;
    const lfloat span = lf_one + lfloat(32767.0);
    return lfloat(static_cast<double>(draw)) / span;
}

lfloat lf_int(const lfloat& x) {
    if (x.is_zero()) return lfloat();
    if (x.exp() <= 0) return x.sign() < 0 ? lfloat("-1") : lfloat();
    if (x.exp() >= x.length()) return x;
    lfloat t = leading_limbs(x, x.exp());
    if (x.sign() > 0) return t;
    return t - lf_one;
}

lfloat lf_ip(const lfloat& x) {
    if (x.is_zero() || x.exp() <= 0) return lfloat();
    if (x.exp() >= x.length()) return x;
    return leading_limbs(x, x.exp());
}

lfloat lf_fp(const lfloat& x) {
    return x - lf_ip(x);
}

lfloat lf_ceil(const lfloat& x) {
    lfloat r(x);
    r.lf_negate();
    r = lf_int(r);
    r.lf_negate();
    return r;
}

lfloat lf_mod(const lfloat& x, const lfloat& y) {
    if (y.is_zero()) lf_raise(lf_errors::mod_by_zero);
    return remainder_with(x, y, true);
}

lfloat lf_remainder(const lfloat& x, const lfloat& y) {
    if (y.is_zero()) lf_raise(lf_errors::remainder_by_zero);
    return remainder_with(x, y, false);
}

// ROUND and TRUNCATE form x * d, d a power of ten, with two more limbs: the
// product is then exact, so digits past the place cannot carry into it
// (123456789.0499...9 to one place is 123456789, not 123456789.1). The
// result is x's own digits up to the place and fits the working precision.
constexpr int PLACES_GUARD_LIMBS = 2;

lfloat lf_round(const lfloat& x, const lfloat& y) {
    const lfloat d = scale_for_places(y);
    lfloat r;
    {
        guard_precision guard(PLACES_GUARD_LIMBS);
        r = lf_int(x * d + lfloat("0.5")) / d;
    }
    return lf_rounded(r);
}

lfloat lf_truncate(const lfloat& x, const lfloat& y) {
    const lfloat d = scale_for_places(y);
    lfloat r;
    {
        guard_precision guard(PLACES_GUARD_LIMBS);
        r = lf_ip(x * d) / d;
    }
    return lf_rounded(r);
}

lfloat lf_ipow(const lfloat& base, const lfloat& n) {
    assert(n.is_zero() || n.exp() >= n.length());   // an integer
    lfloat b(lf_one);
    lfloat c(base);
    // An integer n below 10^18 (two limbs) walks its bits as a machine
    // integer; the products are the same as on the general path below.
    if (n.exp() <= 2 && n.exp() >= n.length()) {
        std::uint64_t bits = 0;
        for (int i = 0; i < n.exp(); ++i) bits = bits * BASE + (i < n.length() ? n.limbs()[i] : 0);
        for (; bits != 0; bits /= 2) {
            if (bits % 2 != 0) b = b * c;
            if (bits == 1) break;
            c = c * c;
            if (c.is_zero()) {
                b = c;
                break;
            }
            if (lf_compare(&c, &lf_one) == 0) break;
        }
        return n.sign() < 0 ? lf_one / b : b;
    }
    lfloat a = lf_abs(n);
    while (!a.is_zero()) {
        if (!lf_mod(a, lf_two).is_zero()) b = b * c;
        a = lf_int(a / lf_two);
        // The square after the last bit would go unused; skipping it keeps
        // results in range from failing on its exponent.
        if (a.is_zero()) break;
        c = c * c;
        // A square that is 0 or 1 stays so: the remaining bits can only make
        // the result 0 or leave it, so stop rather than walk every bit of a
        // huge exponent (0^1e2000000 would take minutes).
        if (c.is_zero()) {
            b = c;
            break;
        }
        if (lf_compare(&c, &lf_one) == 0) break;
    }
    if (n.sign() < 0) return lf_one / b;
    return b;
}
