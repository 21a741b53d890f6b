// Checks every built-in against the reference results that
// tools/make-reference-vectors.py computed with an independent tool. A case
// passes when the printed result is one of the texts within one unit of its
// last digit of the true value (or the expected error number).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "functions.h"

namespace {

struct reference_case {
    int precision;
    std::string call, expected;
    std::vector<std::string> accepted;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::vector<reference_case> load_cases() {
    std::vector<reference_case> cases;
    std::ifstream in(TARVIX_REFERENCE_VECTORS);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = split(line, '\t');
        if (f.size() < 4) continue;
        cases.push_back({std::stoi(f[0]), f[1], f[2], split(f[3], ' ')});
    }
    return cases;
}

// Evaluates "NAME", "NAME(a)", "NAME(a,b)" or "x^y" with literal arguments at
// the working precision; errors come back as "ERR<number>".
std::string evaluate(const std::string& call) {
    try {
        lfloat result;
        std::size_t caret = call.find('^');
        if (caret != std::string::npos) {
            auto strip = [](std::string s) {
                if (!s.empty() && s.front() == '(') s = s.substr(1, s.size() - 2);
                return s;
            };
            result = lf_power(lfloat(strip(call.substr(0, caret)).c_str()),
                              lfloat(call.substr(caret + 1).c_str()));
            return result.to_string();
        }
        std::size_t open = call.find('(');
        std::string name = call.substr(0, open);
        std::vector<std::string> args;
        if (open != std::string::npos) args = split(call.substr(open + 1, call.size() - open - 2), ',');
        for (const builtin_function* row = builtin_table; row->name; ++row) {
            if (name != row->name) continue;
            if (static_cast<int>(args.size()) != row->argument_count) return "wrong argument count";
            switch (row->argument_count) {
            case 0: result = row->handler.none(); break;
            case 1: result = row->handler.one(lfloat(args[0].c_str())); break;
            default: result = row->handler.two(lfloat(args[0].c_str()), lfloat(args[1].c_str())); break;
            }
            return result.to_string();
        }
        return "no such function";
    } catch (const lf_exception& e) {
        return "ERR" + std::to_string(e.code);
    }
}

TEST(ReferenceVectors, DataIsThere) {
    std::vector<reference_case> cases = load_cases();
    EXPECT_GT(cases.size(), 1000u);
    for (int p : {6, 15, 16, 30, 100, 500, 2000}) {
        bool found = false;
        for (const reference_case& c : cases) found = found || c.precision == p;
        EXPECT_TRUE(found) << "no case at " << p << " digits";
    }
}

class ReferenceVectors : public testing::TestWithParam<int> {};

TEST_P(ReferenceVectors, PrintedResultIsWithinOneUnit) {
    const int precision = GetParam();
    int checked = 0;
    for (const reference_case& c : load_cases()) {
        if (c.precision != precision) continue;
        lf_set_precision(precision);
        std::string got = evaluate(c.call);
        ++checked;
        bool ok = false;
        for (const std::string& a : c.accepted) ok = ok || a == got;
        EXPECT_TRUE(ok) << precision << " digits: " << c.call << " printed " << got
                        << "\n  expected " << c.expected;
    }
    lf_set_precision(15);
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Digits, ReferenceVectors, testing::Values(6, 15, 16, 30, 100, 500, 2000),
                         [](const testing::TestParamInfo<int>& param) {
                             return "P" + std::to_string(param.param);
                         });

}  // namespace
