// Exact products and squares of limb strings (most significant limb first),
// rounded once by lf_normalize.
//
// A product longer than the precision keeps is computed short first: only
// the columns that the rounding reads, and a guard column, which are exact
// unless the carry from the columns left out could reach them: the short
// product (Brent and Zimmermann, Modern Computer Arithmetic, section 3.3).
// Operands of any length then cost about half a square of the precision. The
// full product, for the few that the guard cannot settle and for short
// results, is the schoolbook method (schoolbook.cpp) or, for long operands,
// Karatsuba's method (Knuth, TAOCP vol. 2, section 4.3.3 A): three
// half-size products in place of four.
#include "number/lfloat.h"
#include "number/schoolbook.h"
#include "number/scratch.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace {

using limb_vector = std::vector<std::int32_t>;

// Operands of at most this many limbs (literals, a line's fractions, the
// functions' steps at the usual precisions) take the full schoolbook product
// in an array on the stack, with nothing to settle afterwards.
constexpr int SHORT_LIMBS = 8;

// Balanced products of this many limbs or more take Karatsuba's method; below
// it the schoolbook loops beat its additions and allocations (measured with
// the earlier row-at-a-time schoolbook, not since: at the user's precisions
// a full product this long is only the short product's rare fallback).
constexpr int KARATSUBA_THRESHOLD = 256;

// The short product's columns past the ones the rounding reads (lf_mul).
constexpr int SHORT_GUARD_COLUMNS = 2;

void multiply_schoolbook(const std::int32_t* a, int na, const std::int32_t* b, int nb,
                         std::int32_t* out) {
    lf_multiply_schoolbook(a, na, b, nb, na + nb, out);
}

void square_schoolbook(const std::int32_t* a, int n, std::int32_t* out) {
    lf_square_schoolbook(a, n, 2 * n, out);
}

// p[0 .. np) += q[0 .. nq), right-aligned, the carry running up through p.
void add_into(std::int32_t* p, int np, const std::int32_t* q, int nq) {
    assert(0 <= nq && nq <= np);
    int carry = lf_add_n(p + np - nq, q, nq);
    for (int k = np - nq - 1; carry != 0 && k >= 0; --k) {
        carry = p[k] == LF_BASE - 1;
        p[k] = carry ? 0 : p[k] + 1;
    }
}

// p[0 .. np) -= q[0 .. nq), right-aligned; the difference is not negative.
void subtract_from(std::int32_t* p, int np, const std::int32_t* q, int nq) {
    assert(0 <= nq && nq <= np);
    int borrow = lf_sub_n(p + np - nq, q, nq);
    for (int k = np - nq - 1; borrow != 0 && k >= 0; --k) {
        borrow = p[k] == 0;
        p[k] = borrow ? LF_BASE - 1 : p[k] - 1;
    }
    assert(borrow == 0);
}

// The sum of the high part a[0 .. h) and the low part a[h .. n), h + 1 limbs.
limb_vector half_sum(const std::int32_t* a, int n, int h) {
    limb_vector sum(h + 1, 0);
    std::copy_n(a, h, sum.begin() + 1);
    add_into(sum.data(), h + 1, a + h, n - h);
    return sum;
}

// With a = a1 B^l + a0 and b = b1 B^l + b0, the middle term
// a1 b0 + a0 b1 = (a1 + a0)(b1 + b0) - a1 b1 - a0 b0 is below 2 B^n, so its
// last n + 1 limbs are added at B^l into out, which holds a1 b1 and a0 b0.
void add_middle(limb_vector& middle, std::int32_t* out, int n, int h) {
    const int m = static_cast<int>(middle.size());
    subtract_from(middle.data(), m, out, 2 * h);
    subtract_from(middle.data(), m, out + 2 * h, 2 * (n - h));
    add_into(out, n + h, middle.data() + m - (n + 1), n + 1);
}

