#include "language/tree_evaluation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "functions/functions.h"
#include "language/shown_digits.h"

namespace {

long long reevaluations = 0;

// Thrown when a ball cannot decide a step (a divisor's ball holds 0, an
// argument's ball holds a jump): the line is evaluated again with more
// guard limbs. Never thrown at the cap.
struct undecided {};

bool is_integer(const exact_rational& x) {
    return x.is_integer();
}

enum class builtin {
    other,
    pi,
    input,
    abs,
    sgn,
    int_part,
    ip,
    fp,
    ceil,
    eps,
    max,
    min,
    mod,
    remainder,
    round,
    truncate,
    sqr,
    log,
    log10,
    log2,
    exp,
    sin,
    cos,
    tan,
    sec,
    cosec,
    cot,
    deg,
    rad,
    arctan,
    arcsin,
    arccos,
    angle,
    sinh,
    cosh,
    tanh,
};

builtin which(const builtin_function& row) {
    if (row.argument_count == 0) return row.handler.none == lf_pi ? builtin::pi : builtin::input;
    if (row.argument_count == 1) {
        static const std::map<handler1, builtin> one = {
            {lf_abs, builtin::abs},       {lf_sgn, builtin::sgn},
            {lf_int, builtin::int_part},  {lf_ip, builtin::ip},
            {lf_fp, builtin::fp},         {lf_ceil, builtin::ceil},
            {lf_eps, builtin::eps},       {lf_sqr, builtin::sqr},
            {lf_log, builtin::log},       {lf_log10, builtin::log10},
            {lf_log2, builtin::log2},     {lf_exp, builtin::exp},
            {lf_sin, builtin::sin},       {lf_cos, builtin::cos},
            {lf_tan, builtin::tan},       {lf_sec, builtin::sec},
            {lf_cosec, builtin::cosec},   {lf_cot, builtin::cot},
            {lf_deg, builtin::deg},       {lf_rad, builtin::rad},
            {lf_arctan, builtin::arctan}, {lf_arcsin, builtin::arcsin},
            {lf_arccos, builtin::arccos}, {lf_sinh, builtin::sinh},
            {lf_cosh, builtin::cosh},     {lf_tanh, builtin::tanh},
        };
        const auto found = one.find(row.handler.one);
        return found == one.end() ? builtin::other : found->second;
    }
    static const std::map<handler2, builtin> two = {
        {lf_max, builtin::max},     {lf_min, builtin::min},
        {lf_mod, builtin::mod},     {lf_remainder, builtin::remainder},
        {lf_round, builtin::round}, {lf_truncate, builtin::truncate},
        {lf_angle, builtin::angle},
    };
    const auto found = two.find(row.handler.two);
    return found == two.end() ? builtin::other : found->second;
}

// The built-ins that exact_call computes (other calls of them are balls).
bool keeps_rationals(builtin f) {
    switch (f) {
    case builtin::abs:
    case builtin::sgn:
    case builtin::int_part:
    case builtin::ip:
    case builtin::fp:
    case builtin::ceil:
    case builtin::eps:
    case builtin::max:
    case builtin::min:
    case builtin::mod:
    case builtin::remainder:
    case builtin::round:
    case builtin::truncate:
    case builtin::input:
    case builtin::other:
        return true;
    default:
        return false;
    }
}

bool is_trigonometric(builtin f) {
    return f == builtin::sin || f == builtin::cos || f == builtin::tan || f == builtin::sec ||
           f == builtin::cosec || f == builtin::cot;
}

// The built-ins whose handler rounds its value by one correctly_rounded and
// nothing before it: a line that is one such call lends it its guard limbs
// (lent_guard).
bool lends_guard(builtin f) {
    switch (f) {
    case builtin::sqr:
    case builtin::log:
    case builtin::log10:
    case builtin::log2:
    case builtin::exp:
    case builtin::sinh:
    case builtin::cosh:
    case builtin::tanh:
    case builtin::arctan:
    case builtin::arcsin:
    case builtin::arccos:
    case builtin::deg:
    case builtin::rad:
        return true;
    default:
        return is_trigonometric(f);
    }
}

bool is_zero_or_unit(const lfloat& x) {
    const lfloat size = lf_abs(x);
    return x.is_zero() || lf_compare(&size, &lf_one) == 0;
}

// The cap grows by the decimal exponent of the line's largest value (or
// smallest exact one), up to this many digits: a value of 10^10000 or 10^-10000
// is resolved, and a line with values beyond that costs no more than one
// evaluation at 2 * digits + 10100 digits.
constexpr std::int64_t most_extra_digits = 10000;

// What the evaluations of one line share: the working precision, the exact
// arithmetic's bound, the values of RND, DATE and TIME, drawn once, and the
// largest |decimal exponent| among the values that the evaluations below
// the cap met (for the cap; at the cap a ball around a pole would give
// values that are no part of the line's).
struct line_session {
    int working_limbs = lf_prec_limbs;
    int working_digits = lf_prec_digits;
    exact_arithmetic exact;
    std::map<const syntax_node*, lfloat> inputs;
    std::int64_t widest = 0;
    const syntax_node* root = nullptr;   // the line

