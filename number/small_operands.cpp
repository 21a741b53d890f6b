// Multiplication and division by one limb, and scaling by powers of the
// base: the linear-time operations that series terms and argument reduction
// need in place of a full product or quotient.
#include "number/lfloat.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

constexpr std::int64_t BASE = LF_BASE;

}   // namespace

lfloat lf_mul_small(const lfloat& x, std::uint32_t m) {
    assert(m < LF_BASE);
    lfloat r;
    if (x.is_zero() || m == 0) return r;
    const int n = x.length();
    scratch<std::int32_t> product(n + 1);
    product[0] = lf_mul_1(product.data() + 1, x.limbs(), n, static_cast<std::int32_t>(m));
    r.lf_normalize(x.sign(), std::int64_t{x.exp()} + 1, product.data(), n + 1);
    return r;
}

void lf_add_multiple(lfloat& acc, const lfloat& x, std::uint32_t m) {
    assert(m < LF_BASE);
    if (x.is_zero() || m == 0) return;
    if (acc.is_zero()) {
        acc = lf_mul_small(x, m);
        return;
    }
    // The window's first limb has the exponent of the larger of acc and x * m
    // (whose product may carry one limb above x), plus one for a carry.
    const std::int64_t top = std::max<std::int64_t>(acc.exp(), std::int64_t{x.exp()} + 1);
    const std::int64_t acc_gap = top - acc.exp(), x_gap = top - x.exp();
    if (x_gap >= lf_prec_limbs + 2) return;   // below acc's rounding limb, as in lf_add
    if (acc_gap >= lf_prec_limbs + 2) {
        acc = lf_mul_small(x, m);
        return;
    }
    const int n = static_cast<int>(std::max(acc_gap + acc.length(), x_gap + x.length()));
    // Signed limbs, each |x_k m| + acc_k below 10^18 + 10^9: one carry pass
    // from the right brings them into 0 .. BASE - 1, the first one taking
    // the sign.
    scratch<std::int64_t> window(n + 1);
    std::int64_t* w = window.data() + 1;
    const std::int32_t* a = acc.limbs();
    for (int k = 0; k < acc.length(); ++k) w[acc_gap + k] = a[k];
    const std::int64_t factor = acc.sign() == x.sign() ? std::int64_t{m} : -std::int64_t{m};
    const std::int32_t* b = x.limbs();
    for (int k = 0; k < x.length(); ++k) w[x_gap + k] += b[k] * factor;
    std::int64_t carry = 0;
    for (int k = n - 1; k >= 0; --k) {
        const std::int64_t t = w[k] + carry;
        carry = t >= 0 ? t / BASE : -((BASE - 1 - t) / BASE);
        w[k] = t - carry * BASE;
    }
    window[0] = carry;
    int sign = acc.sign();
    if (carry < 0) {   // |x m| exceeded |acc|: the sum's sign is x's
        sign = -sign;
        std::int64_t borrow = 0;
        for (int k = n; k >= 0; --k) {
            const std::int64_t t = -window[k] - borrow;
            borrow = t < 0;
            window[k] = t + (borrow ? BASE : 0);
        }
    }
    scratch<std::int32_t> limbs(n + 1);
    for (int k = 0; k <= n; ++k) limbs[k] = static_cast<std::int32_t>(window[k]);
    acc.lf_normalize(sign, top + 1, limbs.data(), n + 1);
}

lfloat lf_div_small(const lfloat& x, std::uint32_t m) {
    if (m == 0) lf_raise(lf_errors::division_by_zero);
    assert(m < LF_BASE);
    lfloat r;
    if (x.is_zero()) return r;
    // Short division, most significant limb first. With m below the base the
    // first quotient limb may be zero, so one more limb still leaves
    // lf_prec_limbs + 1 significant ones for the rounding to look at.
    const int count = lf_prec_limbs + 2;
    const int n = x.length();
    scratch<std::int32_t> quotient(count);
    const std::int32_t* limbs = x.limbs();
    std::int32_t* q = quotient.data();
    std::int64_t rest = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t t = rest * BASE + (i < n ? limbs[i] : 0);
        q[i] = static_cast<std::int32_t>(t / m);
        rest = t % m;
    }
    r.lf_normalize(x.sign(), std::int64_t{x.exp()}, q, count);
    return r;
}

lfloat lf_scaled(const lfloat& x, std::int64_t limbs) {
    lfloat r(x);
    if (r.is_zero()) return r;
    // Compared before adding, so that no limbs value can wrap the sum.
    if (limbs > std::numeric_limits<std::int32_t>::max() - std::int64_t{x.exp()})
        lf_raise(lf_errors::overflow);
    if (limbs < std::numeric_limits<std::int32_t>::min() - std::int64_t{x.exp()})
        lf_raise(lf_errors::underflow);
    r.exp_ = static_cast<std::int32_t>(x.exp() + limbs);
    return r;
}