// out[0 .. 2n) = a * b for two n-limb operands. When a and b are the same
// limbs the product is a square, and so are its three parts.
void multiply_balanced(const std::int32_t* a, const std::int32_t* b, int n, std::int32_t* out) {
    assert(n > 0);
    const bool square = a == b;
    if (n < KARATSUBA_THRESHOLD) {
        if (square)
            square_schoolbook(a, n, out);
        else
            multiply_schoolbook(a, n, b, n, out);
        return;
    }
    const int h = n - n / 2;   // high parts a[0 .. h), low parts a[h .. n)
    multiply_balanced(a, b, h, out);
    multiply_balanced(a + h, b + h, n - h, out + 2 * h);
    const limb_vector sa = half_sum(a, n, h);
    const limb_vector sb = square ? limb_vector() : half_sum(b, n, h);
    limb_vector middle(2 * (h + 1));
    multiply_balanced(sa.data(), square ? sa.data() : sb.data(), h + 1, middle.data());
    add_middle(middle, out, n, h);
}

// out[0 .. na + nb) = a * b for any lengths.
void multiply_limbs(const std::int32_t* a, int na, const std::int32_t* b, int nb,
                    std::int32_t* out) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb < KARATSUBA_THRESHOLD) {
        multiply_schoolbook(a, na, b, nb, out);
        return;
    }
    if (2 * nb > na) {
        // Close in length: b with zero limbs appended, whose product limbs
        // past na + nb are zero.
        limb_vector padded(na, 0);
        std::copy_n(b, nb, padded.begin());
        limb_vector product(2 * na);
        multiply_balanced(a, padded.data(), na, product.data());
        std::copy_n(product.begin(), na + nb, out);
        return;
    }
    // b much shorter: a in pieces of nb limbs from its end, each piece's
    // product added where its weight puts it.
    std::fill_n(out, na + nb, 0);
    limb_vector piece(2 * nb);
    int start = na;
    while (start >= nb) {
        start -= nb;
        multiply_balanced(a + start, b, nb, piece.data());
        add_into(out, start + 2 * nb, piece.data(), 2 * nb);
    }
    if (start > 0) {
        limb_vector top(start + nb);
        multiply_limbs(a, start, b, nb, top.data());
        add_into(out, start + nb, top.data(), start + nb);
    }
}

// Equal limbs make the product a square, whatever the signs and exponents.
bool same_limbs(const lfloat* a, const lfloat* b) {
    return a->length() == b->length() &&
           std::equal(a->limbs(), a->limbs() + a->length(), b->limbs());
}

}   // namespace

lfloat* lf_mul(lfloat* r, const lfloat* a, const lfloat* b) {
    if (a->is_zero() || b->is_zero()) return lf_assign(r, nullptr);
    const int na = a->length();
    const int nb = b->length();
    const bool square = same_limbs(a, b);
    const int sign = a->sign() * b->sign();
    const std::int64_t exponent = std::int64_t{a->exp()} + b->exp();
    if (na <= SHORT_LIMBS && nb <= SHORT_LIMBS) {
        std::int32_t limbs[2 * SHORT_LIMBS];
        lf_multiply_schoolbook(a->limbs(), na, b->limbs(), nb, na + nb, limbs);
        r->lf_normalize(sign, exponent, limbs, na + nb);
        return r;
    }

    // lf_normalize reads the product's limbs 0 .. lf_prec_limbs + 1 (limb 0
    // may be zero). The products right of the short product's last column
    // add up to less than min(na, nb) units of its next-to-last limb, so the
    // limbs before that one are exact unless it is within min(na, nb) of
    // the base, which only the full product can settle.
    const int count = lf_prec_limbs + 2 + SHORT_GUARD_COLUMNS;
    if (na + nb > count) {
        scratch<std::int32_t> top(count);
        if (square)
            lf_square_schoolbook(a->limbs(), na, count, top.data());
        else
            lf_multiply_schoolbook(a->limbs(), na, b->limbs(), nb, count, top.data());
        if (top[count - 2] < LF_BASE - std::min(na, nb)) {
            r->lf_normalize(sign, exponent, top.data(), count - SHORT_GUARD_COLUMNS);
            return r;
        }
    }

    scratch<std::int32_t> product(na + nb);
    if (square)
        multiply_balanced(a->limbs(), a->limbs(), na, product.data());
    else
        multiply_limbs(a->limbs(), na, b->limbs(), nb, product.data());
    r->lf_normalize(sign, exponent, product.data(), na + nb);
    return r;
}
