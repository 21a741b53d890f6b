/*
 * Checks how the scanner cuts a line into tokens and which symbols it attaches to names. tokens()
 * drives the active scanner to its end and flattens the codes into one string, which the table of
 * cases and the test of odd bytes compare; the last test steps the scanner by hand to look at
 * symbol pointers. Scanning starts with start(), and the temporaries that unknown names leave
 * behind are released afterwards.
 */
#include <string>

#include "grammar.h"
#include "language/scanner.h"
#include "tests/language/language_fixture.h"

namespace {

// The tokens of a line as text: "n <literal>", "name <text>", "EOL", a
// single character as itself, and "end" for the end of input.
std::string tokens(const std::string& line) {
    // The added newline is what yields the EOL in the expected strings.
    const std::string text = line + "\n";
    active_scanner().start(text);
    std::string out;
    for (;;) {
        int code = active_scanner().next_token();
        if (!out.empty()) out += " | ";
        if (code <= 0) {
            out += "end";
            break;
        }
        switch (code) {
        case NUMBER:
            out += std::string("n ") + active_scanner().token_text();
            break;
        // The three kinds of name print alike, so the cases do not depend on which names are built
        // in or assigned.
        case UNDEF:
        case VAR:
        case FUNC:
            out += std::string("name ") + active_scanner().token_text();
            break;
        case EOL:
            out += "EOL";
            break;
        default:
            out += static_cast<char>(code);
        }
    }
    release_temporaries();
    return out;
}

class ScannerLines : public LanguageTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(ScannerLines, CutIntoTokens) {
    EXPECT_EQ(tokens(GetParam().line), GetParam().output);
}

// A number takes only what completes it: 1e+ gives 1, e and +, since no digit follows the sign,
// and 12'' leaves both separators as tokens of their own.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScannerLines,
    ::testing::Values(
        line_case{"a=1'000.5e+3*(b-2)",
                  "name a | = | n 1'000.5e+3 | * | ( | name b | - | n 2 | ) | EOL | end"},
        line_case{"1. .5", "n 1. | n .5 | EOL | end"}, line_case{".", ". | EOL | end"},
        line_case{"1e5 1E-5 1E+05", "n 1e5 | n 1E-5 | n 1E+05 | EOL | end"},
        line_case{"1e 1e+", "n 1 | name e | n 1 | name e | + | EOL | end"},
        line_case{"12''", "n 12 | ' | ' | EOL | end"},
        line_case{"1''2'3.4'5", "n 1''2'3.4 | ' | n 5 | EOL | end"},
        line_case{"1'.5", "n 1 | ' | n .5 | EOL | end"},
        line_case{"1..2 1.2.3", "n 1. | n .2 | n 1.2 | n .3 | EOL | end"},
        line_case{"2x 0x1F", "n 2 | name x | n 0x1F | EOL | end"},
        // a base's literal ends at the first digit it lacks
        line_case{"0b102 0o78 0xFG 0x",
                  "n 0b10 | n 2 | n 0o7 | n 8 | n 0xF | name G | n 0 | name x | EOL | end"},
        line_case{"1,000", "n 1 | , | n 000 | EOL | end"},
        line_case{"_x x_1", "_ | name x | name x_1 | EOL | end"},
        line_case{"ab#c \x80 (", "name ab | EOL | end"},
        line_case{"\t1\r +\t2 ", "n 1 | + | n 2 | EOL | end"},
        line_case{"  # only a comment", "EOL | end"}));

// A byte from 0x80 up outside a comment, or a NUL, ends the token stream.
TEST_F(LanguageTest, HighBytesAndNulEndTheInput) {
    EXPECT_EQ(tokens("1 \xE3\x81\x82 2"), "n 1 | end");
    // The explicit length keeps the NUL and what follows; built from the bare literal, the string
    // would end after the 1.
    EXPECT_EQ(tokens(std::string("1\0 2", 4)), "n 1 | end");
    // The position counts characters: the 1 and the blank come first, so the three-byte character
    // is the third.
    EXPECT_EQ(run("1 \xE3\x81\x82"), "ERR1: 構文エラー: 3文字目");
}

TEST_F(LanguageTest, NamesComeBackByKind) {
    run("rate = 1");
    const CSymbol* rate = variable("rate");
    active_scanner().start("RATE sin zz zz\n");
    EXPECT_EQ(active_scanner().next_token(), VAR);
    EXPECT_EQ(active_scanner().symbol, rate);
    EXPECT_EQ(active_scanner().next_token(), FUNC);
    EXPECT_EQ(active_scanner().symbol, find_symbol("SIN"));
    EXPECT_EQ(active_scanner().next_token(), UNDEF);
    const CSymbol* first = active_scanner().symbol;
    EXPECT_EQ(first->kind, SYM_UNDEFINED);
    // An unknown name is not remembered between tokens: the second zz gets its own temporary,
    // hence the count of two below.
    EXPECT_EQ(active_scanner().next_token(), UNDEF);
    EXPECT_NE(active_scanner().symbol, first);
    EXPECT_EQ(temporary_count(), 2u);
    release_temporaries();
}

}   // namespace
