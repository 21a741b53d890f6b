// Rough costs of the number operations at a precision of `limbs` limbs, in
// nanoseconds on an x86-64 core of 2024: fitted to full-length operands at
// 100, 1000 and 2000 digits (13, 113 and 224 limbs) in one run of a Google
// Benchmark loop over lf_mul, x * x, lf_mul_small, lf_div_small and +.
// Only their ratios matter: they steer the argument reductions and the
// splitting of the series, which trade full products against linear
// operations.
#pragma once

inline double product_cost(double limbs) {
    return 0.051 * limbs * limbs + 7.0 * limbs + 32.0;
}

inline double square_cost(double limbs) {
    return 0.02 * limbs * limbs + 10.2 * limbs;
}

// lf_div_small: one hardware division per limb.
inline double small_division_cost(double limbs) {
    return 5.7 * limbs + 10.0;
}

// lf_mul_small.
inline double small_product_cost(double limbs) {
    return 3.4 * limbs + 20.0;
}

// A sum or difference.
inline double sum_cost(double limbs) {
    return 1.3 * limbs + 24.0;
}
