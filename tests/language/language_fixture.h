// A fresh evaluator for each test: the built-ins, no variables, 15 digits.
// Every line must leave no temporaries behind, whatever its outcome.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "language/language.h"
#include "language/symbols.h"

class LanguageTest : public ::testing::Test {
protected:
    std::string run(std::string_view line) {
        std::string output = calc.evaluate(line).text;
        EXPECT_EQ(temporary_count(), 0u) << "after the line " << line;
        return output;
    }

    evaluator calc;

    const CSymbol* variable(const char* name) {
        const CSymbol* symbol = find_symbol(name);
        return symbol && symbol->kind == SYM_VARIABLE ? symbol : nullptr;
    }
};

struct line_case {
    const char* line;
    const char* output;
};

inline void PrintTo(const line_case& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}
