#include "tests/language/line_oracle.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/functions/mpfr_intervals.h"

namespace {

using namespace oracle;
using kind = line_node::kind;

// ---- What an evaluation can end in -----------------------------------------

// An error that the intervals show certain (or that the cap's rules raise).
struct raised {
    int code;
};
// A step the intervals cannot decide at these bits: more bits are needed.
struct need_bits {};
// A step whose result at the cap the oracle does not model: any result.
struct cannot_tell {};
// A value beyond 10^(+-10^6): no verdict.
struct beyond_range {};

// Exact values larger than this many bits are dropped (the intervals go on).
constexpr std::size_t most_exact_bits = 400000;
// Binary exponents beyond this are values beyond 10^(+-10^6).
constexpr long largest_binary_exponent = 3321928;
// Tarvix's cap stops growing at 10^(+-10000).
constexpr double most_extra_digits = 10000;
// How much wider than an MPFR interval at the same precision Tarvix's ball
// may be, in digits: the margin between the cap and the precisions at which
// the oracle judges it.
constexpr long long margin_digits = 30;

[[noreturn]] void raise(const lf_error& error) {
    throw raised{error.code};
}

// Whether |x| lies below the least positive value Tarvix holds,
// 10^(9 * -2^31 - 9), 0 included: Tarvix carries such a term as a bound,
// and a line whose value is one underflows.
bool below_tarvix_range(mpfr_srcptr x) {
    if (mpfr_zero_p(x)) return true;
    if (mpfr_nan_p(x) || mpfr_inf_p(x)) return false;
    mp least(64), size(mpfr_get_prec(x));
    mpfr_set_str(least, "1e-19327352841", 10, MPFR_RNDD);
    mpfr_abs(size, x, MPFR_RNDN);
    return mpfr_cmp(size, least) < 0;
}

// ---- Values ------------------------------------------------------------------

// A value of the line: an interval; the exact rational when it is one of a
// workable size; whether Tarvix keeps it exactly too (its exact arithmetic's
// bound, judged from above through `size`, a bound on the limb places of
// the numbers Tarvix holds for it).
struct value {
    std::shared_ptr<interval> range;
    std::optional<mpq_class> exact;
    long long size = 0;
    bool kept_exact = false;
    bool decimal_form = false;   // Tarvix holds it as one decimal number
    // Below Tarvix's range, where Tarvix holds only a bound and a sign: no
    // verdict for a built-in, a power or a quotient of it.
    bool tiny = false;
};

std::size_t bits_of(const mpq_class& q) {
    return mpz_sizeinbase(q.get_num_mpz_t(), 2) + mpz_sizeinbase(q.get_den_mpz_t(), 2);
}

bool contains_zero(const interval& x) {
    return sign_of(x.lo) <= 0 && sign_of(x.hi) >= 0;
}

bool is_point_zero(const interval& x) {
    return sign_of(x.lo) == 0 && sign_of(x.hi) == 0;
}

bool is_integer(const mpq_class& q) {
    return q.get_den() == 1;
}

// The largest |limb place| of a decimal as Tarvix holds it: within limbs
// [bottom, top) of 10^9.
long long limb_places(const decimal& x) {
    if (x.is_zero()) return 0;
    const long long top = limb_exponent(x);
    const long long bottom = x.exponent >= 0 ? x.exponent / 9 : -((-x.exponent + 8) / 9);
    return std::max(std::llabs(top), std::llabs(bottom));
}

// The same for a rational that is a decimal (its denominator 2^a 5^b).
long long limb_places(const mpq_class& q) {
    mpz_class rest = q.get_den();
    const auto twos = static_cast<long long>(
        mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(2).get_mpz_t()));
    const auto fives = static_cast<long long>(
        mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t()));
    const long long places = std::max(twos, fives);
    const mpz_class m =
        q.get_num() * power_of_ten(static_cast<unsigned long>(places)) / q.get_den();
    return limb_places(make_decimal(m, -places));
}

// A bound of the limb places of a rational as Tarvix holds it: those of
// the decimal it is, or of a numerator and denominator of its bits.
long long rational_size(const mpq_class& q) {
    mpz_class rest = q.get_den();
    mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(2).get_mpz_t());
    mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t());
    if (rest == 1) return limb_places(q) + 1;
    return static_cast<long long>(bits_of(q) / 29) + 2;
}

class line_judge {
public:
    line_judge(mpfr_prec_t bits, bool at_cap, int bound_limbs)
        : bits(bits), at_cap(at_cap), bound_limbs(bound_limbs) {}

    value evaluate(const line_node& node);

    // Whether an exact value that Tarvix may not keep exactly went into the
    // result (truth evaluations).
    bool relied_on_exact = false;
    // The largest |decimal exponent| of the values, and of those that count
    // for Tarvix's cap below it (exact values, and values of at least 1).
    double widest = 0, widest_counted = 0;

private:
    value literal(const std::string& text);
    value pi();
    value negated(value x);
    value arithmetic(kind what, value a, value b);
    value power(value x, value y);
    value call(const std::string& name, std::vector<value> args);
    value integer_power(const value& x, long n, long long size, bool kept);
    value step(const std::string& name, const value& x);
    value trigonometric(const std::string& name, const value& x);
    value remainder(value x, value y);
    value inverse_hyperbolic(const std::string& name, const value& x);
    value gamma(bool factorial, const value& x);
    value root(const value& x, const value& n);
    value hypotenuse(const value& x, const value& y);
    value counting(const std::string& name, const value& x, const value& y);
    // The integer an argument of a function of integers stands for; `domain`
    // where it is none (or, for the counting functions, a negative one).
    mpz_class integer_argument(const value& x, const lf_error& domain, bool natural);

