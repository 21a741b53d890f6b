#include "tests/functions/mpfr_oracle.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "tests/functions/mpfr_intervals.h"

namespace {

using namespace oracle;

oracle_verdict negated(oracle_verdict v) {
    if (v.outcome == oracle_verdict::kind::text)
        if (const auto x = parse_number(v.text)) v.text = canonical(negated(*x));
    return v;
}

// ---- Deciding by intervals ----------------------------------------------

// Encloses the value at `bits` bits: false when the bits do not yet show the
// function monotone on the arguments' intervals.
using enclosure = bool (*)(interval& y, const std::vector<decimal>& args, mpfr_prec_t bits);

// Doubles the bits until both bounds print alike.
oracle_verdict decided_by_intervals(const std::vector<decimal>& args, enclosure f,
                                    long long extra_bits = 0) {
    constexpr mpfr_prec_t most_bits = mpfr_prec_t{1} << 20;
    auto bits = static_cast<mpfr_prec_t>((lf_prec_digits + 20) * 3.33 + 64 + extra_bits);
    for (; bits <= most_bits; bits *= 2) {
        interval y(bits);
        mpfr_clear_flags();
        const bool monotone = f(y, args, bits);
        // beyond 2^(+-2^62): far past printing
        if (mpfr_overflow_p()) return error_verdict(lf_errors::overflow);
        if (mpfr_underflow_p()) return error_verdict(lf_errors::underflow);
        if (!monotone || mpfr_nan_p(static_cast<mpfr_srcptr>(y.lo)) ||
            mpfr_nan_p(static_cast<mpfr_srcptr>(y.hi)))
            continue;
        if (sign_of(y.lo) != sign_of(y.hi)) continue;
        const decimal lo = rounded_binary(y.lo, lf_prec_digits),
                      hi = rounded_binary(y.hi, lf_prec_digits);
        if (compare(lo, hi) == 0) return printed(lo);
    }
    return undecided();
}

template <unary_function F>
bool plain(interval& y, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits);
    set_interval(x, args[0]);
    enclose(y, x, F, bits);
    return true;
}

// The trigonometric functions are monotone (and without a pole) on an
// interval narrower than pi where the sine and the cosine keep one sign.
template <unary_function F>
bool periodic(interval& y, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits);
    set_interval(x, args[0]);
    mp width(bits);
    mpfr_sub(width, x.hi, x.lo, MPFR_RNDU);
    if (mpfr_cmp_ui(width, 1) >= 0 || !one_sign(x, sine, bits) || !one_sign(x, cosine, bits))
        return false;
    enclose(y, x, F, bits);
    return true;
}

// 180 x / pi and x pi / 180 for x > 0, rounded one way: pi rounded the
// other way where it divides.
int degrees(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd) {
    mp pi(mpfr_get_prec(r) + 10);
    mpfr_const_pi(pi, rnd == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD);
    mp t(mpfr_get_prec(r) + 10);
    mpfr_mul_ui(t, x, 180, rnd);
    return mpfr_div(r, t, pi, rnd);
}

int radians(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd) {
    mp pi(mpfr_get_prec(r) + 10);
    mpfr_const_pi(pi, rnd);
    mp t(mpfr_get_prec(r) + 10);
    mpfr_mul(t, x, pi, rnd);
    return mpfr_div_ui(r, t, 180, rnd);
}

int angle(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t rnd) {
    return mpfr_atan2(r, y, x, rnd);
}

bool angle_of_point(interval& z, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits), y(bits);
    set_interval(x, args[0]);
    set_interval(y, args[1]);
    enclose(z, x, y, angle, bits);
    return true;
}

// |x|^y for x != 0, 1: monotone in each argument while |x| - 1 and y keep
// their signs.
bool power(interval& z, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits), y(bits);
    set_interval(x, oracle::magnitude(args[0]));
    set_interval(y, args[1]);
    if (mpfr_cmp_ui(x.lo, 1) <= 0 && mpfr_cmp_ui(x.hi, 1) >= 0) return false;
    enclose(z, x, y, mpfr_pow, bits);
    return true;
}

