// Addition, subtraction and comparison, and the limb kernels. Every sum and
// difference of overlapping operands is exact before lf_normalize rounds it;
// an operand too small to reach the rounding limb leaves the other as it
// stands. Products and quotients have files of their own.
#include "number/lfloat.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>

namespace {

[[maybe_unused]] bool limbs_in_range(const std::int32_t* p, int n) {
    return std::all_of(p, p + n, [](std::int32_t limb) { return limb >= 0 && limb < LF_BASE; });
}

using limb_buffer = scratch<std::int32_t>;

constexpr std::int64_t BASE = LF_BASE;

lfloat negated(const lfloat& x) {
    lfloat r(x);
    r.lf_negate();
    return r;
}

}   // namespace

// Carries and borrows by comparison: no division in these loops.
int lf_add_n(std::int32_t* p, const std::int32_t* q, int n) {
    assert(n >= 0 && limbs_in_range(p, n) && limbs_in_range(q, n));
    int c = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::int32_t s = p[j] + q[j] + c;   // below 2 * BASE < 2^31
        c = s >= LF_BASE;
        p[j] = s - (c ? LF_BASE : 0);
    }
    return c;
}

int lf_sub_n(std::int32_t* p, const std::int32_t* q, int n) {
    assert(n >= 0 && limbs_in_range(p, n) && limbs_in_range(q, n));
    int c = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::int32_t t = p[j] - q[j] - c;
        c = t < 0;
        p[j] = t + (c ? LF_BASE : 0);
    }
    return c;
}

std::int32_t lf_mul_1(std::int32_t* p, const std::int32_t* a, int n, std::int32_t m) {
    assert(n >= 0 && m >= 0 && m < LF_BASE && limbs_in_range(p, n) && limbs_in_range(a, n));
    if (m == 0) return 0;
    // Each limb's product splits into a limb and a carry on its own; only
    // the sum of the limb and the carry from the right, below 2 * BASE,
    // waits on the limb before, through a carry of 0 or 1.
    std::int64_t from_right = 0;
    bool carry = false;
    for (int j = n - 1; j >= 0; --j) {
        const std::int64_t t = std::int64_t{a[j]} * m + p[j];
        const std::int64_t q = t / BASE;
        const std::int64_t s = t - q * BASE + from_right + carry;
        carry = s >= BASE;
        p[j] = static_cast<std::int32_t>(carry ? s - BASE : s);
        from_right = q;
    }
    return static_cast<std::int32_t>(from_right + carry);
}

int lf_compare(const lfloat* a, const lfloat* b) {
    const int sa = a->sign();
    const int sb = b->sign();
    if (sa != sb) return sa > sb ? 1 : -1;
    if (sa == 0) return 0;
    if (a->exp() != b->exp()) return a->exp() > b->exp() ? sa : -sa;
    const int na = a->length();
    const int nb = b->length();
    const int n = std::min(na, nb);
    for (int k = 0; k < n; ++k) {
        if (a->limbs()[k] != b->limbs()[k]) return a->limbs()[k] > b->limbs()[k] ? sa : -sa;
    }
    if (na == nb) return 0;
    return na > nb ? sa : -sa;
}

lfloat* lf_add(lfloat* r, const lfloat* a, const lfloat* b) {
    if (a->is_zero()) return lf_assign(r, b);
    if (b->is_zero()) return lf_assign(r, a);
    if (a->sign() != b->sign()) {
        const lfloat minus_b = negated(*b);
        return lf_sub(r, a, &minus_b);
    }

    const lfloat* big = a->exp() >= b->exp() ? a : b;
    const lfloat* small = big == a ? b : a;
    const std::int64_t d = std::int64_t{big->exp()} - small->exp();
    if (d >= lf_prec_limbs + 1)   // small cannot reach the rounding limb
        return lf_assign(r, big);

    const int gap = static_cast<int>(d);
    const int n = std::max(gap + small->length(), big->length());
    limb_buffer sum(n + 1);
    limb_buffer addend(n);
    std::copy_n(big->limbs(), big->length(), sum.begin() + 1);
    std::copy_n(small->limbs(), small->length(), addend.begin() + gap);
    sum[0] = lf_add_n(sum.data() + 1, addend.data(), n);
    r->lf_normalize(big->sign(), std::int64_t{big->exp()} + 1, sum.data(), n + 1);
    return r;
}

lfloat* lf_sub(lfloat* r, const lfloat* a, const lfloat* b) {
    if (a->is_zero()) {
        lf_assign(r, b);
        r->lf_negate();
        return r;
    }
    if (b->is_zero()) return lf_assign(r, a);
    if (a->sign() != b->sign()) {
        const lfloat minus_b = negated(*b);
        return lf_add(r, a, &minus_b);
    }

    const int c = lf_compare(a, b);
    if (c == 0) return lf_assign(r, nullptr);

    // Same signs: a has the larger magnitude exactly when the difference
    // keeps a's sign.
    const bool a_is_big = c == a->sign();
    const lfloat* big = a_is_big ? a : b;
    const lfloat* small = a_is_big ? b : a;
    const std::int64_t d = std::int64_t{big->exp()} - small->exp();
    if (d >= lf_prec_limbs + 2) {   // small cannot reach the rounding limb
        lf_assign(r, big);
        if (!a_is_big) r->lf_negate();
        return r;
    }

    const int gap = static_cast<int>(d);
    const int n = std::max(small->length() + gap, big->length());
    limb_buffer difference(n);
    limb_buffer subtrahend(n);
    std::copy_n(big->limbs(), big->length(), difference.begin());
    std::copy_n(small->limbs(), small->length(), subtrahend.begin() + gap);
    lf_sub_n(difference.data(), subtrahend.data(), n);
    r->lf_normalize(c, big->exp(), difference.data(), n);
    return r;
}