    std::shared_ptr<interval> fresh() const { return std::make_shared<interval>(bits); }
    // The value with its interval, checked for range and noted for the cap.
    value made(std::shared_ptr<interval> range, std::optional<mpq_class> exact = {},
               long long size = 0, bool kept = false);
    value of_exact(const mpq_class& q, long long size, bool kept);
    // The same with its interval at these bits also where Tarvix does not
    // keep it exactly: its rounded value there is as narrow.
    value exact_value(const mpq_class& q, long long size, bool kept);
    value of_integer(const mpz_class& n);
    // Where a step cannot be decided: more bits before the cap; at the cap
    // the caller applies the cap's rule.
    void unsure() const {
        if (!at_cap) throw need_bits{};
    }
    // The exact value a step may decide by: any in a truth evaluation, only
    // those Tarvix keeps at the cap.
    const mpq_class* known(const value& v) {
        if (!v.exact || (at_cap && !v.kept_exact)) return nullptr;
        return &*v.exact;
    }
    bool keeps(long long size) const { return 2 * size <= bound_limbs; }

    mpfr_prec_t bits;
    bool at_cap;
    int bound_limbs;
};

value line_judge::made(std::shared_ptr<interval> range, std::optional<mpq_class> exact,
                       long long size, bool kept) {
    if (exact && bits_of(*exact) > most_exact_bits) exact.reset();
    kept = kept && exact && keeps(size);
    if (exact && !kept && !at_cap) relied_on_exact = true;
    if (exact && (!at_cap || kept)) {   // the tightest interval
        mpfr_set_q(range->lo, exact->get_mpq_t(), MPFR_RNDD);
        mpfr_set_q(range->hi, exact->get_mpq_t(), MPFR_RNDU);
    }
    for (const mpfr_srcptr end :
         {static_cast<mpfr_srcptr>(range->lo), static_cast<mpfr_srcptr>(range->hi)}) {
        if (mpfr_nan_p(end) || mpfr_inf_p(end)) throw beyond_range{};
        if (mpfr_zero_p(end) || below_tarvix_range(end)) continue;
        const long e = mpfr_get_exp(end);
        if (std::labs(e) > largest_binary_exponent) throw beyond_range{};
        const double digits = std::abs(static_cast<double>(e)) * 0.30103;
        widest = std::max(widest, digits);
        if (kept || e > 0) widest_counted = std::max(widest_counted, digits);
    }
    const bool tiny =
        !is_point_zero(*range) && below_tarvix_range(range->lo) && below_tarvix_range(range->hi);
    value made_value{std::move(range), std::move(exact), size, kept};
    made_value.tiny = tiny;
    return made_value;
}

value line_judge::of_exact(const mpq_class& q, long long size, bool kept) {
    return made(fresh(), q, size, kept);
}

value line_judge::exact_value(const mpq_class& q, long long size, bool kept) {
    auto range = fresh();
    mpfr_set_q(range->lo, q.get_mpq_t(), MPFR_RNDD);
    mpfr_set_q(range->hi, q.get_mpq_t(), MPFR_RNDU);
    return made(std::move(range), q, size, kept);
}

// An integer that a step decided: Tarvix keeps it exactly.
value line_judge::of_integer(const mpz_class& n) {
    value v = of_exact(mpq_class(n), limb_places(make_decimal(n, 0)) + 1, true);
    v.decimal_form = true;
    return v;
}

value line_judge::evaluate(const line_node& node) {
    switch (node.what) {
    case kind::literal:
        return literal(node.text);
    case kind::pi:
        return pi();
    case kind::negate:
        return negated(evaluate(node.operands[0]));
    case kind::call: {
        std::vector<value> args;
        for (const line_node& operand : node.operands) args.push_back(evaluate(operand));
        for (const value& arg : args)
            if (arg.tiny) throw beyond_range{};
        return call(node.text, std::move(args));
    }
    default: {
        value a = evaluate(node.operands[0]);
        value b = evaluate(node.operands[1]);
        if (b.tiny && (node.what == kind::divide || node.what == kind::power)) throw beyond_range{};
        if (a.tiny && node.what == kind::power) throw beyond_range{};
        if (node.what == kind::power) return power(std::move(a), std::move(b));
        return arithmetic(node.what, std::move(a), std::move(b));
    }
    }
}

value line_judge::literal(const std::string& text) {
    const decimal x = *parse_number(text);
    auto range = fresh();
    set_interval(*range, x);
    std::optional<mpq_class> exact;
    if (std::llabs(x.exponent) <= 100000) exact = rational(x);
    value v = made(std::move(range), exact, limb_places(x), true);
    v.kept_exact = v.exact.has_value();   // Tarvix holds every literal exactly, whatever its length
    v.decimal_form = true;
    return v;
}

value line_judge::pi() {
    auto range = fresh();
    mpfr_const_pi(range->lo, MPFR_RNDD);
    mpfr_const_pi(range->hi, MPFR_RNDU);
    return made(std::move(range));
}

value line_judge::negated(value x) {
    auto range = fresh();
    mpfr_neg(range->lo, x.range->hi, MPFR_RNDD);
    mpfr_neg(range->hi, x.range->lo, MPFR_RNDU);
    std::optional<mpq_class> exact;
    if (x.exact) exact = -*x.exact;
    value v = made(std::move(range), exact, x.size, x.kept_exact);
    v.decimal_form = x.decimal_form;
    return v;
}

value line_judge::arithmetic(kind what, value a, value b) {
    const interval &x = *a.range, &y = *b.range;
    auto range = fresh();
    if (what == kind::divide) {
        if (is_point_zero(y)) raise(lf_errors::division_by_zero);
        if (contains_zero(y)) {
            unsure();
            raise(lf_errors::division_by_zero);
        }
    }
    switch (what) {
    case kind::add:
        mpfr_add(range->lo, x.lo, y.lo, MPFR_RNDD);
        mpfr_add(range->hi, x.hi, y.hi, MPFR_RNDU);
        break;
    case kind::subtract:
        mpfr_sub(range->lo, x.lo, y.hi, MPFR_RNDD);
        mpfr_sub(range->hi, x.hi, y.lo, MPFR_RNDU);
        break;
    case kind::multiply:
        enclose(*range, x, y, mpfr_mul, bits);
        break;
    default:
        enclose(*range, x, y, mpfr_div, bits);
        break;
    }
    std::optional<mpq_class> exact;
    if (a.exact && b.exact) {
        switch (what) {
        case kind::add:
            exact = *a.exact + *b.exact;
            break;
        case kind::subtract:
            exact = *a.exact - *b.exact;
            break;
        case kind::multiply:
            exact = *a.exact * *b.exact;
            break;
        default:
            exact = *a.exact / *b.exact;
            break;
        }
    }
    // Sums and products of decimals are decimals, held as they are.
    if (what != kind::divide && a.decimal_form && b.decimal_form && exact) {
        const long long operands =
            what == kind::multiply ? 2 * (a.size + b.size) : 2 * std::max(a.size, b.size) + 1;
        value v = made(std::move(range), exact, limb_places(*exact),
                       a.kept_exact && b.kept_exact && operands <= bound_limbs);
        v.decimal_form = true;
        return v;
    }
    return made(std::move(range), exact, a.size + b.size + 1, a.kept_exact && b.kept_exact);
}

