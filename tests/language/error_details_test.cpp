// The error lines say what is wrong: the number and message first, then the
// name, a suggestion or the column, in Japanese and in English.
#include "tests/language/language_fixture.h"

namespace {

struct detail_case {
    const char* line;
    const char* japanese;
    const char* english;
};

const detail_case cases[] = {
    {"sqrt(2)", "ERR3101: 初期化されていない変数: sqrt (SQRのことですか?)",
     "ERR3101: uninitialized variable: sqrt (did you mean SQR?)"},
    {"SQRT(2)", "ERR3101: 初期化されていない変数: SQRT (SQRのことですか?)",
     "ERR3101: uninitialized variable: SQRT (did you mean SQR?)"},
    {"ln(2)", "ERR3101: 初期化されていない変数: ln (LOGのことですか?)",
     "ERR3101: uninitialized variable: ln (did you mean LOG?)"},
    {"1 + atan(1)", "ERR3101: 初期化されていない変数: atan (ARCTANのことですか?)",
     "ERR3101: uninitialized variable: atan (did you mean ARCTAN?)"},
    {"asin(1)", "ERR3101: 初期化されていない変数: asin (ARCSINのことですか?)",
     "ERR3101: uninitialized variable: asin (did you mean ARCSIN?)"},
    {"acos(1)", "ERR3101: 初期化されていない変数: acos (ARCCOSのことですか?)",
     "ERR3101: uninitialized variable: acos (did you mean ARCCOS?)"},
    {"pow(2, 3)", "ERR3101: 初期化されていない変数: pow (x^yのことですか?)",
     "ERR3101: uninitialized variable: pow (did you mean x^y?)"},
    {"foo(2)", "ERR3101: 初期化されていない変数: foo", "ERR3101: uninitialized variable: foo"},
    {"foo", "ERR3101: 初期化されていない変数: foo", "ERR3101: uninitialized variable: foo"},
    {"ｘ＋１", "ERR3101: 初期化されていない変数: x", "ERR3101: uninitialized variable: x"},
    // The column of the first token the grammar cannot take, in characters.
    {"2 PI", "ERR1: 構文エラー: 3文字目", "ERR1: syntax error: column 3"},
    {"(1)(2)", "ERR1: 構文エラー: 4文字目", "ERR1: syntax error: column 4"},
    {"--3", "ERR1: 構文エラー: 2文字目", "ERR1: syntax error: column 2"},
    {"１＋＋＋２", "ERR1: 構文エラー: 4文字目", "ERR1: syntax error: column 4"},
    {"1 + あ", "ERR1: 構文エラー: 5文字目", "ERR1: syntax error: column 5"},
    {"1;2", "ERR1: 構文エラー: 2文字目", "ERR1: syntax error: column 2"},
    {"1 +", "ERR1: 構文エラー: 行末", "ERR1: syntax error: end of line"},
    {"( 1   ", "ERR1: 構文エラー: 行末", "ERR1: syntax error: end of line"},
    {"1 + # comment", "ERR1: 構文エラー: 行末", "ERR1: syntax error: end of line"},
    // Below the smallest number is not above the largest.
    {"EXP(-1e10)", "ERR1002: アンダーフロー", "ERR1002: underflow"},
    {"1e-9999999999", "ERR1002: アンダーフロー", "ERR1002: underflow"},
    {"EXP(1e10)", "ERR1001: オーバーフロー", "ERR1001: overflow"},
    {"1e9999999999", "ERR1001: オーバーフロー", "ERR1001: overflow"},
    // How many arguments the function takes, after the error's own words.
    {"ROUND(2.5)", "ERR3: 引数の数が違う: ROUNDの引数は2個",
     "ERR3: wrong number of arguments: ROUND takes 2"},
    {"sin(1, 2)", "ERR3: 引数の数が違う: SINの引数は1個",
     "ERR3: wrong number of arguments: SIN takes 1"},
    {"PI(1)", "ERR3: 引数の数が違う: PIは引数をとらない",
     "ERR3: wrong number of arguments: PI takes none"},
    // "**" is not a power here: the column, and how a power is written.
    {"2**3", "ERR1: 構文エラー: 3文字目 (べき乗は ^ で書きます: 2^3)",
     "ERR1: syntax error: column 3 (a power is written ^: 2^3)"},
    {"2* *3", "ERR1: 構文エラー: 4文字目", "ERR1: syntax error: column 4"},
    // Errors without a detail keep their line as it was.
    {"1/0", "ERR3001: 0除算", "ERR3001: division by zero"},
};

TEST_F(LanguageTest, ErrorLinesNameTheProblemInBothLanguages) {
    for (const detail_case& c : cases) {
        calc.set_language(message_language::japanese);
        EXPECT_EQ(run(c.line), c.japanese) << c.line;
        calc.set_language(message_language::english);
        EXPECT_EQ(run(c.line), c.english) << c.line;
    }
}

TEST_F(LanguageTest, TheLineTooLongErrorSpeaksTheLanguageToo) {
    calc.set_language(message_language::english);
    const line_result result = calc.evaluate(std::string(MAX_LINE_BYTES + 1, '1'));
    EXPECT_EQ(result.text, "ERR2: line too long (7998 bytes at most)");
    EXPECT_EQ(result.error_code, 2);
}

// Every error has a text in both languages, and a number shared by them; no
// two rows are the same condition, and every condition the layers raise has
// its row (those of the language, the number layer and a few functions).
TEST(ErrorTable, EveryErrorHasBothTexts) {
    const std::span<const error_words> table = error_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const error_words& row = table[i];
        EXPECT_STRNE(row.japanese, "") << row.error.code;
        EXPECT_STRNE(row.english, "") << row.error.code;
        EXPECT_STREQ(error_message(row.error, message_language::english), row.english);
        EXPECT_STREQ(error_message(row.error, message_language::japanese), row.japanese);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(table[j].error, row.error) << row.japanese;
    }
    for (const lf_error& raised : {lf_errors::syntax, lf_errors::line_too_long, lf_errors::overflow,
                                   lf_errors::interrupted, lf_errors::uninitialized_variable})
        EXPECT_STRNE(error_message(raised, message_language::english), "") << raised.code;
    EXPECT_STREQ(error_message(lf_error{3004, 1}, message_language::english),
                 "log10() of zero or a negative number");
}

