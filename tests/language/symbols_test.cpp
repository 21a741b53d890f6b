/*
 * Checks the symbol table by running lines and then looking names up or counting entries. A fresh
 * evaluator's count is the baseline, so a test can tell that a variable was added once, or not at
 * all. The parametrised part runs failing assignments against an existing variable and then a new
 * one, and expects the error code with no change to either.
 */
#include "tests/language/language_fixture.h"

namespace {

TEST_F(LanguageTest, AnEvaluatorStartsWithTheBuiltinsOnly) {
    // and HEX, OCT and BIN
    ASSERT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT) + 3);
    for (int i = 0; i < BUILTIN_COUNT; ++i) {
        const CSymbol* function = find_symbol(builtin_table[i].name);
        ASSERT_NE(function, nullptr) << builtin_table[i].name;
        EXPECT_EQ(function->name, builtin_table[i].name);
        EXPECT_EQ(function->kind, SYM_FUNCTION);
        EXPECT_EQ(function->entry.argument_count, builtin_table[i].argument_count);
    }
}

// The last three names are a longer form of SIN and prefixes of LOG10 and SIN, so a lookup that
// compared only part of a name would fail here.
TEST_F(LanguageTest, FindSymbolFoldsOnlyLetterCase) {
    const CSymbol* sin = find_symbol("SIN");
    ASSERT_NE(sin, nullptr);
    EXPECT_EQ(find_symbol("sin"), sin);
    EXPECT_EQ(find_symbol("Sin"), sin);
    EXPECT_EQ(find_symbol("SIN"), sin);
    EXPECT_EQ(find_symbol("SINE"), nullptr);
    EXPECT_EQ(find_symbol("LOG1"), nullptr);
    EXPECT_EQ(find_symbol("SI"), nullptr);
}

TEST_F(LanguageTest, ANameInAnotherCaseIsTheSameVariable) {
    run("x = 1");
    run("X = 2");
    // One more than the fresh count of BUILTIN_COUNT + 3, so X = 2 added no second entry. The
    // entry keeps the spelling x from the first line and the value from the second.
    ASSERT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT) + 4);
    ASSERT_NE(variable("X"), nullptr);
    EXPECT_EQ(variable("X")->name, "x");
    EXPECT_EQ(variable("X")->value.number.to_string(), "2");
}

TEST_F(LanguageTest, AFailedLineLeavesTheTableAlone) {
    run("x = 1");
    run("y = x + SQR");
    run("x = (x + 1");
    // The one extra entry is x; the failed assignment to y left none.
    EXPECT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT) + 4);
    EXPECT_EQ(run("x"), "1");
}

}   // namespace

namespace {

// A line assigns only when it succeeds as a whole: an error found after the
// assignment's expression (a stray token, a NUL) undoes it as much as one
// inside it. Each line is tried on an existing variable x and a new one n.
struct failing_assignment {
    // The name must be the single letter x at index 0, because the test overwrites that character
    // with n.
    std::string line;   // assigns to x
    int code;
};

// GoogleTest calls this to print a parameter. The cut to 16 characters matters for the case padded
// with MAX_LINE_BYTES blanks.
void PrintTo(const failing_assignment& c, std::ostream* os) {
    *os << c.code << " \"" << c.line.substr(0, 16) << '"';
}

class FailedAssignmentTest : public LanguageTest,
                             public ::testing::WithParamInterface<failing_assignment> {};

TEST_P(FailedAssignmentTest, ChangesNoVariable) {
    const failing_assignment& c = GetParam();
    run("x = 2");
    line_result result = calc.evaluate(c.line);
    EXPECT_EQ(result.error_code, c.code);
    EXPECT_EQ(run("x"), "2");

    std::string on_new = c.line;
    on_new[0] = 'n';
    // Comparing the count as well as looking up n also catches other leftovers, such as an entry
    // for q after n = q.
    const std::size_t symbols_before = symbol_count();
    result = calc.evaluate(on_new);
    EXPECT_EQ(result.error_code, c.code);
    EXPECT_EQ(variable("n"), nullptr);
    EXPECT_EQ(symbol_count(), symbols_before);
}

// The length 6 keeps the trailing NUL in its line. The last line is five bytes over
// MAX_LINE_BYTES, and would be a valid assignment if shorter.
INSTANTIATE_TEST_SUITE_P(
    EveryErrorKind, FailedAssignmentTest,
    ::testing::Values(failing_assignment{"x = 3)", 1}, failing_assignment{"x = 1 2", 1},
                      failing_assignment{std::string("x = 1\0", 6), 1},
                      failing_assignment{"x = 3\n4", 1}, failing_assignment{"x = 3 = 4", 1},
                      failing_assignment{"x = 1/0", 3001}, failing_assignment{"x = SQR(-1)", 3005},
                      failing_assignment{"x = SIN(1, 2)", 3}, failing_assignment{"x = q", 3101},
                      failing_assignment{"x = 10^10^10^10", 1001},
                      failing_assignment{"x = 3" + std::string(MAX_LINE_BYTES, ' '), 2}));

}   // namespace
