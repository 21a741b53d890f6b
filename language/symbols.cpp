/*
 * Holds the language's state: the symbol table and its index, the line's temporaries, the last
 * value and the scanner's position. Functions that are not given a state reach it through state(),
 * so make_active must have run on the same thread first. A lookup folds the name and follows the
 * index into the table, so whatever rebuilds the table must rebuild the index with it. Objects
 * made during a line go to keep_temporary, and release_temporaries frees them together with the
 * syntax nodes.
 */
#include <cassert>
#include <limits>
#include <memory>

#include "language/symbols.h"

#include "language/number_bases.h"
#include "language/scanner.h"
#include "language/syntax_tree.h"

// A pure virtual destructor still needs a body, since every derived destructor calls it.
vbase::~vbase() = default;

namespace {

constinit thread_local language_state* active = nullptr;

language_state& state() {
    assert(active && "no evaluator exists");
    return *active;
}

// Names are ASCII letters, digits and "_", so folding A-Z is enough.
std::string key_of(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The index points at the table's own copy, not at the argument. emplace leaves an existing key
// alone, so of two entries with the same folded name the earlier stays the one found.
void append(language_state& s, const CSymbol& symbol) {
    CSymbol& entry = s.symbol_table.emplace_back(symbol);
    try {
        s.symbol_index.emplace(key_of(entry.name), &entry);
    } catch (...) {
        // Takes the entry out again, so that a failed insertion leaves no symbol that the index
        // lacks.
        s.symbol_table.pop_back();
        throw;
    }
}

}   // namespace

language_state::language_state()
    : nodes(std::make_unique<syntax_node_pool>()), scanner(std::make_unique<line_scanner>()) {
    // One symbol is refilled for each row, since append copies it. The state is passed by hand
    // because the constructor has not made it active.
    CSymbol function;
    function.kind = SYM_FUNCTION;
    for (const builtin_function* row = builtin_table; row->name; ++row) {
        function.name = row->name;
        function.entry = *row;
        append(*this, function);
    }
    for (const builtin_function& row : output_forms) {
        function.name = row.name;
        function.entry = row;
        append(*this, function);
    }
}

language_state::~language_state() {
    for (vbase* object : temporaries) delete object;
    // Otherwise this thread would keep a pointer to a destroyed state.
    if (active == this) active = nullptr;
}

void make_active(language_state* state) {
    active = state;
}

line_scanner& active_scanner() {
    return *state().scanner;
}

std::vector<void*>& parser_blocks() {
    return state().parser_blocks;
}

long long line_reevaluations() {
    return state().reevaluations;
}

CSymbol* find_symbol(std::string_view name) {
    const auto& index = state().symbol_index;
    auto found = index.find(key_of(name));
    return found == index.end() ? nullptr : found->second;
}

void add_symbol(const CSymbol& symbol) {
    append(state(), symbol);
}

std::size_t symbol_count() {
    return state().symbol_table.size();
}

std::string name_key(std::string_view name) {
    return key_of(name);
}

void replace_symbols(const std::deque<CSymbol>& table) {
    language_state& s = state();
    s.symbol_table = table;
    s.symbol_index.clear();
    s.last_value = nullptr;
    for (CSymbol& symbol : s.symbol_table) s.symbol_index.emplace(key_of(symbol.name), &symbol);
}

void remove_variables() {
    language_state& s = state();
    std::erase_if(s.symbol_table, [](const CSymbol& symbol) {
        return symbol.kind != SYM_FUNCTION;
    });   // and users' functions
    // Erasing moved the entries: index them afresh.
    s.symbol_index.clear();
    s.last_value = nullptr;
    for (CSymbol& symbol : s.symbol_table) s.symbol_index.emplace(key_of(symbol.name), &symbol);
}

void keep_temporary(vbase* object) {
    // Owns the object until push_back has succeeded: if that throws, the object is deleted here,
    // and release then prevents a second delete.
    std::unique_ptr<vbase> owner(object);
    state().temporaries.push_back(object);
    owner.release();
}

void release_temporaries() {
    std::vector<vbase*>& temporaries = state().temporaries;
    for (vbase* object : temporaries) delete object;
    temporaries.clear();
    state().nodes->release();
}

std::size_t temporary_count() {
    return state().temporaries.size() + state().nodes->in_use;
}

syntax_node_pool& node_pool() {
    return *state().nodes;
}

void set_last_value(const lfloat& value, const maybe_exact& exact, const std::string& undecided) {
    language_state& s = state();
    if (!s.last_value) s.last_value = find_symbol(LAST_VALUE_NAME);
    if (CSymbol* ans = s.last_value; ans != nullptr && ans->kind == SYM_VARIABLE) {
        ans->value.number = value;
        ans->value.exact = exact;
        ans->value.undecided = undecided;
        return;
    }
    CSymbol ans;
    ans.name = LAST_VALUE_NAME;
    ans.kind = SYM_VARIABLE;
    ans.value.number = value;
    ans.value.exact = exact;
    ans.value.undecided = undecided;
    add_symbol(ans);
}

void note_match(int length) {
    language_state& s = state();
    // After "12" and "+", the lengths 2 and 1 give token_byte 2 and scanned_bytes 3.
    s.token_byte = s.scanned_bytes;
    s.scanned_bytes += static_cast<std::size_t>(length);
}

void check_showable(const lfloat& value) {
    // Far inside the exponent's range the text is sure to read back; near
    // its ends it is made, which raises as showing the value does.
    constexpr std::int32_t SURELY_SHOWN = std::numeric_limits<std::int32_t>::max() / 9 - 2;
    // The bound is 2147483647 / 9 - 2 = 238609292 limbs, whose count of decimal digits still fits
    // 32 bits. The text is thrown away; only the error it may raise matters.
    if (value.exp() > SURELY_SHOWN || value.exp() < -SURELY_SHOWN) (void)value.to_string();
}
