#include <cassert>
#include <memory>

#include "symbols.h"

vbase::~vbase() = default;

namespace {

language_state* active = nullptr;

language_state& state() {
    assert(active && "no evaluator exists");
    return *active;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

language_state::language_state() {
    CSymbol function;
    function.kind = SYM_FUNCTION;
    for (const builtin_function* row = builtin_table; row->name; ++row) {
        function.name = row->name;
        function.entry = *row;
        symbol_table.push_back(function);
    }
}

language_state::~language_state() {
    for (vbase* object : temporaries) delete object;
    if (active == this) active = nullptr;
}

void make_active(language_state* state) { active = state; }

CSymbol* find_symbol(std::string_view name) {
    for (CSymbol& symbol : state().symbol_table)
        if (same_name(symbol.name, name)) return &symbol;
    return nullptr;
}

void add_symbol(const CSymbol& symbol) { state().symbol_table.push_back(symbol); }

std::size_t symbol_count() { return state().symbol_table.size(); }

void keep_temporary(vbase* object) {
    std::unique_ptr<vbase> owner(object);
    state().temporaries.push_back(object);
    owner.release();
}

void release_temporaries() {
    std::vector<vbase*>& temporaries = state().temporaries;
    for (vbase* object : temporaries) delete object;
    temporaries.clear();
}

std::size_t temporary_count() { return state().temporaries.size(); }

void set_output(const lfloat& value) {
    state().output = value.to_string();
    state().output_value = value;
}

void set_last_value(const lfloat& value) {
    if (CSymbol* ans = find_symbol(LAST_VALUE_NAME); ans != nullptr && ans->kind == SYM_VARIABLE) {
        ans->value.number = value;
        return;
    }
    CSymbol ans;
    ans.name = LAST_VALUE_NAME;
    ans.kind = SYM_VARIABLE;
    ans.value.number = value;
    add_symbol(ans);
}