// x^n, n a machine integer: monotone on x unless an even power's interval
// holds 0.
value line_judge::integer_power(const value& x, long n, long long size, bool kept) {
    const interval& r = *x.range;
    if (n <= 0 && contains_zero(r)) {
        if (is_point_zero(r)) raise(lf_errors::zero_to_non_positive);
        unsure();
        raise(lf_errors::zero_to_non_positive);
    }
    auto range = fresh();
    if (n % 2 == 0 && n > 0 && contains_zero(r)) {
        mp a(bits), b(bits);
        mpfr_pow_si(a, r.lo, n, MPFR_RNDU);
        mpfr_pow_si(b, r.hi, n, MPFR_RNDU);
        mpfr_set_zero(range->lo, 1);
        mpfr_max(range->hi, a, b, MPFR_RNDU);
    } else {
        mp t(bits);
        mpfr_pow_si(range->lo, r.lo, n, MPFR_RNDD);
        mpfr_pow_si(t, r.hi, n, MPFR_RNDD);
        mpfr_min(range->lo, range->lo, t, MPFR_RNDD);
        mpfr_pow_si(range->hi, r.lo, n, MPFR_RNDU);
        mpfr_pow_si(t, r.hi, n, MPFR_RNDU);
        mpfr_max(range->hi, range->hi, t, MPFR_RNDU);
    }
    // The exact power only within the bits the oracle holds, judged by a
    // division: the product of |n| and the bits may leave the machine word
    // (4^-8^21), and GMP aborts on a power it cannot hold.
    std::optional<mpq_class> exact;
    const unsigned long size_n = n < 0 ? 0UL - static_cast<unsigned long>(n) : n;
    if (x.exact && (size_n == 0 || bits_of(*x.exact) <= most_exact_bits / size_n)) {
        mpz_class num, den;
        mpz_pow_ui(num.get_mpz_t(), x.exact->get_num_mpz_t(), size_n);
        mpz_pow_ui(den.get_mpz_t(), x.exact->get_den_mpz_t(), size_n);
        exact = n < 0 ? mpq_class(den, num) : mpq_class(num, den);
        exact->canonicalize();
    }
    return made(std::move(range), exact, size, kept);
}

value line_judge::power(value x, value y) {
    // An integer exponent: as Tarvix keeps it, or any exact one for the truth.
    const mpq_class* n = known(y);
    std::optional<mpq_class> point;
    if (!n && !at_cap && mpfr_equal_p(y.range->lo, y.range->hi) && mpfr_integer_p(y.range->lo)) {
        point = mpq_class();
        mpfr_get_q(point->get_mpq_t(), y.range->lo);
        n = &*point;
    }
    if (n && is_integer(*n)) {
        if (!mpz_fits_slong_p(n->get_num_mpz_t())) throw beyond_range{};
        const long k = n->get_num().get_si();
        const long long size = std::labs(k) > 1000000 ? 1LL << 40 : std::labs(k) * x.size + 1;
        return integer_power(x, k, size, x.kept_exact && y.kept_exact);
    }
    const interval &b = *x.range, &e = *y.range;
    if (sign_of(b.lo) > 0) {
        auto range = fresh();
        enclose(*range, b, e, mpfr_pow, bits);
        return made(std::move(range));
    }
    if (sign_of(b.hi) < 0) {
        // A negative base: only an integer exponent has a value.
        mp low(bits), high(bits);
        mpfr_ceil(low, e.lo);
        mpfr_floor(high, e.hi);
        if (mpfr_cmp(low, high) > 0) raise(lf_errors::negative_to_fraction);
        unsure();
        // The cap: the one integer the exponent holds, as a jump point.
        if (!mpfr_equal_p(low, high) || !mpfr_fits_slong_p(low, MPFR_RNDN)) throw cannot_tell{};
        return integer_power(x, mpfr_get_si(low, MPFR_RNDN), 0, false);
    }
    // A base at 0: 0 for a positive exponent.
    if (is_point_zero(b) || at_cap) {
        if (!is_point_zero(b)) unsure();
        if (sign_of(e.lo) > 0) return of_exact(0, 1, true);
        if (sign_of(e.hi) <= 0) raise(lf_errors::zero_to_non_positive);
        throw cannot_tell{};
    }
    throw need_bits{};
}

// INT, IP, CEIL and SGN: decided where both ends agree; at the cap the
// integer the interval holds.
value line_judge::step(const std::string& name, const value& x) {
    const interval& r = *x.range;
    if (name == "SGN") {
        if (sign_of(r.lo) > 0 || sign_of(r.hi) < 0 || is_point_zero(r))
            return of_integer(sign_of(r.lo) > 0 ? 1 : sign_of(r.hi) < 0 ? -1 : 0);
        if (const mpq_class* q = known(x)) return of_integer(sgn(*q));
        unsure();
        return of_integer(0);
    }
    const auto apply = [&](mpfr_ptr out, mpfr_srcptr in) {
        if (name == "INT")
            mpfr_floor(out, in);
        else if (name == "CEIL")
            mpfr_ceil(out, in);
        else
            mpfr_trunc(out, in);
    };
    mp low(bits), high(bits);
    apply(low, r.lo);
    apply(high, r.hi);
    mpz_class n;
    if (mpfr_equal_p(low, high)) {
        mpfr_get_z(n.get_mpz_t(), low, MPFR_RNDN);
        return of_integer(n);
    }
    if (const mpq_class* q = known(x)) {
        if (name == "INT")
            mpz_fdiv_q(n.get_mpz_t(), q->get_num_mpz_t(), q->get_den_mpz_t());
        else if (name == "CEIL")
            mpz_cdiv_q(n.get_mpz_t(), q->get_num_mpz_t(), q->get_den_mpz_t());
        else
            mpz_tdiv_q(n.get_mpz_t(), q->get_num_mpz_t(), q->get_den_mpz_t());
        return of_integer(n);
    }
    unsure();
    // The one integer the interval holds.
    mpfr_ceil(low, r.lo);
    mpfr_floor(high, r.hi);
    if (!mpfr_equal_p(low, high)) throw cannot_tell{};
    mpfr_get_z(n.get_mpz_t(), low, MPFR_RNDN);
    return of_integer(n);
}

