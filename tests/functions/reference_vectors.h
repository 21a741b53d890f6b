// The reference results that tools/make-reference-vectors.py computed with
// mpmath (tests/functions/data/reference_vectors.txt), and calls written as
// text: "NAME", "NAME(a)", "NAME(a,b)" or "x^y" with number literals.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/functions/mpfr_oracle.h"

struct reference_case {
    int precision;
    std::string call, expected;
    std::vector<std::string> accepted;
};

inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

inline std::vector<reference_case> load_reference_cases() {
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

// Every precision the reference vectors hold a case at, in rising order.
inline std::vector<int> reference_precisions() {
    std::vector<int> precisions;
    for (const reference_case& c : load_reference_cases())
        if (std::find(precisions.begin(), precisions.end(), c.precision) == precisions.end())
            precisions.push_back(c.precision);
    std::sort(precisions.begin(), precisions.end());
    return precisions;
}

// A call's row and literal arguments (read at the working precision).
struct parsed_call {
    int row = -1;
    std::vector<lfloat> args;
};

inline parsed_call parse_call(const std::string& call) {
    parsed_call parsed;
    const std::size_t caret = call.find('^');
    if (caret != std::string::npos) {
        std::string base = call.substr(0, caret);
        if (!base.empty() && base.front() == '(') base = base.substr(1, base.size() - 2);
        parsed.row = POWER_ROW;
        parsed.args = {lfloat(base.c_str()), lfloat(call.substr(caret + 1).c_str())};
        return parsed;
    }
    const std::size_t open = call.find('(');
    parsed.row = find_row(call.substr(0, open));
    if (open != std::string::npos)
        for (const std::string& a : split(call.substr(open + 1, call.size() - open - 2), ','))
            parsed.args.emplace_back(a.c_str());
    if (parsed.row >= 0 && row_argument_count(parsed.row) != static_cast<int>(parsed.args.size()))
        parsed.row = -1;
    return parsed;
}

// The name a call's row goes by ("^" for the power).
inline std::string name_of_call(const std::string& call) {
    if (call.find('^') != std::string::npos) return "^";
    return call.substr(0, call.find('('));
}
