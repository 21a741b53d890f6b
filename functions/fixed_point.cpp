// Fixed-point limb arithmetic: each operation one pass over the limbs, cut
// at the length asked for.
#include "functions/fixed_point.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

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

// A result of n limbs that the operation writes in full.
fixed_point unset(int n) {
    assert(0 < n && n <= FIXED_LIMBS);
    fixed_point f;
    f.length = n;
    return f;
}

std::int32_t limb_or_zero(const fixed_point& a, int i) {
    return i < a.length ? a.limb[i] : 0;
}

}   // namespace

// With 9 (x.exp() - 1) + shift = 9 q + r, limb i of x weighs 10^r B^(q - i):
// x_i 10^r = hi B + lo puts lo at index i - q and hi one above. The lo of a
// limb ends in r zeros and the hi of the next is below 10^r: no carries.
fixed_point fixed_from(const lfloat& x, long long shift, int n) {
    assert(x.sign() >= 0);
    fixed_point f = fixed_zero(n);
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

// d = M 2^-E with a 64-bit M, exactly: each limb is the whole part of the
// fraction left times B, in 128-bit integers.
fixed_point fixed_from_long_double(long double d) {
    assert(0 <= d && d < static_cast<long double>(BASE));
    fixed_point f = fixed_zero(4);
    if (d == 0) return f;
    int exponent = 0;
    const long double fraction = std::frexp(d, &exponent);   // d = fraction 2^exponent
    using u128 = unsigned __int128;
    const auto m = static_cast<u64>(std::ldexp(fraction, 64));   // d = m 2^-shift
    const int shift = 64 - exponent;
    assert(0 < shift && shift < 128 - 30);
    const u128 mask = (u128{1} << shift) - 1;
    u128 rest = m;
    for (int i = 0; i < 4; ++i) {
        f.limb[i] = static_cast<std::int32_t>(rest >> shift);
        rest = (rest & mask) * BASE;
    }
    return f;
}

long double fixed_to_long_double(const fixed_point& f) {
    return limb_or_zero(f, 0) + limb_or_zero(f, 1) / 1e9L + limb_or_zero(f, 2) / 1e18L +
           limb_or_zero(f, 3) / 1e27L;
}

fixed_point fixed_zero(int n) {
    assert(0 < n && n <= FIXED_LIMBS);
    fixed_point f;
    f.length = n;
    std::fill_n(f.limb, n, 0);
    return f;
}

fixed_point fixed_integer(std::int32_t m) {
    fixed_point f = fixed_zero(1);
    f.limb[0] = m;
    return f;
}

// The products' loops are built for AVX2 as well, picked at load time where
// the processor has it (as the number kernels' rows are; not under the
// sanitizers, whose start-up does not expect the clones' resolvers).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

// The rows of b that product_columns adds in one pass over the columns, and
// the passes between two settlings of the columns: a column below B then
// takes 16 products below B^2 and a carry below 2 10^10 within 2^64.
constexpr int ROWS_PER_PASS = 4;
constexpr int ROWS_PER_SETTLING = 16;

// columns[k] below B, what they held carried left, columns[0] keeping the rest.
void settle(u64* columns, int count) {
    for (int k = count - 1; k > 0; --k) {
        columns[k - 1] += columns[k] / BASE;
        columns[k] %= BASE;
    }
}

// The columns carried into limbs; the total lies below B^count.
void carry_columns(const u64* columns, int count, std::int32_t* out) {
    u64 carry = 0;
    for (int k = count - 1; k >= 0; --k) {
        const u64 v = columns[k] + carry;
        out[k] = static_cast<std::int32_t>(v % BASE);
        carry = v / BASE;
    }
    assert(carry == 0);
}

// The first count <= na + nb columns of a b carried into out: column
// i + j + 1 takes a[i] b[j], column 0 only carries. Four rows of b go over
// the columns at once, so that each column is read and written once for
// four multiply-adds; the columns are settled below B every sixteen rows,
// and carried once at the end. The columns left out add up to less than
// min(na, nb) units of out[count - 2]: column k sums at most min(na, nb)
// products below B^2, at a weight B^-(k - count + 2) of it.
VECTOR_CLONES void product_columns(const std::int32_t* a, int na, const std::int32_t* b, int nb,
                                   int count, std::int32_t* out) {
    constexpr int R = ROWS_PER_PASS;
    // a between R - 1 zeros on each side, so that row j + d reads
    // a[c - 1 - j - d] for every column c of the pass; b with zeros after.
    u64 padded_a[FIXED_LIMBS + 2 * R], padded_b[FIXED_LIMBS + R];
    std::fill_n(padded_a, R - 1, 0);
    for (int i = 0; i < na; ++i) padded_a[R - 1 + i] = static_cast<std::uint32_t>(a[i]);
    std::fill_n(padded_a + R - 1 + na, R, 0);
    for (int j = 0; j < nb; ++j) padded_b[j] = static_cast<std::uint32_t>(b[j]);
    std::fill_n(padded_b + nb, R, 0);
    u64 columns[2 * FIXED_LIMBS + 2];
    std::fill_n(columns, count, 0);
    for (int j = 0; j < nb && j + 1 < count; j += R) {
        const u64 f0 = padded_b[j], f1 = padded_b[j + 1], f2 = padded_b[j + 2],
                  f3 = padded_b[j + 3];
        const int end = std::min(count, j + R + na);
        const u64* row = padded_a + R - 2 - j;   // row[c] = a[c - 1 - j]
        for (int c = j + 1; c < end; ++c)
            columns[c] += f0 * row[c] + f1 * row[c - 1] + f2 * row[c - 2] + f3 * row[c - 3];
        if ((j + R) % ROWS_PER_SETTLING == 0 && j + R < nb) settle(columns, count);
    }
    carry_columns(columns, count, out);
}

// The same for b = a: each product a[i] a[j], i < j, once and doubled, and
// the squares a[i]^2 on the odd columns 2 i + 1. A column takes a product
// from at most (count - 1) / 2 rows; settled every eight, it stays below
// 8 (2 B^2) + B + B^2 + 2 10^10 < 2^64.
VECTOR_CLONES void square_columns(const std::int32_t* a, int n, int count, std::int32_t* out) {
    u64 columns[2 * FIXED_LIMBS + 2];
    std::fill_n(columns, count, 0);
    for (int j = 0; j < n && 2 * j + 2 < count; ++j) {
        const u64 twice = 2 * static_cast<u64>(static_cast<std::uint32_t>(a[j]));
        const int end = std::min(n, count - 1 - j);   // i < end: column i + j + 1 < count
        u64* row = columns + j + 1;
        for (int i = j + 1; i < end; ++i) row[i] += twice * static_cast<std::uint32_t>(a[i]);
        if ((j + 1) % 8 == 0 && 2 * j + 4 < count) settle(columns, count);
    }
    for (int i = 0; 2 * i + 1 < count && i < n; ++i) {
        const u64 limb = static_cast<std::uint32_t>(a[i]);
        columns[2 * i + 1] += limb * limb;
    }
    carry_columns(columns, count, out);
}

// a's limb za + i times b's limb zb + j lands on column i + j + 1 of the
// columns from the first non-zero limbs, which is index za + zb + i + j of
// the result: column c is index c + za + zb - 1. One column past index
// n - 1 is computed and dropped, which leaves the carry of the columns
// beyond below min(na, nb) last units, and the dropped one below one.
fixed_point fixed_mul(const fixed_point& a, const fixed_point& b, int n) {
    const int za = leading_zero_limbs(a), zb = leading_zero_limbs(b);
    const int offset = za + zb - 1;
    // Then a b < B^(1 - za) B^(1 - zb) is below one last unit.
    if (za == a.length || zb == b.length || offset >= n) return fixed_zero(n);
    const int count = std::min(a.length - za + b.length - zb, n - offset + 1);
    // Limbs from column count - 1 on land on no column computed.
    const int na = std::min(a.length - za, count - 1), nb = std::min(b.length - zb, count - 1);
    // Column c goes to limb offset + c; below limb 0 only column 0, zero.
    std::int32_t columns[2 * FIXED_LIMBS + 2];
    if (&a == &b)
        square_columns(a.limb + za, na, count, columns);
    else
        product_columns(a.limb + za, na, b.limb + zb, nb, count, columns);
    assert(offset >= 0 || columns[0] == 0);   // a b < B
    fixed_point r;
    r.length = n;
    const int first = std::max(offset, 0), last = std::min(n, offset + count);
    std::fill_n(r.limb, first, 0);
    std::copy(columns + first - offset, columns + last - offset, r.limb + first);
    std::fill(r.limb + last, r.limb + n, 0);
    return r;
}

fixed_point fixed_add(const fixed_point& a, const fixed_point& b, int n) {
    fixed_point r = unset(n);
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
    fixed_point r = unset(n);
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
    r = fixed_zero(n);
    return 0;
}

fixed_point fixed_mul_small(const fixed_point& a, std::uint32_t m, int n) {
    fixed_point r = fixed_zero(n);
    u64 carry = 0;
    for (int i = std::min(n, a.length) - 1; i >= 0; --i) {
        const u64 v = static_cast<u64>(a.limb[i]) * m + carry;
        r.limb[i] = static_cast<std::int32_t>(v % BASE);
        carry = v / BASE;
    }
    assert(carry == 0);
    return r;
}

void fixed_add_multiple(fixed_point& sum, const fixed_point& a, std::uint32_t m, int n) {
    assert(sum.length == n);
    u64 carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const u64 v =
            static_cast<u64>(limb_or_zero(a, i)) * m + static_cast<u64>(sum.limb[i]) + carry;
        sum.limb[i] = static_cast<std::int32_t>(v % BASE);
        carry = v / BASE;
    }
    assert(carry == 0);
}

namespace {

// a / m; a divisor the compiler knows (std::integral_constant), 2 above
// all, divides by a product.
template <class Divisor>
fixed_point divided_by(const fixed_point& a, Divisor m, int n) {
    fixed_point r = unset(n);
    u64 rest = 0;
    for (int i = 0; i < n; ++i) {
        const u64 v = rest * BASE + static_cast<u64>(limb_or_zero(a, i));
        r.limb[i] = static_cast<std::int32_t>(v / m);
        rest = v % m;
    }
    return r;
}

}   // namespace

fixed_point fixed_div_small(const fixed_point& a, std::uint32_t m, int n) {
    assert(m > 0);
    if (m == 2) return divided_by(a, std::integral_constant<u64, 2>{}, n);
    return divided_by(a, static_cast<u64>(m), n);
}
