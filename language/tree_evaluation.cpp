#include "language/tree_evaluation.h"

#include "language/language.h"

namespace {

line_operation operation_of(syntax_node::kind what) {
    using enum syntax_node::kind;
    switch (what) {
    case add:
        return line_operation::add;
    case subtract:
        return line_operation::subtract;
    case multiply:
        return line_operation::multiply;
    case divide:
        return line_operation::divide;
    default:
        return line_operation::power;
    }
}

// One evaluation's walk of the tree. The left-deep chains being walked lie
// in spine, innermost last: one array for every line, so that walking a
// chain allocates nothing. A chain's links lie from its scope's base to the
// end.
class tree_walk {
public:
    tree_walk(ball_evaluator& steps, const syntax_node* root,
              std::vector<const syntax_node*>& spine, const CSymbol*& in_doubt)
        : steps(steps), root(root), spine(spine), in_doubt(in_doubt) {}

    line_value evaluate(const syntax_node* node);

private:
    struct spine_scope {
        std::vector<const syntax_node*>& spine;
        std::size_t base = spine.size();
        ~spine_scope() { spine.resize(base); }
    };

    // Out of line, so that the frames of evaluate's recursion stay small
    // (see evaluate).
    [[gnu::noinline]] line_value literal(const syntax_node* node) {
        return steps.literal(node->small ? &*node->small : nullptr, node->text.c_str());
    }
    [[gnu::noinline]] line_value operation(syntax_node::kind what, line_value&& left,
                                           line_value&& right) {
        return steps.operation(operation_of(what), std::move(left), std::move(right));
    }
    [[gnu::noinline]] line_value variable(const syntax_node* node);
    [[gnu::noinline]] line_value call(const syntax_node* node);
    [[gnu::noinline]] line_value power_chain(const syntax_node* node);
    [[gnu::noinline]] line_value long_power_chain(const syntax_node* node);
    [[gnu::noinline]] line_value negation(const syntax_node* node);
    [[gnu::noinline]] line_value operation_chain(const syntax_node* node);

