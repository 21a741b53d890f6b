// Division: the dividend cut to |b| + lf_prec_limbs + 1 limbs, divided by b,
// the quotient truncated to lf_prec_limbs + 2 limbs and rounded by
// lf_normalize. The quotient limbs are exactly floor(cut dividend / b).
//
// Knuth's Algorithm D (TAOCP vol. 2, section 4.3.1), reshaped so that a step
// costs one vectorisable sweep: each quotient limb is estimated in floating
// point from the top four limbs of the partial remainder, and its multiple of
// the divisor is subtracted from 64-bit limbs without carrying. An estimate
// may be one off, which the next limb makes good (quotient limbs may go
// slightly negative or past the base); the remainder is carried every few
// steps so that no limb overflows, and at the end the quotient is corrected
// by the sign and size of the remainder.
#include "number/lfloat.h"
#include "number/limb_rows.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr i64 BASE = LF_BASE;

// A carried window limb is below 3 * 10^10 in size; each step subtracts at
// most (BASE + 2000) * BASE from it, so 8 steps keep it below 2^63.
constexpr int STEPS_PER_CARRY = 8;

// floor(t / BASE) for |t| below 9 * 10^18.
i64 floor_div(i64 t) {
    constexpr u64 offset = 9 * BASE * BASE;   // a multiple of BASE
    return static_cast<i64>((static_cast<u64>(t) + offset) / BASE) - 9 * BASE;
}

i64 value(u64 limb) {
    return static_cast<i64>(limb);
}

// Window limbs low + 1 .. high reduced to 0 .. BASE - 1 plus the carry from
// the limb below; low takes the last carry. The divisions are independent of
// each other.
void spread_carries(u64* w, int low, int high) {
    i64 carry = 0;
    for (int k = high; k > low; --k) {
        const i64 q = floor_div(value(w[k]));
        w[k] = static_cast<u64>(value(w[k]) - q * BASE + carry);
        carry = q;
    }
    w[low] += static_cast<u64>(carry);
}

// Window limbs low + 1 .. high reduced exactly to 0 .. BASE - 1; low takes
// the rest, which may be negative or past the base.
void carry_exactly(u64* w, int low, int high) {
    i64 carry = 0;
    for (int k = high; k > low; --k) {
        const i64 t = value(w[k]) + carry;
        carry = floor_div(t);
        w[k] = static_cast<u64>(t - carry * BASE);
    }
    w[low] += static_cast<u64>(carry);
}

// w[0 .. n) -= q * d[0 .. n), uncarried, for q of either sign.
void subtract_multiple(u64* w, const std::int32_t* d, int n, i64 q) {
    if (q >= 0)
        lf_subtract_row(w, d, n, static_cast<std::uint32_t>(q));
    else
        lf_add_row(w, d, n, static_cast<std::uint32_t>(-q));
}

// Sign of the carried remainder r[0 .. n) (only r[0] may lie outside
// 0 .. BASE - 1) against the divisor d[0 .. n): -1 below zero, 1 at or above
// d, else 0.
int remainder_out_of_range(const u64* r, const std::int32_t* d, int n) {
    if (value(r[0]) < 0) return -1;
    for (int k = 0; k < n; ++k) {
        if (value(r[k]) != d[k]) return value(r[k]) > d[k] ? 1 : 0;
    }
    return 1;
}

