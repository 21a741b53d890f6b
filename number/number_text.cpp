// Number text: reading literals and constants, writing what the user sees,
// and the conversions to and from double that go through that text.
#include "number/lfloat.h"
#include "number/rounding.h"
#include "number/scratch.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace {

constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_separator(char c) {
    return c == ',' || c == '\'';
}

// Reads an exponent the way a text-to-int32 conversion does (blanks, a sign,
// digits up to the first other character), but reports a value outside the
// 32-bit range as overflow instead of clamping it.
std::int64_t read_exponent(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::int64_t value = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT32_HIGH + 1) lf_raise(negative ? lf_errors::underflow : lf_errors::overflow);
    }
    value = negative ? -value : value;
    if (value > INT32_HIGH) lf_raise(lf_errors::overflow);
    if (value < INT32_LOW) lf_raise(lf_errors::underflow);
    return value;
}

}   // namespace

namespace {

void assert_well_formed(const char* text) {
    assert(!"malformed number literal");
    (void)text;
}

// A setting of the process (the tests install theirs once), not state of a
// computation: atomic, so that threads may read it while one sets it.
std::atomic<lf_malformed_literal_handler> malformed_literal{assert_well_formed};

}   // namespace

lf_malformed_literal_handler lf_set_malformed_literal_handler(
    lf_malformed_literal_handler handler) {
    return malformed_literal.exchange(handler ? handler : assert_well_formed);
}

bool lf_is_number_text(const char* p) {
    if (*p == '-' || *p == '+') ++p;
    bool digits = false;
    for (; is_digit(*p) || is_separator(*p); ++p) digits = digits || is_digit(*p);
    if (*p == '.') {
        for (++p; is_digit(*p) || is_separator(*p); ++p) digits = digits || is_digit(*p);
    }
    if (!digits) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '-' || *p == '+') ++p;
        if (!is_digit(*p)) return false;
        while (is_digit(*p)) ++p;
    }
    return *p == '\0';
}

lfloat::lfloat(const char* text) {
    if (text != nullptr && !lf_is_number_text(text)) malformed_literal.load()(text);
    lf_from_text(this, text);
}

lfloat* lf_from_text(lfloat* x, const char* text) {
    lf_assign(x, nullptr);
    if (text == nullptr) return x;

    const char* p = text;
    const int sign = *p == '-' ? -1 : 1;
    if (*p == '-' || *p == '+') ++p;
    while (*p == '0' || is_separator(*p)) ++p;

    // n: digits before the point, or minus the zeros between the point and
    // the first significant digit.
    std::int64_t n = 0;
    const char* first = nullptr;
    if (is_digit(*p)) {
        first = p;
        for (; is_digit(*p) || is_separator(*p); ++p) n += is_digit(*p);
        if (*p == '.') ++p;
    } else if (*p == '.') {
        for (++p; *p == '0'; ++p) --n;
        if (!is_digit(*p)) return x;
        first = p;
    } else {
        return x;
    }

    while (is_digit(*p)) ++p;
    if (*p == 'e' || *p == 'E') {
        n += read_exponent(p + 1);
        if (n > INT32_HIGH) lf_raise(lf_errors::overflow);
        if (n < INT32_LOW) lf_raise(lf_errors::underflow);
    }

    const std::int64_t exponent = n <= 0 ? n / 9 : (n - 1) / 9 + 1;
    int position = static_cast<int>(9 * exponent - n);   // implied leading zeros
    scratch<std::int32_t> buffer(std::strlen(first) / 9 + 2);
    std::size_t limb = 0;
    for (p = first; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.' || is_separator(*p)) continue;
        if (!is_digit(*p)) return x;   // not a number: zero, without an error
        buffer[limb] = buffer[limb] * 10 + (*p - '0');
        if (++position == 9) {
            ++limb;
            position = 0;
        }
    }
    if (position > 0) {
        for (; position < 9; ++position) buffer[limb] *= 10;
        ++limb;
    }
    x->lf_normalize(sign, exponent, buffer.data(), static_cast<int>(limb));
    return x;
}