// Gamma(x) (or Gamma(x + 1), `shift` 1) on an interval between two poles
// where the digamma function keeps one sign: Gamma is monotone there.
template <int shift>
bool gamma_between_poles(interval& y, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits);
    set_interval(x, args[0]);
    mpfr_add_ui(x.lo, x.lo, shift, MPFR_RNDD);
    mpfr_add_ui(x.hi, x.hi, shift, MPFR_RNDU);
    mp floor_lo(bits), floor_hi(bits);
    mpfr_floor(floor_lo, x.lo);
    mpfr_floor(floor_hi, x.hi);
    if (mpfr_sgn(static_cast<mpfr_srcptr>(x.lo)) <= 0 && mpfr_cmp(floor_lo, floor_hi) != 0)
        return false;
    if (!one_sign(x, mpfr_digamma, bits)) return false;
    enclose(y, x, mpfr_gamma, bits);
    return true;
}

// sqrt(x^2 + y^2), monotone in |x| and |y|.
bool hypotenuse(interval& z, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits), y(bits);
    set_interval(x, oracle::magnitude(args[0]));
    set_interval(y, oracle::magnitude(args[1]));
    enclose(z, x, y, mpfr_hypot, bits);
    return true;
}

// |x|^(1 / |n|) for |x| != 1: monotone in |x| and in 1 / |n|, whose interval
// comes from the integer n exactly.
bool nth_root(interval& z, const std::vector<decimal>& args, mpfr_prec_t bits) {
    interval x(bits), e(bits);
    set_interval(x, oracle::magnitude(args[0]));
    interval n(bits);
    set_interval(n, oracle::magnitude(args[1]));
    mpfr_ui_div(e.lo, 1, n.hi, MPFR_RNDD);
    mpfr_ui_div(e.hi, 1, n.lo, MPFR_RNDU);
    enclose(z, x, e, mpfr_pow, bits);
    return true;
}

// ---- Exact paths ----------------------------------------------------------

// A non-negative integer that fits a machine word, or nullopt.
std::optional<unsigned long> small_natural(const mpz_class& n, unsigned long most) {
    if (n < 0 || n > most) return std::nullopt;
    return n.get_ui();
}

// x^(a/b) exactly when it is rational and of a size worth computing: a
// rational x^(a/b), gcd(a, b) = 1, is the b-th root of x (a rational) to
// the power a. nullopt otherwise: the value is then irrational, or has far
// more digits than any rounding tie, and the intervals decide it.
std::optional<mpq_class> rational_power(const decimal& x, const decimal& y) {
    constexpr long long largest_exponent = 100000;
    if (std::llabs(x.exponent) > largest_exponent || std::llabs(y.exponent) > 40 || y.lead() > 12)
        return std::nullopt;
    const mpq_class base = rational(oracle::magnitude(x)), exponent = rational(y);
    const mpz_class a = exponent.get_num(), b = exponent.get_den();
    const std::size_t bits = mpz_sizeinbase(base.get_num().get_mpz_t(), 2) +
                             mpz_sizeinbase(base.get_den().get_mpz_t(), 2);
    const auto root = small_natural(b, 4 * bits + 4);
    const auto count = small_natural(abs(a), 4000000 / (bits + 1));
    if (!root || !count) return std::nullopt;
    mpz_class p, q;
    if (mpz_root(p.get_mpz_t(), base.get_num().get_mpz_t(), *root) == 0 ||
        mpz_root(q.get_mpz_t(), base.get_den().get_mpz_t(), *root) == 0)
        return std::nullopt;
    mpz_class pn, qn;
    mpz_pow_ui(pn.get_mpz_t(), p.get_mpz_t(), *count);
    mpz_pow_ui(qn.get_mpz_t(), q.get_mpz_t(), *count);
    mpq_class r = a < 0 ? mpq_class(qn, pn) : mpq_class(pn, qn);
    r.canonicalize();
    return r;
}

bool is_integer(const decimal& x) {
    return x.is_zero() || x.exponent >= 0;
}

bool is_odd_integer(const decimal& x) {
    return !x.is_zero() && x.exponent == 0 && (x.digits.back() - '0') % 2 == 1;
}

