// The built-ins in double-double ball arithmetic, for short precisions: each
// gives a ball that holds the true value for every point of its argument's
// ball, or nothing outside the range it handles (then the general kernel
// runs). Domains and the exact cases are the handlers' own, decided before.
#pragma once

#include <optional>

#include "functions/double_double_ball.h"

std::optional<dd_ball> short_exp(const dd_ball& x);
std::optional<dd_ball> short_log(const dd_ball& x);                       // x > 0
std::optional<dd_ball> short_log1p(const dd_ball& u);                     // ln(1 + u)
std::optional<dd_ball> short_sqrt(const dd_ball& x);                      // x > 0
std::optional<dd_ball> short_power(const dd_ball& x, const dd_ball& y);   // x > 0
std::optional<dd_ball> short_sin(const dd_ball& x);
std::optional<dd_ball> short_cos(const dd_ball& x);
std::optional<dd_ball> short_tan(const dd_ball& x);
std::optional<dd_ball> short_sec(const dd_ball& x);
std::optional<dd_ball> short_cosec(const dd_ball& x);
std::optional<dd_ball> short_cot(const dd_ball& x);
std::optional<dd_ball> short_arctan(const dd_ball& x);
std::optional<dd_ball> short_arcsin(const dd_ball& x);   // |x| < 1
std::optional<dd_ball> short_arccos(const dd_ball& x);   // |x| < 1
std::optional<dd_ball> short_sinh(const dd_ball& x);
std::optional<dd_ball> short_cosh(const dd_ball& x);
std::optional<dd_ball> short_tanh(const dd_ball& x);