char* lfloat::lf_to_text(char* out) const {
    if (is_zero()) {
        std::strcpy(out, "0");
        return out;
    }
    const int precision = lf_prec_digits;

    // Nine digits per limb, written from the right by hand, two at a time:
    // a formatted print per limb costs more than the rest of the conversion.
    // Only the limbs up to the first digit past the shown ones are read
    // (rounding looks at that digit alone). The digits are kept as a window
    // [digits, digits + count) of the buffer.
    const int lead = lf_limb_digits(limbs()[0]);
    const int needed = (9 - lead + precision + 1 + 8) / 9;
    const int read = std::min(length(), needed);
    const std::size_t written = 9 * static_cast<std::size_t>(read);
    scratch<char, 256> buffer(written + 1);
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (int k = 0; k < read; ++k) {
        auto limb = static_cast<std::uint32_t>(limbs()[k]);
        char* end = buffer.data() + 9 * static_cast<std::size_t>(k) + 9;
        for (int pair = 0; pair < 4; ++pair, limb /= 100) {
            const char* two = pairs + 2 * (limb % 100);
            *--end = two[1];
            *--end = two[0];
        }
        *--end = static_cast<char>('0' + limb);
    }
    // The first limb is not zero, so a digit other than 0 comes within nine.
    std::size_t zeros = 0;
    while (buffer[zeros] == '0') ++zeros;
    char* digits = buffer.data() + zeros;
    std::size_t count = written - zeros;
    std::int64_t point = 9 * std::int64_t{exp()} - static_cast<std::int64_t>(zeros);

    if (count > static_cast<std::size_t>(precision)) {
        const bool round_up = digits[precision] >= '5';
        count = precision;
        if (round_up) {
            std::size_t k = count;
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k == 0) {   // 9...9 rounded up to 10...0
                digits[0] = '1';
                count = 1;
                ++point;
            } else {
                ++digits[k - 1];
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    // A text must read back: its decimal position has to fit 32 bits, and so
    // does the printed exponent point - 1.
    if (point > INT32_HIGH) lf_raise(lf_errors::overflow);
    if (point <= INT32_LOW) lf_raise(lf_errors::underflow);

    char* o = out;
    if (size_ < 0) *o++ = '-';
    if (point < -3 || point > 14) {
        *o++ = digits[0];
        *o++ = '.';
        if (count == 1) {
            *o++ = '0';
        } else {
            std::memcpy(o, digits + 1, count - 1);
            o += count - 1;
        }
        *o++ = 'e';
        *std::to_chars(o, o + 24, static_cast<long long>(point - 1)).ptr = '\0';
        return out;
    }
    if (point <= 0) {
        *o++ = '0';
        *o++ = '.';
        for (std::int64_t k = 0; k < -point; ++k) *o++ = '0';
        std::memcpy(o, digits, count);
        o[count] = '\0';
        return out;
    }
    // 1 to 14 integer digits, grouped in threes; the fraction is not grouped.
    for (std::int64_t k = 0; k < point; ++k) {
        *o++ = k < static_cast<std::int64_t>(count) ? digits[k] : '0';
        const std::int64_t after = point - k - 1;
        if (after > 0 && after % 3 == 0) *o++ = '\'';
    }
    if (static_cast<std::int64_t>(count) > point) {
        *o++ = '.';
        std::memcpy(o, digits + point, count - point);
        o += count - point;
    }
    *o = '\0';
    return out;
}

std::string lfloat::to_string() const {
    std::string text(lf_prec_digits + 16, '\0');
    lf_to_text(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

lfloat::lfloat(double d) {
    // The digits "%.15g" gives, from to_chars, which is several times faster.
    char text[40];
    char* end =
        std::to_chars(text, text + sizeof text - 1, d, std::chars_format::scientific, 14).ptr;
    *end = '\0';
    lf_from_text(this, text);
}

double lfloat::lf_to_double() const {
    std::string text = to_string();
    std::erase(text, '\'');
    return std::strtod(text.c_str(), nullptr);
}
