// Multiplication and division by one limb, and scaling by powers of the
// base: the linear-time operations that series terms and argument reduction
// need in place of a full product or quotient.
#include "number/lfloat.h"
#include "number/scratch.h"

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
