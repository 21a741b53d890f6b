// cos x and sin x of a short fraction together, by binary splitting of the
// series of exp(i x) (circle_splitting.cpp).
#pragma once

#include <cstdint>

#include "number/lfloat.h"

// cos x = cosine / scale and sin x = sine / scale for a common scale > 0, so
// that the tangent is one quotient. Each part errs by a few units of its
// last limb at the working precision.
struct circle_point {
    lfloat cosine, sine, scale;
};

// The point of x = a / b in (0, 1.5], from the first `terms` terms of the
// series (circle_terms). Needs a < 2^31 and b terms < 2^31.
circle_point circle_point_of_fraction(std::int64_t a, std::uint64_t b, int terms);

// The terms that bring cos x and sin x to 10^-digits of themselves, for
// lg = log10 x and x up to 1.5.
int circle_terms(double lg, double digits);
