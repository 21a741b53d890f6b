// What the line evaluation needs to know of a built-in besides its handler:
// how its exact arguments stay exact, how a ball around its argument passes
// through it, where it is defined, and where it jumps. Each built-in's row in
// builtin_table holds these traits; the numbers among them (the slope bounds)
// are written beside the function in its topic file.
#pragma once

#include <cstdint>

#include "number/lfloat.h"
#include "number/magnitude.h"

// How a call on exact rational arguments gives an exact value.
enum class exact_rule : std::uint8_t {
    rounded,        // it does not: the handler's value, rounded (LOG, EXP, PI, ...)
    input,          // a value drawn once for the line (RND, DATE, TIME, MAXNUM), exact as drawn
    absolute,       // |x|
    sign,           // SGN
    floor,          // INT
    toward_zero,    // IP
    ceiling,        // CEIL
    fraction,       // FP: x - IP(x)
    last_unit,      // EPS: the unit of the last working limb at x
    larger,         // MAX
    smaller,        // MIN
    modulo,         // MOD: x - y INT(x / y)
    remainder,      // REMAINDER: x - y IP(x / y)
    places,         // ROUND: INT(x 10^k + 0.5) / 10^k, k = INT(y + 0.5)
    cut_places,     // TRUNCATE: IP(x 10^k) / 10^k
    factorial,      // FACT: the product at a non-negative integer, while it fits
    permutations,   // PERM: n (n - 1) ... (n - k + 1) at non-negative integers
    combinations,   // COMB: that over k!
    divisor,        // GCD, at integers
    multiple,       // LCM, at integers
    square_root,    // SQR, where the root is rational
    root,           // ROOT, the same at an integer order
    hypotenuse,     // HYPOT, where x^2 + y^2 is a rational's square
};

// How a ball around the arguments gives a ball around the value.
enum class ball_rule : std::uint8_t {
    slope,       // the value at the midpoint, widened by the slope bound
    absolute,    // the ball's own radius around |midpoint|
    sign,        // decided unless the ball holds 0
    step,        // constant between the integers (INT, IP, CEIL): decided at both ends
    fraction,    // x - IP(x)
    last_unit,   // EPS: decided when both ends give one value
    choice,      // MAX, MIN: one of the two balls
    modulo,      // MOD, REMAINDER: x - y n, n a step of x / y
    places,      // ROUND, TRUNCATE: monotone in x once the place is decided
    angle,       // ANGLE: jumps across the negative x axis, undefined at the origin
    integers,    // defined at integers only (GCD, COMB): the integers the balls hold
    root,        // ROOT: the integer order's ball holds, then x's ball through the root
};

// Where a one-argument built-in is defined. A ball that reaches the edge is
// evaluated again with more limbs; at the cap it stands for the edge itself.
enum class domain_rule : std::uint8_t {
    everywhere,
    positive,        // x > 0; the edge 0 (SQR(0) is 0, the logarithms raise)
    unit_interval,   // |x| <= 1; the edges -1 and 1
    at_least_one,    // x >= 1; the edge 1 (ARCOSH(1) is 0)
};

// A ball around a one-argument built-in's argument, and its value there.
struct ball_argument {
    const lfloat& mid;
    magnitude radius;    // around mid (for a periodic built-in, widened as `near_pi_halves` says)
    magnitude least;     // a lower bound of |x| over the ball; 0 when it holds 0
    magnitude largest;   // an upper bound of |x| over the ball
    magnitude value_size;   // an upper bound of |f(mid)| as computed
    int limbs;              // the evaluation precision
};

// A bound of |f'| over the ball; infinite when the ball may hold a pole.
using slope_bound = magnitude (*)(const ball_argument& x);
// For two arguments: a bound of |f(x, y) - f(mid x, mid y)| over both balls
// (value_size is then |f| at the midpoints).
using spread_bound = magnitude (*)(const ball_argument& x, const ball_argument& y);

struct builtin_traits {
    exact_rule exact = exact_rule::rounded;
    ball_rule ball = ball_rule::slope;
    domain_rule domain = domain_rule::everywhere;
    slope_bound slope = nullptr;     // for ball_rule::slope with one argument
    spread_bound spread = nullptr;   // for ball_rule::slope with two
    // Raised where the slope is infinite (a pole in the ball, or at it).
    const lf_error* pole_error = nullptr;
    // A periodic function that gives exactly 0 or +-1 for an argument within
    // a few units of the limb above its last of a multiple of PI/2.
    bool near_pi_halves = false;
    // The handler rounds its value by one correctly_rounded and nothing
    // before it: a line that is one call of it lends it its guard limbs.
    bool lends_guard = false;
    // The handler has a short-precision path (short_precision.h) whose error
    // bound the line's ball takes where that path gave the value.
    bool short_path = false;
    // The handler's cost grows as the cube of the limbs (GAMMA's series
    // coefficients, kept once computed): a line that calls it foretells its
    // cost at more limbs by that, whatever the kept ones made it cost.
    bool cubic_cost = false;
};

// A slope bound that is a constant.
template <int numerator, int denominator = 1>
magnitude constant_slope(const ball_argument&) {
    return magnitude::of(static_cast<double>(numerator) / denominator);
}
