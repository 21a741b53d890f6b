// Linked into every GoogleTest program: a malformed number literal in the
// program or in a test stops the run with its text, instead of reading as
// zero unnoticed.
#include <cstdio>
#include <cstdlib>

#include "number/lfloat.h"

namespace {

void fail_on_malformed_literal(const char* text) {
    std::fprintf(stderr, "malformed number literal: \"%s\"\n", text);
    std::abort();
}

const bool installed = (lf_set_malformed_literal_handler(fail_on_malformed_literal), true);

}   // namespace
