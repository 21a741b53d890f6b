// Fixed-point limb arithmetic: each operation one pass over the limbs, cut
// at the length asked for.
#include "functions/fixed_point.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using u64 = std::uint64_t;
constexpr u64 BASE = LF_BASE;
constexpr u64 powers_of_ten[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// shift = 9 q + r with 0 <= r < 9.
struct limb_shift {
    long long q;
    int r;
};
limb_shift split_shift(long long shift) {
    const int r = static_cast<int>(((shift % 9) + 9) % 9);
    return {(shift - r) / 9, r};
}

int leading_zero_limbs(const fixed_point& a) {
    int z = 0;
    while (z < a.length && a.limb[z] == 0) ++z;
    return z;
}

std::int32_t limb_or_zero(const fixed_point& a, int i) {
    return i < a.length ? a.limb[i] : 0;
}

fixed_point zeros(int n) {
    assert(0 < n && n <= FIXED_LIMBS);
    fixed_point f;
    f.length = n;
    std::fill_n(f.limb, n, 0);
    return f;
}

}   // namespace

// With 9 (x.exp() - 1) + shift = 9 q + r, limb i of x weighs 10^r B^(q - i):
// x_i 10^r = hi B + lo puts lo at index i - q and hi one above. The lo of a
// limb ends in r zeros and the hi of the next is below 10^r: no carries.
fixed_point fixed_from(const lfloat& x, long long shift, int n) {
    assert(x.sign() >= 0);
    fixed_point f = zeros(n);
    const limb_shift s = split_shift(9LL * (static_cast<long long>(x.exp()) - 1) + shift);
    for (int i = 0; i < x.length(); ++i) {
        const long long j = i - s.q;
        if (j - 1 >= n) break;
        const u64 v = static_cast<u64>(x.limbs()[i]) * powers_of_ten[s.r];
        const auto lo = static_cast<std::int32_t>(v % BASE),
                   hi = static_cast<std::int32_t>(v / BASE);
        assert(j >= 1 || (j == 0 && hi == 0));   // x 10^shift < B
        if (j < n) f.limb[j] += lo;
        if (hi != 0) f.limb[j - 1] += hi;
    }
    return f;
}

// The same split the other way: limb j of f weighs 10^r B^(q - j), and goes
// to limb j + 1 of a buffer whose limb 0 takes the hi of f's first.
lfloat lfloat_from(const fixed_point& f, long long shift) {
    const limb_shift s = split_shift(shift);
    std::int32_t buffer[FIXED_LIMBS + 1] = {};
    for (int j = 0; j < f.length; ++j) {
        const u64 v = static_cast<u64>(f.limb[j]) * powers_of_ten[s.r];
        buffer[j + 1] += static_cast<std::int32_t>(v % BASE);
        buffer[j] += static_cast<std::int32_t>(v / BASE);
    }
    return lf_from_limbs(1, s.q + 2, buffer, f.length + 1);
}

fixed_point fixed_from_double(double d) {
    assert(0 <= d && d < static_cast<double>(BASE));
    fixed_point f = zeros(3);
    for (int i = 0; i < 3; ++i) {
        const double whole = std::floor(d);
        f.limb[i] = static_cast<std::int32_t>(std::min(whole, static_cast<double>(BASE - 1)));
        d = (d - whole) * static_cast<double>(BASE);
    }
    return f;
}

double fixed_to_double(const fixed_point& f) {
    return limb_or_zero(f, 0) + limb_or_zero(f, 1) / 1e9 + limb_or_zero(f, 2) / 1e18;
}

fixed_point fixed_integer(std::int32_t m) {
    fixed_point f = zeros(1);
    f.limb[0] = m;
    return f;
}

// Columns of 64 bits take 18 limb products and the carry from the right:
// 18 (B - 1)^2 + 2 10^10 < 2^64.
constexpr int ROWS_PER_CARRY = 18;

