#include <memory>

#include "language.h"

vbase::~vbase() = default;

std::deque<CSymbol> symbol_table;
std::vector<vbase*> temporaries;

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

CSymbol* find_symbol(std::string_view name) {
    for (CSymbol& symbol : symbol_table)
        if (same_name(symbol.name, name)) return &symbol;
    return nullptr;
}

void add_symbol(const CSymbol& symbol) { symbol_table.push_back(symbol); }

void keep_temporary(vbase* object) {
    std::unique_ptr<vbase> owner(object);
    temporaries.push_back(object);
    owner.release();
}

void release_temporaries() {
    for (vbase* object : temporaries) delete object;
    temporaries.clear();
}

void register_builtins() {
    if (builtin_table[0].name && find_symbol(builtin_table[0].name)) return;
    CSymbol function;
    function.kind = SYM_FUNCTION;
    for (const builtin_function* row = builtin_table; row->name; ++row) {
        function.name = row->name;
        function.entry = *row;
        add_symbol(function);
    }
}

void clear_variables() {
    std::erase_if(symbol_table, [](const CSymbol& s) { return s.kind != SYM_FUNCTION; });
}