oracle_verdict power_verdict(const decimal& x, const decimal& y) {
    if (!x.is_zero() && y.is_zero()) return printed_integer(1);
    if (x.is_zero())
        return y.negative || y.is_zero() ? error_verdict(lf_errors::zero_to_non_positive)
                                         : printed_integer(0);
    const bool integral = is_integer(y);
    if (x.negative && !integral) return error_verdict(lf_errors::negative_to_fraction);
    const bool negative = x.negative && is_odd_integer(y);
    oracle_verdict v;
    if (compare(oracle::magnitude(x), make_decimal(false, "1", 0)) == 0)
        v = printed_integer(1);
    else if (const auto exact = rational_power(x, y))
        v = printed(*exact);
    else
        v = decided_by_intervals({x, y}, power);
    return negative ? negated(v) : v;
}

// ---- Tarvix's rules for the trigonometric functions ----------------------

// PI as lf_pi keeps it: pi rounded half up to the working limbs.
decimal kept_pi() {
    const long long digits = 9LL * lf_prec_limbs + 20;
    mp pi(static_cast<mpfr_prec_t>(digits * 3.33 + 64));
    mpfr_const_pi(pi, MPFR_RNDZ);
    return rounded_to_limbs(rounded_binary(pi, digits), lf_prec_limbs);
}

// k mod 4 when x > 0 is what k*PI/2, k*PI, PI/2*k, k*PI/4*2 and the like
// compute with the kept PI (k a non-zero integer), or -1: the functions give
// the exact 0 and +-1 the user means there. Such forms land within a unit of
// the last limb of 4x and two of x of k times the kept PI/2, or of k times
// that half rounded to the working limbs. Only where x and 4x keep a limb
// after the point: further out a number is taken as itself.
int quarter_turns(const decimal& x) {
    const int limbs = lf_prec_limbs;
    if (x.lead() < -1) return -1;   // below pi/4: k would be 0
    const decimal four_x = make_decimal(mpz_class(mpz_class(x.digits) * 4), x.exponent);
    if (limb_exponent(x) > limbs - 1 || limb_exponent(four_x) > limbs - 1) return -1;
    const decimal pi_decimal = kept_pi();
    const decimal exact_half =
        make_decimal(mpz_class(mpz_class(pi_decimal.digits) * 5), pi_decimal.exponent - 1);
    const mpq_class half = rational(exact_half);
    const mpq_class rounded_half = rational(rounded_to_limbs(exact_half, limbs));
    const mpq_class value = rational(x);
    const mpq_class q = value / half + mpq_class(1, 2);
    mpz_class k;
    mpz_fdiv_q(k.get_mpz_t(), q.get_num().get_mpz_t(), q.get_den().get_mpz_t());
    if (k == 0) return -1;
    const auto unit = [limbs](const decimal& v) {
        return rational(make_decimal(false, "1", 9 * (limb_exponent(v) - limbs)));
    };
    const mpq_class tolerance = unit(four_x) + 2 * unit(x);
    for (const mpq_class* step : {&half, &rounded_half})
        if (abs(value - k * *step) <= tolerance) {
            mpz_class r;
            mpz_fdiv_r_ui(r.get_mpz_t(), k.get_mpz_t(), 4);
            return static_cast<int>(r.get_ui());
        }
    return -1;
}

// The six trigonometric functions at x >= 0.
oracle_verdict trigonometric_verdict(const std::string& name, const decimal& x) {
    // lf_sin and the others refuse arguments from 10^100000 on: their
    // reduction would need pi to more digits than a second computes.
    if (!x.is_zero() && x.lead() >= 100000) return error_verdict(lf_errors::trigonometric_argument);
    const bool pole_at_zero = name == "COSEC" || name == "COT";
    if (x.is_zero())
        return pole_at_zero ? error_verdict(lf_errors::division_by_zero)
                            : printed_integer(name == "COS" || name == "SEC" ? 1 : 0);
    if (const int q = quarter_turns(x); q >= 0) {
        static const int sine_of[4] = {0, 1, 0, -1}, cosine_of[4] = {1, 0, -1, 0};
        if (name == "SIN") return printed_integer(sine_of[q]);
        if (name == "COS") return printed_integer(cosine_of[q]);
        if (name == "TAN")
            return q % 2 == 1 ? error_verdict(lf_errors::tan_undefined) : printed_integer(0);
        if (name == "SEC")
            return q % 2 == 1 ? error_verdict(lf_errors::division_by_zero)
                              : printed_integer(cosine_of[q]);
        if (name == "COSEC")
            return q % 2 == 0 ? error_verdict(lf_errors::division_by_zero)
                              : printed_integer(sine_of[q]);
        return q % 2 == 0 ? error_verdict(lf_errors::division_by_zero) : printed_integer(0);
    }
    // About 3.3 bits for each digit before the point, so that the interval
    // stays narrower than pi.
    const long long whole = std::max(0LL, x.lead()) * 4;
    if (name == "SIN") return decided_by_intervals({x}, periodic<mpfr_sin>, whole);
    if (name == "COS") return decided_by_intervals({x}, periodic<mpfr_cos>, whole);
    if (name == "TAN") return decided_by_intervals({x}, periodic<mpfr_tan>, whole);
    if (name == "SEC") return decided_by_intervals({x}, periodic<mpfr_sec>, whole);
    if (name == "COSEC") return decided_by_intervals({x}, periodic<mpfr_csc>, whole);
    return decided_by_intervals({x}, periodic<mpfr_cot>, whole);
}

