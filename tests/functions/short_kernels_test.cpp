// The short kernels' balls against MPFR at 400 bits: each must hold the true
// value of its argument, and be narrow (within 2^-90 of it, 27 digits, or
// for a large argument that times the argument, whose own double-double
// holds it to 2^-106 of it) away from the hard points, so that the short
// path decides nearly every call.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "functions/short_kernels.h"
#include "functions/short_precision.h"

namespace {

using mpfr_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct kernel_case {
    const char* name;
    short_kernel kernel;
    mpfr_function truth;
    double low, high;                // random arguments from here
    std::vector<const char*> hard;   // arguments whose ball may be wide
};

class big {
public:
    big() { mpfr_init2(v, 400); }
    ~big() { mpfr_clear(v); }
    big(const big&) = delete;
    big& operator=(const big&) = delete;
    mpfr_t v;
};

// Whether the ball holds the value; its relative radius goes to *relative.
bool holds(const dd_ball& ball, const big& value, double* relative) {
    big mid, distance;
    mpfr_set_d(mid.v, ball.mid.hi, MPFR_RNDN);
    mpfr_add_d(mid.v, mid.v, ball.mid.lo, MPFR_RNDN);   // exact at 400 bits
    mpfr_sub(distance.v, value.v, mid.v, MPFR_RNDN);
    mpfr_abs(distance.v, distance.v, MPFR_RNDN);
    *relative = ball.rad / mpfr_get_d(value.v, MPFR_RNDN);
    if (*relative < 0) *relative = -*relative;
    return mpfr_cmp_d(distance.v, ball.rad) <= 0;
}

void check(const kernel_case& c, const std::string& argument, bool narrow, double size = 1) {
    SCOPED_TRACE(std::string(c.name) + "(" + argument + ")");
    lf_set_precision(15);
    const std::optional<dd_ball> x = ball_of(lfloat(argument.c_str()));
    ASSERT_TRUE(x);
    const std::optional<dd_ball> y = c.kernel(*x);
    if (!y) {
        EXPECT_FALSE(narrow) << "no ball";
        return;
    }
    big in, truth;
    mpfr_set_str(in.v, argument.c_str(), 10, MPFR_RNDN);
    c.truth(truth.v, in.v, MPFR_RNDN);
    double relative = 0;
    EXPECT_TRUE(holds(*y, truth, &relative));
    if (narrow) {
        EXPECT_LT(relative, 0x1p-90 * std::max(1.0, size));
    }
}

const std::vector<kernel_case>& cases() {
    static const std::vector<kernel_case> all = {
        {"EXP", short_exp, mpfr_exp, -540, 540, {"1e-30", "-0.6931471805599453", "1.1"}},
        {"LOG", short_log, mpfr_log, 1e-6, 1e6, {"1.0000000000000001", "0.99999999999", "3"}},
        {"LN1P", short_log1p, mpfr_log1p, -6e-5, 6e-5, {"1e-25", "-1e-200", "0.00006"}},
        {"SQR", short_sqrt, mpfr_sqrt, 1e-9, 1e9, {"2", "4", "1e-200"}},
        {"SIN", short_sin, mpfr_sin, -1e5, 1e5, {"3.141592653589793", "1e-20", "355", "1"}},
        {"COS", short_cos, mpfr_cos, -1e5, 1e5, {"1.5707963267948966", "-7.85398163397448", "1"}},
        {"TAN", short_tan, mpfr_tan, -100, 100, {"1.5707963267948966", "3.1415926535898", "1"}},
        {"SEC", short_sec, mpfr_sec, -100, 100, {"1.5707963267948966", "3.1415926535897"}},
        {"COSEC", short_cosec, mpfr_csc, -100, 100, {"3.1415926535897932", "1e-20"}},
        {"COT", short_cot, mpfr_cot, -100, 100, {"1.5707963267948966", "1e-20"}},
        {"ARCTAN", short_arctan, mpfr_atan, -1e4, 1e4, {"1", "1.0000001", "0.0078125", "1e200"}},
        {"ARCSIN", short_arcsin, mpfr_asin, -0.999, 0.999, {"0.9999999999999", "-0.3", "0.5"}},
        {"ARCCOS", short_arccos, mpfr_acos, -0.999, 0.999, {"0.9999999999999", "-0.3", "0"}},
        {"SINH", short_sinh, mpfr_sinh, -500, 500, {"1e-10", "0.5", "-0.50000000000000001"}},
        {"COSH", short_cosh, mpfr_cosh, -500, 500, {"0", "1e-10", "2"}},
        {"TANH", short_tanh, mpfr_tanh, -200, 200, {"1e-10", "-0.5", "1", "30"}},
    };
    return all;
}

TEST(ShortKernels, BallsHoldTheTrueValueAndAreNarrow) {
    std::mt19937_64 random(20270104);
    for (const kernel_case& c : cases()) {
        std::uniform_real_distribution<double> spread(c.low, c.high);
        for (int i = 0; i < 300; ++i) {
            // Half the arguments near 0 on a log scale, where a reduction
            // or a cancellation would show.
            double v = spread(random);
            if (i % 2 && c.low < 0)
                v = std::ldexp(v / c.high * std::min(1.0, c.high),
                               -static_cast<int>(random() % 40));
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", v);
            check(c, text, true, std::fabs(v));
        }
        for (const char* argument : c.hard) check(c, argument, false);
    }
}

TEST(ShortKernels, PowerBallsHoldTheTrueValue) {
    lf_set_precision(15);
    const char* cases[][2] = {{"2", "0.3"},
                              {"2", "0.5"},
                              {"10", "-200.5"},
                              {"0.5", "700.25"},
                              {"1.0000001", "12345.678"},
                              {"7", "0.0000001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + "^" + c[1]);
        const std::optional<dd_ball> y =
            short_power(*ball_of(lfloat(c[0])), *ball_of(lfloat(c[1])));
        ASSERT_TRUE(y);
        big x, e, truth;
        mpfr_set_str(x.v, c[0], 10, MPFR_RNDN);
        mpfr_set_str(e.v, c[1], 10, MPFR_RNDN);
        mpfr_pow(truth.v, x.v, e.v, MPFR_RNDN);
        double relative = 0;
        EXPECT_TRUE(holds(*y, truth, &relative));
        EXPECT_LT(relative, 0x1p-80);   // y LOG x spreads the logarithm's error
    }
}

// A value on a rounding tie of the printed digits, or so near one that the
// ball cannot tell, is left to the general kernel; off the tie the ball
// decides, rounded to the working limbs.
TEST(ShortKernels, ABallAtATieDecidesNothing) {
    // 1.000005 lies on the tie of six digits, within 1e-16 of its double.
    EXPECT_FALSE(ball_rounded_as_shown(dd_ball{{1.000005, 0}, 1e-15}, 6, 2));
    const std::optional<lfloat> off = ball_rounded_as_shown(dd_ball{{1.0000104, 0}, 1e-25}, 6, 2);
    ASSERT_TRUE(off);
    lf_set_precision(6);
    EXPECT_EQ(off->to_string(), "1.00001");
    EXPECT_EQ(lf_to_exact_text(*off), "0.000000001000010400e9");
}

}   // namespace