// quotient[0 .. count) = floor(window / divisor), where window holds
// count + m limbs, divisor m limbs with its top limb at least BASE / 2.
void divide_limbs(const scratch<std::int32_t>& window, const scratch<std::int32_t>& divisor,
                  int count, scratch<i64>& quotient) {
    const int m = static_cast<int>(divisor.size());
    assert(m > 0 && count > 0 && static_cast<int>(window.size()) >= count + m);
    assert(divisor[0] >= LF_BASE / 2 && divisor[0] < LF_BASE);
    const int last = count + m - 1;   // the window's last limb
    scratch<u64> w(last + 4);         // three zero limbs past the end for the estimates
    std::copy_n(window.data(), window.size(), w.data());

    const auto d = [&](int k) { return k < m ? static_cast<double>(divisor[k]) : 0.0; };
    const double top = d(0) + d(1) * 1e-9 + d(2) * 1e-18;

    for (int i = 0; i < count; ++i) {
        // The remainder's top limbs w[i] w[i + 1] . w[i + 2] w[i + 3] in units
        // of w[i + 1], where the divisor's top limb is subtracted. The first
        // two together fit 64 bits, so they are combined exactly.
        const i64 head = static_cast<i64>(w[i] * BASE + w[i + 1]);
        const double v = static_cast<double>(head) + static_cast<double>(value(w[i + 2])) * 1e-9 +
                         static_cast<double>(value(w[i + 3])) * 1e-18;
        const i64 q = static_cast<i64>(std::floor(v / top));
        subtract_multiple(w.data() + i + 1, divisor.data(), m, q);
        quotient[i] = q;
        // Fold the top limb into the next one: together they are small now.
        w[i + 1] += w[i] * BASE;
        w[i] = 0;
        if ((i + 1) % STEPS_PER_CARRY == 0) spread_carries(w.data(), i + 1, std::min(i + m, last));
    }

    // The remainder is w[count .. last]: bring it into 0 .. divisor - 1.
    u64* r = w.data() + count;
    carry_exactly(w.data(), count, last);
    for (int out = remainder_out_of_range(r, divisor.data(), m); out != 0;
         out = remainder_out_of_range(r, divisor.data(), m)) {
        if (out < 0)
            lf_add_row(r, divisor.data(), m, 1);
        else
            lf_subtract_row(r, divisor.data(), m, 1);
        quotient[count - 1] += out;
        carry_exactly(w.data(), count, last);
    }
    assert(value(r[0]) >= 0 && value(r[0]) < LF_BASE);
}

}   // namespace

lfloat* lf_div(lfloat* r, const lfloat* a, const lfloat* b) {
    if (b->is_zero()) lf_raise(lf_errors::division_by_zero);
    if (a->is_zero()) return lf_assign(r, nullptr);
    // A one-limb divisor: short division gives the same quotient limbs in
    // one pass.
    if (b->length() == 1) {
        lfloat q = lf_scaled(lf_div_small(*a, static_cast<std::uint32_t>(b->limbs()[0])),
                             1 - i64{b->exp()});
        if (b->sign() < 0) q.lf_negate();
        *r = std::move(q);
        return r;
    }

    const int keep = lf_prec_limbs;
    const int m = b->length();
    scratch<std::int32_t> window(keep + m + 2);
    scratch<std::int32_t> divisor(m);

    // Scale both so that the divisor's top limb is at least BASE / 2, which
    // keeps the floating-point estimates within one of the true limb.
    const auto f = static_cast<std::int32_t>(BASE / (b->limbs()[0] + i64{1}));
    window[0] = lf_mul_1(window.data() + 1, a->limbs(), std::min(a->length(), m + keep + 1), f);
    lf_mul_1(divisor.data(), b->limbs(), m, f);

    scratch<i64> quotient(keep + 2);
    divide_limbs(window, divisor, keep + 2, quotient);

    // Quotient limbs outside 0 .. BASE - 1 carried into their neighbours; the
    // whole quotient is below BASE^(keep + 2), so nothing carries out.
    scratch<std::int32_t> limbs(keep + 2);
    i64 carry = 0;
    for (int k = keep + 1; k >= 0; --k) {
        const i64 t = quotient[k] + carry;
        carry = floor_div(t);
        limbs[k] = static_cast<std::int32_t>(t - carry * BASE);
    }
    r->lf_normalize(a->sign() * b->sign(), i64{a->exp()} - b->exp() + 1, limbs.data(), keep + 2);
    return r;
}
