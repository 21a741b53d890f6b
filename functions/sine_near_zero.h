// The sine of a reduced argument, shared by the trigonometric functions and
// the refinement of their inverses.
#pragma once

#include "../number/lfloat.h"

// sin t for |t| <= pi/2 at the working precision, to a few units of its
// last limb, unrounded beyond what each operation rounds.
lfloat sine_near_zero(const lfloat& t);
