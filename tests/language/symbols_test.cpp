/*
 * Checks the symbol table behind an evaluator: what it holds at the start, how names are matched,
 * and which lines add to it. Built-ins and variables share one table, so the counts are
 * BUILTIN_COUNT plus the variables created.
 */
#include "language_fixture.h"

namespace {

TEST_F(LanguageTest, AnEvaluatorStartsWithTheBuiltinsOnly) {
    ASSERT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT));
    for (int i = 0; i < BUILTIN_COUNT; ++i) {
        const CSymbol* function = find_symbol(builtin_table[i].name);
        ASSERT_NE(function, nullptr) << builtin_table[i].name;
        EXPECT_EQ(function->name, builtin_table[i].name);
        EXPECT_EQ(function->kind, SYM_FUNCTION);
        EXPECT_EQ(function->entry.argument_count, builtin_table[i].argument_count);
    }
}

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
    ASSERT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT) + 1);
    ASSERT_NE(variable("X"), nullptr);
    EXPECT_EQ(variable("X")->name, "x");
    EXPECT_EQ(variable("X")->value.number.to_string(), "2");
}

TEST_F(LanguageTest, AFailedLineLeavesTheTableAlone) {
    run("x = 1");
    // SQR lacks its argument here and the next line lacks a parenthesis; both fail before their
    // assignment runs, so y is not added and x stays 1.
    run("y = x + SQR");
    run("x = (x + 1");
    EXPECT_EQ(symbol_count(), static_cast<std::size_t>(BUILTIN_COUNT) + 1);
    EXPECT_EQ(run("x"), "1");
}

}  // namespace
