/*
 * Turns the operands into balls, runs the kernel on them and returns the digits the ball settles
 * or, under an acceptance, its midpoint with an error bound; a failure at any step comes out as
 * nothing.
 */
#include "functions/short_precision.h"

// The one reader of the acceptance.
class short_path {
public:
    template <class Evaluate>
    static std::optional<lfloat> value(Evaluate evaluate) {
        const int accepted_digits = short_values_accepted::digits_;
        // Cleared before any return, so an acceptance serves one call, even a failed one, and
        // cannot leak into a later built-in.
        short_values_accepted::digits_ = 0;
        if (accepted_digits == 0 && lf_prec_limbs > SHORT_LIMBS) return std::nullopt;
        const std::optional<dd_ball> y = evaluate();
        if (!y) return std::nullopt;
        if (accepted_digits == 0) return ball_rounded_as_shown(*y, lf_prec_digits, lf_prec_limbs);
        decimal_error error;
        std::optional<lfloat> v = ball_midpoint(*y, accepted_digits, error);
        // The midpoint goes out unrounded, so one longer than the working limbs is refused,
        // leaving taken_ and error_ untouched.
        if (v && v->length() <= lf_prec_limbs) {
            short_values_accepted::taken_ = true;
            short_values_accepted::error_ = error;
            return v;
        }
        return std::nullopt;
    }
};

std::optional<lfloat> short_value(const lfloat& x, short_kernel kernel) {
    // Converting inside the lambda costs nothing when value() declines the precision first.
    return short_path::value([&]() -> std::optional<dd_ball> {
        const std::optional<dd_ball> bx = ball_of(x);
        if (!bx) return std::nullopt;
        return kernel(*bx);
    });
}

std::optional<lfloat> short_value(const lfloat& x, const lfloat& y, short_kernel2 kernel) {
    return short_path::value([&]() -> std::optional<dd_ball> {
        const std::optional<dd_ball> bx = ball_of(x), by = ball_of(y);
        if (!bx || !by) return std::nullopt;
        return kernel(*bx, *by);
    });
}
