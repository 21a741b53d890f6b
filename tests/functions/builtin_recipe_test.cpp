// What follows from the built-in table: every row's name is in the fuzz
// dictionaries, the help and the reference vectors, and the count written
// out in prose is the table's. Adding a row without them fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "functions/functions.h"

namespace {

std::string source_file(const std::string& path) {
    std::ifstream in(std::string(TARVIX_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text holds the name as a word of its own (LOG not in LOG10).
bool names(const std::string& text, const std::string& name) {
    return std::regex_search(text, std::regex("(^|[^A-Z0-9_])" + name + "($|[^A-Z0-9_])"));
}

// Every row that takes arguments and follows a slope has a bound for it, so
// that a call works on balls (a built-in without one would raise 1001 on
// NEG(1/3)). A test rather than a static_assert: GCC does not fold the
// comparison of a function's address with null under -fsanitize=undefined.
TEST(BuiltinRecipe, EveryRowOnASlopeHasItsBound) {
    for (int k = 0; k < BUILTIN_COUNT; ++k) {
        const builtin_function& row = builtin_table[k];
        if (row.traits.ball != ball_rule::slope) continue;
        const bool bounded = row.argument_count == 1   ? row.traits.slope != nullptr
                             : row.argument_count == 2 ? row.traits.spread != nullptr
                                                       : true;
        EXPECT_TRUE(bounded) << row.name;
    }
}

TEST(BuiltinRecipe, EveryRowIsNamedWhereItIsUsed) {
    struct place {
        const char* path;
        bool inputs;   // whether the inputs (RND, DATE, TIME, MAXNUM) belong there
    };
    const place places[] = {
        {"fuzz/line.dict", true},
        {"fuzz/differential.dict", false},
        {"ui/help/index.html", true},
        {"ui/help/index.en.html", true},
        {"tests/functions/data/reference_vectors.txt", false},
        {"tools/make-reference-vectors.py", false},
    };
    for (const place& p : places) {
        const std::string text = source_file(p.path);
        for (int k = 0; k < BUILTIN_COUNT; ++k) {
            const builtin_function& row = builtin_table[k];
            if (!p.inputs && row.traits.exact == exact_rule::input) continue;
            EXPECT_TRUE(names(text, row.name)) << row.name << " is missing from " << p.path;
        }
    }
}

TEST(BuiltinRecipe, TheCountInProseIsTheTables) {
    const std::regex count(R"((\d+)\s+built-in\s+functions|(\d+)の組み込み関数)");
    for (const char* path :
         {"README.md", "packaging/man/tarvix.1", "packaging/org.fendrel.Tarvix.metainfo.xml.in",
          "packaging/CMakeLists.txt"}) {
        const std::string text = source_file(path);
        int found = 0;
        for (std::sregex_iterator m(text.begin(), text.end(), count), end; m != end; ++m, ++found)
            EXPECT_EQ(std::stoi((*m)[1].matched ? (*m)[1] : (*m)[2]), BUILTIN_COUNT) << path;
        EXPECT_GT(found, 0) << path << " states no count";
    }
}

}   // namespace
