/*
 * Works out what a correct result should print, using exact decimals, GMP rationals and MPFR
 * intervals. Text or an lfloat becomes a decimal without rounding, and make_decimal brings it to a
 * normal form that the comparing and rounding code relies on. For functions with no exact value,
 * set_interval brackets the argument and enclose carries both ends through the function with
 * outward rounding. printed rounds an exact value to lf_prec_digits, the library's current
 * precision, and gives either canonical text or a range error.
 */
#include "tests/functions/mpfr_intervals.h"

#include <algorithm>
#include <climits>

namespace oracle {

namespace {

// Integer division drops the fraction towards zero, so one is taken off when the signs differ and
// a remainder is left: -1 / 9 gives -1 here, not 0. limb_exponent needs this for values below 1.
long long floor_div(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string mpfr_text(const decimal& x) {
    return (x.negative ? "-" : "") + (x.is_zero() ? "0" : x.digits) + "e" +
           std::to_string(x.exponent);
}

}   // namespace

// Strips zeros at both ends and moves the trailing ones into the exponent: "001200" with exponent
// 3 becomes "12" with 5. Digits that are all zero give the default decimal, and the sign is
// dropped.
decimal make_decimal(bool negative, std::string digits, long long exponent) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos) return {};
    exponent += static_cast<long long>(digits.size() - last - 1);
    digits.erase(last + 1);
    return {negative, digits, exponent};
}

decimal make_decimal(const mpz_class& m, long long exponent) {
    return make_decimal(m < 0, mpz_class(abs(m)).get_str(), exponent);
}

decimal negated(decimal x) {
    x.negative = !x.is_zero() && !x.negative;
    return x;
}

decimal magnitude(decimal x) {
    x.negative = false;
    return x;
}

// Grouping marks are skipped and each digit after the point lowers the exponent: "-2'302.5e3"
// collects 23025 with exponent -1 + 3 = 2. Text without a digit, with a second point or with a
// malformed exponent gives nullopt.
std::optional<decimal> parse_number(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    long long exponent = 0;
    bool point = false, any = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point) --exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c != '\'' && c != ',') {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    if (i < text.size()) {
        try {
            std::size_t used = 0;
            exponent += std::stoll(text.substr(i + 1), &used);
            if (used != text.size() - i - 1) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return make_decimal(negative, digits, exponent);
}

decimal exact_decimal(const lfloat& x) {
    // One limb more than x holds lets to_string show every digit instead of rounding to the
    // working precision.
    const lf_raised_precision every_digit(x.length() + 1);
    return *parse_number(x.to_string());
}

std::string canonical(const decimal& x) {
    if (x.is_zero()) return "0";
    std::string text = x.negative ? "-" : "";
    text += x.digits[0];
    if (x.digits.size() > 1) text += "." + x.digits.substr(1);
    return text + "e" + std::to_string(x.lead());
}

int compare(const decimal& a, const decimal& b) {
    const int sa = a.is_zero() ? 0 : a.negative ? -1 : 1;
    const int sb = b.is_zero() ? 0 : b.negative ? -1 : 1;
    if (sa != sb || sa == 0) return sa < sb ? -1 : sa > sb;
    int magnitudes;
    if (a.lead() != b.lead()) {
        magnitudes = a.lead() < b.lead() ? -1 : 1;
    } else {
        // Same leading place: compare digit by digit, shorter padded with 0.
        std::string da = a.digits, db = b.digits;
        const std::size_t n = std::max(da.size(), db.size());
        da.resize(n, '0');
        db.resize(n, '0');
        magnitudes = da < db ? -1 : da > db;
    }
    return sa * magnitudes;
}

// Rounds half away from zero, looking only at the first digit cut. For "1996" and n = 3, "199"
// carries through its nines to "200" with exponent 1; a kept part of all nines gets a new leading
// 1.
decimal rounded_to_digits(const decimal& x, long long n) {
    if (static_cast<long long>(x.digits.size()) <= n) return x;
    if (n <= 0) return {};
    std::string kept = x.digits.substr(0, static_cast<std::size_t>(n));
    long long exponent = x.exponent + static_cast<long long>(x.digits.size()) - n;
    if (x.digits[static_cast<std::size_t>(n)] >= '5') {
        std::size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
        if (k == 0)
            kept.insert(0, "1");
        else
            ++kept[k - 1];
    }
    return make_decimal(x.negative, kept, exponent);
}

long long limb_exponent(const decimal& x) {
    return floor_div(x.lead(), 9) + 1;
}

// The digits kept depend on how full the top limb is: with two limbs, a lead of 9 keeps 10 digits
// and a lead of 17 keeps 18.
decimal rounded_to_limbs(const decimal& x, int limbs) {
    if (x.is_zero()) return x;
    return rounded_to_digits(x, x.lead() - 9 * (limb_exponent(x) - limbs) + 1);
}

bool printable(const decimal& x) {
    return x.is_zero() || (x.lead() >= INT_MIN && x.lead() <= static_cast<long long>(INT_MAX) - 1);
}

mpz_class power_of_ten(unsigned long k) {
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, k);
    return r;
}

mpq_class rational(const decimal& x) {
    if (x.is_zero()) return 0;
    mpq_class q(mpz_class(x.digits));
    if (x.exponent >= 0)
        q *= power_of_ten(static_cast<unsigned long>(x.exponent));
    else
        q /= power_of_ten(static_cast<unsigned long>(-x.exponent));
    if (x.negative) q = -q;
    q.canonicalize();
    return q;
}

// Needs n of at least 1. Starts from the highest possible leading place and steps down until the
// quotient has n digits: 2/3 with n = 3 tries 6, then 66, then 666 with remainder 2, which rounds
// to 667 with exponent -3.
decimal rounded_rational(const mpq_class& value, long long n) {
    if (value == 0) return {};
    const mpz_class a = abs(value.get_num()), b = value.get_den();
    // The leading place is sizes(a) - sizes(b) or one less (each size in
    // base 10 exact or one too large).
    long long lead = static_cast<long long>(mpz_sizeinbase(a.get_mpz_t(), 10)) -
                     static_cast<long long>(mpz_sizeinbase(b.get_mpz_t(), 10)) + 1;
    const mpz_class low = power_of_ten(static_cast<unsigned long>(n - 1)), high = low * 10;
    for (;; --lead) {
        const long long shift = n - 1 - lead;
        mpz_class top = a, bottom = b;
        if (shift >= 0)
            top *= power_of_ten(static_cast<unsigned long>(shift));
        else
            bottom *= power_of_ten(static_cast<unsigned long>(-shift));
        mpz_class q, r;
        mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), top.get_mpz_t(), bottom.get_mpz_t());
        if (q >= high) continue;   // cannot happen from above: the first guess is the largest
        if (q < low) continue;
        if (2 * r >= bottom) ++q;
        return make_decimal(value < 0, q.get_str(), lead - (n - 1));
    }
}

