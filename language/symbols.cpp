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

void set_output(std::string text) { state().output = std::move(text); }

void note_match(const char* text, int length) {
    language_state& s = state();
    s.token_column = s.scanned_columns;
    for (int i = 0; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++s.scanned_columns;
}