// The six trigonometric functions over an interval narrower than 1: a sine
// or cosine keeping its sign at both ends keeps it between them.
value line_judge::trigonometric(const std::string& name, const value& x) {
    const interval& r = *x.range;
    if (is_point_zero(r)) {
        if (name == "COT") raise(lf_errors::division_by_zero);
        return of_exact(name == "COS" ? 1 : 0, 1, false);
    }
    // The built-ins refuse arguments from 10^100000 on.
    mp limit(bits), size(bits);
    mpfr_set_str(limit, "1e100000", 10, MPFR_RNDN);
    mpfr_abs(size, r.lo, MPFR_RNDN);
    const bool low_beyond = mpfr_cmp(size, limit) >= 0;
    mpfr_abs(size, r.hi, MPFR_RNDN);
    const bool high_beyond = mpfr_cmp(size, limit) >= 0;
    if (low_beyond && high_beyond && sign_of(r.lo) == sign_of(r.hi))
        raise(lf_errors::trigonometric_argument);
    if (low_beyond || high_beyond) throw beyond_range{};
    // Past 10^10000 Tarvix's cap grows no more, and MPFR's reduction at the
    // bits such an interval needs takes seconds: no verdict.
    mpfr_set_str(limit, "1e10000", 10, MPFR_RNDN);
    if (mpfr_cmp(size, limit) >= 0 || mpfr_cmpabs(r.lo, limit) >= 0) throw beyond_range{};
    mp width(bits);
    mpfr_sub(width, r.hi, r.lo, MPFR_RNDU);
    if (mpfr_cmp_ui(width, 1) >= 0) {
        unsure();
        throw cannot_tell{};
    }
    const bool sine_keeps = one_sign(r, sine, bits), cosine_keeps = one_sign(r, cosine, bits);
    auto range = fresh();
    if (name == "SIN" || name == "COS") {
        const bool is_sine = name == "SIN";
        enclose(*range, r, is_sine ? sine : cosine, bits);
        if (!(is_sine ? cosine_keeps : sine_keeps)) {
            // An extremum may lie inside, where the function is +-1.
            if (sign_of(range->hi) > 0) mpfr_set_ui(range->hi, 1, MPFR_RNDU);
            if (sign_of(range->lo) < 0) mpfr_set_si(range->lo, -1, MPFR_RNDD);
        }
        return made(std::move(range));
    }
    const bool tangent = name == "TAN";
    if (!(tangent ? cosine_keeps : sine_keeps)) {
        unsure();
        raise(tangent ? lf_errors::tan_undefined : lf_errors::division_by_zero);
    }
    enclose(*range, r, tangent ? mpfr_tan : mpfr_cot, bits);
    return made(std::move(range));
}

// MOD: x - y * INT(x / y), the quotient's integer decided as INT's.
value line_judge::remainder(value x, value y) {
    if (is_point_zero(*y.range)) raise(lf_errors::mod_by_zero);
    if (contains_zero(*y.range)) {
        unsure();
        raise(lf_errors::mod_by_zero);
    }
    const value quotient = arithmetic(kind::divide, x, y);
    const value n = step("INT", quotient);
    const value product = arithmetic(kind::multiply, y, n);
    value r = arithmetic(kind::subtract, x, product);
    r.size = 3 * (x.size + y.size) + 4;
    r.kept_exact = r.kept_exact && keeps(r.size);
    return r;
}

// ARSINH, ARCOSH (from 1, its edge 0 at the cap) and ARTANH (inside -1..1,
// its ends an error): each increasing on its domain.
value line_judge::inverse_hyperbolic(const std::string& name, const value& x) {
    const interval& r = *x.range;
    auto range = fresh();
    if (name == "ARSINH") {
        if (is_point_zero(r)) return exact_value(0, 1, false);
        enclose(*range, r, mpfr_asinh, bits);
        return made(std::move(range));
    }
    if (name == "ARCOSH") {
        if (mpfr_cmp_ui(r.hi, 1) < 0) raise(lf_errors::arcosh_domain);
        if (x.exact && *x.exact == 1) return exact_value(0, 1, false);
        if (mpfr_cmp_ui(r.lo, 1) <= 0) {
            unsure();
            return exact_value(0, 1, false);   // the cap: the edge itself
        }
        enclose(*range, r, mpfr_acosh, bits);
        return made(std::move(range));
    }
    if (is_point_zero(r)) return exact_value(0, 1, false);
    if (mpfr_cmp_si(r.hi, -1) <= 0 || mpfr_cmp_ui(r.lo, 1) >= 0) raise(lf_errors::artanh_domain);
    if (mpfr_cmp_si(r.lo, -1) <= 0 || mpfr_cmp_ui(r.hi, 1) >= 0) {
        unsure();
        raise(lf_errors::artanh_domain);
    }
    enclose(*range, r, mpfr_atanh, bits);
    return made(std::move(range));
}

