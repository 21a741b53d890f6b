// MPFR as a peer in bench/compare_peers.py: evaluates one line of Tarvix's
// syntax (numbers, + - * / ^, brackets, PI and the built-ins the comparison
// uses) COUNT times at DIGITS significant digits and prints each result's
// decimal text, as the peers are timed.
//
//     mpfr_peer DIGITS COUNT 'LINE'
//
// Precision round((DIGITS + 1) * log2 10) bits, round to nearest; the text
// from mpfr_get_str with DIGITS digits. The line is parsed on every
// evaluation, by recursive descent, as a calculator reads its input. Written
// in the C subset, as a C user of MPFR would write it.
#include <mpfr.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static mpfr_prec_t bits;
static const char* at;   // the parser's position

static void fail(const char* what) {
    fprintf(stderr, "mpfr_peer: %s at \"%s\"\n", what, at);
    exit(2);
}

static void skip_blanks(void) {
    while (*at == ' ') ++at;
}

static void expression(mpfr_t r);

typedef int (*unary)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// INT is the floor.
static int floor_of(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) {
    return mpfr_rint(r, x, MPFR_RNDD);
}

static const struct {
    const char* name;
    unary apply;
} builtins[] = {
    {"INT", floor_of},     {"COT", mpfr_cot},     {"SEC", mpfr_sec},   {"SQR", mpfr_sqrt},
    {"EXP", mpfr_exp},     {"LOG10", mpfr_log10}, {"LOG", mpfr_log},   {"ARCTAN", mpfr_atan},
    {"ARCSIN", mpfr_asin}, {"ARCCOS", mpfr_acos}, {"SINH", mpfr_sinh}, {"COSH", mpfr_cosh},
    {"TANH", mpfr_tanh},   {"SIN", mpfr_sin},     {"COS", mpfr_cos},   {"TAN", mpfr_tan},
};

// primary: number | ( expression ) | PI | NAME ( expression )
static void primary(mpfr_t r) {
    skip_blanks();
    if (*at == '(') {
        ++at;
        expression(r);
        skip_blanks();
        if (*at++ != ')') fail("')' expected");
        return;
    }
    if (isdigit(static_cast<unsigned char>(*at)) || *at == '.') {
        char* end;
        mpfr_strtofr(r, at, &end, 10, MPFR_RNDN);
        if (end == at) fail("number expected");
        at = end;
        return;
    }
    if (strncmp(at, "PI", 2) == 0 && !isalpha(static_cast<unsigned char>(at[2]))) {
        at += 2;
        mpfr_const_pi(r, MPFR_RNDN);
        return;
    }
    for (size_t k = 0; k < sizeof builtins / sizeof builtins[0]; ++k) {
        const size_t n = strlen(builtins[k].name);
        if (strncmp(at, builtins[k].name, n) == 0 && at[n] == '(') {
            at += n;
            primary(r);
            builtins[k].apply(r, r, MPFR_RNDN);
            return;
        }
    }
    fail("unknown name");
}

// power: primary [^ power], right-associative
static void power(mpfr_t r) {
    primary(r);
    skip_blanks();
    if (*at == '^') {
        ++at;
        mpfr_t e;
        mpfr_init2(e, bits);
        power(e);
        mpfr_pow(r, r, e, MPFR_RNDN);
        mpfr_clear(e);
    }
}

// signed: [-] power
static void signed_power(mpfr_t r) {
    skip_blanks();
    if (*at == '-') {
        ++at;
        signed_power(r);
        mpfr_neg(r, r, MPFR_RNDN);
        return;
    }
    power(r);
}

static void term(mpfr_t r) {
    signed_power(r);
    mpfr_t b;
    mpfr_init2(b, bits);
    for (skip_blanks(); *at == '*' || *at == '/'; skip_blanks()) {
        const char op = *at++;
        signed_power(b);
        if (op == '*')
            mpfr_mul(r, r, b, MPFR_RNDN);
        else
            mpfr_div(r, r, b, MPFR_RNDN);
    }
    mpfr_clear(b);
}

static void expression(mpfr_t r) {
    term(r);
    mpfr_t b;
    mpfr_init2(b, bits);
    for (skip_blanks(); *at == '+' || *at == '-'; skip_blanks()) {
        const char op = *at++;
        term(b);
        if (op == '+')
            mpfr_add(r, r, b, MPFR_RNDN);
        else
            mpfr_sub(r, r, b, MPFR_RNDN);
    }
    mpfr_clear(b);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: mpfr_peer DIGITS COUNT LINE\n");
        return 2;
    }
    const int digits = atoi(argv[1]);
    const long count = atol(argv[2]);
    bits = static_cast<mpfr_prec_t>(std::lround((digits + 1) * std::log2(10.0)));

    mpfr_t r;
    mpfr_init2(r, bits);
    std::vector<char> buffer(digits + 2);
    char* text = buffer.data();
    for (long k = 0; k < count; ++k) {
        at = argv[3];
        expression(r);
        skip_blanks();
        if (*at != '\0') fail("end of line expected");
        mpfr_exp_t e;
        mpfr_get_str(text, &e, 10, digits, r, MPFR_RNDN);
        printf("%s e%ld\n", text, static_cast<long>(e));
    }
    mpfr_clear(r);
    return 0;
}
