// The exact values of FACT, PERM, COMB, GCD and LCM at exact integers, by
// the exact arithmetic (which gives up past its bound, and the call is then
// a ball), and the ball rule of the functions defined at integers only.
#include "evaluation/line_session.h"

namespace {

// Products longer than this many steps are left to the rounded kernels:
// the bound stops them long before at any precision but the highest.
constexpr long longest_exact_product = 100000;

bool is_natural(const exact_rational& x) {
    return x.is_integer() && x.sign() >= 0;
}

// x as a machine integer when it is a natural number of at most
// longest_exact_product, else -1.
long small_natural(const exact_rational& x) {
    static const lfloat most(static_cast<double>(longest_exact_product));
    if (!is_natural(x) || lf_compare(&x.p(), &most) > 0) return -1;
    return static_cast<long>(lf_double_estimate(x.p()));
}

exact_rational integer_value(long n) {
    return exact_rational{
        lf_from_integer(n < 0 ? -1 : 1, static_cast<std::uint64_t>(n < 0 ? -n : n))};
}

// n (n - 1) ... (n - count + 1), over count! when `choosing`.
maybe_exact falling_product(const exact_arithmetic& exact, const exact_rational& n, long count,
                            bool choosing) {
    maybe_exact product = exact_rational{lf_one};
    for (long i = 0; i < count && product; ++i) {
        const maybe_exact factor = exact.subtract(n, integer_value(i));
        product = factor ? exact.multiply(*product, *factor) : std::nullopt;
        if (product && choosing) product = exact.divide(*product, integer_value(i + 1));
    }
    return product;
}

maybe_exact exact_divisor(const exact_rational& x, const exact_rational& y) {
    lf_raised_precision whole(std::max(x.p().length(), y.p().length()) + 2);
    return exact_rational{lf_gcd(x.p(), y.p())};
}

}   // namespace

maybe_exact exact_counting(exact_rule rule, const exact_arithmetic& exact, const exact_rational& x,
                           const exact_rational* y) {
    if (rule == exact_rule::factorial) {
        const long n = small_natural(x);
        return n < 0 ? std::nullopt : falling_product(exact, x, n, false);
    }
    if (!y || !x.is_integer() || !y->is_integer()) return std::nullopt;
    switch (rule) {
    case exact_rule::divisor:
        return exact_divisor(x, *y);
    case exact_rule::multiple: {
        if (x.sign() == 0 || y->sign() == 0) return exact_rational{};
        const maybe_exact g = exact_divisor(x, *y);
        const auto size = [](const exact_rational& v) {
            return v.sign() < 0 ? exact_arithmetic::negated(v) : v;
        };
        const maybe_exact quotient = exact.divide(size(x), *g);
        const exact_rational size_y = size(*y);
        return quotient ? exact.multiply(*quotient, size_y) : std::nullopt;
    }
    default: {                                                        // PERM and COMB
        if (!is_natural(x) || !is_natural(*y)) return std::nullopt;   // the handler raises
        if (exact_arithmetic::compare(*y, x) > 0) return exact_rational{};
        const bool choosing = rule == exact_rule::combinations;
        exact_rational count = *y;
        if (choosing) {
            const maybe_exact rest = exact.subtract(x, *y);
            if (!rest) return std::nullopt;
            if (exact_arithmetic::compare(*rest, count) < 0) count = *rest;
        }
        const long steps = small_natural(count);
        return steps < 0 ? std::nullopt : falling_product(exact, x, steps, choosing);
    }
    }
}

// Each ball's integer: where the ball holds none, the handler at the
// midpoints raises the function's error; where it may hold another value
// than the integer nearest its midpoint, the line needs more limbs, and at
// the cap that integer is taken.
line_value ball_evaluator::at_integers(const builtin_function& row, const line_value& x,
                                       const line_value& y) {
    lfloat n[2];
    const line_value* balls[2] = {&x, &y};
    for (int k = 0; k < 2; ++k) {
        const line_value& v = *balls[k];
        {
            lf_raised_precision raised(2);
            n[k] = lf_int(v.mid + lfloat("0.5"));
        }
        if (v.radius.is_zero()) continue;
        const lfloat off = v.mid - n[k];
        if (!off.is_zero() && v.radius < magnitude::lower(off))
            return line_value::of_ball(row.handler.two(x.mid, y.mid));   // raises
        need_more_limbs(v);
    }
    lfloat value = row.handler.two(n[0], n[1]);
    return rounded_result(std::move(value), {});
}

lfloat ball_evaluator::integer_held(const line_value& v, const lf_error& raise) {
    lfloat n;
    {
        lf_raised_precision raised(2);
        n = lf_int(v.mid + lfloat("0.5"));
    }
    const lfloat off = v.mid - n;
    if (off.is_zero() && v.radius.is_zero()) return n;
    if (!off.is_zero() && v.radius < magnitude::lower(off)) lf_raise(raise);
    need_more_limbs(v, &n);
    return n;
}