// Whether a negative interval lies so close to one pole -n, on one side,
// that the digamma function keeps its sign there: with x = -n + d,
// psi(x) = psi(1 - x) - pi cot(pi d), |pi cot(pi d)| >= 1 / |d| - 1 for
// |d| <= 1/4, and |psi(1 - x)| <= ln(1 - x) + 1.
bool next_to_a_pole(const interval& y, mpfr_prec_t bits) {
    if (sign_of(y.hi) >= 0) return false;
    mp pole(bits), d_lo(bits), d_hi(bits);
    mpfr_round(pole, y.lo);
    mpfr_sub(d_lo, y.lo, pole, MPFR_RNDA);
    mpfr_sub(d_hi, y.hi, pole, MPFR_RNDA);
    if (sign_of(d_lo) == 0 || sign_of(d_lo) != sign_of(d_hi)) return false;
    const double limit = std::min(0.25, 1 / (std::log1p(-mpfr_get_d(y.lo, MPFR_RNDD)) + 1.01));
    mpfr_abs(d_lo, d_lo, MPFR_RNDU);
    mpfr_abs(d_hi, d_hi, MPFR_RNDU);
    return mpfr_cmp_d(d_lo, limit) < 0 && mpfr_cmp_d(d_hi, limit) < 0;
}

// GAMMA(x), and FACT(x) = Gamma(x + 1): exact at the integers (FACT keeps
// n! exactly as far as Tarvix's bound and its 100000 steps allow); between
// poles monotone where the digamma function keeps its sign; a pole the
// interval holds is the error at the cap.
value line_judge::gamma(bool factorial, const value& x) {
    const lf_error& pole = factorial ? lf_errors::fact_pole : lf_errors::gamma_pole;
    const int shift = factorial ? 1 : 0;
    const interval& r = *x.range;
    // Beyond 200000 either way the values leave 10^(+-10^6).
    if (mpfr_cmpabs_ui(r.lo, 200000) > 0 || mpfr_cmpabs_ui(r.hi, 200000) > 0) throw beyond_range{};
    if (const mpq_class* q = known(x); q && is_integer(*q)) {
        if (*q + shift <= 0) raise(pole);
        const unsigned long n = q->get_num().get_ui() + shift - 1;
        mpz_class f;
        mpz_fac_ui(f.get_mpz_t(), n);
        value v = exact_value(f, limb_places(make_decimal(f, 0)) + 1,
                              factorial && x.kept_exact && n <= 100000);
        v.decimal_form = true;
        return v;
    }
    // MPFR's gamma and digamma take their Bernoulli numbers from scratch
    // at each higher precision: past this many bits (about 2400 digits, met
    // at the caps of long or wide lines), tens of seconds. No verdict.
    if (bits > 8000) {
        unsure();
        throw cannot_tell{};
    }
    interval y(bits);
    mpfr_add_ui(y.lo, r.lo, shift, MPFR_RNDD);
    mpfr_add_ui(y.hi, r.hi, shift, MPFR_RNDU);
    mp low(bits), high(bits);
    mpfr_floor(low, y.lo);
    mpfr_floor(high, y.hi);
    const bool holds_pole =
        sign_of(y.lo) <= 0 && (!mpfr_equal_p(low, high) || mpfr_integer_p(y.lo));
    if (holds_pole) {
        unsure();
        raise(pole);
    }
    // Gamma falls from 0 to its minimum near 1.4616 and rises after it;
    // elsewhere the digamma function's sign (slow at high precision) tells.
    const bool monotone = sign_of(y.lo) > 0
                              ? mpfr_cmp_d(y.hi, 1.4616) <= 0 || mpfr_cmp_d(y.lo, 1.4617) >= 0
                              : next_to_a_pole(y, bits);
    if (!monotone && !one_sign(y, mpfr_digamma, bits)) {
        unsure();
        throw cannot_tell{};
    }
    auto range = fresh();
    enclose(*range, y, mpfr_gamma, bits);
    return made(std::move(range));
}

// ROOT(x, n): n the integer its value is (at the cap, the one its interval
// holds), x's interval through the monotone root; around 0 the edge of an
// even root (0 at the cap), the pole of a negative order. Exact where the
// root of an exact x is rational, as Tarvix keeps it up to order 64.
value line_judge::root(const value& x, const value& n) {
    mpz_class order;
    if (const mpq_class* q = known(n)) {
        if (!is_integer(*q)) raise(lf_errors::root_order);
        order = q->get_num();
    } else {
        mp low(bits), high(bits);
        mpfr_ceil(low, n.range->lo);
        mpfr_floor(high, n.range->hi);
        if (mpfr_cmp(low, high) > 0) raise(lf_errors::root_order);
        unsure();
        if (!mpfr_equal_p(low, high)) throw cannot_tell{};
        mpfr_get_z(order.get_mpz_t(), low, MPFR_RNDN);
    }
    if (order == 0) raise(lf_errors::root_order);
    if (abs(order) > 1000000) throw beyond_range{};
    const long k = order.get_si();
    const unsigned long size_k = static_cast<unsigned long>(std::labs(k));
    const bool odd = k % 2 != 0;
    const interval& r = *x.range;
    if (is_point_zero(r)) {
        if (k < 0) raise(lf_errors::division_by_zero);
        return exact_value(0, 1, x.kept_exact);
    }
    if (!odd && sign_of(r.hi) < 0) raise(lf_errors::root_domain);
    std::optional<mpq_class> exact;
    if (x.exact && (odd || *x.exact > 0)) {
        const mpz_class num = abs(x.exact->get_num()), den = x.exact->get_den();
        mpz_class a, b;
        if (mpz_root(a.get_mpz_t(), num.get_mpz_t(), size_k) != 0 &&
            mpz_root(b.get_mpz_t(), den.get_mpz_t(), size_k) != 0) {
            if (x.exact->get_num() < 0) a = -a;
            exact = k > 0 ? mpq_class(a, b) : mpq_class(b, a);
            exact->canonicalize();
        }
    }
    if (contains_zero(r)) {
        unsure();
        if (k < 0) raise(lf_errors::division_by_zero);
        if (!odd) return exact_value(0, 1, false);   // the cap: the edge itself
        // Tarvix's bound around 0 is the root of the ball's size: wider
        // than this interval by a factor the margin does not cover.
        throw cannot_tell{};
    }
    auto range = fresh();
    const auto root_down = [&](mpfr_ptr out, mpfr_srcptr in, mpfr_rnd_t rnd) {
        return mpfr_rootn_ui(out, in, size_k, rnd);
    };
    mp a(bits), b(bits);
    if (k > 0) {
        root_down(range->lo, r.lo, MPFR_RNDD);
        root_down(range->hi, r.hi, MPFR_RNDU);
    } else {
        // Decreasing on each side of 0.
        root_down(a, r.hi, MPFR_RNDU);
        root_down(b, r.lo, MPFR_RNDD);
        mpfr_ui_div(range->lo, 1, a, MPFR_RNDD);
        mpfr_ui_div(range->hi, 1, b, MPFR_RNDU);
    }
    // Tarvix's check holds about k times x's limbs, and four more per order.
    const bool kept = x.kept_exact && size_k <= 64 &&
                      keeps((static_cast<long long>(size_k) * (x.size + 1) + 5) / 2);
    return made(std::move(range), exact, exact ? rational_size(*exact) : 0, kept);
}

