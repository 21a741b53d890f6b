// Shared helpers of the number tests: the fields of a value as one comparable
// record, values built from raw limbs, and a check for a raised error.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "number/lfloat.h"
#include "tests/raises.h"

// size, exp and the limbs in use, compared at once so that a failure shows
// the whole value.
struct layout {
    int size = 0;
    int exp = 0;
    std::vector<std::int32_t> limbs;

    bool operator==(const layout&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const layout& l) {
    out << "{size " << l.size << ", exp " << l.exp << ", limbs";
    for (std::int32_t limb : l.limbs) out << ' ' << limb;
    return out << '}';
}

inline layout layout_of(const lfloat& x) {
    return {x.sign() * x.length(), x.exp(),
            std::vector<std::int32_t>(x.limbs(), x.limbs() + x.length())};
}

inline const layout zero_layout{0, 0, {}};

// Post-increment and post-decrement by one, as a counter in a loop would use
// them: the old value returned, the new one rounded like any sum.
inline lfloat operator++(lfloat& x, int) {
    lfloat old(x);
    lf_add(&x, &x, &lf_one);
    return old;
}

inline lfloat operator--(lfloat& x, int) {
    lfloat old(x);
    lf_sub(&x, &x, &lf_one);
    return old;
}

// A value made by lf_normalize from a raw buffer (rounded at the current
// precision). The only way to reach exponents no text can give.
inline lfloat from_limbs(int sign, int exponent, std::vector<std::int32_t> buffer) {
    lfloat x;
    x.lf_normalize(sign, exponent, buffer.data(), static_cast<int>(buffer.size()));
    return x;
}

// The display text, written into a buffer of exactly the size the header
// promises is enough, so that the sanitizers see any write past it.
inline std::string text_of(const lfloat& x) {
    std::vector<char> out(static_cast<std::size_t>(lf_prec_digits) + 15);
    return x.lf_to_text(out.data());
}

// The errors the number code raises, spelled out here rather than taken from
// errors.h, so that a wrong number there is caught too.
inline const lf_error expected_overflow{1001};
inline const lf_error expected_underflow{1002};
inline const lf_error expected_division_by_zero{3001};

// The precision is a process-wide global shared by every test; each test
// starts from the default 15 digits (3 limbs).
class at_15_digits : public ::testing::Test {
protected:
    void SetUp() override { lf_set_precision(15); }
};
