// The errors the built-ins and the power operator raise, beside the number
// layer's own (number/errors.h); their words are the language's.
#pragma once

#include "number/errors.h"

namespace lf_errors {
inline constexpr lf_error eps_of_zero{10};
// TAN's row in builtin_table keeps the address of this constant as its pole error, so it must stay
// an object with static storage.
inline constexpr lf_error tan_undefined{11};
inline constexpr lf_error trigonometric_argument{1003};
inline constexpr lf_error negative_to_fraction{3002};
inline constexpr lf_error zero_to_non_positive{3003};
inline constexpr lf_error log_domain{3004};
// Shares 3004 with log_domain; the second number keeps the two values distinct.
inline constexpr lf_error log10_domain{3004, 1};
inline constexpr lf_error log2_domain{3004, 2};
inline constexpr lf_error sqr_domain{3005};
inline constexpr lf_error root_domain{3005, 1};
inline constexpr lf_error mod_by_zero{3006};
inline constexpr lf_error remainder_by_zero{3006, 1};
inline constexpr lf_error arccos_domain{3007};
inline constexpr lf_error arcsin_domain{3007, 1};
inline constexpr lf_error arcosh_domain{3007, 2};
// Serves as the pole error in ARTANH's row too, also by address.
inline constexpr lf_error artanh_domain{3007, 3};
inline constexpr lf_error angle_of_origin{3008};
// Raised for integers up to and including 0; negative non-integers go through the reflection
// formula instead.
inline constexpr lf_error gamma_pole{3009};
// Starts one integer lower than gamma_pole, as FACT(x) is Gamma(x + 1): FACT(0) gives 1, FACT(-1)
// raises this.
inline constexpr lf_error fact_pole{3009, 1};
inline constexpr lf_error gcd_domain{3010};
inline constexpr lf_error lcm_domain{3010, 1};
inline constexpr lf_error comb_domain{3010, 2};
inline constexpr lf_error perm_domain{3010, 3};
inline constexpr lf_error root_order{3010, 4};
}   // namespace lf_errors