TEST(MessageLanguage, FollowsTheLocaleAsGettextDoes) {
    const struct {
        const char *language, *lc_all, *lc_messages, *lang;
        message_language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, message_language::japanese},
        {"", "", "", "", message_language::japanese},
        {nullptr, nullptr, nullptr, "C", message_language::japanese},
        {nullptr, nullptr, nullptr, "POSIX", message_language::japanese},
        {nullptr, nullptr, nullptr, "C.UTF-8", message_language::japanese},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", message_language::japanese},
        {nullptr, nullptr, nullptr, "ja", message_language::japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", message_language::english},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", message_language::english},
        {nullptr, nullptr, nullptr, "jv_ID.UTF-8", message_language::english},
        // LC_ALL over LC_MESSAGES over LANG.
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", message_language::english},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", message_language::japanese},
        {nullptr, "C", nullptr, "en_US.UTF-8", message_language::japanese},
        // LANGUAGE's first choice, beside a locale that is not C.
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", message_language::japanese},
        {"en_US:ja", nullptr, nullptr, "ja_JP.UTF-8", message_language::english},
        {"en", nullptr, nullptr, "C", message_language::japanese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language_of_locale(c.language, c.lc_all, c.lc_messages, c.lang), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.lc_all ? c.lc_all : "-") << ' '
            << (c.lc_messages ? c.lc_messages : "-") << ' ' << (c.lang ? c.lang : "-");
}

}   // namespace
