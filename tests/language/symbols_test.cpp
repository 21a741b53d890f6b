#include "language_fixture.h"

namespace {

TEST_F(LanguageTest, BuiltinsAreEnteredOnceInTableOrder) {
    register_builtins();
    ASSERT_EQ(symbol_table.size(), static_cast<std::size_t>(BUILTIN_COUNT));
    for (int i = 0; i < BUILTIN_COUNT; ++i) {
        EXPECT_EQ(symbol_table[i].name, builtin_table[i].name);
        EXPECT_EQ(symbol_table[i].kind, SYM_FUNCTION);
        EXPECT_EQ(symbol_table[i].entry.argument_count, builtin_table[i].argument_count);
    }
}

TEST_F(LanguageTest, FindSymbolFoldsOnlyLetterCase) {
    const CSymbol* sin = &symbol_table[31];
    ASSERT_EQ(sin->name, "SIN");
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
    ASSERT_EQ(symbol_table.size(), static_cast<std::size_t>(BUILTIN_COUNT) + 1);
    EXPECT_EQ(symbol_table.back().name, "x");
    EXPECT_EQ(symbol_table.back().value.number.to_string(), "2");
}

TEST_F(LanguageTest, AFailedLineLeavesTheTableAlone) {
    run("x = 1");
    run("y = x + SQR");
    run("x = (x + 1");
    EXPECT_EQ(symbol_table.size(), static_cast<std::size_t>(BUILTIN_COUNT) + 1);
    EXPECT_EQ(run("x"), "1");
}

}  // namespace
