// A fresh language for each test: the built-ins, no variables, 15 digits.
// Every line must leave temporaries empty, whatever its outcome.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "language.h"

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_builtins();
        clear_variables();
        lf_set_precision(15);
    }

    std::string run(std::string_view line) {
        std::string output = evaluate(line);
        EXPECT_TRUE(temporaries.empty()) << "after the line " << line;
        return output;
    }

    const CSymbol* variable(const char* name) {
        const CSymbol* symbol = find_symbol(name);
        return symbol && symbol->kind == SYM_VARIABLE ? symbol : nullptr;
    }
};

struct line_case {
    const char* line;
    const char* output;
};

inline void PrintTo(const line_case& c, std::ostream* os) { *os << '"' << c.line << '"'; }
