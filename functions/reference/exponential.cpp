// Square root, logarithms, the exponential and the power operator: the
// reference copy (see reference.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "reference.h"
#include "working_precision.h"

namespace reference {

namespace {

// ln 2 and ln 10 rounded to 2060 significant digits, computed with mpmath:
//   python3 -c "import mpmath; mpmath.mp.dps=2100; print(mpmath.nstr(mpmath.log(2), 2060, strip_zeros=False))"
// (and the same for mpmath.log(10)).
const char ln2_text[] =
    "0.6931471805599453094172321214581765680755001343602552541206800094933936219696947156058633"
    "269964186875420014810205706857336855202357581305570326707516350759619307275708283714351903"
    "070386238916734711233501153644979552391204751726815749320651555247341395258829504530070953"
    "263666426541042391578149520437404303855008019441706416715186447128399681717845469570262716"
    "310645461502572074024816377733896385506952606683411372738737229289564935470257626520988596"
    "932019650585547647033067936544325476327449512504060694381471046899465062201677204245245296"
    "126879465461931651746813926725041038025462596568691441928716082938031727143677826548775664"
    "850856740776484514644399404614226031930967354025744460703080960850474866385231381816767514"
    "386674766478908814371419854942315199735488037516586127535291661000710535582498794147295092"
    "931138971559982056543928717000721808576102523688921324497138932037843935308877482597017155"
    "910708823683627589842589185353024363421436706118923678919237231467232172053401649256872747"
    "782344535347648114941864238677677440606956265737960086707625719918473402265146283790488306"
    "203306114463007371948900274364396500258093651944304119115060809487930678651588709006052034"
    "684297361938412896525565396860221941229242075743217574890977067526871158170511370091589426"
    "654785959648906530584602586683829400228330053820740056770530467870018416240441883323279838"
    "634900156312188956065055315127219939833203075140842609147900126516824344389357247278820548"
    "627155274187724300248979454019618723398086083166481149093066751933931289043164137068139777"
    "649817697486890388778999129650361927071088926410523092478391737350122984242049956893599220"
    "660220465494151061391878857442455775102068370308666194808964121868077902081815885800016881"
    "159730561866761991873952007667192145922367206025395954365416553112951759899400560003665135"
    "675690512459268257439464831683326249018038242408242314523061409638057007025513877026817851"
    "630690255137032340538021450190153740295099422629957796474271381573638017298739407042421799"
    "7226696297993931270693574724049338653087975872169964512944649188377115670167859880"
    ;
const char ln10_text[] =
    "2.3025850929940456840179914546843642076011014886287729760333279009675726096773524802359972"
    "050895982983419677840422862486334095254650828067566662873690987816894829072083255546808437"
    "998948262331985283935053089653777326288461633662222876982198867465436674744042432743651550"
    "489343149393914796194044002221051017141748003688084012647080685567743216228355220114804663"
    "715659121373450747856947683463616792101806445070648000277502684916746550586856935673420670"
    "581136429224554405758925724208241314695689016758940256776311356919292033376587141660230105"
    "703089634572075440370847469940168269282808481184289314848524948644871927809676271275775397"
    "027668605952496716674183485704422507197965004714951050492214776567636938662976979522110718"
    "264549734772662425709429322582798502585509785265383207606726317164309505995087807523710333"
    "101197857547331541421808427543863591778117054309827482385045648019095610299291824318237525"
    "357709750539565187697510374970888692180205189339507238539205144634197265287286965110862571"
    "492198849978748873771345686209167058498078280597511938544450099781311469159346662410718466"
    "923101075984383191912922307925037472986509290098803919417026544168163357275557031515961135"
    "648465461908970428197633658369837163289821744073660091621778505417792763677311450417821376"
    "601110107310423978325218948988175979217986663943195239368559164471182467532456309125287783"
    "309636042629821530408745609277607266413547875766162629265682987049579549139549180492090694"
    "385807900327630179415031178668620924085379498612649334793548717374516758095370882810674524"
    "401058924449764796860751202757241818749893959716431055188481952883307466993178146349300003"
    "212003277656541304726218839705967944579434683432183953044148448037013057536742621536755798"
    "147704580314136377932362915601281853364984669422614652064599420729171193706024449293580370"
    "077189810973625332245483669885055282859661928050984471751985036666808749704969822732202448"
    "233430971691111368135884186965493237149969419796878030088504089796185987565798948364452120"
    "436982164152929878117429733325886079159125109671875109292484750239305726654462762"
    ;

// Reads a constant text with every digit kept, whatever the working precision.
lfloat read_long(const char* text) {
    guard_precision guard(300);   // 2700 more digits: more than the texts hold
    return lfloat(text);
}

}  // namespace

const lfloat& ln2_long() {
    static const lfloat value = read_long(ln2_text);
    return value;
}

const lfloat& ln10_long() {
    static const lfloat value = read_long(ln10_text);
    return value;
}

namespace {

// SQR and the logarithm's scaling keep the plain iterations for arguments
// whose exponent lies within this many limbs of 1 (|x| between about 10^-36
// and 10^36); further out they start from the exponent, so that the number
// of passes is bounded by the precision alone.
constexpr int PLAIN_LIMBS = 4;

bool far_from_one(const lfloat& x) { return x.exp() > PLAIN_LIMBS || x.exp() < -PLAIN_LIMBS; }

// The constants of the logarithm's scaling. The roots are rebuilt whenever
// the working precision differs from the one they were built at, exactly as
// a first call at that precision builds them.
struct log_scaling {
    lfloat ten_to_the_tenth{"1e10"};
    lfloat k1024{"1024"};
    lfloat sqrt2;
    lfloat sqrt_half;
    int built_limbs = 0;
};

const log_scaling& scaling() {
    static log_scaling s;
    if (s.built_limbs != lf_prec_limbs) {
        s.sqrt2 = lf_sqr(lf_two);
        s.sqrt_half = lf_sqr(lfloat("0.5"));
        s.built_limbs = lf_prec_limbs;
    }
    return s;
}

lfloat integer_value(long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", n);
    return lfloat(text);
}

}  // namespace

lfloat lf_sqr(const lfloat& x) {
    if (x.sign() < 0) lf_raise(lf_errors::sqr_domain);
    if (x.is_zero()) return lfloat();
    // Far from 1, take the root of x / 10^(18 j), whose exponent is 0 or 1,
    // and shift the result by j limbs: both steps are exact.
    int j = 0;
    lfloat m(x);
    if (far_from_one(x)) {
        j = x.exp() >= 0 ? x.exp() / 2 : -((1 - x.exp()) / 2);
        m = lf_scaled(x, -2 * j);
    }
    lfloat d = lf_compare(&m, &lf_one) > 0 ? m : lf_one;
    lfloat c;
    do {
        c = d;
        d = (m / d + d) / lf_two;
    } while (lf_compare(&d, &c) < 0);
    c = lf_scaled(c, j);
    return c;
}

void lf_log_reduce(const lfloat& x, lfloat& y, lfloat& k) {
    const log_scaling& s = scaling();
    lfloat e(lf_one);
    lfloat f(x);
    k = lf_zero;
    if (far_from_one(x)) {
        // Start at k = floor(log2 x), estimated from the leading limbs and the
        // exponent, then settle f = x / 2^k into [sqrt 0.5, sqrt 2].
        double lead = x.limbs()[0] + (x.length() > 1 ? x.limbs()[1] / 1e9 : 0.0);
        const long long k0 =
            static_cast<long long>(std::floor(std::log2(lead) + 9.0 * (x.exp() - 1) * std::log2(10.0)));
        k = integer_value(k0);
        e = k0 >= 0 ? lf_ipow(lf_two, k) : lf_ipow(lfloat("0.5"), integer_value(-k0));
        f = x / e;
        while (lf_compare(&f, &s.sqrt2) > 0) {
            e = e * lf_two;
            k = k + lf_one;
            f = f / lf_two;
        }
        while (lf_compare(&f, &s.sqrt_half) < 0) {
            e = e / lf_two;
            k = k - lf_one;
            f = f * lf_two;
        }
    } else {
        const lfloat ten("10");
        while (lf_compare(&f, &s.ten_to_the_tenth) > 0) {
            e = e * s.k1024;
            k = k + ten;
            f /= s.k1024;
        }
        if (lf_compare(&x, &s.sqrt2) > 0) {
            while (lf_compare(&f, &s.sqrt2) > 0) {
                e = e * lf_two;
                k = k + lf_one;
                f = f / lf_two;
            }
        } else if (lf_compare(&x, &s.sqrt_half) < 0 && lf_compare(&f, &s.sqrt_half) < 0) {
            do {
                e = e / lf_two;
                k = k - lf_one;
                f = f * lf_two;
            } while (lf_compare(&f, &s.sqrt_half) < 0);
        }
    }
    y = x / e;
}

lfloat lf_log(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log_domain);
    if (lf_compare(&x, &lf_one) == 0) return lf_zero;
    lfloat y, k;
    lf_log_reduce(x, y, k);
    lfloat d = (y - lf_one) / (y + lf_one);
    const lfloat e = d * d;
    lfloat f(lf_one);
    lfloat g(d);
    lfloat h;
    do {
        f = f + lf_two;
        h = g;
        d = d * e;
        g = g + d / f;
    } while (lf_compare(&g, &h) != 0);
    return k * ln2_long() + g * lf_two;
}