    ball_evaluator& steps;
    const syntax_node* root;
    std::vector<const syntax_node*>& spine;
    const CSymbol*& in_doubt;   // a variable read whose value is undecided
};

// Chains of operations are walked with loops, not recursion: a line of 7998
// bytes can hold about 4000 of them (1+1+...+1, 1^1^...^1). Nesting
// (calls, signs, parentheses) recurses: each case has a function of its own,
// so that a level of it costs the frames of evaluate and that one alone (a
// line nests up to about 2700 calls deep, IP(IP(...)), also under the
// sanitizers' wider frames).
line_value tree_walk::evaluate(const syntax_node* node) {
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

line_value tree_walk::negation(const syntax_node* node) {
    return ball_evaluator::negated(evaluate(node->left));
}

// A left-deep chain of + - * /: the leftmost operand, then each right
// operand and its operation, from the inside out.
line_value tree_walk::operation_chain(const syntax_node* node) {
    using enum syntax_node::kind;
    const spine_scope scope{spine};
    const syntax_node* leaf = node;
    for (; leaf->what >= add && leaf->what <= divide; leaf = leaf->left) spine.push_back(leaf);
    line_value value = evaluate(leaf);
    for (std::size_t k = spine.size(); k-- > scope.base;) {
        const syntax_node* link = spine[k];   // spine may grow while the operand is evaluated
        line_value right = evaluate(link->right);
        value = operation(link->what, std::move(value), std::move(right));
        steps.note(value);
    }
    return value;
}

// a^b^c... (right-deep, an exponent possibly negated: a^-b^c): the bases
// left to right, the last exponent, then the powers from the right.
line_value tree_walk::power_chain(const syntax_node* node) {
    using enum syntax_node::kind;
    const syntax_node* unsigned_exponent = node->right;
    if (unsigned_exponent->what == negate) unsigned_exponent = unsigned_exponent->left;
    if (unsigned_exponent->what != power) {   // one power, the common case: no list of links
        line_value base = evaluate(node->left);
        line_value value = operation(power, std::move(base), evaluate(node->right));
        steps.note(value);
        return value;
    }
    return long_power_chain(node);
}

line_value tree_walk::long_power_chain(const syntax_node* node) {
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
        steps.note(value);
        if (i > 0 && links[i - 1].negated_exponent)
            value = ball_evaluator::negated(std::move(value));
    }
    return value;
}

line_value tree_walk::variable(const syntax_node* node) {
    const CSymbol& symbol = *node->symbol;
    if (symbol.kind != SYM_VARIABLE)
        lf_raise(lf_errors::uninitialized_variable, symbol.name.c_str());
    if (!symbol.value.undecided.empty()) in_doubt = &symbol;
    return steps.variable(symbol.value.exact, symbol.value.number);
}

// The call's frame holds its arguments alone: the built-in's rules are the
// evaluation floor's.
line_value tree_walk::call(const syntax_node* node) {
    line_value arguments[2] = {node->left ? evaluate(node->left) : line_value{},
                               node->right ? evaluate(node->right) : line_value{}};
    const builtin_function& row = node->symbol->entry;
    if (row.argument_count != node->argument_count) lf_raise(lf_errors::argument_count, row.name);
    line_value value = steps.call(row, arguments, node, node == root);
    steps.note(value);
    return value;
}

// A line of literals, variables and + - * / ^ whose every value machine
// integers hold (small_rational.h) is worked out in them alone, before any
// evaluation in balls: by the operations that the exact arithmetic takes
// first for such values, so that the value is the one the full walk gives,
// at a fraction of its cost (the walk's values carry lfloats and balls that
// such a line never uses). Anything else (a built-in, a value that leaves
// 64 bits, a division by zero, a power they do not give, nesting deeper
// than small_depth) gives nullopt: the line is walked in full, which also
// raises its errors.
constexpr int small_depth = 64;

std::optional<small_rational> small_value(const syntax_node* node, int depth) {
    using enum syntax_node::kind;
    if (depth > small_depth) return std::nullopt;
    switch (node->what) {
    case number:
        return node->small;
    case variable: {
        const CSymbol& symbol = *node->symbol;
        // One whose value was left undecided puts the line in doubt: the
        // full walk says so.
        if (symbol.kind != SYM_VARIABLE || !symbol.value.undecided.empty()) return std::nullopt;
        // As the walk reads a variable: its exact value, or its number as it is.
        return symbol.value.exact ? small_rational::of(*symbol.value.exact)
                                  : small_rational::of(exact_rational{symbol.value.number});
    }
    case negate: {
        std::optional<small_rational> x = small_value(node->left, depth + 1);
        if (x) x->negate();
        return x;
    }
    case add:
    case subtract:
    case multiply:
    case divide:
    case power:
        break;
    default:
        return std::nullopt;
    }
    const std::optional<small_rational> a = small_value(node->left, depth + 1);
    if (!a) return std::nullopt;
    std::optional<small_rational> b = small_value(node->right, depth + 1);
    if (!b) return std::nullopt;
    switch (node->what) {
    case add:
        return small_sum(*a, *b);
    case subtract:
        b->negate();
        return small_sum(*a, *b);
    case multiply:
        return small_product(*a, *b);
    case divide:
        return small_quotient(*a, *b);   // nullopt for 0
    default:                             // power: nullopt for an exponent not an integer
        if (a->sign == 0 && b->sign <= 0) return std::nullopt;
        return small_power(*a, *b);
    }
}

// The line as the evaluation floor walks it.
class line_tree final : public line_walk {
public:
    line_tree(const syntax_node* root, std::vector<const syntax_node*>& spine)
        : root(root), spine(spine) {}

    line_value value(ball_evaluator& steps) const override {
        return tree_walk(steps, root, spine, in_doubt).evaluate(root);
    }
    const builtin_function* single_call() const override {
        if (root->what != syntax_node::kind::call ||
            root->argument_count != root->symbol->entry.argument_count)
            return nullptr;
        return &root->symbol->entry;
    }
    line_value argument(ball_evaluator& steps, int k) const override {
        return tree_walk(steps, root, spine, in_doubt).evaluate(k == 0 ? root->left : root->right);
    }

    mutable const CSymbol* in_doubt = nullptr;

private:
    const syntax_node* root;
    std::vector<const syntax_node*>& spine;
};

// A variable's bound in doubt, with the name of the variable whose line
// left it: "r: |x - 2| < 1e-140" (x is what that line took as 2).
std::string bound_of(const CSymbol& variable) {
    const std::string& bound = variable.value.undecided;
    return bound.find(": ") != std::string::npos ? bound : variable.name + ": " + bound;
}

}   // namespace

line_outcome evaluate_expression(const syntax_node* root, language_state& state,
                                 const work_budget& budget) {
    if (const std::optional<small_rational> value = small_value(root, 0))
        return {line_value::of_exact(exact_rational(*value)), {}};
    // A line that reads a value left undecided is in doubt as that value
    // is, unless its own evaluation says more.
    const line_tree line(root, state.spine);
    try {
        line_outcome outcome = evaluate_line(line, state.reevaluations, budget);
        if (outcome.undecided.empty() && line.in_doubt)
            outcome.undecided = bound_of(*line.in_doubt);
        return outcome;
    } catch (const undecided_error&) {
        throw;
    } catch (const lf_exception& error) {
        if (!line.in_doubt || error.code == lf_errors::interrupted.code) throw;
        throw undecided_error(error, bound_of(*line.in_doubt));
    }
}
