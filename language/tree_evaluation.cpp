#include "tree_evaluation.h"

#include <algorithm>

#include "../functions/working_precision.h"

namespace {

bool is_integer(const exact_rational& x) {
    return x.is_decimal() && (x.p.is_zero() || x.p.exp >= x.p.length());
}

class tree_evaluator {
public:
    line_value evaluate(const syntax_node* node);

private:
    line_value operation(syntax_node::kind what, line_value left, line_value right);
    maybe_exact exact_operation(syntax_node::kind what, const exact_rational& a,
                                const exact_rational& b);
    line_value call(const syntax_node* node);
    maybe_exact exact_call(const builtin_function& row, const line_value* arguments);

    exact_arithmetic exact;
};

line_value tree_evaluator::evaluate(const syntax_node* node) {
    using enum syntax_node::kind;
    switch (node->what) {
    case number:
        if (maybe_exact value = exact.literal(node->text.c_str())) return line_value::of_exact(*value);
        {
            lfloat literal;
            lf_from_text(&literal, node->text.c_str());
            return line_value::of_rounded(literal);
        }
    case variable: {
        const CSymbol& symbol = *node->symbol;
        if (symbol.kind != SYM_VARIABLE) lf_raise(lf_errors::uninitialized_variable);
        if (symbol.value.exact) return line_value::of_exact(*symbol.value.exact);
        return line_value::of_exact({symbol.value.number});
    }
    case call: return this->call(node);
    case negate: {
        line_value value = evaluate(node->left);
        if (value.exact) return line_value::of_exact(exact_arithmetic::negated(*value.exact));
        value.rounded.lf_negate();
        return value;
    }
    default: {
        line_value left = evaluate(node->left);
        line_value right = evaluate(node->right);
        return operation(node->what, std::move(left), std::move(right));
    }
    }
}

maybe_exact tree_evaluator::exact_operation(syntax_node::kind what, const exact_rational& a,
                                            const exact_rational& b) {
    using enum syntax_node::kind;
    switch (what) {
    case add: return exact.add(a, b);
    case subtract: return exact.subtract(a, b);
    case multiply: return exact.multiply(a, b);
    case divide:
        if (b.p.is_zero()) lf_raise(lf_errors::division_by_zero);
        return exact.divide(a, b);
    default:   // power
        if (a.p.is_zero() && b.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
        if (!is_integer(b)) return std::nullopt;
        return exact.power(a, b.p);
    }
}

line_value tree_evaluator::operation(syntax_node::kind what, line_value left, line_value right) {
    using enum syntax_node::kind;
    if (left.exact && right.exact)
        if (maybe_exact value = exact_operation(what, *left.exact, *right.exact))
            return line_value::of_exact(std::move(*value));
    const lfloat a = left.working();
    const lfloat b = right.working();
    switch (what) {
    case add: return line_value::of_rounded(a + b);
    case subtract: return line_value::of_rounded(a - b);
    case multiply: return line_value::of_rounded(a * b);
    case divide:
        if (b.is_zero()) lf_raise(lf_errors::division_by_zero);
        return line_value::of_rounded(a / b);
    default: return line_value::of_rounded(lf_power(a, b));
    }
}

maybe_exact tree_evaluator::exact_call(const builtin_function& row, const line_value* arguments) {
    if (row.argument_count == 0) {
        // Inputs: their values are exact decimals (PI is not).
        if (row.handler.none == lf_pi) return std::nullopt;
        return exact.decimal(row.handler.none());
    }
    const maybe_exact& x = arguments[0].exact;
    if (!x) return std::nullopt;
    if (row.argument_count == 1) {
        const handler1 f = row.handler.one;
        if (f == lf_abs) return x->sign() < 0 ? exact_arithmetic::negated(*x) : *x;
        if (f == lf_sgn) return exact_rational{lf_sgn(x->p)};
        if (f == lf_int) return exact.floor(*x);
        if (f == lf_ip) return exact.truncate(*x);
        if (f == lf_ceil) {
            maybe_exact n = exact.floor(exact_arithmetic::negated(*x));
            if (n) n->p.lf_negate();
            return n;
        }
        if (f == lf_fp) {
            maybe_exact n = exact.truncate(*x);
            return n ? exact.subtract(*x, *n) : std::nullopt;
        }
        if (f == lf_eps) return exact.decimal(lf_eps(arguments[0].working()));
        return std::nullopt;
    }
    const maybe_exact& y = arguments[1].exact;
    if (!y) return std::nullopt;
    const handler2 f = row.handler.two;
    if (f == lf_max) return exact_arithmetic::compare(*x, *y) >= 0 ? x : y;
    if (f == lf_min) return exact_arithmetic::compare(*x, *y) <= 0 ? x : y;
    if (f == lf_mod || f == lf_remainder) {
        // x - y * n, n = INT(x / y) for MOD, IP(x / y) for REMAINDER.
        if (y->p.is_zero())
            lf_raise(f == lf_mod ? lf_errors::mod_by_zero : lf_errors::remainder_by_zero);
        maybe_exact quotient = exact.divide(*x, *y);
        if (!quotient) return std::nullopt;
        maybe_exact n = f == lf_mod ? exact.floor(*quotient) : exact.truncate(*quotient);
        if (!n) return std::nullopt;
        maybe_exact product = exact.multiply(*y, *n);
        return product ? exact.subtract(*x, *product) : std::nullopt;
    }
    if (f == lf_round || f == lf_truncate) {
        // k = INT(y + 0.5), then INT(x * 10^k + 0.5) or IP(x * 10^k), over 10^k.
        const exact_rational half{lfloat("0.5")}, ten{lfloat("10")};
        maybe_exact k = exact.add(*y, half);
        if (k) k = exact.floor(*k);
        if (!k) return std::nullopt;
        maybe_exact scale = exact.power(ten, k->p);
        if (!scale) return std::nullopt;
        maybe_exact scaled = exact.multiply(*x, *scale);
        if (scaled && f == lf_round) scaled = exact.add(*scaled, half);
        if (scaled) scaled = f == lf_round ? exact.floor(*scaled) : exact.truncate(*scaled);
        return scaled ? exact.divide(*scaled, *scale) : std::nullopt;
    }
    return std::nullopt;
}

line_value tree_evaluator::call(const syntax_node* node) {
    line_value arguments[2];
    if (node->left) arguments[0] = evaluate(node->left);
    if (node->right) arguments[1] = evaluate(node->right);
    const builtin_function& row = node->symbol->entry;
    if (row.argument_count != node->argument_count) lf_raise(lf_errors::argument_count);
    if (maybe_exact value = exact_call(row, arguments)) return line_value::of_exact(std::move(*value));
    if (row.argument_count == 0) return line_value::of_rounded(row.handler.none());
    // Exact decimal arguments go in with all their digits (LOG(1+1e-25)):
    // the built-in runs at a precision that holds them, and its correctly
    // rounded result is rounded once more to the working precision.
    int longest = 0;
    for (const line_value& argument : arguments)
        if (argument.exact && argument.exact->is_decimal())
            longest = std::max(longest, argument.exact->p.length());
    lfloat x[2];
    lfloat result;
    {
        lf_raised_precision raised(std::max(0, longest + 2 - lf_prec_limbs));
        for (int k = 0; k < row.argument_count; ++k)
            x[k] = arguments[k].exact && arguments[k].exact->is_decimal() ? arguments[k].exact->p
                                                                           : arguments[k].working();
        result = row.argument_count == 1 ? row.handler.one(x[0]) : row.handler.two(x[0], x[1]);
    }
    return line_value::of_rounded(longest + 2 > lf_prec_limbs ? lf_rounded_as_shown(result) : result);
}

}  // namespace

line_value line_value::of_exact(exact_rational value) {
    line_value v;
    v.exact = std::move(value);
    return v;
}

lfloat line_value::working() const { return exact ? exact_arithmetic::rounded(*exact) : rounded; }

line_value line_value::of_rounded(lfloat value) {
    line_value v;
    v.rounded = std::move(value);
    return v;
}

line_value evaluate_expression(const syntax_node* root) { return tree_evaluator().evaluate(root); }