lfloat lf_log10(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log10_domain);
    return lf_log(x) / ln10_long();
}

lfloat lf_log2(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log2_domain);
    return lf_log(x) / ln2_long();
}

lfloat lf_exp(const lfloat& x) {
    // Beyond |x| = 5 * 10^10, e^x lies outside the 32-bit limb exponent
    // (from about 4.45 * 10^10 on); and the reduction below would keep too
    // few digits of k for its series to end.
    static const lfloat limit("5e10");
    const lfloat size_of_x = lf_abs(x);
    if (lf_compare(&size_of_x, &limit) > 0) lf_raise(lf_errors::overflow);
    const lfloat& ln2 = ln2_long();
    const lfloat k = lf_int(x / ln2 + lfloat("0.5"));
    // From |x| = 10^9 on, k * ln 2 carries digits before the point that the
    // working precision would take from its fraction: form it, and the
    // difference, with two extra limbs.
    const int extra = x.exp() >= 2 ? 2 : 0;
    lfloat r;
    {
        guard_precision guard(extra);
        r = x - k * ln2;
    }
    r = lf_rounded(r);
    lfloat t(r);
    if (t.sign() < 0) t.lf_negate();
    lfloat b = lf_one + t;
    lfloat c(t);
    lfloat n(lf_two);
    lfloat e;
    do {
        e = b;
        c = c * (t / n);
        b = b + c;
        n = n + lf_one;
    } while (lf_compare(&b, &e) != 0);
    if (r.sign() < 0) b = lf_one / b;
    // 2^k is exact while it fits the working precision. Beyond that every
    // squaring of the binary powering doubles the relative error, which
    // grows like |k| units of the last limb: give it the digits of k back.
    const double magnitude = std::fabs(k.lf_to_double());
    if (magnitude <= 29.0 * (lf_prec_limbs - 1)) return lf_ipow(lf_two, k) * b;
    lfloat result;
    {
        guard_precision guard(2 + static_cast<int>(std::log10(magnitude) / 9));
        result = lf_ipow(lf_two, k) * b;
    }
    return lf_rounded(result);
}

