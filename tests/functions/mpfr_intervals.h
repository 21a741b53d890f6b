// What the MPFR oracles share: decimals exactly as digits and an exponent,
// their rounding as Tarvix prints, the verdicts built from them, and MPFR
// intervals [lo, hi] with outward rounding. Used by the functions' oracle
// (mpfr_oracle.h) and the line oracle (tests/language/line_oracle.h).
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <optional>
#include <string>

#include "tests/functions/mpfr_oracle.h"

namespace oracle {

// ---- Decimals -------------------------------------------------------------

// sign * digits * 10^exponent, the digits without leading or trailing zeros
// (none for zero).
struct decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;

    bool is_zero() const { return digits.empty(); }
    // The place of the leading digit: x lies in [10^lead, 10^(lead + 1)).
    long long lead() const { return exponent + static_cast<long long>(digits.size()) - 1; }
};

// The decimal of a sign, digits (leading and trailing zeros allowed) and
// an exponent, or of an integer times 10^exponent.
decimal make_decimal(bool negative, std::string digits, long long exponent);
decimal make_decimal(const mpz_class& m, long long exponent);

decimal negated(decimal x);
decimal magnitude(decimal x);   // |x|

// A number as Tarvix writes and reads it: a sign, digits with ' between
// them, a point, an exponent.
std::optional<decimal> parse_number(const std::string& text);

// The exact value an lfloat holds, through its text at a precision that
// shows every limb.
decimal exact_decimal(const lfloat& x);

// "d.ddde<lead>", the form verdicts and results are compared in.
std::string canonical(const decimal& x);

// -1, 0 or 1 as a is below, at or above b.
int compare(const decimal& a, const decimal& b);

// x rounded half up (away from zero) to n significant digits, as Tarvix
// prints it.
decimal rounded_to_digits(const decimal& x, long long n);

// The lfloat `exp` of a non-zero x: the limb (of nine digits) its leading
// digit stands in.
long long limb_exponent(const decimal& x);

// x rounded half up to `limbs` limbs, as lf_normalize rounds every result.
decimal rounded_to_limbs(const decimal& x, int limbs);

// Tarvix prints a value only while its decimal point position fits 32 bits.
bool printable(const decimal& x);

mpz_class power_of_ten(unsigned long k);   // 10^k

// The value as a rational; for exponents of a bounded size only.
mpq_class rational(const decimal& x);

// A rational rounded half up to n significant digits.
decimal rounded_rational(const mpq_class& value, long long n);

// ---- Verdicts -----------------------------------------------------------

oracle_verdict error_verdict(const lf_error& error);
oracle_verdict undecided();

// The printed text of an exact value, or the overflow or underflow error
// where it lies above or below the printable range.
oracle_verdict printed(const decimal& exact);
oracle_verdict printed(const mpq_class& exact);
oracle_verdict printed_integer(long long n);

// ---- MPFR intervals -----------------------------------------------------

// Sets MPFR's exponent range to the widest (once): values far past
// Tarvix's range stay finite.
void use_widest_exponents();

class mp {
public:
    explicit mp(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
    ~mp() { mpfr_clear(v_); }
    mp(const mp&) = delete;
    mp& operator=(const mp&) = delete;
    operator mpfr_ptr() { return v_; }
    operator mpfr_srcptr() const { return v_; }

private:
    mpfr_t v_;
};

struct interval {
    mp lo, hi;
    explicit interval(mpfr_prec_t bits) : lo(bits), hi(bits) {}
};

// [RNDD, RNDU] around a decimal; a point where it is exact in binary.
void set_interval(interval& i, const decimal& x);

// A binary value rounded half up to n significant decimal digits: its first
// n + 1 digits cut toward zero decide it exactly.
decimal rounded_binary(mpfr_srcptr v, long long n);

using unary_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using binary_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// Bounds of a function monotone on the interval: the least of its values at
// the ends rounded down, the largest rounded up.
void enclose(interval& y, const interval& x, unary_function f, mpfr_prec_t bits);

// The same over a box, for a function monotone in each argument on it.
void enclose(interval& z, const interval& x, const interval& y, binary_function f,
             mpfr_prec_t bits);

int sign_of(mpfr_srcptr x);   // -1, 0 or 1

// Whether a function has one strict sign at both ends of the interval
// (bounded both ways).
bool one_sign(const interval& x, unary_function f, mpfr_prec_t bits);

// mpfr_sin and mpfr_cos as unary_function.
int sine(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd);
int cosine(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd);

}   // namespace oracle
