// Row kernels of the products and quotients (inside number/ only): a row of
// limbs times one limb, added to or subtracted from 64-bit columns without
// carrying, so that the loop is a plain vectorisable multiply-add.
#pragma once

#include <cstdint>

// columns[j] += row[j] * m for j < n.
void lf_add_row(std::uint64_t* columns, const std::int32_t* row, int n, std::uint32_t m);
// columns[j] -= row[j] * m for j < n, modulo 2^64.
void lf_subtract_row(std::uint64_t* columns, const std::int32_t* row, int n, std::uint32_t m);