namespace {

// Beyond this size an integer exponent goes through the logarithm: binary
// powering would take a pass per bit and guard limbs for every digit of n.
const lfloat& largest_powered_exponent() {
    static const lfloat value("1e18");
    return value;
}

// An upper estimate of log10 |ln x| for x > 0 and x != 1 (ln 1 has none), from the exponent
// of x or, near 1, from that of x - 1 (|ln x| < 1.4 |x - 1| there).
double log10_of_log_bound(const lfloat& x) {
    const lfloat d = x - lf_one;
    const lfloat size_of_d = lf_abs(d);
    static const lfloat half("0.5");
    if (lf_compare(&size_of_d, &half) < 0) return static_cast<double>(lf_leading_exponent(d)) + 2.0;
    const long long e = lf_leading_exponent(x);
    return std::log10(2.31 * static_cast<double>((e < 0 ? -e : e) + 1));
}

// x^y = EXP(y LOG x) for x > 0. An error of one unit in y LOG x is one unit
// of relative error in the result, so y LOG x gets a guard limb for every
// nine digits of its size, and the result is rounded once.
lfloat power_through_log(const lfloat& x, const lfloat& y) {
    // Past 10^13 the exponential overflows whatever the guard: cap it there.
    double digits = static_cast<double>(lf_leading_exponent(y)) + 1.0 + log10_of_log_bound(x);
    digits = std::min(std::max(digits, 0.0), 13.0);
    lfloat r;
    {
        guard_precision guard(1 + static_cast<int>(std::ceil(digits / 9)));
        r = lf_exp(y * lf_log(x));
    }
    return lf_rounded(r);
}

// base^n for an integer n of at most 18 digits. Each product of the binary
// powering adds up to one unit of relative error, about |n| of them in all:
// give the powering a guard limb for each nine digits of n, and round once.
lfloat guarded_ipow(const lfloat& base, const lfloat& n) {
    const int extra = 2 + static_cast<int>(lf_leading_exponent(n) / 9);
    lfloat r;
    {
        guard_precision guard(extra);
        r = lf_ipow(base, n);
    }
    return lf_rounded(r);
}

}  // namespace

lfloat lf_power(const lfloat& x, const lfloat& y) {
    if (!x.is_zero() && y.is_zero()) return lf_one;
    if (x.is_zero() && y.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
    if ((y - lf_ip(y)).is_zero()) {
        if (x.is_zero()) return lfloat();
        const lfloat size_of_x = lf_abs(x);
        const bool odd = !lf_mod(y, lf_two).is_zero();
        lfloat r;
        if (lf_compare(&size_of_x, &lf_one) == 0)
            r = lf_one;
        else if (const lfloat size_of_y = lf_abs(y);
                 lf_compare(&size_of_y, &largest_powered_exponent()) <= 0)
            return guarded_ipow(x, y);
        else
            r = power_through_log(size_of_x, y);
        if (x.sign() < 0 && odd) r.lf_negate();
        return r;
    }
    if (x.sign() < 0) lf_raise(lf_errors::negative_to_fraction);
    if (x.is_zero()) return lfloat();
    if (lf_compare(&x, &lf_one) == 0) return lf_one;
    return power_through_log(x, y);
}

}  // namespace reference
