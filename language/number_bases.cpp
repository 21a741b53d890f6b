// Conversions between limbs of nine decimal digits and the digits of base
// 2, 8 or 16, by schoolbook multiplication and division by the base, one
// digit at a time (a line holds at most 7998 of them).
#include "language/number_bases.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "number/errors.h"

namespace {

// A non-negative integer in limbs of nine decimal digits, least significant
// first.
using limbs = std::vector<std::uint32_t>;
constexpr std::uint64_t BASE = LF_BASE;

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// a * m + d in place.
void multiply_add(limbs& a, std::uint32_t m, std::uint32_t d) {
    std::uint64_t carry = d;
    for (std::uint32_t& limb : a) {
        const std::uint64_t t = std::uint64_t{limb} * m + carry;
        limb = static_cast<std::uint32_t>(t % BASE);
        carry = t / BASE;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

// a / m in place, returning the remainder.
std::uint32_t divide(limbs& a, std::uint32_t m) {
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const std::uint64_t t = rest * BASE + a[i];
        a[i] = static_cast<std::uint32_t>(t / m);
        rest = t % m;
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
    return static_cast<std::uint32_t>(rest);
}

}   // namespace

std::string decimal_digits_of(std::string_view digits, int base) {
    limbs value;
    for (char c : digits)
        multiply_add(value, static_cast<std::uint32_t>(base),
                     static_cast<std::uint32_t>(digit_value(c)));
    if (value.empty()) return "0";
    std::string text = std::to_string(value.back());
    for (std::size_t i = value.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(value[i]);
        text.append(9 - part.size(), '0').append(part);
    }
    return text;
}

namespace {

lfloat inside_a_line(const lfloat&) {
    lf_raise(lf_errors::base_inside_line);
}

}   // namespace

const builtin_function output_forms[3] = {
    {"HEX", inside_a_line, 1},
    {"OCT", inside_a_line, 1},
    {"BIN", inside_a_line, 1},
};

int base_of_output_form(const builtin_function& row) {
    constexpr int bases[3] = {16, 8, 2};
    for (int k = 0; k < 3; ++k)
        if (row.name == output_forms[k].name) return bases[k];
    return 0;
}

std::string text_in_base(const lfloat& integer, int base) {
    if (integer.is_zero()) return base == 16 ? "0x0" : base == 8 ? "0o0" : "0b0";
    // 10^10000 has 1112 limbs before the point.
    if (integer.exp() > 1112) lf_raise(lf_errors::overflow);
    limbs value(static_cast<std::size_t>(integer.exp()), 0);
    for (int i = 0; i < integer.length(); ++i)
        value[value.size() - 1 - static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(integer.limbs()[i]);
    while (!value.empty() && value.back() == 0) value.pop_back();
    std::string digits;
    while (!value.empty())
        digits += "0123456789ABCDEF"[divide(value, static_cast<std::uint32_t>(base))];
    std::reverse(digits.begin(), digits.end());
    const char* prefix = base == 16 ? "0x" : base == 8 ? "0o" : "0b";
    return (integer.sign() < 0 ? "-" : "") + std::string(prefix) + digits;
}
