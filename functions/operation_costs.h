// Rough costs of the number operations at a precision of `limbs` limbs, in
// nanoseconds on an x86-64 core of 2024 (measured at 100, 1000 and 2000
// digits). Only their ratios matter: they steer the argument reductions and
// the splitting of the series, which trade full products against linear
// operations.
#pragma once

inline double product_cost(double limbs) {
    return 0.136 * limbs * limbs + 10.0 * limbs + 34.0;
}

inline double square_cost(double limbs) {
    return 0.06 * limbs * limbs + 16.0 * limbs;
}

// lf_div_small: one hardware division per limb.
inline double small_division_cost(double limbs) {
    return 6.1 * limbs + 20.0;
}

// lf_mul_small.
inline double small_product_cost(double limbs) {
    return 2.6 * limbs + 25.0;
}

// A sum or difference.
inline double sum_cost(double limbs) {
    return 1.4 * limbs + 50.0;
}