// ---- The exact functions --------------------------------------------------

// Beyond this many places between two numbers' last digits, the remainders
// reason about magnitudes instead of aligning the digits.
constexpr long long widest_alignment = 100000;

// The integer part toward zero of a non-integer x with |x| >= 1, and its
// fraction.
void split(const decimal& x, mpz_class& whole, decimal& fraction) {
    const auto places = static_cast<unsigned long>(-x.exponent);
    mpz_class r;
    mpz_tdiv_qr(whole.get_mpz_t(), r.get_mpz_t(), mpz_class(x.digits).get_mpz_t(),
                power_of_ten(places).get_mpz_t());
    fraction = make_decimal(x.negative, r.get_str(), x.exponent);
    if (x.negative) whole = -whole;
}

oracle_verdict integer_part_verdict(const std::string& name, const decimal& x) {
    const bool integral = is_integer(x);
    if (name == "FP") {
        if (integral) return printed_integer(0);
        if (x.lead() < 0) return printed(x);
        mpz_class whole;
        decimal fraction;
        split(x, whole, fraction);
        return printed(fraction);
    }
    if (integral) return printed(x);
    mpz_class whole = 0;
    if (x.lead() >= 0) {
        decimal fraction;
        split(x, whole, fraction);
    }
    if (name == "INT" && x.negative) whole -= 1;
    if (name == "CEIL" && !x.negative) whole += 1;
    return printed(make_decimal(whole, 0));
}

// MOD (floored quotient, the sign of y) and REMAINDER (truncated quotient,
// the sign of x) exactly.
oracle_verdict remainder_verdict(const decimal& x, const decimal& y, bool floored) {
    if (x.is_zero()) return printed_integer(0);
    const bool signs_differ = x.negative != y.negative;
    if (y.exponent - x.exponent > widest_alignment) {
        // y's last digit stands far above all of x: |x| < |y|, and x is its
        // own remainder, or y + x when the floored quotient is -1. For the
        // rounding, x acts there like any value of its sign below both y's
        // last digit and the last shown one.
        if (!floored || !signs_differ) return printed(x);
        const long long below = std::min(y.exponent, y.lead() - lf_prec_digits) - 5;
        const mpz_class y_there = mpz_class(y.negative ? "-" + y.digits : y.digits) *
                                  power_of_ten(static_cast<unsigned long>(y.exponent - below));
        return printed(make_decimal(mpz_class(y_there + (x.negative ? -1 : 1)), below));
    }
    // |x| mod |y| as r * 10^scale, then the sign's correction.
    const mpz_class mx(x.digits), my(y.digits);
    mpz_class r, divisor;
    long long scale;
    if (x.exponent - y.exponent > widest_alignment) {
        // |x| = mx 10^(ex - ey) 10^ey: the power of ten modulo my.
        mpz_class power;
        const mpz_class gap(std::to_string(x.exponent - y.exponent));
        mpz_powm(power.get_mpz_t(), mpz_class(10).get_mpz_t(), gap.get_mpz_t(), my.get_mpz_t());
        scale = y.exponent;
        divisor = my;
        r = mx * power % divisor;
    } else {
        scale = std::min(x.exponent, y.exponent);
        divisor = my * power_of_ten(static_cast<unsigned long>(y.exponent - scale));
        r = mx * power_of_ten(static_cast<unsigned long>(x.exponent - scale)) % divisor;
    }
    if (floored && signs_differ && r != 0) r = divisor - r;
    return printed(make_decimal((floored ? y.negative : x.negative) ? -r : r, scale));
}

