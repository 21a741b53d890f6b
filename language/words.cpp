// The words of error lines in both languages, and which of them the user's
// locale asks for.
#include <cstdlib>
#include <cstring>

#include "functions/functions.h"
#include "language/error_details.h"
#include "language/language.h"

namespace {

// `name` has to be lower case because only the user's text is folded before the two are compared.
// `meant` is text to show and need not be a name: pow and e lead to the expressions x^y and
// EXP(1).
struct spelling {
    const char* name;   // lower case
    const char* meant;
};

// Names that other calculators and languages give to what Tarvix calls
// otherwise. Names that are built-ins here already (abs, log10, exp) are
// found as such, whatever their case.
constexpr spelling spellings[] = {
    {"sqrt", "SQR"},    {"ln", "LOG"},       {"atan", "ARCTAN"},    {"asin", "ARCSIN"},
    {"acos", "ARCCOS"}, {"atan2", "ANGLE"},  {"arctan2", "ANGLE"},  {"fabs", "ABS"},
    {"floor", "INT"},   {"ceiling", "CEIL"}, {"trunc", "TRUNCATE"}, {"sign", "SGN"},
    {"signum", "SGN"},  {"csc", "COSEC"},    {"cosecant", "COSEC"}, {"tg", "TAN"},
    {"ctg", "COT"},     {"fmod", "MOD"},     {"rem", "REMAINDER"},  {"rand", "RND"},
    {"random", "RND"},  {"degrees", "DEG"},  {"radians", "RAD"},    {"lg", "LOG10"},
    {"pow", "x^y"},     {"e", "EXP(1)"},
};

// Comparing the lengths first keeps the index inside `lower` and lets `name` be a view without a
// terminator. Only ASCII letters are folded, whatever the C locale.
bool same_letters(std::string_view name, const char* lower) {
    if (name.size() != std::strlen(lower)) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// "ja", "ja_JP.UTF-8", "ja_JP@x" are Japanese; "jam" is not.
bool names_japanese(std::string_view locale) {
    // The length is tested before the third character is read; a shorter text, even an empty one,
    // already fails the first comparison.
    return locale.substr(0, 2) == "ja" && (locale.size() == 2 || std::strchr("_.@", locale[2]));
}

}   // namespace

// Null means there is nothing to suggest; otherwise the result is a literal from the table, which
// outlives the call.
const char* suggested_spelling(std::string_view name) {
    for (const spelling& s : spellings)
        if (same_letters(name, s.name)) return s.meant;
    return nullptr;
}

// The name keeps the user's spelling, and a suggestion is only appended: Sqrt gives "Sqrt (did you
// mean SQR?)", while a name the table lacks comes back alone.
std::string unknown_name_detail(std::string_view name, message_language language) {
    std::string detail(name);
    if (const char* meant = suggested_spelling(name)) {
        if (language == message_language::english)
            detail += std::string(" (did you mean ") + meant + "?)";
        else
            detail += std::string(" (") + meant + "のことですか?)";
    }
    return detail;
}

// `at_end` takes precedence: the column and the hint about powers are then ignored. Otherwise
// column 3 at a double star gives "column 3 (a power is written ^: 2^3)".
std::string syntax_error_detail(int column, bool at_end, bool at_double_star,
                                message_language language) {
    if (language == message_language::english)
        return at_end ? "end of line"
                      : "column " + std::to_string(column) +
                            (at_double_star ? " (a power is written ^: 2^3)" : "");
    return at_end ? "行末"
                  : std::to_string(column) + "文字目" +
                        (at_double_star ? " (べき乗は ^ で書きます: 2^3)" : "");
}

// Matches the table's spelling exactly, case included, and returns the bare name when no row fits.
// The overload for users' functions differs in its second parameter, a count in place of the
// language.
std::string argument_count_detail(std::string_view name, message_language language) {
    std::string detail(name);
    for (const builtin_function* row = builtin_table; row->name != nullptr; ++row) {
        if (name != row->name) continue;
        const bool english = language == message_language::english;
        if (row->argument_count == 0)
            return detail + (english ? " takes none" : "は引数をとらない");
        const std::string count = std::to_string(row->argument_count);
        return english ? detail + " takes " + count : detail + "の引数は" + count + "個";
    }
    return detail;
}

std::vector<builtin_name> builtin_names() {
    std::vector<builtin_name> names;
    for (const builtin_function* row = builtin_table; row->name != nullptr; ++row)
        names.push_back({row->name, row->argument_count});
    return names;
}

std::string nested_too_deeply_detail(message_language language) {
    return language == message_language::english ? "nested too deeply" : "入れ子が深すぎる";
}

// With an empty detail the line ends after the message, with no trailing colon.
std::string error_line(const lf_error& error, message_language language, std::string_view detail) {
    std::string line = "ERR" + std::to_string(error.code) + ": " + error_message(error, language);
    if (!detail.empty()) line.append(": ").append(detail);
    return line;
}

message_language language_of_locale(const char* language, const char* lc_all,
                                    const char* lc_messages, const char* lang) {
    // An empty variable counts as unset, so an empty LC_ALL still lets LC_MESSAGES or LANG decide.
    auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    const char* locale = set(lc_all)        ? lc_all
                         : set(lc_messages) ? lc_messages
                         : set(lang)        ? lang
                                            : "";
    const std::string_view messages(locale);
    // No locale, C and POSIX: the program's own language. LANGUAGE, a list
    // of preferences, counts only beside a real locale, as in gettext.
    if (messages.empty() || messages == "C" || messages == "POSIX" || messages.substr(0, 2) == "C.")
        return message_language::japanese;
    std::string_view preferred = messages;
    if (set(language)) {
        preferred = language;
        // Only the first preference counts: LANGUAGE=en:ja beside LANG=ja_JP.UTF-8 gives English.
        // With LC_ALL=C the return above has already chosen Japanese and LANGUAGE is not
        // consulted.
        preferred = preferred.substr(0, preferred.find(':'));
    }
    // Every real locale that is not Japanese gets English, so fr_FR does too.
    return names_japanese(preferred) ? message_language::japanese : message_language::english;
}

// The environment is read again on each call. An unset variable arrives as null, which
// `language_of_locale` accepts for all four.
message_language desktop_language() {
    return language_of_locale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
