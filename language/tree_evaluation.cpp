#include "tree_evaluation.h"

namespace {

lfloat call_builtin(const syntax_node* call) {
    lfloat first, second;
    if (call->left) first = evaluate_expression(call->left);
    if (call->right) second = evaluate_expression(call->right);
    const builtin_function& row = call->symbol->entry;
    if (row.argument_count != call->argument_count) lf_raise(lf_errors::argument_count);
    switch (row.argument_count) {
    case 0: return row.handler.none();
    case 1: return row.handler.one(first);
    default: return row.handler.two(first, second);
    }
}

}  // namespace

lfloat evaluate_expression(const syntax_node* node) {
    using enum syntax_node::kind;
    switch (node->what) {
    case number: {
        lfloat literal;
        lf_from_text(&literal, node->text.c_str());
        return literal;
    }
    case variable:
        if (node->symbol->kind != SYM_VARIABLE) lf_raise(lf_errors::uninitialized_variable);
        return node->symbol->value.number;
    case call: return call_builtin(node);
    case negate: {
        lfloat value = evaluate_expression(node->left);
        value.lf_negate();
        return value;
    }
    default: break;
    }
    const lfloat left = evaluate_expression(node->left);
    const lfloat right = evaluate_expression(node->right);
    switch (node->what) {
    case add: return left + right;
    case subtract: return left - right;
    case multiply: return left * right;
    case divide:
        if (right.is_zero()) lf_raise(lf_errors::division_by_zero);
        return left / right;
    default: return lf_power(left, right);
    }
}