// HYPOT(x, y): monotone in |x| and |y|; exact where x^2 + y^2 is the
// square of a rational.
value line_judge::hypotenuse(const value& x, const value& y) {
    const auto size_of = [&](const interval& r, interval& out) {
        if (contains_zero(r)) {
            mpfr_set_zero(out.lo, 1);
            mpfr_neg(out.hi, r.lo, MPFR_RNDU);
            mpfr_max(out.hi, out.hi, r.hi, MPFR_RNDU);
        } else if (sign_of(r.lo) > 0) {
            mpfr_set(out.lo, r.lo, MPFR_RNDD);
            mpfr_set(out.hi, r.hi, MPFR_RNDU);
        } else {
            mpfr_neg(out.lo, r.hi, MPFR_RNDD);
            mpfr_neg(out.hi, r.lo, MPFR_RNDU);
        }
    };
    interval a(bits), b(bits);
    size_of(*x.range, a);
    size_of(*y.range, b);
    auto range = fresh();
    mpfr_hypot(range->lo, a.lo, b.lo, MPFR_RNDD);
    mpfr_hypot(range->hi, a.hi, b.hi, MPFR_RNDU);
    std::optional<mpq_class> exact;
    if (x.exact && y.exact) {
        const mpq_class sum = *x.exact * *x.exact + *y.exact * *y.exact;
        if (mpz_perfect_square_p(sum.get_num_mpz_t()) &&
            mpz_perfect_square_p(sum.get_den_mpz_t())) {
            mpz_class num, den;
            mpz_sqrt(num.get_mpz_t(), sum.get_num_mpz_t());
            mpz_sqrt(den.get_mpz_t(), sum.get_den_mpz_t());
            exact = mpq_class(num, den);
            exact->canonicalize();
        }
    }
    // Tarvix's squares and their sum hold about twice x's and y's limbs.
    const bool kept = x.kept_exact && y.kept_exact && keeps(x.size + y.size + 1);
    return made(std::move(range), exact, exact ? rational_size(*exact) : 0, kept);
}

mpz_class line_judge::integer_argument(const value& x, const lf_error& domain, bool natural) {
    mpz_class n;
    if (const mpq_class* q = known(x)) {
        if (!is_integer(*q)) raise(domain);
        n = q->get_num();
    } else {
        mp low(bits), high(bits);
        mpfr_ceil(low, x.range->lo);
        mpfr_floor(high, x.range->hi);
        if (mpfr_cmp(low, high) > 0) raise(domain);
        unsure();
        // The cap: the one integer the interval holds.
        if (!mpfr_equal_p(low, high)) throw cannot_tell{};
        mpfr_get_z(n.get_mpz_t(), low, MPFR_RNDN);
    }
    if (natural && n < 0) raise(domain);
    if (mpz_sizeinbase(n.get_mpz_t(), 2) > most_exact_bits / 4) throw beyond_range{};
    return n;
}