// ROUND and TRUNCATE: k = INT(y + 0.5) places, d = 10^k; the result is
// INT(x d + 0.5) / d or IP(x d) / d, exact. lf_ipow cannot form a d whose
// exponent leaves the limb range, nor the product x d: both overflow.
oracle_verdict places_verdict(const decimal& x, const decimal& y, bool round) {
    if (y.lead() > 12) return error_verdict(lf_errors::overflow);   // 10^k is far out of range
    mpz_class k = 0;
    if (y.lead() >= -2) {   // else |y| < 0.01 and k = 0
        const mpq_class shifted = rational(y) + mpq_class(1, 2);
        mpz_fdiv_q(k.get_mpz_t(), shifted.get_num().get_mpz_t(), shifted.get_den().get_mpz_t());
    }
    const long long places = k.get_si();
    const long long largest = 9LL * INT_MAX - 1;   // 10^largest still has a limb exponent in range
    if (std::llabs(places) > largest) return error_verdict(lf_errors::overflow);
    if (x.is_zero()) return printed_integer(0);
    const decimal scaled{x.negative, x.digits, x.exponent + places};
    if (limb_exponent(scaled) > INT_MAX || limb_exponent(scaled) < INT_MIN)
        return error_verdict(lf_errors::overflow);
    if (scaled.exponent >= 0) return printed(x);   // x d is an integer
    const long long fraction_digits = -scaled.exponent;
    mpz_class whole = 0;
    if (fraction_digits <= static_cast<long long>(x.digits.size()) + 2) {
        const mpz_class m(x.negative ? "-" + x.digits : x.digits);
        const mpz_class unit = power_of_ten(static_cast<unsigned long>(fraction_digits));
        if (round)
            mpz_fdiv_q(whole.get_mpz_t(), mpz_class(2 * m + unit).get_mpz_t(),
                       mpz_class(2 * unit).get_mpz_t());
        else
            mpz_tdiv_q(whole.get_mpz_t(), m.get_mpz_t(), unit.get_mpz_t());
    }
    return printed(make_decimal(whole, -places));
}

// ---- The new integer and root functions ------------------------------------

// Beyond this exponent the exact paths would hold too many digits.
constexpr long long widest_exact_exponent = 100000;

std::optional<mpz_class> exact_integer(const decimal& x) {
    if (!is_integer(x) || x.exponent > widest_exact_exponent) return std::nullopt;
    mpz_class n = rational(x).get_num();
    return n;
}

oracle_verdict factorial_verdict(const decimal& x, bool gamma) {
    if (is_integer(x)) {
        if (gamma ? x.negative || x.is_zero() : x.negative)
            return error_verdict(gamma ? lf_errors::gamma_pole : lf_errors::fact_pole);
        const auto n = exact_integer(x);
        if (n && *n <= 200000) {
            mpz_class f;
            mpz_fac_ui(f.get_mpz_t(), n->get_ui() - (gamma ? 1 : 0));
            return printed(mpq_class(f));
        }
        if (x.lead() > 12) return error_verdict(lf_errors::overflow);
    }
    // Far beyond the range either way: Gamma(x) is about x^x.
    if (x.lead() > 12)
        return error_verdict(x.negative ? lf_errors::underflow : lf_errors::overflow);
    return decided_by_intervals({x}, gamma ? gamma_between_poles<0> : gamma_between_poles<1>);
}