oracle_verdict error_verdict(const lf_error& error) {
    oracle_verdict v;
    v.outcome = oracle_verdict::kind::error;
    v.error = error.code;
    return v;
}

oracle_verdict undecided() {
    return {};
}

oracle_verdict printed(const decimal& exact) {
    // Rounding comes before the range test because a carry can raise the leading place: all nines
    // at the top of the range can round up into overflow.
    const decimal shown = rounded_to_digits(exact, lf_prec_digits);
    if (!printable(shown))
        return error_verdict(shown.lead() < INT_MIN ? lf_errors::underflow : lf_errors::overflow);
    oracle_verdict v;
    v.outcome = oracle_verdict::kind::text;
    v.text = canonical(shown);
    return v;
}

oracle_verdict printed(const mpq_class& exact) {
    return printed(rounded_rational(exact, lf_prec_digits));
}

oracle_verdict printed_integer(long long n) {
    return printed(make_decimal(mpz_class(std::to_string(n)), 0));
}

// Call this before working with far exponents. MPFR's default range ends near 10^323000000, well
// short of what printable allows, and results beyond it become infinity or zero.
void use_widest_exponents() {
    static const bool set = [] {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        return true;
    }();
    (void)set;
}

void set_interval(interval& i, const decimal& x) {
    const std::string text = mpfr_text(x);
    mpfr_set_str(i.lo, text.c_str(), 10, MPFR_RNDD);
    mpfr_set_str(i.hi, text.c_str(), 10, MPFR_RNDU);
}

decimal rounded_binary(mpfr_srcptr v, long long n) {
    if (mpfr_zero_p(v)) return {};
    mpfr_exp_t e = 0;
    // Truncating at n + 1 digits keeps the deciding digit true. With n = 3, rounding 0.12346 to
    // nearest here would give 0.1235 and then 0.124 instead of 0.123. MPFR puts the point before
    // the first digit, hence e - (n + 1) below.
    char* s = mpfr_get_str(nullptr, &e, 10, static_cast<std::size_t>(n + 1), v, MPFR_RNDZ);
    std::string digits = s;
    mpfr_free_str(s);
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    return rounded_to_digits(make_decimal(negative, digits, e - (n + 1)), n);
}

// Only the two ends are evaluated, so f must be monotone over x: a sine peak inside the interval
// would be missed. Trying both ends for each bound serves rising and falling functions alike. y
// must not be x, whose lower end is read again after y.lo is written.
void enclose(interval& y, const interval& x, unary_function f, mpfr_prec_t bits) {
    mp t(bits);
    f(y.lo, x.lo, MPFR_RNDD);
    f(t, x.hi, MPFR_RNDD);
    mpfr_min(y.lo, y.lo, t, MPFR_RNDD);
    f(y.hi, x.lo, MPFR_RNDU);
    f(t, x.hi, MPFR_RNDU);
    mpfr_max(y.hi, y.hi, t, MPFR_RNDU);
}

void enclose(interval& z, const interval& x, const interval& y, binary_function f,
             mpfr_prec_t bits) {
    mp t(bits);
    // The bounds start inverted so that the first of the four corners replaces both. f must be
    // monotone in each argument for the corners to hold its extremes.
    mpfr_set_inf(z.lo, 1);
    mpfr_set_inf(z.hi, -1);
    for (const mpfr_srcptr a : {static_cast<mpfr_srcptr>(x.lo), static_cast<mpfr_srcptr>(x.hi)})
        for (const mpfr_srcptr b :
             {static_cast<mpfr_srcptr>(y.lo), static_cast<mpfr_srcptr>(y.hi)}) {
            f(t, a, b, MPFR_RNDD);
            mpfr_min(z.lo, z.lo, t, MPFR_RNDD);
            f(t, a, b, MPFR_RNDU);
            mpfr_max(z.hi, z.hi, t, MPFR_RNDU);
        }
}

int sign_of(mpfr_srcptr x) {
    return mpfr_sgn(x);
}

// True only when both ends of the enclosure are nonzero with the same sign; an end at exactly zero
// counts as undecided and gives false.
bool one_sign(const interval& x, unary_function f, mpfr_prec_t bits) {
    interval y(bits);
    enclose(y, x, f, bits);
    return sign_of(y.lo) * sign_of(y.hi) > 0;
}

int sine(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd) {
    return mpfr_sin(r, x, rnd);
}

int cosine(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd) {
    return mpfr_cos(r, x, rnd);
}

}   // namespace oracle
