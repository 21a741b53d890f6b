// Whole lines against their true values rounded once
// (tests/language/data/line_vectors.txt and edge_vectors.txt, written from
// mpmath by tools/make-line-vectors.py and make-edge-vectors.py).
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/language/language_fixture.h"

namespace {

struct line_vector {
    int precision;
    std::string line, expected, kind;   // kind: exact or ball, or the edge's family
};

std::vector<line_vector> read_vectors(const char* path) {
    std::ifstream in(path);
    std::vector<line_vector> out;
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        line_vector v;
        std::string precision;
        std::getline(fields, precision, '\t');
        std::getline(fields, v.line, '\t');
        std::getline(fields, v.expected, '\t');
        std::getline(fields, v.kind, '\t');
        v.precision = std::stoi(precision);
        out.push_back(v);
    }
    return out;
}

class LineVectors : public LanguageTest {
protected:
    void expect_true_values(const char* path, std::size_t at_least) {
        const std::vector<line_vector> vectors = read_vectors(path);
        ASSERT_GT(vectors.size(), at_least);
        for (const line_vector& v : vectors) {
            calc.set_precision(v.precision);
            EXPECT_EQ(run(v.line), v.expected)
                << v.line.substr(0, 60) << " at " << v.precision << " digits (" << v.kind << ")";
        }
    }
};

// Rational lines ("exact") and lines with transcendental parts ("ball").
TEST_F(LineVectors, LinesPrintTheirTrueValueRoundedOnce) {
    expect_true_values(TARVIX_LINE_VECTORS, 50);
}

// Huge arguments, long literals, terms below the range, values on jumps and
// ties, deep cancellations.
TEST_F(LineVectors, LinesAtTheEdgesPrintTheirTrueValue) {
    // Within a budget that a sanitizer build on a loaded machine does not
    // spend either: the deepest, INT(LOG10(10^20000-1)), takes 0.6 s here.
    calc.set_work_budget(30);
    expect_true_values(TARVIX_EDGE_VECTORS, 30);
}

}   // namespace