    // 2 * digits + 100 digits, plus the widest exponent within its bound.
    int cap() const { return (2 * lf_prec_digits + 100 + static_cast<int>(widest)) / 9 + 2; }
};

// A ball's ends, at two limbs past the evaluation precision.
struct ends {
    lfloat low, high;
};

// Whether a ball is wider than a unit of the last of `digits` digits of
// max(1, |midpoint|). At the cap such a ball says nothing sure about its
// value (its values passed the cap's bound on their size).
bool wider_than_a_digit(const line_value& v, int digits) {
    const magnitude scale = max(magnitude::of(1), magnitude::lower(v.mid));
    return !(v.radius < scale * magnitude{1, -static_cast<std::int64_t>(digits)});
}

class tree_evaluator {
public:
    // A surveying evaluator takes undecided steps as the cap does, only to
    // note the values' sizes for the cap.
    tree_evaluator(line_session& session, int limbs, bool at_cap, bool surveying = false)
        : session(session),
          exact(session.exact),
          limbs(limbs),
          at_cap(at_cap),
          surveying(surveying) {}

    line_value evaluate(const syntax_node* node);

private:
    // Records the size of a value for the cap.
    void note(const line_value& value) const;
    // Out of line, so that the frames of evaluate's recursion stay small
    // (see evaluate).
    [[gnu::noinline]] line_value literal(const syntax_node* node);
    [[gnu::noinline]] line_value operation(syntax_node::kind what, line_value&& left,
                                           line_value&& right);
    maybe_exact exact_operation(syntax_node::kind what, const exact_rational& a,
                                const exact_rational& b);
    line_value ball_operation(syntax_node::kind what, const line_value& a, const line_value& b);
    line_value power(const line_value& x, const line_value& y);
    [[gnu::noinline]] line_value variable(const syntax_node* node);
    [[gnu::noinline]] line_value call(const syntax_node* node);
    [[gnu::noinline]] line_value called(const syntax_node* node, line_value* arguments);
    [[gnu::noinline]] line_value power_chain(const syntax_node* node);
    [[gnu::noinline]] line_value long_power_chain(const syntax_node* node);
    [[gnu::noinline]] line_value negation(const syntax_node* node);
    [[gnu::noinline]] line_value operation_chain(const syntax_node* node);
    maybe_exact exact_call(builtin f, const builtin_function& row, const line_value* arguments);
    line_value ball_call(builtin f, const builtin_function& row, const line_value* arguments,
                         bool whole_line);
    line_value ball_call_one(builtin f, handler1 h, const line_value& x);
    lfloat value_of(builtin f, handler1 h, const lfloat& x, magnitude& lent_error) const;
    line_value ball_call_two(builtin f, handler2 h, const line_value& x, const line_value& y);
    line_value monotone_step(handler1 h, const line_value& x);

    line_value ball(line_value v) const;
    line_value rounded_result(lfloat mid, magnitude radius) const;
    ends ends_of(const line_value& v) const;
    magnitude unit(const lfloat& x) const { return magnitude::unit(x, limbs); }
    // A lower bound of |v| over its ball; 0 when the ball holds 0.
    static magnitude smallest(const line_value& v) {
        return lower_difference(magnitude::lower(v.mid), v.radius);
    }
    static magnitude largest(const line_value& v) { return magnitude::upper(v.mid) + v.radius; }
    // Called where a ball holds a point that the step cannot pass: at the cap
    // the caller takes the point itself; before it, the line is evaluated
    // again. A ball too wide at the cap to stand for the point is an
    // overflow, as a line's value that wide is: no wrong value is taken.
    void need_more_limbs(const line_value& ball) const {
        if (!at_cap) throw undecided{};
        if (wider_than_a_digit(ball, session.working_digits)) lf_raise(lf_errors::overflow);
    }

