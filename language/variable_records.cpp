// The variables taken out of an evaluator and put back, for a session that
// is kept between runs.
#include <algorithm>
#include <set>

#include "language/language.h"
#include "language/symbols.h"

namespace {

// As the scanner reads a name: a letter, then letters, digits and "_".
bool is_name(std::string_view text) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !text.empty() && letter(text.front()) &&
           std::all_of(text.begin(), text.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

std::string folded(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool storable(const lfloat& value) {
    try {
        check_showable(value);
    } catch (const lf_exception&) {
        return false;
    }
    return value.length() <= MAX_VARIABLE_LIMBS;
}

// Each variable's name, and its value as `text` writes it.
template <class Text>
std::vector<variable_record> records_of(const std::deque<CSymbol>& symbols, Text text) {
    std::vector<variable_record> records;
    for (const CSymbol& symbol : symbols)
        if (symbol.kind == SYM_VARIABLE)
            records.push_back({symbol.name, text(symbol.value.number)});
    return records;
}

}   // namespace

std::vector<variable_record> evaluator::variables() const {
    return records_of(state->symbol_table, lf_to_exact_text);
}

std::vector<variable_record> evaluator::shown_variables() const {
    return records_of(state->symbol_table, [](const lfloat& value) { return value.to_string(); });
}

bool evaluator::restore_variables(const std::vector<variable_record>& records,
                                  std::string* refused) {
    make_active(state.get());
    std::vector<CSymbol> restored(records.size());
    std::set<std::string> names;
    // "-0." and the digits of the widest value, "e" and a 32-bit exponent.
    constexpr std::size_t LONGEST_VALUE = 3 + 9 * MAX_VARIABLE_LIMBS + 12;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const variable_record& record = records[i];
        const CSymbol* known = find_symbol(record.name);
        if (!is_name(record.name) || (known && known->kind == SYM_FUNCTION) ||
            !names.insert(folded(record.name)).second || record.value.size() > LONGEST_VALUE ||
            !lf_from_exact_text(restored[i].value.number, record.value) ||
            !storable(restored[i].value.number)) {
            if (refused) *refused = record.name;
            return false;
        }
        restored[i].name = record.name;
        restored[i].kind = SYM_VARIABLE;
    }
    clear_variables();
    for (const CSymbol& symbol : restored) add_symbol(symbol);
    return true;
}
