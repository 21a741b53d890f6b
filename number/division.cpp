// Division: the dividend cut to |b| + lf_prec_limbs + 1 limbs, divided by b,
// the quotient truncated to lf_prec_limbs + 2 limbs and rounded by
// lf_normalize. The quotient limbs are exactly floor(cut dividend / b). A
// long divisor is divided short first, to a guard limb, which costs about
// half as much and settles the result unless the guard limb is 0 or
// 999999999.
//
// Knuth's Algorithm D (TAOCP vol. 2, section 4.3.1), reshaped so that a step
// costs one vectorisable sweep: each quotient limb is estimated in floating
// point from the top four limbs of the partial remainder, and its multiple of
// the divisor is subtracted from 64-bit limbs without carrying. An estimate
// may be one off, which the next limb makes good (quotient limbs may go
// slightly negative or past the base). The estimates read the divisor's top
// three limbs in floating point, which keeps them within one of the true
// limb at any size of the top limb: the operands are not scaled. No limb is
// carried in base 10^9 more than once: every few steps the limbs not yet
// carried move their bits above 2^32 into a second sum, which needs no
// division, and each limb is carried into the one left of it shortly before
// the estimates first read it. At the end the quotient is corrected by the
// sign and size of the remainder.
//
// The estimates wait on one another; the sweeps do not. So each step
// subtracts its multiple only from the few limbs that the next estimate
// reads, and the rest of the sweep waits a step: the processor runs it while
// the next estimate is under way. The carries wait on no recent estimate
// either (see divide_limbs).
#include "number/lfloat.h"
#include "number/limb_rows.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

using i64 = std::int64_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr i64 BASE = LF_BASE;

// Steps between splits. With the sweeps a step late, a limb below 2^32 takes
// the multiples of at most 8 quotient limbs before the next split or its
// carry, and of 6 after its carry, each at most (BASE + 2000) * BASE, and
// stays within 9 * 10^18 either way.
constexpr int STEPS_PER_SPLIT = 8;

// The divisor limbs whose multiples a step subtracts at once: those that
// land on the limbs the next step's estimate and carry read.
constexpr int HEAD_LIMBS = 5;

// floor(t / BASE) for |t| below 9 * 10^18.
i64 floor_div(i64 t) {
    constexpr u64 offset = 9 * BASE * BASE;   // a multiple of BASE
    return static_cast<i64>((static_cast<u64>(t) + offset) / BASE) - 9 * BASE;
}

i64 value(u64 limb) {
    return static_cast<i64>(limb);
}

// floor(x) for |x| below 2^62.
i64 floor_of(double x) {
    const auto t = static_cast<i64>(x);
    return t > x ? t - 1 : t;
}

// Window limbs w[low .. high] as high_part[k] * 2^32 + w[k] with w[k] in
// 0 .. 2^32 - 1. The limbs are signed: offset by 2^63 they are not, so that
// floor(w / 2^32) is a logical shift, which vectorises everywhere.
LF_VECTOR_CLONES
void split(u64* w, i64* high_part, int low, int high) {
    constexpr u64 offset = u64{1} << 63;
    for (int k = low; k <= high; ++k) {
        high_part[k] += static_cast<i64>(((w[k] ^ offset) >> 32) - (offset >> 32));
        w[k] &= 0xffffffffu;
    }
}

// Window limb k, high_part[k] * 2^32 + w[k], carried: w[k] in 0 .. BASE - 1,
// the rest added to limb k - 1.
void carry_in(u64* w, i64* high_part, int k) {
    // With high_part = hq * BASE + hr and w = wq * BASE + wr, the limb is
    // (hq * 2^32 + wq) * BASE + (hr * 2^32 + wr), the last part below 2^63.
    const i64 hq = floor_div(high_part[k]);
    const i64 wq = floor_div(value(w[k]));
    const i64 rest = ((high_part[k] - hq * BASE) << 32) + (value(w[k]) - wq * BASE);
    const i64 q = rest / BASE;
    w[k] = static_cast<u64>(rest - q * BASE);
    w[k - 1] += static_cast<u64>((hq << 32) + wq + q);
    high_part[k] = 0;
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
    if (n <= 0) return;
    if (q >= 0)
        lf_subtract_row(w, d, n, static_cast<std::uint32_t>(q));
    else
        lf_add_row(w, d, n, static_cast<std::uint32_t>(-q));
}

