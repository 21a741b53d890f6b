/*
 * Defining a function stores its body as text, with the keys of the functions it calls, and
 * refuses a definition that leads back to itself before the symbol table changes. Expansion parses
 * that text anew for each call and grafts the already expanded arguments into the new nodes, using
 * the active scanner and the node pool that the line's own tree came from. Two limits hold the
 * result down: the pool's count while bodies are read, and afterwards the size of the walk. The
 * names a line depends on are gathered from the body texts instead, without parsing.
 */
#include "language/user_functions.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "language/language.h"
#include "language/scanner.h"

namespace {

// A parameter as the body writes it: a name, or a user's function's name
// without arguments (a parameter may shadow one).
bool is_name(const syntax_node& node) {
    return node.what == syntax_node::kind::variable ||
           (node.what == syntax_node::kind::user_call && node.argument_count == 0);
}

void collect_callees(const syntax_node* node, std::vector<std::string>& callees) {
    if (!node) return;
    if (node->what == syntax_node::kind::user_call) callees.push_back(name_key(node->symbol->name));
    collect_callees(node->left, callees);
    collect_callees(node->right, callees);
}

// Whether a function with these callees reaches `target`, the chain of
// names (as written) from the definition on.
bool reaches(const std::string& target, const std::vector<std::string>& callees,
             std::vector<std::string>& chain, std::set<std::string>& visited) {
    for (const std::string& callee : callees) {
        const CSymbol* symbol = find_symbol(callee);
        // The closing name takes the definition's spelling, as it may not be in the symbol table
        // yet. With g(x) = f(x) in place, defining f(x) = g(x) leaves the chain f, g, f.
        chain.push_back(callee == target ? chain.front() : symbol ? symbol->name : callee);
        if (callee == target) return true;
        // A function is marked before the search enters it, so one reached by several paths is
        // searched once. A callee not defined yet has nothing to follow.
        if (symbol && symbol->kind == SYM_USER_FUNCTION && visited.insert(callee).second &&
            reaches(target, symbol->function->callees, chain, visited))
            return true;
        chain.pop_back();
    }
    return false;
}

// The parameters of a call being expanded, bound to its arguments.
struct bindings {
    const user_function* function = nullptr;
    std::vector<syntax_node*> arguments;

    syntax_node* find(const CSymbol& name) const {
        const std::string key = name_key(name.name);
        for (std::size_t k = 0; k < arguments.size(); ++k)
            if (name_key(function->parameters[k]) == key) return arguments[k];
        return nullptr;
    }
};

// Syntax nodes beyond which a line's expansion stops: two for each byte of
// the longest line, at most what such a line's own tree holds.
constexpr std::size_t most_nodes = 2 * MAX_LINE_BYTES;

// Gives new nodes on each call, so `rewritten` can alter them in place without touching another
// call of the same function. It restarts the active scanner, so the text read before must be fully
// parsed by then.
syntax_node* parsed_body(const user_function& function) {
    const std::string text = function.body + '\n';
    active_scanner().start(text);
    statement parsed;
    // The body was read as part of its definition line: it is an expression.
    if (parse_line(parsed) != 0 || !parsed.expression) lf_raise(lf_errors::syntax);
    // Checked after each body, so that calls which double stop early: if f1 calls f0 twice, f2
    // calls f1 twice and so on, f20 would read over a million bodies.
    if (node_pool().in_use > most_nodes) throw expansion_too_large{};
    return parsed.expression;
}

// `parameters` is null for the line itself, whose names stand as they are. A bound name yields its
// argument's tree untouched, since that was already rewritten under the caller's names: with g(x)
// = 2*x and f(x) = g(x+1), f(3) first makes 3+1, then 2*(3+1), and the two x stay apart. The
// lookup comes before calls are expanded, so a parameter hides a function of the same name.
syntax_node* rewritten(syntax_node* node, const bindings* parameters) {
    using enum syntax_node::kind;
    if (!node) return node;
    if (parameters && is_name(*node))
        if (syntax_node* argument = parameters->find(*node->symbol)) return argument;
    switch (node->what) {
    case user_call: {
        CSymbol& name = *node->symbol;
        if (name.kind != SYM_USER_FUNCTION) return make_name(&name);
        const std::shared_ptr<const user_function> function = name.function;
        if (static_cast<std::size_t>(node->argument_count) != function->parameters.size())
            lf_raise(lf_errors::argument_count,
                     argument_count_detail(name.name, function->parameters.size()).c_str());
        bindings inner;
        inner.function = function.get();
        // Arguments are written in the caller's names, so they are rewritten with its bindings
        // before `inner` is used for the body.
        for (syntax_node* argument = node->left; argument; argument = argument->right)
            inner.arguments.push_back(rewritten(argument->left, parameters));
        return rewritten(parsed_body(*function), &inner);
    }
    case number:
    case variable:
        return node;
    default:
        node->left = rewritten(node->left, parameters);
        node->right = rewritten(node->right, parameters);
        return node;
    }
}

void add_names(const std::string& text, const std::vector<std::string>& parameters,
               std::set<std::string>& seen, std::vector<std::string>& names);

// The names a function's body reads (not its parameters), and those of the
// functions it calls.
void add_names_of(const CSymbol& function, std::set<std::string>& seen,
                  std::vector<std::string>& names) {
    add_names(function.function->body, function.function->parameters, seen, names);
}

void add_names(const std::string& text, const std::vector<std::string>& parameters,
               std::set<std::string>& seen, std::vector<std::string>& names) {
    std::set<std::string> own;
    for (const std::string& p : parameters) own.insert(name_key(p));
    for (const std::string& name : names_in_line(text)) {
        const std::string key = name_key(name);
        // Parameters are tested first and so are not marked as seen: an x that is a parameter here
        // may be a variable in another body and must still be listed there. Marking the other
        // names before following them keeps a function from being walked twice.
        if (own.count(key) || !seen.insert(key).second) continue;
        const CSymbol* symbol = find_symbol(name);
        if (symbol && symbol->kind == SYM_FUNCTION) continue;
        names.push_back(name);
        if (symbol && symbol->kind == SYM_USER_FUNCTION) add_names_of(*symbol, seen, names);
    }
}

// The size of the tree that the evaluation walks, where an argument used
// twice is walked twice: at most `most_nodes` plus one.
std::size_t tree_size(syntax_node* node) {
    if (!node) return 0;
    // The size is kept in the node, 0 meaning not yet counted, so a shared argument is summed once
    // however often it is used. With f(x) = x+x, f(f(f(1))) builds up 1, 3, 7, 15. The cap keeps
    // further doubling from overflowing. Children must not change once counted.
    if (node->tree_size == 0)
        node->tree_size =
            std::min(most_nodes + 1, 1 + tree_size(node->left) + tree_size(node->right));
    return node->tree_size;
}

}   // namespace