// The first count <= na + nb columns of a b carried into out: column
// i + j + 1 takes a[i] b[j], column 0 only carries. Plain multiply-adds into
// 64-bit columns, settled every 18 rows, and one carry sweep: at these
// lengths that beats the general kernel's passes. The columns left out add
// up to less than min(na, nb) units of out[count - 2]: column k sums at most
// min(na, nb) products below B^2, at a weight B^-(k - count + 2) of it.
void product_columns(const std::int32_t* a, int na, const std::int32_t* b, int nb, int count,
                     std::int32_t* out) {
    u64 column[2 * FIXED_LIMBS + 2];
    std::fill_n(column, count, 0);
    for (int first = 0; first < nb; first += ROWS_PER_CARRY) {
        const int last = std::min(nb, first + ROWS_PER_CARRY);
        for (int j = first; j < last; ++j) {
            const u64 factor = static_cast<std::uint32_t>(b[j]);
            u64* row = column + j + 1;
            const int n = std::min(na, count - 1 - j);
            for (int i = 0; i < n; ++i) row[i] += factor * static_cast<std::uint32_t>(a[i]);
        }
        if (last < nb)   // each column below B again, the rest carried left
            for (int k = count - 1; k > 0; --k) {
                column[k - 1] += column[k] / BASE;
                column[k] %= BASE;
            }
    }
    u64 carry = 0;
    for (int k = count - 1; k >= 0; --k) {
        const u64 v = column[k] + carry;
        out[k] = static_cast<std::int32_t>(v % BASE);
        carry = v / BASE;
    }
    assert(carry == 0);
}

// a's limb za + i times b's limb zb + j lands on column i + j + 1 of the
// columns from the first non-zero limbs, which is index za + zb + i + j of
// the result: column c is index c + za + zb - 1. One column past index
// n - 1 is computed and dropped, which leaves the carry of the columns
// beyond below min(na, nb) last units, and the dropped one below one.
fixed_point fixed_mul(const fixed_point& a, const fixed_point& b, int n) {
    fixed_point r = zeros(n);
    const int za = leading_zero_limbs(a), zb = leading_zero_limbs(b);
    const int offset = za + zb - 1;
    // Then a b < B^(1 - za) B^(1 - zb) is below one last unit.
    if (za == a.length || zb == b.length || offset >= n) return r;
    const int na = a.length - za, nb = b.length - zb;
    const int count = std::min(na + nb, n - offset + 1);
    std::int32_t columns[2 * FIXED_LIMBS + 2];
    product_columns(a.limb + za, na, b.limb + zb, nb, count, columns);
    for (int c = 0; c < count; ++c) {
        const int index = offset + c;
        if (index < 0) {
            assert(columns[c] == 0);   // a b < B
        } else if (index < n) {
            r.limb[index] = columns[c];
        }
    }
    return r;
}

fixed_point fixed_add(const fixed_point& a, const fixed_point& b, int n) {
    fixed_point r = zeros(n);
    std::int32_t carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        std::int32_t limb = limb_or_zero(a, i) + limb_or_zero(b, i) + carry;
        carry = limb >= LF_BASE;
        r.limb[i] = carry ? limb - LF_BASE : limb;
    }
    assert(carry == 0);
    return r;
}

fixed_point fixed_sub(const fixed_point& a, const fixed_point& b, int n) {
    fixed_point r = zeros(n);
    std::int32_t borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        const std::int32_t limb = limb_or_zero(a, i) - limb_or_zero(b, i) - borrow;
        borrow = limb < 0;
        r.limb[i] = borrow ? limb + LF_BASE : limb;
    }
    assert(borrow == 0);
    return r;
}

int fixed_difference(const fixed_point& a, const fixed_point& b, int n, fixed_point& r) {
    for (int i = 0; i < n; ++i) {
        const std::int32_t x = limb_or_zero(a, i), y = limb_or_zero(b, i);
        if (x != y) {
            r = x > y ? fixed_sub(a, b, n) : fixed_sub(b, a, n);
            return x > y ? 1 : -1;
        }
    }
    r = zeros(n);
    return 0;
}

fixed_point fixed_mul_small(const fixed_point& a, std::uint32_t m, int n) {
    fixed_point r = zeros(n);
    u64 carry = 0;
    for (int i = std::min(n, a.length) - 1; i >= 0; --i) {
        const u64 v = static_cast<u64>(a.limb[i]) * m + carry;
        r.limb[i] = static_cast<std::int32_t>(v % BASE);
        carry = v / BASE;
    }
    assert(carry == 0);
    return r;
}

fixed_point fixed_div_small(const fixed_point& a, std::uint32_t m, int n) {
    assert(m > 0);
    fixed_point r = zeros(n);
    u64 rest = 0;
    for (int i = 0; i < n; ++i) {
        const u64 v = rest * BASE + static_cast<u64>(limb_or_zero(a, i));
        r.limb[i] = static_cast<std::int32_t>(v / m);
        rest = v % m;
    }
    return r;
}