// The same for a few limbs, in line: modulo 2^64 the product of the signed q
// is right either way.
void subtract_multiple_short(u64* w, const std::int32_t* d, int n, i64 q) {
    for (int k = 0; k < n; ++k) w[k] -= static_cast<u64>(q) * static_cast<u32>(d[k]);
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
// count + m limbs, divisor m limbs with a top limb that is not zero.
//
// With reach below the window's last limb, the short division: the steps
// subtract the divisor's multiples only as far as window limb reach, and the
// remainder is not formed. The estimates and their carries read no limb past
// count + 3, so from reach = count + 3 on they see the same limbs as the full
// division and the quotient limbs are its own before its last correction,
// which adds -1, 0 or 1 to the last limb: each estimate is within one of the
// true limb of the remainder it reads.
void divide_limbs(const scratch<std::int32_t>& window, const std::int32_t* divisor, int m,
                  int count, int reach, scratch<i64>& quotient) {
    assert(m > 0 && count > 0 && static_cast<int>(window.size()) >= count + m);
    assert(divisor[0] > 0 && divisor[0] < LF_BASE);
    const int last = std::min(count + m - 1, reach);   // the last limb the steps reach
    assert(last == count + m - 1 || last >= count + 3);
    scratch<u64> w(last + 4);   // three zero limbs past the end for the estimates
    scratch<i64> high_part(last + 4);
    std::copy_n(window.data(), std::min(static_cast<int>(window.size()), last + 1), w.data());

    const auto d = [&](int k) { return k < m ? static_cast<double>(divisor[k]) : 0.0; };
    const double reciprocal = 1 / (d(0) + d(1) * 1e-9 + d(2) * 1e-18);

    // The step before's quotient limb, and the limbs of its sweep still to
    // subtract: w[tail_at .. tail_at + tail_length) from divisor[head].
    i64 tail_q = 0;
    int tail_at = 0, tail_length = 0;
    const int head = std::min(m, HEAD_LIMBS);
    for (int i = 0; i < count; ++i) {
        // The estimates read w[i .. i + 3]. A limb is carried two steps
        // before they first read it, before the last step's multiple reaches
        // it, so that the carry waits on no recent quotient limb and the
        // estimates only on the one before; the few multiples it takes after
        // its carry stay uncarried. With no more steps than a split allows,
        // no limb needs it.
        if (count > STEPS_PER_SPLIT) carry_in(w.data(), high_part.data(), i + 5);
        // The remainder's top limbs w[i] w[i + 1] . w[i + 2] w[i + 3] in units
        // of w[i + 1], where the divisor's top limb is subtracted. The first
        // two together fit 64 bits, so they are combined exactly.
        const i64 top = static_cast<i64>(w[i] * BASE + w[i + 1]);
        const double v = static_cast<double>(top) + static_cast<double>(value(w[i + 2])) * 1e-9 +
                         static_cast<double>(value(w[i + 3])) * 1e-18;
        const i64 q = floor_of(v * reciprocal);
        const int length = std::min(m, last - i);   // the limbs w[i + 1 ..] that q's sweep reaches
        subtract_multiple_short(w.data() + i + 1, divisor, std::min(head, length), q);
        quotient[i] = q;
        // Fold the top limb into the next one: together they are small now.
        w[i + 1] += w[i] * BASE;
        w[i] = 0;
        subtract_multiple(w.data() + tail_at, divisor + head, tail_length, tail_q);
        tail_q = q;
        tail_at = i + 1 + head;
        tail_length = length - head;
        if ((i + 1) % STEPS_PER_SPLIT == 0)
            split(w.data(), high_part.data(), i + 6, std::min(i + m, last));
    }
    subtract_multiple(w.data() + tail_at, divisor + head, tail_length, tail_q);
    if (last < count + m - 1) return;
    // The limbs the estimates never read, carried from the right.
    for (int k = last; k >= count + 4; --k) carry_in(w.data(), high_part.data(), k);

    // The remainder is w[count .. last]: bring it into 0 .. divisor - 1.
    u64* r = w.data() + count;
    carry_exactly(w.data(), count, last);
    for (int out = remainder_out_of_range(r, divisor, m); out != 0;
         out = remainder_out_of_range(r, divisor, m)) {
        if (out < 0)
            lf_add_row(r, divisor, m, 1);
        else
            lf_subtract_row(r, divisor, m, 1);
        quotient[count - 1] += out;
        carry_exactly(w.data(), count, last);
    }
    assert(value(r[0]) >= 0 && value(r[0]) < LF_BASE);
}

// Quotient limbs outside 0 .. BASE - 1 carried into their neighbours; the
// whole quotient is below BASE^count, so nothing carries out.
void carry_quotient(const scratch<i64>& quotient, int count, std::int32_t* limbs) {
    i64 carry = 0;
    for (int k = count - 1; k >= 0; --k) {
        const i64 t = quotient[k] + carry;
        carry = floor_div(t);
        limbs[k] = static_cast<std::int32_t>(t - carry * BASE);
    }
    assert(carry == 0);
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
    const int sign = a->sign() * b->sign();
    const i64 exponent = i64{a->exp()} - b->exp() + 1;
    // A zero limb, the cut dividend and a zero limb, for the short
    // division's guard limb.
    scratch<std::int32_t> window(keep + m + 3);
    std::copy_n(a->limbs(), std::min(a->length(), m + keep + 1), window.data() + 1);
    const std::int32_t* divisor = b->limbs();

    // The short division to keep + 3 limbs, when its reach stops short of
    // the remainder: the quotient within one in its last limb, which settles
    // the limbs before it unless that limb is 0 or BASE - 1.
    const int guarded = keep + 3;
    scratch<std::int32_t> limbs(guarded);
    if (m > 4) {
        scratch<i64> quotient(guarded);
        divide_limbs(window, divisor, m, guarded, guarded + 3, quotient);
        carry_quotient(quotient, guarded, limbs.data());
        if (limbs[guarded - 1] > 0 && limbs[guarded - 1] < LF_BASE - 1) {
            r->lf_normalize(sign, exponent, limbs.data(), keep + 2);
            return r;
        }
    }

    scratch<i64> quotient(keep + 2);
    divide_limbs(window, divisor, m, keep + 2, keep + m + 1, quotient);
    carry_quotient(quotient, keep + 2, limbs.data());
    r->lf_normalize(sign, exponent, limbs.data(), keep + 2);
    return r;
}
