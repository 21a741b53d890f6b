// What trigonometric.cpp shares beyond the handlers: the sine and cosine of a
// reduced argument, for the refinement of the inverse functions, and the
// kept value of pi behind lf_pi, for measuring its computation.
#pragma once

#include "number/lfloat.h"

// sin t for |t| <= pi/2 at the working precision, to a few units of its
// last limb, unrounded beyond what each operation rounds.
lfloat sine_near_zero(const lfloat& t);

// cos t from s = sin t for |t| <= pi/4, and up to 1.5, where 1 - s^2 cancels
// at most three digits.
lfloat cosine_from_sine(const lfloat& s);

// PI / 2 at the working precision, as the user's PI/2 computes it.
lfloat half_pi();

// Pi by the Chudnovsky series at the working precision, to a small fraction
// of a unit of its last limb: what lf_pi computes past its stored limbs.
lfloat chudnovsky_pi();

// Drops the kept pi of this thread, so that the next lf_pi computes it as a
// first call does.
void lf_forget_kept_pi();