std::string argument_count_detail(std::string_view name, std::size_t count) {
    return std::string(name) + ' ' + std::to_string(count);
}

void define_function(const statement& parsed, std::string_view typed, std::string_view body) {
    CSymbol& name = *parsed.defined;
    if (name.kind == SYM_FUNCTION) lf_raise(lf_errors::assign_to_function, name.name.c_str());
    // ANS is a variable's name even before its first value.
    if (name.kind == SYM_VARIABLE || name_key(name.name) == name_key(LAST_VALUE_NAME))
        lf_raise(lf_errors::variable_as_function, name.name.c_str());
    auto function = std::make_shared<user_function>();
    std::set<std::string> keys;
    for (const syntax_node* item = parsed.parameters; item; item = item->right) {
        const syntax_node& parameter = *item->left;
        if (!is_name(parameter) || parsed.parameters->argument_count > MAX_PARAMETERS ||
            !keys.insert(name_key(parameter.symbol->name)).second)
            lf_raise(lf_errors::bad_parameters, name.name.c_str());
        function->parameters.push_back(parameter.symbol->name);
    }
    collect_callees(parsed.expression, function->callees);
    std::vector<std::string> chain{name.name};
    std::set<std::string> visited;
    // A body may call functions not defined yet, so each definition is checked: f(x) = g(x) is
    // accepted while g is unknown, and g(x) = f(x) is then refused as g -> f -> g.
    if (reaches(name_key(name.name), function->callees, chain, visited)) {
        std::string names = chain.front();
        for (std::size_t k = 1; k < chain.size(); ++k) names += " -> " + chain[k];
        lf_raise(lf_errors::recursive_function, names.c_str());
    }
    function->body = body;
    function->line = typed;
    if (name.kind == SYM_USER_FUNCTION) {
        name.function = std::move(function);
        return;
    }
    CSymbol symbol;
    symbol.name = name.name;
    symbol.kind = SYM_USER_FUNCTION;
    symbol.function = std::move(function);
    add_symbol(symbol);
}

syntax_node* expand_calls(syntax_node* expression) {
    if (!node_pool().has_user_calls) return expression;
    syntax_node* expanded = rewritten(expression, nullptr);
    // The pool's count cannot show this: a shared argument adds no nodes, yet is walked at each
    // use.
    if (tree_size(expanded) > most_nodes) throw expansion_too_large{};
    return expanded;
}

std::vector<std::string> names_read_through(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    // Marking the given names first leaves only additions in the result; the loop below still
    // walks each function among them. For f(2)+a with f(x) = x*a+b, the result is b.
    for (const std::string& name : names) seen.insert(name_key(name));
    std::vector<std::string> read;
    for (const std::string& name : names)
        if (const CSymbol* symbol = find_symbol(name); symbol && symbol->kind == SYM_USER_FUNCTION)
            add_names_of(*symbol, seen, read);
    return read;
}