// GCD, LCM, COMB and PERM at the integers their arguments stand for, exact
// as GMP gives them; Tarvix keeps them exactly where both are exact.
value line_judge::counting(const std::string& name, const value& x, const value& y) {
    const lf_error& domain = name == "GCD"    ? lf_errors::gcd_domain
                             : name == "LCM"  ? lf_errors::lcm_domain
                             : name == "COMB" ? lf_errors::comb_domain
                                              : lf_errors::perm_domain;
    const bool natural = name == "COMB" || name == "PERM";
    const mpz_class a = integer_argument(x, domain, natural);
    const mpz_class b = integer_argument(y, domain, natural);
    mpz_class result;
    if (name == "GCD") {
        mpz_gcd(result.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    } else if (name == "LCM") {
        mpz_lcm(result.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    } else if (b > a) {
        result = 0;
    } else {
        mpz_class c = b;
        if (name == "COMB" && a - b < c) c = a - b;
        // Beyond these the values leave the sizes the oracle holds.
        if (c > 100000 || static_cast<double>(c.get_ui()) *
                                  static_cast<double>(mpz_sizeinbase(a.get_mpz_t(), 2)) >
                              static_cast<double>(most_exact_bits))
            throw beyond_range{};
        if (name == "COMB") {
            mpz_bin_ui(result.get_mpz_t(), a.get_mpz_t(), c.get_ui());
        } else {
            result = 1;
            for (unsigned long i = 0; i < c.get_ui(); ++i) result *= a - i;
        }
    }
    value v =
        exact_value(result, limb_places(make_decimal(result, 0)) + 1, x.kept_exact && y.kept_exact);
    v.decimal_form = true;
    return v;
}

value line_judge::call(const std::string& name, std::vector<value> args) {
    const value& x = args[0];
    const interval& r = *x.range;
    if (name == "INT" || name == "IP" || name == "CEIL" || name == "SGN") return step(name, x);
    if (name == "ARSINH" || name == "ARCOSH" || name == "ARTANH")
        return inverse_hyperbolic(name, x);
    if (name == "GAMMA" || name == "FACT") return gamma(name == "FACT", x);
    if (name == "ROOT") return root(args[0], args[1]);
    if (name == "HYPOT") return hypotenuse(args[0], args[1]);
    if (name == "GCD" || name == "LCM" || name == "COMB" || name == "PERM")
        return counting(name, args[0], args[1]);
    if (name == "MOD") return remainder(args[0], args[1]);
    if (name == "SIN" || name == "COS" || name == "TAN" || name == "COT")
        return trigonometric(name, x);
    auto range = fresh();
    if (name == "ABS") {
        if (sign_of(r.lo) >= 0) return x;
        if (sign_of(r.hi) <= 0) return negated(x);
        mpfr_set_zero(range->lo, 1);
        mpfr_neg(range->hi, r.lo, MPFR_RNDU);
        mpfr_max(range->hi, range->hi, r.hi, MPFR_RNDU);
        std::optional<mpq_class> exact;
        if (x.exact) exact = abs(*x.exact);
        return made(std::move(range), exact, x.size, x.kept_exact);
    }
    if (name == "FP") {
        const value n = step("IP", x);
        value fraction = arithmetic(kind::subtract, x, n);
        fraction.size = 2 * x.size + 2;
        fraction.kept_exact = fraction.kept_exact && keeps(fraction.size);
        return fraction;
    }
    if (name == "MAX" || name == "MIN") {
        const value& y = args[1];
        const auto pick = name == "MAX" ? mpfr_max : mpfr_min;
        pick(range->lo, r.lo, y.range->lo, MPFR_RNDD);
        pick(range->hi, r.hi, y.range->hi, MPFR_RNDU);
        std::optional<mpq_class> exact;
        if (x.exact && y.exact)
            exact = (name == "MAX") == (*x.exact >= *y.exact) ? *x.exact : *y.exact;
        return made(std::move(range), exact, std::max(x.size, y.size),
                    x.kept_exact && y.kept_exact);
    }
    if (name == "SQR") {
        if (sign_of(r.hi) < 0) raise(lf_errors::sqr_domain);
        if (sign_of(r.lo) < 0) {
            unsure();
            return of_exact(0, 1, false);   // the cap: the edge itself
        }
        mpfr_sqrt(range->lo, r.lo, MPFR_RNDD);
        mpfr_sqrt(range->hi, r.hi, MPFR_RNDU);
        std::optional<mpq_class> exact;
        if (x.exact && mpz_perfect_square_p(x.exact->get_num_mpz_t()) &&
            mpz_perfect_square_p(x.exact->get_den_mpz_t())) {
            mpz_class num, den;
            mpz_sqrt(num.get_mpz_t(), x.exact->get_num_mpz_t());
            mpz_sqrt(den.get_mpz_t(), x.exact->get_den_mpz_t());
            exact = mpq_class(num, den);
        }
        return made(std::move(range), exact, 2 * x.size + 2, x.kept_exact);
    }
    if (name == "LOG" || name == "LOG10") {
        if (sign_of(r.hi) <= 0) raise(lf_errors::log_domain);
        if (sign_of(r.lo) <= 0) {
            unsure();
            raise(lf_errors::log_domain);
        }
        if (x.exact && *x.exact == 1) return of_exact(0, 1, false);
        enclose(*range, r, name == "LOG" ? mpfr_log : mpfr_log10, bits);
        return made(std::move(range));
    }
    if (name == "EXP") {
        if (mpfr_cmp_d(r.hi, 2.4e6) > 0 || mpfr_cmp_d(r.lo, -2.4e6) < 0) throw beyond_range{};
        if (is_point_zero(r)) return of_exact(1, 1, false);
        enclose(*range, r, mpfr_exp, bits);
        return made(std::move(range));
    }
    // ARCTAN
    if (is_point_zero(r)) return of_exact(0, 1, false);
    enclose(*range, r, mpfr_atan, bits);
    return made(std::move(range));
}

// ---- Judging -------------------------------------------------------------------

mpfr_prec_t bits_for_digits(long long digits) {
    return static_cast<mpfr_prec_t>(static_cast<double>(digits) * 3.33 + 64);
}

// The text both ends of an interval print as, or nullopt.
std::optional<decimal> decided_text(const interval& r) {
    if (contains_zero(r)) return std::nullopt;
    const decimal lo = rounded_binary(r.lo, lf_prec_digits),
                  hi = rounded_binary(r.hi, lf_prec_digits);
    if (compare(lo, hi) != 0) return std::nullopt;
    return lo;
}

std::string text_of(const oracle_verdict& v) {
    return v.outcome == oracle_verdict::kind::error ? "ERR" + std::to_string(v.error) : v.text;
}

struct truth_run {
    std::optional<std::string> truth;   // decided: the text or "ERR<code>"
    bool relied_on_exact = false;
    double widest = 0, widest_counted = 0;
};

// One evaluation for the truth at `bits`.
truth_run true_result(const line_node& root, mpfr_prec_t bits, int bound_limbs) {
    line_judge judge(bits, false, bound_limbs);
    truth_run run;
    try {
        const value v = judge.evaluate(root);
        if (!v.exact && !is_point_zero(*v.range) && below_tarvix_range(v.range->lo) &&
            below_tarvix_range(v.range->hi))
            run.truth = "ERR" + std::to_string(lf_errors::underflow.code);
        else if (v.exact)
            run.truth = text_of(printed(*v.exact));
        else if (const auto shown = decided_text(*v.range))
            run.truth = text_of(printed(*shown));
        else if (is_point_zero(*v.range))
            run.truth = "0";
    } catch (const raised& e) {
        run.truth = "ERR" + std::to_string(e.code);
    } catch (const need_bits&) {
    } catch (const cannot_tell&) {}
    run.relied_on_exact = judge.relied_on_exact;
    run.widest = judge.widest;
    run.widest_counted = judge.widest_counted;
    return run;
}

// What Tarvix may print when it evaluates the line at a cap of about these
// bits: the results of the cap's rules. False when the oracle cannot tell.
bool results_at_cap(const line_node& root, mpfr_prec_t bits, int bound_limbs,
                    line_verdict& verdict) {
    line_judge judge(bits, true, bound_limbs);
    try {
        const value v = judge.evaluate(root);
        const interval& r = *v.range;
        if (v.kept_exact) {
            verdict.accepted.push_back(text_of(printed(*v.exact)));
            return true;
        }
        // A ball wider than a digit of max(1, |value|) is an overflow.
        mp width(bits), scale(bits);
        mpfr_sub(width, r.hi, r.lo, MPFR_RNDU);
        mpfr_abs(scale, r.lo, MPFR_RNDN);
        mpfr_max(scale, scale, r.hi, MPFR_RNDN);
        if (mpfr_cmp_ui(scale, 1) < 0) mpfr_set_ui(scale, 1, MPFR_RNDN);
        mpfr_mul_d(scale, scale,
                   std::pow(10.0, -static_cast<double>(lf_prec_digits + margin_digits)), MPFR_RNDN);
        if (mpfr_cmp(width, scale) >= 0) verdict.accepted.push_back("ERR1001");
        // Tarvix's own cap lies between the two the oracle tries, and its
        // ball there lies inside this one: where this holds 0, a cap a little
        // higher may exclude it and print a value between the ends.
        if (contains_zero(r)) verdict.accepted.push_back("0");
        // Either rounding of a value on a tie, or any text between the ends.
        const decimal lo = rounded_binary(r.lo, lf_prec_digits),
                      hi = rounded_binary(r.hi, lf_prec_digits);
        verdict.ranges.emplace_back(text_of(printed(lo)), text_of(printed(hi)));
        return true;
    } catch (const raised& e) {
        verdict.accepted.push_back("ERR" + std::to_string(e.code));
        return true;
    } catch (const cannot_tell&) {
        return false;
    } catch (const need_bits&) {
        return false;   // not thrown at the cap
    }
}

}   // namespace

line_verdict judge_line(const line_node& root) {
    use_widest_exponents();
    const long long digits = lf_prec_digits;
    const int bound_limbs = 4 * lf_prec_limbs + 4;
    line_verdict verdict;
    verdict.truth = "undecided";
    try {
        // The truth, by doubling bits; judged strictly when decided without
        // exact values Tarvix may not keep, below the lowest cap it may use.
        truth_run first = true_result(root, bits_for_digits(digits + 20), bound_limbs);
        const auto lowest_cap = [&](const truth_run& run) {
            return bits_for_digits(
                2 * digits + 100 +
                static_cast<long long>(std::min(run.widest_counted, most_extra_digits)) - 18 -
                margin_digits);
        };
        const mpfr_prec_t low_cap = lowest_cap(first);
        const mpfr_prec_t high_cap = bits_for_digits(
            2 * digits + 100 + static_cast<long long>(std::min(first.widest, most_extra_digits)) +
            18 + margin_digits);
        truth_run run = first;
        mpfr_prec_t bits = bits_for_digits(digits + 20);
        bool strict = false;
        double widest = first.widest;
        for (;;) {
            if (run.truth) {
                // Past 10^(+-9000) Tarvix's balls may stay wider than a digit.
                strict = bits <= low_cap && !run.relied_on_exact && widest <= 9000;
                verdict.truth = *run.truth;
                break;
            }
            if (bits >= 4 * high_cap) break;
            bits = bits < low_cap ? std::min(2 * bits, low_cap) : 2 * bits;
            run = true_result(root, bits, bound_limbs);
            widest = std::max(widest, run.widest);
        }
        verdict.outcome = line_verdict::kind::results;
        if (strict) {
            verdict.strict = true;
            verdict.accepted.push_back(verdict.truth);
            return verdict;
        }
        if (verdict.truth != "undecided") verdict.accepted.push_back(verdict.truth);
        verdict.any_error = widest > 9000;
        // There a ball around a value below a unit of the last digit of 1
        // may hold 0 at the cap.
        if (verdict.any_error && verdict.truth.rfind("ERR", 0) != 0) {
            const auto value = parse_number(verdict.truth);
            if (value && !value->is_zero() && value->lead() < 1 - digits)
                verdict.accepted.push_back("0");
        }
        for (const mpfr_prec_t cap : {low_cap, high_cap})
            if (!results_at_cap(root, cap, bound_limbs, verdict)) {
                verdict.outcome = line_verdict::kind::any;
                break;
            }
    } catch (const beyond_range&) {
        verdict.outcome = line_verdict::kind::not_judged;
    }
    return verdict;
}

std::string tarvix_line_result(evaluator& calc, const line_node& root, std::string* undecided) {
    const line_result result = calc.evaluate(typed(root));
    if (undecided) *undecided = result.undecided;
    switch (result.what) {
    case line_result::kind::value:
        return result.text;
    case line_result::kind::error:
    case line_result::kind::too_long:
        return "ERR" + std::to_string(result.error_code);
    default:
        return "nothing";
    }
}

bool agrees(const line_verdict& verdict, const std::string& result) {
    if (verdict.outcome != line_verdict::kind::results) return true;
    const auto value = parse_number(result);
    const std::string shown = value ? canonical(*value) : result;
    if (verdict.any_error && result.rfind("ERR", 0) == 0) return true;
    for (const std::string& text : verdict.accepted)
        if (text == shown) return true;
    if (!value) return false;
    for (const auto& [low, high] : verdict.ranges)
        if (low.rfind("ERR", 0) != 0 && high.rfind("ERR", 0) != 0 &&
            compare(*parse_number(low), *value) <= 0 && compare(*value, *parse_number(high)) <= 0)
            return true;
    return false;
}

budget_judgement judge_with_budget(const line_verdict& verdict, const std::string& result,
                                   bool marked) {
    if (verdict.outcome == line_verdict::kind::not_judged) return budget_judgement::agrees;
    const bool known =
        verdict.outcome == line_verdict::kind::results && verdict.truth != "undecided";
    const std::optional<decimal> value = parse_number(result);
    if (known && value && !marked)
        return canonical(*value) == verdict.truth ? budget_judgement::agrees
                                                  : budget_judgement::differs;
    if (agrees(verdict, result)) return budget_judgement::agrees;
    return known || !marked ? budget_judgement::differs : budget_judgement::not_judged;
}

std::string describe(const line_verdict& verdict) {
    if (verdict.outcome == line_verdict::kind::not_judged) return "not judged (beyond 10^(+-10^6))";
    std::string text = "true " + verdict.truth;
    if (verdict.outcome == line_verdict::kind::any) return text + ", anything accepted at the cap";
    if (verdict.strict) return text;
    text += ", at the cap also:";
    for (const std::string& t : verdict.accepted) text += " " + t;
    for (const auto& [low, high] : verdict.ranges) text += " [" + low + ", " + high + "]";
    return verdict.any_error ? text + " and any error" : text;
}
