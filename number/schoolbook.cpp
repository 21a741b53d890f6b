// Schoolbook products by columns: the limb products are summed in unsigned
// 64-bit columns LF_ROWS_PER_PASS rows at a time (lf_add_rows), and nothing
// is carried until the end. Every second pass each column moves its bits
// above 2^32 into a second sum, which needs no division and vectorises, so
// that the only divisions by the base are one carry per column at the end.
#include "number/schoolbook.h"

#include "number/lfloat.h"
#include "number/limb_rows.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr u64 BASE = LF_BASE;
constexpr u64 FIVE_TO_THE_NINTH = 1953125;
static_assert(FIVE_TO_THE_NINTH << 9 == BASE);
constexpr int R = LF_ROWS_PER_PASS;

// A column below 2^32 can take 18 products of two limbs and stay below 2^64:
// 18 * (10^9 - 1)^2 + 2^32 < 1.81 * 10^19. That is two passes.
constexpr int PASSES_PER_SPLIT = 2;
static_assert(PASSES_PER_SPLIT * R == 18);
constexpr int FEW_ROWS = PASSES_PER_SPLIT * R;

// Column k of a product in two parts, high[k] * 2^32 + low[k].
class column_sums {
public:
    explicit column_sums(int count) : low(count), high(count) {}

    u64* columns() { return low.data(); }

    // low[from .. to) brought below 2^32, the rest moved into high.
    void split(int from, int to) {
        if (from < to) lf_split_columns(low.data() + from, high.data() + from, to - from);
    }

    // The columns carried into limbs below BASE. The sums must add up to
    // less than BASE^count.
    void carry_into(std::int32_t* out) { sweep<false>(out, nullptr); }

    // The same for a square from its products a[i] * a[j] with i < j:
    // twice the columns, and a[i]^2 on each odd column 2i + 1.
    void carry_square_into(std::int32_t* out, const std::int32_t* a) { sweep<true>(out, a); }

private:
    // One sweep from the right: each column's divisions do not wait on the
    // column before, only the last carry, which is 0 or 1, does.
    template <bool square>
    void sweep(std::int32_t* out, const std::int32_t* a) {
        constexpr int doubling = square ? 1 : 0;
        const int count = static_cast<int>(low.size());
        u64 left_from_right = 0;    // column k + 1's part above a limb
        u64 small_from_right = 0;   // what column k + 1 leaves after that
        bool carry = false;
        for (int k = count - 1; k >= 0; --k) {
            // The column as h * 2^32 + l with l below 2^61.
            const u64 h = (high[k] << doubling) + (low[k] >> (32 - doubling));
            u64 l = (low[k] << doubling) & 0xffffffffu;
            if constexpr (square) {
                const u64 limb = static_cast<u32>(a[k / 2]);
                l += k % 2 == 1 ? limb * limb : 0;
            }
            // The column, below 2^71, is q * BASE + r with q below 2^41:
            // as BASE = 2^9 5^9, q is the column shifted right by 9 bits,
            // below 2^62, over 5^9, one division of 64 bits; r, below BASE,
            // is exact modulo 2^64.
            const u64 q = ((h << 23) + (l >> 9)) / FIVE_TO_THE_NINTH;
            const u64 r = (h << 32) + l - q * BASE;
            // That limb plus the part from the right, below BASE + 2^41: a
            // limb again, and below 2^12 for the column on the left.
            const u64 t = r + left_from_right;
            const u64 t_high = t / BASE;
            const u64 limb = t - t_high * BASE + small_from_right + carry;
            carry = limb >= BASE;
            out[k] = static_cast<std::int32_t>(carry ? limb - BASE : limb);
            left_from_right = q;
            small_from_right = t_high;
        }
        assert(left_from_right == 0 && small_from_right == 0 && !carry);
    }

    scratch<u64> low;
    scratch<u64> high;
};

// Carries the column sums columns[0 .. count) into out, each limb below
// BASE. The sums must add up to less than BASE^count.
void carry_columns(const u64* columns, int count, std::int32_t* out) {
    u64 carry = 0;
    for (int k = count - 1; k >= 0; --k) {
        const u64 t = columns[k] + carry;
        carry = t / BASE;
        out[k] = static_cast<std::int32_t>(t - carry * BASE);
    }
    assert(carry == 0);
}

// Fewer rows than pass together before a split: row by row, no column
// taking more than 17 products, so nothing needs splitting.
void multiply_few_rows(const std::int32_t* a, int na, const std::int32_t* b, int nb, int count,
                       std::int32_t* out) {
    scratch<u64> columns(count);
    for (int i = 0; i < nb && i + 1 < count; ++i)
        lf_add_row(columns.data() + i + 1, a, std::min(na, count - 1 - i), static_cast<u32>(b[i]));
    carry_columns(columns.data(), count, out);
}

