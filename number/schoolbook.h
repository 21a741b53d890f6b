// Schoolbook products and squares of limb strings, most significant limb
// first (inside number/ only). The product limb a[i] * b[j] lands on column
// i + j + 1 of the result; column 0 takes only carries.
//
// Each takes count, the columns it computes: the products landing on columns
// 0 .. count - 1 are summed and carried into out[0 .. count), and those
// further right are left out. With count = na + nb that is the exact product;
// with fewer it is the product's top limbs short of the carry from the
// columns left out, which is below min(na, nb) units of out[count - 2] (see
// lf_mul).
#pragma once

#include <cstdint>

void lf_multiply_schoolbook(const std::int32_t* a, int na, const std::int32_t* b, int nb, int count,
                            std::int32_t* out);
// The same for b = a, summing each product a[i] * a[j] with i < j once.
void lf_square_schoolbook(const std::int32_t* a, int n, int count, std::int32_t* out);
