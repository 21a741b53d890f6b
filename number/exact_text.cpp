// Exact text: a value written with every limb, for keeping it outside the
// program (the window's saved session) and reading it back unchanged.
//
// The form is a decimal number that shows the limbs as they are:
// "0" for zero, otherwise [-]0.D...De<9 * exp>, where D...D is each limb as
// nine digits, most significant first. A canonical value has no leading or
// trailing zero limb, so its text is unique and the reader insists on that.
#include "number/lfloat.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>

std::string lf_to_exact_text(const lfloat& x) {
    if (x.is_zero()) return "0";
    std::string text = x.sign() < 0 ? "-0." : "0.";
    char limb[16];
    for (int i = 0; i < x.length(); ++i) {
        std::snprintf(limb, sizeof limb, "%09d", static_cast<int>(x.limbs()[i]));
        text += limb;
    }
    text += 'e';
    text += std::to_string(9 * static_cast<std::int64_t>(x.exp()));
    return text;
}

bool lf_from_exact_text(lfloat& x, std::string_view text) {
    if (text == "0") {
        lf_assign(&x, nullptr);
        return true;
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (!text.starts_with("0.")) return false;
    text.remove_prefix(2);

    const std::size_t e = text.find('e');
    if (e == std::string_view::npos || e == 0 || e % 9 != 0 ||
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) < e / 9)
        return false;
    const std::string_view digits = text.substr(0, e);
    const std::string_view exponent_text = text.substr(e + 1);

    // The exponent as to_string writes it: no plus, no leading zeros.
    std::int64_t exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    if (std::to_string(exponent) != exponent_text || exponent % 9 != 0 ||
        exponent / 9 > std::numeric_limits<std::int32_t>::max() ||
        exponent / 9 < std::numeric_limits<std::int32_t>::min())
        return false;

    const int count = static_cast<int>(digits.size() / 9);
    auto limbs = std::make_unique<std::int32_t[]>(count);
    for (int i = 0; i < count; ++i) {
        std::int32_t limb = 0;
        for (char c : digits.substr(9 * static_cast<std::size_t>(i), 9)) {
            if (c < '0' || c > '9') return false;
            limb = limb * 10 + (c - '0');
        }
        limbs[i] = limb;
    }
    if (limbs[0] == 0 || limbs[count - 1] == 0) return false;

    x = lf_from_limbs(negative ? -1 : 1, exponent / 9, limbs.get(), count);
    return true;
}