void square_few_rows(const std::int32_t* a, int n, int count, std::int32_t* out) {
    scratch<u64> columns(count);
    for (int i = 0; i + 1 < n && 2 * i + 2 < count; ++i)
        lf_add_row(columns.data() + 2 * i + 2, a + i + 1, std::min(n - i - 1, count - 2 * i - 2),
                   static_cast<u32>(a[i]));
    for (int k = 0; k < count; ++k) columns[k] *= 2;
    for (int i = 0; 2 * i + 1 < count && i < n; ++i)
        columns[2 * i + 1] += u64{static_cast<u32>(a[i])} * static_cast<u32>(a[i]);
    carry_columns(columns.data(), count, out);
}

// columns[u + v + 1] += a[u] * a[v] for u < v < rows, the columns before
// limit only.
inline void add_pass_triangle(u64* columns, const std::int32_t* a, int rows, int limit) {
    for (int u = 0; u < rows; ++u) {
        for (int v = u + 1; v < rows && u + v + 1 < limit; ++v)
            columns[u + v + 1] += u64{static_cast<u32>(a[u])} * static_cast<u32>(a[v]);
    }
}

}   // namespace

void lf_multiply_schoolbook(const std::int32_t* a, int na, const std::int32_t* b, int nb, int count,
                            std::int32_t* out) {
    assert(na > 0 && nb > 0 && 0 < count && count <= na + nb);
    if (na < nb) {   // the rows are the shorter operand's limbs
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb < FEW_ROWS) return multiply_few_rows(a, na, b, nb, count, out);
    column_sums sums(count);
    // a as unsigned limbs between R - 1 zeros on either side, so that every
    // pass reads whole rows. Limbs of a past column count - 1 are never used.
    const int used = std::min(na, count - 1);
    scratch<u32> row(used + 2 * (R - 1));
    std::memcpy(row.data() + R - 1, a, used * sizeof(u32));
    u32 m[R];
    int split_from = 0, split_to = 0;
    for (int i = 0, pass = 1; i < nb && i + 1 < count; i += R, ++pass) {
        // b's limbs i .. i + R - 1 times a land on the columns i + 1 on.
        for (int r = 0; r < R; ++r) m[r] = i + r < nb ? static_cast<u32>(b[i + r]) : 0;
        const int n = std::min(used + R - 1, count - 1 - i);
        lf_add_rows(sums.columns() + i + 1, row.data() + R - 1, n, m);
        split_to = std::max(split_to, i + 1 + n);
        if (pass % PASSES_PER_SPLIT == 0) {
            sums.split(split_from, split_to);
            split_from = i + R + 1;
        }
    }
    sums.carry_into(out);
}

void lf_square_schoolbook(const std::int32_t* a, int n, int count, std::int32_t* out) {
    assert(n > 0 && 0 < count && count <= 2 * n);
    if (n < FEW_ROWS) return square_few_rows(a, n, count, out);
    column_sums sums(count);
    u64* columns = sums.columns();
    // The limbs right of the pass's rows, between R - 1 zeros on either side.
    scratch<u32> row(n + 2 * (R - 1));
    u32 m[R];
    int split_from = 0, split_to = 0;
    // The pass over rows i .. i + R - 1 sums a[i + u] * a[j] for u < R and
    // i + u < j: each row puts one product at most on a column.
    for (int i = 0, pass = 1; i + 1 < n && 2 * i + 2 < count; i += R, ++pass) {
        const int rows = std::min(R, n - i);
        // Inside the pass: a[i + u] * a[i + v] on column 2i + u + v + 1,
        // unrolled whole for a full pass that ends before column count.
        if (rows == R && 2 * i + 2 * R - 1 <= count)
            add_pass_triangle(columns + 2 * i, a + i, R, 2 * R - 1);
        else
            add_pass_triangle(columns + 2 * i, a + i, rows, count - 2 * i);
        split_to = std::max(split_to, std::min(2 * i + 2 * rows, count));
        // Right of it: a[i + u] * a[i + R + k] on column 2i + R + 1 + (u + k).
        const int tail = n - (i + R);
        const int first = 2 * i + R + 1;
        if (tail > 0 && first < count) {
            std::memcpy(row.data() + R - 1, a + i + R, tail * sizeof(u32));
            std::fill_n(row.begin() + R - 1 + tail, R - 1, 0);
            for (int u = 0; u < R; ++u) m[u] = static_cast<u32>(a[i + u]);
            const int columns_reached = std::min(tail + R - 1, count - first);
            lf_add_rows(columns + first, row.data() + R - 1, columns_reached, m);
            split_to = std::max(split_to, first + columns_reached);
        }
        if (pass % PASSES_PER_SPLIT == 0) {
            sums.split(split_from, split_to);
            split_from = 2 * (i + R) + 2;
        }
    }
    sums.carry_square_into(out, a);
}
