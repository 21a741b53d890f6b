/*
 * Builds a line's syntax tree from nodes of the active state's pool. new_node takes a node and
 * sets its kind, and the make functions link the operands they are given without copying them.
 * Later lines reuse the same nodes, so no pointer into a tree may be used once release has run.
 */
#include "language/syntax_tree.h"

namespace {

syntax_node* new_node(syntax_node::kind what) {
    syntax_node& node = node_pool().take();
    node.what = what;
    return &node;
}

}   // namespace

// The first in_use nodes belong to the current line, and one is allocated only when all are taken.
// The vector holds pointers, so growing it moves no node. The kind keeps its old value here;
// new_node sets it.
syntax_node& syntax_node_pool::take() {
    if (in_use == nodes.size()) nodes.push_back(std::make_unique<syntax_node>());
    syntax_node& node = *nodes[in_use++];
    node.small.reset();
    node.text.clear();
    node.symbol = nullptr;
    node.left = node.right = nullptr;
    node.argument_count = 0;
    node.tree_size = 0;
    return node;
}

void syntax_node_pool::release() {
    in_use = 0;
    has_user_calls = false;
    if (nodes.size() > kept_nodes) nodes.resize(kept_nodes);
}

syntax_node* make_literal(const char* text) {
    syntax_node* node = new_node(syntax_node::kind::number);
    // Read here, once, so that the line's evaluations (and any with more
    // guard limbs) take the value as it is.
    node->small = small_rational::read(text);
    if (!node->small) node->text = text;
    return node;
}

syntax_node* make_name(CSymbol* symbol) {
    syntax_node* node = new_node(syntax_node::kind::variable);
    node->symbol = symbol;
    return node;
}

syntax_node* make_call(CSymbol* function, syntax_node* first, syntax_node* second,
                       int argument_count) {
    syntax_node* node = new_node(syntax_node::kind::call);
    node->symbol = function;
    node->left = first;
    node->right = second;
    node->argument_count = argument_count;
    return node;
}

syntax_node* make_arguments(syntax_node* first) {
    syntax_node* list = make_operation(syntax_node::kind::argument, first);
    list->argument_count = 1;
    return list;
}

// The list keeps its first node, which counts them; the new one goes last.
syntax_node* add_argument(syntax_node* list, syntax_node* next) {
    syntax_node* last = list;
    while (last->right) last = last->right;
    last->right = make_operation(syntax_node::kind::argument, next);
    // Only the head's count is kept up: for three arguments it goes 1, 2, 3, while the later nodes
    // stay at 0.
    ++list->argument_count;
    return list;
}

syntax_node* make_user_call(CSymbol* function, syntax_node* arguments) {
    syntax_node* node = new_node(syntax_node::kind::user_call);
    node->symbol = function;
    node->left = arguments;
    node->argument_count = arguments ? arguments->argument_count : 0;
    node_pool().has_user_calls = true;
    return node;
}

syntax_node* make_factorial(syntax_node* operand) {
    return make_call(find_symbol("FACT"), operand, nullptr, 1);
}

syntax_node* make_operation(syntax_node::kind what, syntax_node* left, syntax_node* right) {
    syntax_node* node = new_node(what);
    node->left = left;
    node->right = right;
    return node;
}

syntax_node* make_signed(syntax_node* operand, int sign) {
    // A sign that is not negative adds no node, so a * +b gets the same tree as a * b.
    return sign < 0 ? make_operation(syntax_node::kind::negate, operand) : operand;
}