    line_session& session;
    const exact_arithmetic& exact;
    int limbs;
    bool at_cap;
    bool surveying;
    // Whether the built-in called here is the whole line: then its value's
    // error goes straight into the line's rounding, and the guard lent to it
    // (value_of) costs little. Inside a line, a cancellation after the call
    // (SQR(1e20+1)-1e10) would turn the wider error into more evaluations.
    bool lends_guard_here = false;
};

void tree_evaluator::note(const line_value& value) const {
    if ((at_cap && !surveying) || (value.exact ? value.exact->sign() == 0 : value.mid.is_zero()))
        return;
    // A ball's tiny values are mostly what is left of a cancellation at the
    // precision in force: they count when small only if the ball knows them
    // to nine digits (915404001^-1002), as exact values always do.
    // Limb exponent e: the value lies in [10^(9e - 9), 10^(9e)).
    std::int64_t e = (value.exact ? value.exact->exponent_of_p() : value.mid.exp()) - 1;
    if (value.exact)
        e = std::abs(e - value.exact->exponent_of_q() + 1);
    else if (e < 0 && value.radius < magnitude::lower(value.mid) * magnitude{1, -9})
        e = -e;
    session.widest = std::min(std::max(session.widest, 9 * e), most_extra_digits);
}

// The left-deep chains being walked, innermost last: one array for every
// line, so that walking a chain allocates nothing. A chain's links lie from
// its scope's base to the end.
thread_local std::vector<const syntax_node*> spine;

struct spine_scope {
    std::size_t base = spine.size();
    ~spine_scope() { spine.resize(base); }
};

line_value negative_of(line_value value) {
    if (value.exact) return line_value::of_exact(exact_arithmetic::negated(*value.exact));
    value.mid.lf_negate();
    return value;
}

// Chains of operations are walked with loops, not recursion: a line of 7998
// bytes can hold about 4000 of them (1+1+...+1, 1^1^...^1). Nesting
// (calls, signs, parentheses) recurses: each case has a function of its own,
// so that a level of it costs the frames of evaluate and that one alone (a
// line nests up to about 2700 calls deep, IP(IP(...)), also under the
// sanitizers' wider frames).
line_value tree_evaluator::evaluate(const syntax_node* node) {
    using enum syntax_node::kind;
    switch (node->what) {
    case number:
        return literal(node);
    case variable:
        return this->variable(node);
    case call:
        return this->call(node);
    case negate:
        return negation(node);
    case power:
        return power_chain(node);
    default:
        return operation_chain(node);
    }
}

line_value tree_evaluator::negation(const syntax_node* node) {
    return negative_of(evaluate(node->left));
}

// A left-deep chain of + - * /: the leftmost operand, then each right
// operand and its operation, from the inside out.
line_value tree_evaluator::operation_chain(const syntax_node* node) {
    using enum syntax_node::kind;
    const spine_scope scope;
    const syntax_node* leaf = node;
    for (; leaf->what >= add && leaf->what <= divide; leaf = leaf->left) spine.push_back(leaf);
    line_value value = evaluate(leaf);
    for (std::size_t k = spine.size(); k-- > scope.base;) {
        const syntax_node* link = spine[k];   // spine may grow while the operand is evaluated
        line_value right = evaluate(link->right);
        value = operation(link->what, std::move(value), std::move(right));
        note(value);
    }
    return value;
}

// a^b^c... (right-deep, an exponent possibly negated: a^-b^c): the bases
// left to right, the last exponent, then the powers from the right.
line_value tree_evaluator::power_chain(const syntax_node* node) {
    using enum syntax_node::kind;
    const syntax_node* unsigned_exponent = node->right;
    if (unsigned_exponent->what == negate) unsigned_exponent = unsigned_exponent->left;
    if (unsigned_exponent->what != power) {   // one power, the common case: no list of links
        line_value base = evaluate(node->left);
        line_value value = operation(power, std::move(base), evaluate(node->right));
        note(value);
        return value;
    }
    return long_power_chain(node);
}

line_value tree_evaluator::long_power_chain(const syntax_node* node) {
    struct link {
        line_value base;
        bool negated_exponent = false;
    };
    std::vector<link> links;
    const syntax_node* last = nullptr;
    for (const syntax_node* at = node;;) {
        links.push_back({evaluate(at->left)});
        const syntax_node* exponent = at->right;
        const bool negative = exponent->what == syntax_node::kind::negate &&
                              exponent->left->what == syntax_node::kind::power;
        if (negative) exponent = exponent->left;
        if (exponent->what != syntax_node::kind::power) {
            last = at->right;
            break;
        }
        links.back().negated_exponent = negative;
        at = exponent;
    }
    line_value value = evaluate(last);
    for (std::size_t i = links.size(); i-- > 0;) {
        value = operation(syntax_node::kind::power, std::move(links[i].base), std::move(value));
        note(value);
        if (i > 0 && links[i - 1].negated_exponent) value = negative_of(std::move(value));
    }
    return value;
}

line_value tree_evaluator::variable(const syntax_node* node) {
    const CSymbol& symbol = *node->symbol;
    if (symbol.kind != SYM_VARIABLE)
        lf_raise(lf_errors::uninitialized_variable, symbol.name.c_str());
    line_value value =
        line_value::of_exact(symbol.value.exact ? exact_rational(*symbol.value.exact)
                                                : exact_rational{symbol.value.number});
    note(value);
    return value;
}

line_value tree_evaluator::literal(const syntax_node* node) {
    line_value value;
    if (node->small) {
        value.exact.emplace(*node->small);
    } else if (maybe_exact exact_value = exact.literal(node->text.c_str())) {
        value.exact = std::move(exact_value);
    } else {
        lf_from_text(&value.mid, node->text.c_str());
        value.radius = unit(value.mid);
    }
    note(value);
    return value;
}

// An exact value as a ball: a decimal as it is (radius 0), a fraction's
// quotient within one unit of its last limb.
line_value tree_evaluator::ball(line_value v) const {
    if (!v.exact) return v;
    if (v.exact->is_decimal()) return line_value::of_ball(v.exact->p());
    lfloat quotient = v.exact->p() / v.exact->q();
    const magnitude error = unit(quotient);
    return line_value::of_ball(std::move(quotient), error);
}

// A computed midpoint, rounded to the evaluation precision: its radius gains
// one unit of the last limb.
line_value tree_evaluator::rounded_result(lfloat mid, magnitude radius) const {
    const magnitude error = unit(mid);
    line_value value = line_value::of_ball(std::move(mid), radius + error);
    note(value);
    return value;
}

ends tree_evaluator::ends_of(const line_value& v) const {
    lf_raised_precision raised(2);
    const lfloat r = (v.radius + magnitude::unit(v.mid, limbs + 1)).to_lfloat();
    return {v.mid - r, v.mid + r};
}

maybe_exact tree_evaluator::exact_operation(syntax_node::kind what, const exact_rational& a,
                                            const exact_rational& b) {
    using enum syntax_node::kind;
    switch (what) {
    case add:
        return exact.add(a, b);
    case subtract:
        return exact.subtract(a, b);
    case multiply:
        return exact.multiply(a, b);
    case divide:
        if (b.sign() == 0) lf_raise(lf_errors::division_by_zero);
        return exact.divide(a, b);
    default:   // power
        if (a.sign() == 0 && b.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
        if (!is_integer(b)) return std::nullopt;
        return exact.power(a, b);
    }
}

line_value tree_evaluator::operation(syntax_node::kind what, line_value&& left,
                                     line_value&& right) {
    if (left.exact && right.exact)
        if (maybe_exact value = exact_operation(what, *left.exact, *right.exact))
            return line_value::of_exact(std::move(*value));
    if (what == syntax_node::kind::power) return power(left, right);
    return ball_operation(what, ball(std::move(left)), ball(std::move(right)));
}

// Ball arithmetic (Johansson 2017, section 3): the midpoints' result, and a
// radius from the operands' radii plus the result's own rounding.
line_value tree_evaluator::ball_operation(syntax_node::kind what, const line_value& a,
                                          const line_value& b) {
    using enum syntax_node::kind;
    const magnitude size_a = magnitude::upper(a.mid), size_b = magnitude::upper(b.mid);
    switch (what) {
    case add:
        return rounded_result(a.mid + b.mid, a.radius + b.radius);
    case subtract:
        return rounded_result(a.mid - b.mid, a.radius + b.radius);
    case multiply:
        return rounded_result(a.mid * b.mid,
                              size_a * b.radius + size_b * a.radius + a.radius * b.radius);
    default: {   // divide: |a/b - ma/mb| <= (ra + |ma/mb| rb) / (|mb| - rb)
        const magnitude least_b = smallest(b);
        if (least_b.is_zero()) {
            if (b.mid.is_zero() && b.radius.is_zero()) lf_raise(lf_errors::division_by_zero);
            need_more_limbs(b);
            lf_raise(lf_errors::division_by_zero);
        }
        lfloat quotient = a.mid / b.mid;
        const magnitude size_q = magnitude::upper(quotient) + unit(quotient);
        return rounded_result(std::move(quotient), (a.radius + size_q * b.radius) / least_b);
    }
    }
}

line_value tree_evaluator::power(const line_value& x_value, const line_value& y_value) {
    const line_value x = ball(x_value), y = ball(y_value);
    if (x.radius.is_zero() && y.radius.is_zero()) return rounded_result(lf_power(x.mid, y.mid), {});
    // x^n for an exact integer n: the derivative n x^(n-1) bounds the error.
    if (y_value.exact && is_integer(*y_value.exact)) {
        const double n = lf_double_estimate(y.mid);
        if (n == 0) {
            if (smallest(x).is_zero()) {
                need_more_limbs(x);
                lf_raise(lf_errors::zero_to_non_positive);
            }
            return line_value::of_exact({lf_one});
        }
        magnitude slope;
        if (n > 0) {
            slope = magnitude::of(n) * raised_to(largest(x), n - 1);
        } else {
            const magnitude least_x = smallest(x);
            if (least_x.is_zero()) {
                need_more_limbs(x);
                lf_raise(lf_errors::zero_to_non_positive);
            }
            slope = magnitude::of(-n) * raised_to(least_x, n - 1);
        }
        lfloat mid;
        try {
            mid = lf_power(x.mid, y.mid);
        } catch (const lf_exception& error) {
            if (error.code == lf_errors::interrupted.code) throw;
            need_more_limbs(x);
            throw;
        }
        magnitude radius = slope * x.radius;
        // For a high power near |x| = 1 the slope's bound is mostly the
        // magnitudes' slack raised to n: the relative error bounds it better,
        // |(1 + t)^n - 1| <= n |t| e^(n |t|) with |t| <= rx / |mx|.
        if (const magnitude least_x = smallest(x); n > 0 && !least_x.is_zero()) {
            const magnitude nt = magnitude::of(n) * (x.radius / least_x);
            const magnitude relative =
                (magnitude::upper(mid) + unit(mid)) * nt * exponential(to_double(nt));
            if (relative < radius) radius = relative;
        }
        return rounded_result(std::move(mid), radius);
    }
    // x^y = exp(y ln x) for x > 0 over its ball.
    const magnitude least_x = smallest(x);
    if (x.mid.sign() < 0 && !least_x.is_zero() && y_value.exact)
        lf_raise(lf_errors::negative_to_fraction);
    if (least_x.is_zero() || x.mid.sign() < 0) {
        need_more_limbs(least_x.is_zero() ? x : y);
        // The cap: a base at 0 is 0. A negative base has values only at
        // integer exponents, its jump points: the integer the exponent's
        // ball holds is taken, and without one the power is undefined.
        if (least_x.is_zero()) {
            if (y.mid.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
            return line_value::of_exact({});
        }
        lfloat n;
        {
            lf_raised_precision raised(2);
            n = lf_int(y.mid + lfloat("0.5"));
        }
        const lfloat off = y.mid - n;
        if (!off.is_zero() && y.radius < magnitude::lower(off))
            lf_raise(lf_errors::negative_to_fraction);
        return power(x_value, line_value::of_exact({n}));
    }
    lfloat mid;
    try {
        mid = lf_power(x.mid, y.mid);
    } catch (const lf_exception& error) {
        if (error.code == lf_errors::interrupted.code) throw;
        need_more_limbs(x);
        throw;
    }
    // ln x lies within rx / least_x of ln mx, and |ln x| <= |ln mx| + that.
    const magnitude log_radius = x.radius / least_x;
    const double log_size = std::abs(lf_log10_estimate(x.mid)) * 2.303 + 1e-9;
    const magnitude size_log = magnitude::of(log_size) + log_radius;
    const magnitude exponent_radius = largest(y) * log_radius + size_log * y.radius;
    // |e^d - 1| <= |d| e^|d|.
    const magnitude factor = exponent_radius * exponential(to_double(exponent_radius));
    const magnitude size = magnitude::upper(mid) + unit(mid);
    return rounded_result(std::move(mid), size * factor);
}

line_value tree_evaluator::call(const syntax_node* node) {
    line_value arguments[2] = {node->left ? evaluate(node->left) : line_value{},
                               node->right ? evaluate(node->right) : line_value{}};
    line_value value = called(node, arguments);
    note(value);
    return value;
}

// The call of a built-in on its evaluated arguments, out of call() so that
// the frames of a deep nesting of calls hold the arguments alone.
line_value tree_evaluator::called(const syntax_node* node, line_value* arguments) {
    const builtin_function& row = node->symbol->entry;
    if (row.argument_count != node->argument_count) lf_raise(lf_errors::argument_count, row.name);
    const builtin f = which(row);
    if (f == builtin::input) {
        // Drawn once for the line, whatever the evaluations after.
        auto drawn = session.inputs.find(node);
        if (drawn == session.inputs.end())
            drawn = session.inputs.emplace(node, row.handler.none()).first;
        if (maybe_exact value = exact.decimal(drawn->second))
            return line_value::of_exact(std::move(*value));
        return line_value::of_ball(drawn->second, unit(drawn->second));
    }
    if (maybe_exact value = exact_call(f, row, arguments))
        return line_value::of_exact(std::move(*value));
    return ball_call(f, row, arguments, node == session.root);
}

maybe_exact tree_evaluator::exact_call(builtin f, const builtin_function& row,
                                       const line_value* arguments) {
    if (row.argument_count == 0) return std::nullopt;
    const maybe_exact& x = arguments[0].exact;
    if (!x) return std::nullopt;
    switch (f) {
    case builtin::abs:
        return x->sign() < 0 ? exact_arithmetic::negated(*x) : *x;
    case builtin::sgn:
        return exact_rational{lf_sgn(x->p())};
    case builtin::int_part:
        return exact.floor(*x);
    case builtin::ip:
        return exact.truncate(*x);
    case builtin::ceil: {
        maybe_exact n = exact.floor(exact_arithmetic::negated(*x));
        if (n) n->negate();
        return n;
    }
    case builtin::fp: {
        maybe_exact n = exact.truncate(*x);
        return n ? exact.subtract(*x, *n) : std::nullopt;
    }
    case builtin::eps: {
        // The unit of the working precision's last limb, at x rounded there.
        lf_raised_precision working(session.working_limbs - lf_prec_limbs);
        return exact.decimal(lf_eps(exact_arithmetic::rounded(*x)));
    }
    default:
        break;
    }
    if (row.argument_count == 1) return std::nullopt;
    const maybe_exact& y = arguments[1].exact;
    if (!y) return std::nullopt;
    switch (f) {
    case builtin::max:
        return exact_arithmetic::compare(*x, *y) >= 0 ? x : y;
    case builtin::min:
        return exact_arithmetic::compare(*x, *y) <= 0 ? x : y;
    case builtin::mod:
    case builtin::remainder: {
        // x - y * n, n = INT(x / y) for MOD, IP(x / y) for REMAINDER.
        if (y->sign() == 0)
            lf_raise(f == builtin::mod ? lf_errors::mod_by_zero : lf_errors::remainder_by_zero);
        maybe_exact quotient = exact.divide(*x, *y);
        if (!quotient) return std::nullopt;
        maybe_exact n = f == builtin::mod ? exact.floor(*quotient) : exact.truncate(*quotient);
        if (!n) return std::nullopt;
        maybe_exact product = exact.multiply(*y, *n);
        return product ? exact.subtract(*x, *product) : std::nullopt;
    }
    case builtin::round:
    case builtin::truncate: {
        // k = INT(y + 0.5), then INT(x * 10^k + 0.5) or IP(x * 10^k), over 10^k.
        const exact_rational half{lfloat("0.5")}, ten{lfloat("10")};
        maybe_exact k = exact.add(*y, half);
        if (k) k = exact.floor(*k);
        if (!k) return std::nullopt;
        maybe_exact scale = exact.power(ten, k->p());
        if (!scale) return std::nullopt;
        maybe_exact scaled = exact.multiply(*x, *scale);
        if (scaled && f == builtin::round) scaled = exact.add(*scaled, half);
        if (scaled) scaled = f == builtin::round ? exact.floor(*scaled) : exact.truncate(*scaled);
        return scaled ? exact.divide(*scaled, *scale) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

line_value tree_evaluator::ball_call(builtin f, const builtin_function& row,
                                     const line_value* arguments, bool whole_line) {
    if (row.argument_count == 0) {   // PI
        lfloat pi = row.handler.none();
        return rounded_result(std::move(pi), {});
    }
    // Exact decimal arguments go in with all their digits (LOG(1+1e-25)).
    int longest = 0;
    for (int k = 0; k < row.argument_count; ++k)
        if (arguments[k].exact && arguments[k].exact->is_decimal())
            longest = std::max(longest, arguments[k].exact->p().length());
    const int wider = std::max(0, longest + 2 - limbs);
    lf_raised_precision raised(wider);
    tree_evaluator here(session, limbs + wider, at_cap, surveying);
    here.lends_guard_here = whole_line;
    if (row.argument_count == 1)
        return here.ball_call_one(f, row.handler.one, here.ball(arguments[0]));
    return here.ball_call_two(f, row.handler.two, here.ball(arguments[0]), here.ball(arguments[1]));
}

// A built-in that is constant between jump points (INT, IP, CEIL): decided
// when both ends of the ball give one value; at the cap, the integer
// nearest the midpoint (the jump point the ball holds).
line_value tree_evaluator::monotone_step(handler1 h, const line_value& x) {
    const ends e = ends_of(x);
    lfloat low, high;
    {
        lf_raised_precision raised(2);
        low = h(e.low);
        high = h(e.high);
    }
    if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
    need_more_limbs(x);
    lf_raised_precision raised(2);
    return line_value::of_exact({lf_int(x.mid + lfloat("0.5"))});
}

// h(x), with the line's guard limbs lent to the built-in's own rounding where
// it takes them; lent_error is then what that adds to a unit of the value's
// last limb (two units of the limb two above it), else 0.
lfloat tree_evaluator::value_of(builtin f, handler1 h, const lfloat& x,
                                magnitude& lent_error) const {
    lent_error = {};
    if (!lends_guard_here || !lends_guard(f)) return h(x);
    const lent_guard lent;
    lfloat value = h(x);
    if (lent.taken() && !value.is_zero())
        lent_error = magnitude{2, 9 * (static_cast<std::int64_t>(value.exp()) + 1 - limbs)};
    return value;
}

line_value tree_evaluator::ball_call_one(builtin f, handler1 h, const line_value& x) {
    magnitude lent_error;
    if (x.radius.is_zero()) {
        lfloat value = value_of(f, h, x.mid, lent_error);
        magnitude error = unit(value) + lent_error;
        // Trigonometric built-ins give exactly 0 or +-1 for an argument
        // within a few units of the limb above its last of a multiple of
        // PI/2: allow for that distance.
        if (is_trigonometric(f) && is_zero_or_unit(value) && !x.mid.is_zero())
            error = error + magnitude{4, 9 * (static_cast<std::int64_t>(x.mid.exp()) + 1 - limbs)};
        return line_value::of_ball(std::move(value), error);
    }
    const magnitude least = smallest(x);
    const bool positive = x.mid.sign() > 0 && !least.is_zero();
    switch (f) {
    case builtin::abs:
        return line_value::of_ball(lf_abs(x.mid), x.radius);
    case builtin::sgn:
        if (!least.is_zero()) return line_value::of_exact({lf_sgn(x.mid)});
        need_more_limbs(x);
        return line_value::of_exact({});
    case builtin::int_part:
    case builtin::ip:
    case builtin::ceil:
        return monotone_step(h, x);
    case builtin::fp: {
        const line_value n = monotone_step(lf_ip, x);
        return rounded_result(x.mid - n.exact->p(), x.radius);
    }
    case builtin::eps: {
        if (least.is_zero()) {
            need_more_limbs(x);
            lf_raise(lf_errors::eps_of_zero);
        }
        const ends e = ends_of(x);
        lf_raised_precision working(session.working_limbs - lf_prec_limbs);
        const lfloat low = lf_eps(lf_rounded(e.low)), high = lf_eps(lf_rounded(e.high));
        if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
        need_more_limbs(x);
        return line_value::of_exact({lf_eps(lf_rounded(x.mid))});
    }
    default:
        break;
    }
    // Domains: a ball wholly outside raises the error at once; one that
    // reaches the edge needs more limbs, and at the cap is the edge itself.
    if (f == builtin::sqr || f == builtin::log || f == builtin::log10 || f == builtin::log2) {
        if (!positive) {
            if (x.mid.sign() < 0 && !least.is_zero())
                return line_value::of_ball(h(x.mid));   // raises
            need_more_limbs(x);
            return line_value::of_ball(h(lfloat()));   // SQR(0) = 0; the logarithms raise
        }
    }
    if (f == builtin::arcsin || f == builtin::arccos) {
        // 1 - |x| from below, over the ball.
        const lfloat gap = lf_one - lf_abs(x.mid);
        const magnitude room =
            gap.sign() > 0
                ? lower_difference(magnitude::lower(gap), x.radius + unit(gap) + unit(lf_one))
                : magnitude{};
        if (room.is_zero()) {
            const lfloat outside = lf_abs(x.mid) - lf_one;
            if (outside.sign() > 0 &&
                !lower_difference(magnitude::lower(outside), x.radius + unit(lf_one)).is_zero())
                return line_value::of_ball(h(x.mid));   // raises
            need_more_limbs(x);
            return line_value::of_ball(h(x.mid.sign() < 0 ? negated(lf_one) : lf_one));
        }
    }
    lfloat value;
    try {
        value = value_of(f, h, x.mid, lent_error);
    } catch (const lf_exception& error) {
        // An error at the midpoint of a ball may not hold for the value.
        if (error.code == lf_errors::interrupted.code) throw;
        need_more_limbs(x);
        throw;
    }
    magnitude spread = x.radius;
    if (is_trigonometric(f) && is_zero_or_unit(value) && !x.mid.is_zero())
        spread = spread + magnitude{4, 9 * (static_cast<std::int64_t>(x.mid.exp()) + 1 - limbs)};
    const magnitude size = magnitude::upper(value) + unit(value) + lent_error;
    magnitude slope;   // a bound of |f'| over the ball
    switch (f) {
    case builtin::sqr:
        slope = magnitude::of(0.5) * raised_to(least, -0.5);
        break;
    case builtin::log:
        slope = magnitude::of(1) / least;
        break;
    case builtin::log10:
        slope = magnitude::of(0.4343) / least;
        break;
    case builtin::log2:
        slope = magnitude::of(1.4427) / least;
        break;
    case builtin::exp:
    case builtin::sinh:
    case builtin::cosh: {
        // e^|x| bounds all three derivatives; for EXP e^x <= value * e^r.
        const double reach = to_double(largest(x));
        slope = f == builtin::exp ? size * exponential(to_double(x.radius)) : exponential(reach);
        break;
    }
    case builtin::sin:
    case builtin::cos:
    case builtin::arctan:
    case builtin::tanh:
        slope = magnitude::of(1);
        break;
    case builtin::deg:
        slope = magnitude::of(57.3);
        break;
    case builtin::rad:
        slope = magnitude::of(0.0175);
        break;
    case builtin::arcsin:
    case builtin::arccos: {
        const lfloat gap = lf_one - lf_abs(x.mid);
        const magnitude room =
            lower_difference(magnitude::lower(gap), x.radius + unit(gap) + unit(lf_one));
        slope = raised_to(room, -0.5);
        break;
    }
    case builtin::tan:
    case builtin::cot:
    case builtin::sec:
    case builtin::cosec: {
        // |cos| (TAN, SEC) or |sin| (COT, COSEC) at the midpoint, from the
        // value: 1 / sqrt(1 + t^2) or 1 / |s|; over the ball it stays above
        // that less the radius, and the derivative is at most its -2nd power.
        const magnitude at_mid = (f == builtin::tan || f == builtin::cot)
                                     ? lower_reciprocal(square_root(magnitude::of(1) + size * size))
                                     : lower_reciprocal(size);
        const magnitude least_denominator = lower_difference(at_mid, spread);
        if (least_denominator.is_zero()) {
            need_more_limbs(x);
            lf_raise(f == builtin::tan ? lf_errors::tan_undefined : lf_errors::division_by_zero);
        }
        slope = raised_to(least_denominator, -2);
        break;
    }
    default:
        slope = magnitude::infinite();
        break;   // a built-in without a bound
    }
    return rounded_result(std::move(value), slope * spread + lent_error);
}

line_value tree_evaluator::ball_call_two(builtin f, handler2 h, const line_value& x,
                                         const line_value& y) {
    if (x.radius.is_zero() && y.radius.is_zero()) return rounded_result(h(x.mid, y.mid), {});
    switch (f) {
    case builtin::max:
    case builtin::min: {
        // Disjoint balls: the chosen one as it is; else either may be it.
        const line_value difference = ball_operation(syntax_node::kind::subtract, x, y);
        if (!smallest(difference).is_zero())
            return (f == builtin::max) == (difference.mid.sign() > 0) ? x : y;
        return line_value::of_ball(h(x.mid, y.mid), max(x.radius, y.radius));
    }
    case builtin::mod:
    case builtin::remainder: {
        // A divisor at 0 raises the built-in's own error, as an exact one does.
        if (smallest(y).is_zero()) {
            if (!y.mid.is_zero() || !y.radius.is_zero()) need_more_limbs(y);
            lf_raise(f == builtin::mod ? lf_errors::mod_by_zero : lf_errors::remainder_by_zero);
        }
        // x - y * n with n = INT(x / y) or IP(x / y) decided over the balls.
        const line_value quotient = ball_operation(syntax_node::kind::divide, x, y);
        const line_value n = monotone_step(f == builtin::mod ? lf_int : lf_ip, quotient);
        const line_value product = ball_operation(syntax_node::kind::multiply, y, ball(n));
        return ball_operation(syntax_node::kind::subtract, x, product);
    }
    case builtin::round:
    case builtin::truncate: {
        // Monotone in x once the place k = INT(y + 0.5) is decided.
        const ends ex = ends_of(x), ey = ends_of(y);
        lfloat low, high;
        {
            lf_raised_precision raised(2);
            low = h(ex.low, ey.low);
            high = h(ex.high, ey.high);
            const lfloat half("0.5");
            const lfloat k_low = lf_int(ey.low + half), k_high = lf_int(ey.high + half);
            if (lf_compare(&k_low, &k_high) != 0) low = high + lf_one;   // undecided
        }
        if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
        need_more_limbs(x);
        return line_value::of_exact({h(x.mid, y.mid)});
    }
    case builtin::angle: {
        const magnitude least_x = smallest(x), least_y = smallest(y);
        if (least_x.is_zero() && least_y.is_zero()) {
            need_more_limbs(y);
            lf_raise(lf_errors::angle_of_origin);
        }
        // Across the negative x axis the angle jumps from PI to -PI.
        if (least_y.is_zero() && (x.mid.sign() < 0 || least_x.is_zero())) {
            need_more_limbs(y);
            return rounded_result(h(x.mid, lfloat()), {});
        }
        // Both partial derivatives are at most 1 / sqrt(x^2 + y^2).
        return rounded_result(h(x.mid, y.mid), (x.radius + y.radius) / max(least_x, least_y));
    }
    default:
        return rounded_result(h(x.mid, y.mid), magnitude::infinite());
    }
}

// Whether the ball decides the printed digits; shown is then the value to
// keep. Called at the working precision.
bool decides(const line_value& value, int limbs, lfloat& shown) {
    if (value.radius.is_zero()) {
        shown = lf_rounded_as_shown(value.mid);
        return true;
    }
    if (value.radius.is_infinite()) return false;
    // Usually the radius is a unit or two of the last limb, and the digits
    // above it settle the rounding at once. Kept as it prints: digits past
    // the shown ones that read 49 to the last working limb must not be
    // rounded up there first (2.51850085993289754994... at 17 digits).
    if (value.mid.length() == limbs &&
        value.radius < magnitude{2, 9 * (static_cast<std::int64_t>(value.mid.exp()) - limbs)} &&
        rounds_plainly(value.mid, lf_prec_limbs)) {
        shown = lf_rounded_as_shown(value.mid);
        return true;
    }
    lfloat low, high;
    {
        lf_raised_precision raised(limbs + 2 - lf_prec_limbs);
        const lfloat r = (value.radius + magnitude::unit(value.mid, limbs + 1)).to_lfloat();
        low = value.mid - r;
        high = value.mid + r;
    }
    if (low.sign() != high.sign() || low.is_zero()) return false;
    const lfloat shown_low = lf_shown_value(low), shown_high = lf_shown_value(high);
    if (lf_compare(&shown_low, &shown_high) != 0) return false;
    shown = lf_rounded_as_shown(value.mid);
    return true;
}

// Whether the ball holds 0.
bool holds_zero(const line_value& value) {
    return value.mid.is_zero() ||
           lower_difference(magnitude::lower(value.mid), value.radius).is_zero();
}

// An undecided ball at the cap: 0 when it holds 0, else its midpoint, as
// long as its radius is below a unit of the last working digit of
// max(1, |midpoint|). A wider ball says nothing sure about the value (its
// values passed the cap's bound on their size): an overflow.
line_value at_the_cap(const line_value& value) {
    if (wider_than_a_digit(value, lf_prec_digits)) lf_raise(lf_errors::overflow);
    if (holds_zero(value)) return line_value::of_ball(lfloat());
    return line_value::of_ball(lf_rounded_as_shown(value.mid));
}

}   // namespace

line_value line_value::of_exact(exact_rational&& value) {
    line_value v;
    v.exact = std::move(value);
    return v;
}

line_value line_value::of_ball(lfloat mid, magnitude radius) {
    line_value v;
    v.mid = std::move(mid);
    v.radius = radius;
    return v;
}

lfloat line_value::working() const {
    return exact ? exact_arithmetic::rounded(*exact) : mid;
}

// One call of a transcendental built-in on exact decimals that the working
// precision holds: the built-in's own result is correctly rounded already,
// so the line costs what the call costs.
std::optional<lfloat> single_call(const syntax_node* root, line_session& session) {
    if (root->what != syntax_node::kind::call || root->argument_count == 0 ||
        root->argument_count != root->symbol->entry.argument_count)
        return std::nullopt;
    const builtin_function& row = root->symbol->entry;
    if (keeps_rationals(which(row))) return std::nullopt;
    tree_evaluator plain(session, lf_prec_limbs, false);
    lfloat x[2];
    const syntax_node* nodes[2] = {root->left, root->right};
    for (int k = 0; k < row.argument_count; ++k) {
        line_value argument;
        try {
            argument = plain.evaluate(nodes[k]);
        } catch (const undecided&) {
            return std::nullopt;
        }
        if (!argument.exact || !argument.exact->is_decimal() ||
            argument.exact->p().length() > lf_prec_limbs)
            return std::nullopt;
        x[k] = argument.exact->p();
    }
    lfloat value = row.argument_count == 1 ? row.handler.one(x[0]) : row.handler.two(x[0], x[1]);
    // 0 or +-1 from a trigonometric built-in may be its rounding of an
    // argument near a multiple of PI/2 (see ball_call_one).
    if (is_trigonometric(which(row)) && is_zero_or_unit(value) && !x[0].is_zero())
        return std::nullopt;
    return value;
}

// An evaluation that stopped at an undecided step met only the values before
// it, and the cap is to grow with all of them (INT(SQR(2)^2)+MOD(1e715*SQR(2),
// 7)): the line is surveyed at these limbs with the cap's rules for such steps.
// Its errors say nothing here; the cap evaluation raises them.
void survey(const syntax_node* root, line_session& session, int limbs) {
    try {
        lf_raised_precision raised(limbs - session.working_limbs);
        tree_evaluator(session, limbs, true, true).evaluate(root);
    } catch (const lf_exception& error) {
        if (error.code == lf_errors::interrupted.code) throw;
    }
}

// Guard limbs grow 2, 5, 11, 23, ... A ball that holds 0, or a step that an
// argument's ball left undecided, most often means a value exactly at 0 or
// at a jump: no precision short of the cap settles it, so the next
// evaluation is at the cap. The cap grows with the values that the
// evaluations before it met (line_session::cap).
line_value evaluate_expression(const syntax_node* root) {
    line_session session;
    session.root = root;
    if (std::optional<lfloat> value = single_call(root, session))
        return line_value::of_ball(std::move(*value));
    const int working_limbs = lf_prec_limbs;
    int limbs = std::min(working_limbs + 2, session.cap());
    for (int guard = 2;; guard = 2 * guard + 1) {
        const bool at_cap = limbs >= session.cap();
        line_value value;
        bool to_cap = false;
        try {
            lf_raised_precision raised(limbs - working_limbs);
            value = tree_evaluator(session, limbs, at_cap).evaluate(root);
        } catch (const undecided&) {
            to_cap = true;
            survey(root, session, limbs);
        }
        if (!to_cap) {
            if (value.exact) return value;
            lfloat shown;
            if (decides(value, limbs, shown)) return line_value::of_ball(std::move(shown));
            if (at_cap) return at_the_cap(value);
            to_cap = holds_zero(value);
        }
        ++reevaluations;
        limbs = to_cap ? session.cap() : std::min(working_limbs + 2 * guard + 1, session.cap());
    }
}

long long line_reevaluations() {
    return reevaluations;
}
