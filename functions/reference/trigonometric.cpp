// PI, the trigonometric functions and the angle conversions.
//
// Below 2*PI, SIN and COS fold their argument into [0, PI/4] with the kept PI
// and sum a Taylor series there. Where that folding would cancel most of the
// digits, and for every argument from 2*PI up, the argument is reduced modulo
// pi/2 with pi carried to as many extra limbs as the reduction consumes.
#include <algorithm>

#include "reference.h"
#include "working_precision.h"

namespace reference {

namespace {

// Gauss-Legendre with t scaled by 4, at the current precision. Besides a > b,
// the loop also ends once a stops falling: rounding can leave a one half unit
// above b for good.
lfloat gauss_legendre_pi()
{
    lfloat a("1");
    lfloat b = lf_one / lf_sqr(lf_two);
    lfloat t("1");
    lfloat p("4");
    for (;;) {
        lfloat l = a;
        a = (a + b) / lf_two;
        b = lf_sqr(l * b);
        lfloat step = a - l;
        t = t - (p * step) * step;
        p = p * lf_two;
        if (lf_compare(&a, &b) <= 0 || step.is_zero())
            break;
    }
    return ((a * a) * lf_four) / t;
}

// The kept pi: computed once with two guard limbs at the largest precision
// asked for so far, and handed out rounded to the precision in force, so a
// change of precision gets what a first call there would compute.
struct kept_pi {
    lfloat accurate;
    int accurate_limbs = 0;
    lfloat rounded;
    int rounded_limbs = 0;
};

kept_pi& pi_store()
{
    static kept_pi store;
    return store;
}

lfloat half_pi() { return lf_pi() / lf_two; }
lfloat quarter_pi() { return lf_pi() / lf_four; }

lfloat negated(lfloat x)
{
    x.lf_negate();
    return x;
}

// Sums s + w/f - w*x2/(f*n*(n+1)) + ... until a term leaves the sum
// unchanged: the common tail of the sine and cosine series, whose terms are
// the signed powers over the factorials held in f.
lfloat sum_series(lfloat s, lfloat w, const lfloat& square, lfloat f, lfloat n)
{
    for (;;) {
        lfloat old = s;
        s = s + w / f;
        w.lf_negate();
        w = w * square;
        f = (f * n) * (n + lf_one);
        n = n + lf_two;
        if (lf_compare(&s, &old) == 0)
            return s;
    }
}

// Taylor series on [0, PI/4] (a little beyond is harmless).
lfloat sin_series(const lfloat& b)
{
    static const lfloat three("3");
    const lfloat v = b * b;
    return sum_series(b, negated(b) * v, v, three * lf_two, lfloat("4"));
}

lfloat cos_series(const lfloat& d)
{
    const lfloat c = d * d;
    return sum_series(lfloat("1"), negated(c), c, lfloat("2"), lfloat("3"));
}

// ---- Reduction modulo pi/2 with guard limbs -------------------------------

// sin or cos of x >= 0 (cosine when `cosine`), right to the working precision:
// x = n * pi/2 + r with |r| <= pi/4, pi carried far enough that r keeps
// lf_prec_limbs + 1 correct limbs whatever the cancellation.
lfloat reduced_sin_cos(const lfloat& x, bool cosine)
{
    const int working_limbs = lf_prec_limbs;
    const int whole_limbs = std::max(x.exp(), 1);
    int extra = whole_limbs + 3;
    lfloat r;
    int quadrant = 0;
    for (;;) {
        guard_precision guard(extra);
        lfloat half = half_pi();
        lfloat n = lf_int(x / half + lfloat("0.5"));
        r = x - n * half;
        // n mod 4 is its units limb mod 4, as 4 divides 10^9.
        int units = n.exp() - 1;
        quadrant = (!n.is_zero() && units < n.length()) ? n.limbs()[units] % 4 : 0;
        // r carries about 9 * (whole_limbs + 1 - lf_prec_limbs) of absolute
        // error; retry with more limbs when it lost too many to cancellation.
        const long long wanted = static_cast<long long>(lf_prec_limbs) - extra + 1;
        const long long have = r.is_zero() ? -1 : static_cast<long long>(r.exp()) + lf_prec_limbs - whole_limbs - 1;
        if (have >= wanted)
            break;
        if (extra > 2 * (working_limbs + whole_limbs) + 16)
            break;   // a safety net: no argument below 10^2007 comes near it
        extra += r.is_zero() ? extra : static_cast<int>(wanted - have) + 1;
    }
    lfloat value;
    {
        guard_precision guard(2);
        lfloat arg = lf_rounded(r);
        const bool use_cos = (quadrant % 2 == 0) == cosine;
        value = use_cos ? cos_series(arg) : sin_series(arg);
        // sin: +sin, +cos, -sin, -cos; cos: +cos, -sin, -cos, +sin.
        const bool negative = cosine ? (quadrant == 1 || quadrant == 2) : (quadrant >= 2);
        if (negative)
            value.lf_negate();
    }
    return lf_rounded(value);
}

// Beyond this the reduction would need pi to more limbs than is sensible.
constexpr int largest_reducible_exp = 223;   // |x| < 10^2007

// ---- The folding into [0, PI/4] --------------------------------------------

// A folded argument that came out of a subtraction near a multiple of PI/2
// carries the kept PI's rounding as absolute error; when that error would show
// in the shown digits of its sine, the caller reduces x with guard limbs
// instead. An exact zero stays: COS(PI/2) is 0 and TAN(PI/2) an error.
struct folded {
    lfloat value;
    bool needs_reduction = false;
};

folded sin_of_folded(const lfloat& r, bool subtracted)
{
    if (subtracted && !r.is_zero() && -lf_leading_exponent(r) >= lf_spare_digits())
        return {lfloat(), true};
    return {sin_series(r), false};
}

folded negate(folded f)
{
    f.value.lf_negate();
    return f;
}

// Each stage narrows the argument and passes it on, never back, so the
// folding ends even where rounding puts PI/2 - b above PI/4:
// stage a takes [0, 2pi), stage b [0, pi], stage c [0, pi/2].
folded sin_c(const lfloat& b, bool subtracted)
{
    lfloat quarter = quarter_pi();
    if (lf_compare(&b, &quarter) > 0)
        return {cos_series(half_pi() - b), false};
    return sin_of_folded(b, subtracted);
}

folded cos_c(const lfloat& d)
{
    lfloat quarter = quarter_pi();
    if (lf_compare(&d, &quarter) > 0)
        return sin_of_folded(half_pi() - d, true);
    return {cos_series(d), false};
}

folded sin_b(const lfloat& b, bool subtracted)
{
    lfloat half = half_pi();
    if (lf_compare(&b, &half) > 0)
        return cos_c(b - half);
    return sin_c(b, subtracted);
}

folded cos_b(const lfloat& d)
{
    lfloat half = half_pi();
    if (lf_compare(&d, &half) > 0)
        return negate(sin_c(d - half, true));
    return cos_c(d);
}

folded sin_a(const lfloat& b)
{
    lfloat pi = lf_pi();
    if (lf_compare(&b, &pi) > 0)
        return negate(sin_b(b - pi, true));
    return sin_b(b, false);
}

folded cos_a(const lfloat& d)
{
    lfloat pi = lf_pi();
    if (lf_compare(&d, &pi) > 0)
        return negate(cos_b(d - pi));
    return cos_b(d);
}

bool below_two_pi(const lfloat& x)
{
    lfloat two_pi = lf_pi() * lf_two;
    return lf_compare(&x, &two_pi) < 0;
}

lfloat sin_of_non_negative(const lfloat& x)
{
    if (below_two_pi(x)) {
        folded f = sin_a(x);
        if (!f.needs_reduction)
            return f.value;
    } else if (x.exp() > largest_reducible_exp) {
        lf_raise(lf_errors::overflow);
    }
    return reduced_sin_cos(x, false);
}

}  // namespace

lfloat lf_pi()
{
    kept_pi& store = pi_store();
    if (store.rounded_limbs != lf_prec_limbs) {
        if (store.accurate_limbs < lf_prec_limbs + 2) {
            lfloat pi;
            {
                guard_precision guard(2);
                pi = gauss_legendre_pi();
            }
            store.accurate = pi;
            store.accurate_limbs = lf_prec_limbs + 2;
        }
        store.rounded = lf_rounded(store.accurate);
        store.rounded_limbs = lf_prec_limbs;
    }
    return store.rounded;
}

lfloat lf_sin(const lfloat& x)
{
    if (x.sign() < 0)
        return negated(sin_of_non_negative(negated(x)));
    return sin_of_non_negative(x);
}

lfloat lf_cos(const lfloat& x)
{
    lfloat d = lf_abs(x);
    if (below_two_pi(d)) {
        folded f = cos_a(d);
        if (!f.needs_reduction)
            return f.value;
    } else if (d.exp() > largest_reducible_exp) {
        lf_raise(lf_errors::overflow);
    }
    return reduced_sin_cos(d, true);
}

lfloat lf_tan(const lfloat& x)
{
    lfloat c = lf_cos(x);
    if (c.is_zero())
        lf_raise(lf_errors::tan_undefined);
    return lf_sin(x) / c;
}

lfloat lf_sec(const lfloat& x)
{
    return lf_one / lf_cos(x);
}

lfloat lf_cosec(const lfloat& x)
{
    return lf_one / lf_sin(x);
}

lfloat lf_cot(const lfloat& x)
{
    lfloat s = lf_sin(x);
    lfloat c = lf_cos(x);
    return c / s;
}

lfloat lf_deg(const lfloat& x)
{
    static const lfloat degrees("180.0");
    return (x * degrees) / lf_pi();
}

lfloat lf_rad(const lfloat& x)
{
    static const lfloat degrees("180");
    return (x * lf_pi()) / degrees;
}

}  // namespace reference