oracle_verdict divisor_verdict(const decimal& a, const decimal& b, bool lcm) {
    if (!is_integer(a) || !is_integer(b))
        return error_verdict(lcm ? lf_errors::lcm_domain : lf_errors::gcd_domain);
    const auto x = exact_integer(a), y = exact_integer(b);
    if (!x || !y) return undecided();
    mpz_class r;
    if (lcm)
        mpz_lcm(r.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
    else
        mpz_gcd(r.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
    return printed(mpq_class(r));
}

oracle_verdict counting_verdict(const decimal& n, const decimal& k, bool comb) {
    const auto natural = [](const decimal& x) { return is_integer(x) && !x.negative; };
    if (!natural(n) || !natural(k))
        return error_verdict(comb ? lf_errors::comb_domain : lf_errors::perm_domain);
    if (compare(k, n) > 0) return printed_integer(0);
    const auto nn = exact_integer(n), kk = exact_integer(k);
    if (!nn || !kk) return undecided();
    mpz_class c = *kk;
    if (comb && *nn - c < c) c = *nn - c;
    if (c > 200000 || (!comb && *nn > 1000000 && c > 2000)) return undecided();
    mpz_class r;
    if (comb) {
        mpz_bin_ui(r.get_mpz_t(), nn->get_mpz_t(), c.get_ui());
    } else if (*nn <= 1000000) {
        mpz_class below;
        mpz_fac_ui(r.get_mpz_t(), nn->get_ui());
        mpz_fac_ui(below.get_mpz_t(), nn->get_ui() - c.get_ui());
        r /= below;
    } else {
        r = 1;
        for (unsigned long i = 0; i < c.get_ui(); ++i) r *= *nn - i;
    }
    return printed(mpq_class(r));
}

oracle_verdict root_verdict(const decimal& x, const decimal& n) {
    if (n.is_zero() || !is_integer(n)) return error_verdict(lf_errors::root_order);
    const bool odd = is_odd_integer(n);
    if (x.negative && !odd) return error_verdict(lf_errors::root_domain);
    if (x.is_zero())
        return n.negative ? error_verdict(lf_errors::division_by_zero) : printed_integer(0);
    const decimal one = make_decimal(false, "1", 0);
    const decimal m = oracle::magnitude(x);
    oracle_verdict v;
    if (compare(m, one) == 0) {
        v = printed_integer(1);
    } else {
        // An exact root: both the numerator and the denominator of |x| are
        // n-th powers.
        std::optional<mpq_class> exact;
        const auto order = exact_integer(oracle::magnitude(n));
        if (order && *order <= 100000 && std::llabs(m.exponent) <= widest_exact_exponent) {
            const mpq_class value = rational(m);
            mpz_class p, q;
            const unsigned long k = order->get_ui();
            if (mpz_root(p.get_mpz_t(), value.get_num().get_mpz_t(), k) != 0 &&
                mpz_root(q.get_mpz_t(), value.get_den().get_mpz_t(), k) != 0)
                exact = n.negative ? mpq_class(q, p) : mpq_class(p, q);
        }
        if (exact) {
            exact->canonicalize();
            v = printed(*exact);
        } else if (n.negative) {
            v = decided_by_intervals(
                {m, oracle::magnitude(n)},
                [](interval& z, const std::vector<decimal>& a, mpfr_prec_t bits) {
                    interval r(bits);
                    if (!nth_root(r, a, bits)) return false;
                    mpfr_ui_div(z.lo, 1, r.hi, MPFR_RNDD);
                    mpfr_ui_div(z.hi, 1, r.lo, MPFR_RNDU);
                    return true;
                });
        } else {
            v = decided_by_intervals({m, n}, nth_root);
        }
    }
    return x.negative ? negated(v) : v;
}

oracle_verdict hypot_verdict(const decimal& x, const decimal& y) {
    if (x.is_zero() && y.is_zero()) return printed_integer(0);
    if (x.is_zero() || y.is_zero()) return printed(oracle::magnitude(x.is_zero() ? y : x));
    // A rational root of x^2 + y^2 (3, 4: 5), exactly, so that a tie rounds
    // half up.
    if (std::llabs(x.exponent) <= widest_exact_exponent &&
        std::llabs(y.exponent) <= widest_exact_exponent) {
        const mpq_class sum = rational(x) * rational(x) + rational(y) * rational(y);
        mpz_class p, q;
        if (mpz_root(p.get_mpz_t(), sum.get_num().get_mpz_t(), 2) != 0 &&
            mpz_root(q.get_mpz_t(), sum.get_den().get_mpz_t(), 2) != 0) {
            mpq_class r(p, q);
            r.canonicalize();
            return printed(r);
        }
    }
    return decided_by_intervals({x, y}, hypotenuse);
}

// ---- The table ------------------------------------------------------------

oracle_verdict verdict_for(const std::string& name, const std::vector<decimal>& a) {
    const decimal one = make_decimal(false, "1", 0);
    const auto odd = [&](oracle_verdict v) { return a[0].negative ? negated(v) : v; };
    if (name == "RND") {
        oracle_verdict v;
        v.outcome = oracle_verdict::kind::no_counterpart;
        return v;
    }
    if (name == "ABS") return printed(oracle::magnitude(a[0]));
    if (name == "SGN") return printed_integer(a[0].is_zero() ? 0 : a[0].negative ? -1 : 1);
    if (name == "MAX") return printed(compare(a[0], a[1]) >= 0 ? a[0] : a[1]);
    if (name == "MIN") return printed(compare(a[0], a[1]) <= 0 ? a[0] : a[1]);
    if (name == "MAXNUM")   // DBL_MAX through "%.15g", rounded to the working limbs
        return printed(
            rounded_to_limbs(make_decimal(false, "179769313486232", 294), lf_prec_limbs));
    if (name == "PI")   // the kept PI, rounded to the working limbs, as printed
        return printed(kept_pi());
    if (name == "DATE" || name == "TIME") return printed_integer(-1);
    if (name == "EPS") {
        if (a[0].is_zero()) return error_verdict(lf_errors::eps_of_zero);
        const long long e = limb_exponent(a[0]) - lf_prec_limbs + 1;
        if (e < INT_MIN) return error_verdict(lf_errors::underflow);
        return printed(make_decimal(false, "1", 9 * (e - 1)));
    }
    if (name == "INT" || name == "IP" || name == "FP" || name == "CEIL")
        return integer_part_verdict(name, a[0]);
    if (name == "MOD" || name == "REMAINDER") {
        if (a[1].is_zero())
            return error_verdict(name == "MOD" ? lf_errors::mod_by_zero
                                               : lf_errors::remainder_by_zero);
        return remainder_verdict(a[0], a[1], name == "MOD");
    }
    if (name == "ROUND" || name == "TRUNCATE") return places_verdict(a[0], a[1], name == "ROUND");
    if (name == "^") return power_verdict(a[0], a[1]);
    if (name == "SQR") {
        if (a[0].negative) return error_verdict(lf_errors::sqr_domain);
        return power_verdict(a[0], make_decimal(false, "5", -1));
    }
    if (name == "EXP") {
        // lf_exp refuses |x| > 5e10, where e^x has left the limb range:
        // above the largest number or below the smallest.
        if (compare(oracle::magnitude(a[0]), make_decimal(false, "5", 10)) > 0)
            return error_verdict(a[0].negative ? lf_errors::underflow : lf_errors::overflow);
        if (a[0].is_zero()) return printed_integer(1);
        return decided_by_intervals(a, plain<mpfr_exp>);
    }
    if (name == "LOG" || name == "LOG10" || name == "LOG2") {
        if (a[0].is_zero() || a[0].negative)
            return error_verdict(name == "LOG"     ? lf_errors::log_domain
                                 : name == "LOG10" ? lf_errors::log10_domain
                                                   : lf_errors::log2_domain);
        if (compare(a[0], one) == 0) return printed_integer(0);
        if (name == "LOG10" && a[0].digits == "1")
            return printed_integer(a[0].lead());   // a power of ten
        return decided_by_intervals(a, name == "LOG"     ? plain<mpfr_log>
                                       : name == "LOG10" ? plain<mpfr_log10>
                                                         : plain<mpfr_log2>);
    }
    if (name == "SIN" || name == "TAN" || name == "COSEC" || name == "COT")
        return odd(trigonometric_verdict(name, oracle::magnitude(a[0])));
    if (name == "COS" || name == "SEC") return trigonometric_verdict(name, oracle::magnitude(a[0]));
    if (name == "DEG" || name == "RAD") {
        if (a[0].is_zero()) return printed_integer(0);
        return odd(decided_by_intervals({oracle::magnitude(a[0])},
                                        name == "DEG" ? plain<degrees> : plain<radians>));
    }
    if (name == "ARCTAN") {
        if (a[0].is_zero()) return printed_integer(0);
        return odd(decided_by_intervals({oracle::magnitude(a[0])}, plain<mpfr_atan>));
    }
    if (name == "ARCSIN" || name == "ARCCOS") {
        if (compare(oracle::magnitude(a[0]), one) > 0)
            return error_verdict(name == "ARCSIN" ? lf_errors::arcsin_domain
                                                  : lf_errors::arccos_domain);
        if (name == "ARCCOS") return decided_by_intervals(a, plain<mpfr_acos>);
        if (a[0].is_zero()) return printed_integer(0);
        return odd(decided_by_intervals({oracle::magnitude(a[0])}, plain<mpfr_asin>));
    }
    if (name == "ANGLE") {
        if (a[0].is_zero() && a[1].is_zero()) return error_verdict(lf_errors::angle_of_origin);
        return decided_by_intervals(a, angle_of_point);
    }
    if (name == "SINH" || name == "TANH") {
        if (a[0].is_zero()) return printed_integer(0);
        return odd(decided_by_intervals({oracle::magnitude(a[0])},
                                        name == "SINH" ? plain<mpfr_sinh> : plain<mpfr_tanh>));
    }
    if (name == "COSH")
        return a[0].is_zero() ? printed_integer(1)
                              : decided_by_intervals({oracle::magnitude(a[0])}, plain<mpfr_cosh>);
    if (name == "ARSINH")
        return a[0].is_zero()
                   ? printed_integer(0)
                   : odd(decided_by_intervals({oracle::magnitude(a[0])}, plain<mpfr_asinh>));
    if (name == "ARCOSH") {
        const int side = compare(a[0], one);
        if (side < 0) return error_verdict(lf_errors::arcosh_domain);
        return side == 0 ? printed_integer(0) : decided_by_intervals(a, plain<mpfr_acosh>);
    }
    if (name == "ARTANH") {
        if (compare(oracle::magnitude(a[0]), one) >= 0)
            return error_verdict(lf_errors::artanh_domain);
        return a[0].is_zero()
                   ? printed_integer(0)
                   : odd(decided_by_intervals({oracle::magnitude(a[0])}, plain<mpfr_atanh>));
    }
    if (name == "GAMMA" || name == "FACT") return factorial_verdict(a[0], name == "GAMMA");
    if (name == "GCD" || name == "LCM") return divisor_verdict(a[0], a[1], name == "LCM");
    if (name == "COMB" || name == "PERM") return counting_verdict(a[0], a[1], name == "COMB");
    if (name == "ROOT") return root_verdict(a[0], a[1]);
    if (name == "HYPOT") return hypot_verdict(a[0], a[1]);
    return undecided();
}

template <class Compute>
std::string result_text(Compute compute) {
    try {
        return compute().to_string();
    } catch (const lf_exception& e) {
        return "ERR" + std::to_string(e.code);
    }
}

}   // namespace

const char* row_name(int row) {
    return row == POWER_ROW ? "^" : builtin_table[row].name;
}

int row_argument_count(int row) {
    return row == POWER_ROW ? 2 : builtin_table[row].argument_count;
}

int find_row(const std::string& name) {
    for (int row = 0; row < ORACLE_ROWS; ++row)
        if (name == row_name(row)) return row;
    return -1;
}

std::string tarvix_result(int row, const std::vector<lfloat>& args) {
    return result_text([&] {
        if (row == POWER_ROW) return lf_power(args.at(0), args.at(1));
        const builtin_function& f = builtin_table[row];
        switch (f.argument_count) {
        case 0:
            return f.handler.none();
        case 1:
            return f.handler.one(args.at(0));
        default:
            return f.handler.two(args.at(0), args.at(1));
        }
    });
}

oracle_verdict mpfr_verdict(int row, const std::vector<lfloat>& args) {
    use_widest_exponents();
    std::vector<decimal> exact;
    try {
        for (const lfloat& x : args) exact.push_back(exact_decimal(x));
    } catch (const lf_exception&) {
        return undecided();   // an argument Tarvix cannot print whole
    }
    return verdict_for(row_name(row), exact);
}

bool agrees(const oracle_verdict& verdict, const std::string& result) {
    switch (verdict.outcome) {
    case oracle_verdict::kind::text: {
        const auto value = parse_number(result);
        return value && canonical(*value) == verdict.text;
    }
    case oracle_verdict::kind::error:
        return result == "ERR" + std::to_string(verdict.error);
    default:
        return true;
    }
}

std::string describe(const oracle_verdict& verdict) {
    switch (verdict.outcome) {
    case oracle_verdict::kind::text:
        return verdict.text;
    case oracle_verdict::kind::error:
        return "ERR" + std::to_string(verdict.error);
    case oracle_verdict::kind::undecided:
        return "undecided";
    default:
        return "-";
    }
}
