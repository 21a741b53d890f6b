/*
 * Checks the six trigonometric functions, degree and radian conversion and PI itself, from 6 to
 * 2000 digits. A test sets a precision first and builds its arguments afterwards, because PI and
 * number literals take the limbs of the precision in force. Results are then compared as printed
 * text: exactly where the value is a known constant or an error number, and within one unit of the
 * last digit against long reference strings. The later tests share a helper that turns a raised
 * error into text, so that values and errors can stand in one table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/trigonometric.h"
#include "tests/functions/function_test_support.h"

namespace {

// pi to 2019 decimals, from an independent tool.
const std::string pi_text =
    "3."
    "1415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421"
    "1706"
    "7982148086513282306647093844609550582231725359408128481117450284102701938521105559644622948954"
    "930381"
    "9644288109756659334461284756482337867831652712019091456485669234603486104543266482133936072602"
    "491412"
    "7372458700660631558817488152092096282925409171536436789259036001133053054882046652138414695194"
    "151160"
    "9433057270365759591953092186117381932611793105118548074462379962749567351885752724891227938183"
    "011949"
    "1298336733624406566430860213949463952247371907021798609437027705392171762931767523846748184676"
    "694051"
    "3200056812714526356082778577134275778960917363717872146844090122495343014654958537105079227968"
    "925892"
    "3542019956112129021960864034418159813629774771309960518707211349999998372978049951059731732816"
    "096318"
    "5950244594553469083026425223082533446850352619311881710100031378387528865875332083814206171776"
    "691473"
    "0359825349042875546873115956286388235378759375195778185778053217122680661300192787661119590921"
    "642019"
    "8938095257201065485863278865936153381827968230301952035301852968995773622599413891249721775283"
    "479131"
    "5155748572424541506959508295331168617278558890750983817546374649393192550604009277016711390098"
    "488240"
    "1285836160356370766010471018194295559619894676783744944825537977472684710404753464620804668425"
    "906949"
    "1293313677028989152104752162056966024058038150193511253382430035587640247496473263914199272604"
    "269922"
    "7967823547816360093417216412199245863150302861829745557067498385054945885869269956909272107975"
    "093029"
    "5532116534498720275596023648066549911988183479775356636980742654252786255181841757467289097777"
    "279380"
    "0081647060016145249192173217214772350141441973568548161361157352552133475741849468438523323907"
    "394143"
    "3345477624168625189835694855620992192221842725502542568876717904946016534668049886272327917860"
    "857843"
    "8382796797668145410095388378636095068006422512520511739298489608412848862694560424196528502221"
    "066118"
    "6306744278622039194945047123713786960956364371917287467764657573962413890865832645995813390478"
    "027590"
    "099465764078951269468";

// Multiplies the PI kept at the working precision, so the result is a rounded product and not the
// true multiple of pi. Calling it before the precision is set would give an argument with the
// wrong limbs.
lfloat pi_times(const char* factor) {
    return lf_pi() * lfloat(factor);
}
// The quotient is rounded at the working precision too: pi_over("2") is what PI/2 computes there,
// which the functions must recognise as a quarter turn.
lfloat pi_over(const char* divisor) {
    return lf_pi() / lfloat(divisor);
}

struct printed_case {
    const char* name;
    lfloat (*fn)(const lfloat&);
    // A function instead of a value, so that PI is read when the row runs. The lambdas in the
    // tables may capture nothing, or they would not convert to this pointer type.
    lfloat (*argument)();
    const char* shown;
};

// Rows with PI check that a rounded argument still gives the designed value, such as 0.5 for
// SIN(PI/6). Rows with plain numbers check the last digit and the format: TAN(1) is
// 1.55740772465490 to 15 digits and prints without its final zero.
TEST(Trigonometric, PrintsTheDesignedValuesAt15Digits) {
    at_precision p(15);
    const std::vector<printed_case> cases = {
        {"DEG(PI)", lf_deg, [] { return lf_pi(); }, "180"},
        {"RAD(180)", lf_rad, [] { return lfloat("180"); }, "3.14159265358979"},
        {"DEG(1)", lf_deg, [] { return lfloat("1"); }, "57.2957795130823"},
        {"RAD(1)", lf_rad, [] { return lfloat("1"); }, "0.0174532925199433"},
        {"SIN(0)", lf_sin, [] { return lfloat("0"); }, "0"},
        {"SIN(1)", lf_sin, [] { return lfloat("1"); }, "0.841470984807897"},
        {"SIN(-1)", lf_sin, [] { return lfloat("-1"); }, "-0.841470984807897"},
        {"COS(-3)", lf_cos, [] { return lfloat("-3"); }, "-0.989992496600445"},
        {"TAN(1)", lf_tan, [] { return lfloat("1"); }, "1.5574077246549"},
        {"COS(PI/2)", lf_cos, [] { return pi_over("2"); }, "0"},
        {"COS(PI)", lf_cos, [] { return lf_pi(); }, "-1"},
        {"SIN(PI/6)", lf_sin, [] { return pi_over("6"); }, "0.5"},
        {"COS(PI/3)", lf_cos, [] { return pi_over("3"); }, "0.5"},
        {"TAN(PI/4)", lf_tan, [] { return pi_over("4"); }, "1"},
        {"SEC(0)", lf_sec, [] { return lfloat("0"); }, "1"},
        {"COSEC(1)", lf_cosec, [] { return lfloat("1"); }, "1.18839510577812"},
        {"COT(1)", lf_cot, [] { return lfloat("1"); }, "0.642092615934331"},
    };
    for (const printed_case& c : cases)
        EXPECT_EQ(c.fn(c.argument()).to_string(), c.shown) << c.name;
    // Asked after all the calls above have run, so it also shows that they leave the kept PI as it
    // was.
    EXPECT_EQ(lf_pi().to_string(), "3.14159265358979");
}

TEST(Trigonometric, ZeroDivisorsRaiseTheirErrors) {
    at_precision p(15);
    // TAN has an error of its own at a zero cosine, while SEC, COT and COSEC report a division by
    // zero. The table of exact values further down shows the two as ERR11 and ERR3001.
    EXPECT_TRUE(raises([] { lf_tan(pi_over("2")); }, lf_errors::tan_undefined));
    EXPECT_TRUE(raises([] { lf_sec(pi_over("2")); }, lf_errors::division_by_zero));
    EXPECT_TRUE(raises([] { lf_cot(lfloat("0")); }, lf_errors::division_by_zero));
    EXPECT_TRUE(raises([] { lf_cosec(lfloat("0")); }, lf_errors::division_by_zero));
}

// Just above the kept PI/4, PI/2 - b can round above PI/4 again; the folding
// must still reach a series instead of passing the argument back and forth.
TEST(Trigonometric, FoldingEndsJustAboveAQuarterOfPi) {
    at_precision p(15);
    // 5*PI/4 is a half turn past PI/4: sine and cosine are both -SQR(1/2), and their quotient is
    // 1. One argument thus checks the signs of all three functions after folding.
    const lfloat five_quarters = pi_times("1.25");
    EXPECT_EQ(lf_sin(five_quarters).to_string(), "-0.707106781186548");
    EXPECT_EQ(lf_cos(five_quarters).to_string(), "-0.707106781186548");
    EXPECT_EQ(lf_tan(five_quarters).to_string(), "1");
    // PI/4 is 0.785398163397448309615..., so this literal lies about 4e-19 above it, a distance
    // that 15 printed digits do not show.
    EXPECT_EQ(lf_sin(lfloat("0.78539816339744831")).to_string(), "0.707106781186548");
    // One unit above PI/4: wherever PI's last limb is odd, PI/2 rounds up
    // and PI/2 - x lands above PI/4 again.
    const std::string half_root2 =
        "0.70710678118654752440084436210484903928483593768847403658833986899536623923105351942519";
    // Going through the precisions one by one varies the limb count and so PI's last limb, which
    // reaches both the odd and the even case.
    for (int digits = 6; digits <= 60; ++digits) {
        at_precision q(digits);
        const lfloat quarter = lf_pi() / lf_four;
        const lfloat x = quarter + lf_eps(quarter);
        // One reference serves sine and cosine: x is so close to PI/4 that each moves away from
        // SQR(1/2) by less than the step itself, and the comparison allows one unit.
        EXPECT_TRUE(within_one_unit(lf_sin(x).to_string(), half_root2, digits)) << digits;
        EXPECT_TRUE(within_one_unit(lf_cos(x).to_string(), half_root2, digits)) << digits;
    }
}

// Hanging precisions of the plain iteration, and those where the iteration
// with its two guard limbs meets the same limb counts: the stored limbs and
// the series that takes over past them agree with the digits of pi.
TEST(Trigonometric, PiEndsAndIsRightAtEveryPrecision) {
    for (int digits : {6,    15,   100,  666,  684,  692,  702,  711,  720,  737,  1260,
                       1278, 1368, 1386, 1638, 1656, 1692, 1710, 1881, 1899, 1907, 2000}) {
        at_precision p(digits);
        EXPECT_TRUE(within_one_unit(lf_pi().to_string(), pi_text, digits)) << digits;
        // Calls the series directly, so it is checked also at the short precisions where lf_pi()
        // can answer from its stored limbs.
        EXPECT_TRUE(within_one_unit(lf_rounded(chudnovsky_pi()).to_string(), pi_text, digits))
            << digits;
    }
}

// Takes the precision from 15 digits up to 100 and back to 15, so a PI kept from the step before
// would show in either direction.
TEST(Trigonometric, KeptPiFollowsThePrecision) {
    {
        at_precision p(15);
        EXPECT_EQ(lf_pi().to_string(), "3.14159265358979");
    }
    {
        at_precision p(100);
        EXPECT_TRUE(within_one_unit(lf_pi().to_string(), pi_text, 100));
        // DEG(1) is 180/PI, so its digits are right to the 100th only if the conversion also uses
        // the longer PI and not the one from the block before.
        EXPECT_TRUE(within_one_unit(lf_deg(lfloat("1")).to_string(),
                                    "57."
                                    "29577951308232087679815481410517033240547246656432154916024386"
                                    "120284714832155263244096899585111094",
                                    100));
    }
    at_precision p(15);
    const lfloat pi = lf_pi();
    // Limbs hold nine digits: 3, 141592653, 589793238. The length has to be checked because a PI
    // left over from 100 digits would print the same 15 digits as the right one.
    EXPECT_EQ(pi.length(), 3);   // what a first call at 15 digits keeps
    EXPECT_EQ(pi.to_string(), "3.14159265358979");
}

// Folding near a multiple of pi/2, and reduction of large arguments, carry pi
// with guard digits.
TEST(Trigonometric, CancellingAndLargeArgumentsAreRight) {
    // Each row gives digits, function, argument and true value. 355 is close to 113*PI, and the
    // difference of about 3.01e-5 is the whole result: some seven leading digits cancel, and pi
    // must supply as many more.
    const std::vector<accurate_case> cases = {
        {15, lf_sin, "355", "-0.0000301443533594884492143302800087"},
        {15, lf_tan, "1.5707963", "37320539.5867165413200406424654"},
        {15, lf_sin, "1e20", "-0.645251285265780844205811711313"},
        {15, lf_sin, "1e22", "-0.852200849767188801772705893"},
        {6, lf_sin, "1e30", "-0.09011690191213805803"},
        {6, lf_cos, "1e24", "0.083923159064282266362"},
        {30, lf_sin, "1e1999", "0.2831189494626119392303706615297260722811"},
        // within 10^-64 of a multiple of pi/2: the reduction needs more limbs
        {100, lf_sin,
         "1."
         "57079632679489661923132169163975144209858469968755291048747229615390820314310449931401741"
         "267105853399107404325664e+50",
         "-1."
         "15332354692230477529111586267970406424055872514205135096926055277982231147447746519098221"
         "44054878329667230642e-64"},
    };
    expect_accurate(cases);
    at_precision p(15);
    // These three arguments are also in the table; here the exact text counts, with its exponent
    // form and its grouping of thousands.
    EXPECT_EQ(lf_sin(lfloat("355")).to_string(), "-3.01443533594884e-5");
    EXPECT_EQ(lf_tan(lfloat("1.5707963")).to_string(), "37'320'539.5867165");
    EXPECT_EQ(lf_sin(lfloat("1e22")).to_string(), "-0.852200849767189");
}

// Where 4x keeps no limb after the point, its rounding cannot tell a
// multiple of PI/2 from any other number: such arguments are themselves.
TEST(Trigonometric, NumbersTooLargeToTellAMultipleAreThemselves) {
    // The argument has 36 digits before the point, which fill four limbs of nine. Four times it is
    // about 1.93e36, with 37 digits, and so needs a fifth limb, leaving none for a fraction at 30
    // digits.
    at_precision p(30);
    EXPECT_EQ(lf_sin(lfloat("-4.8229098913232220829e35")).to_string(),
              "0.982381917019203075566134096174");
    EXPECT_EQ(lf_cosec(lfloat("-4.8229098913232220829e35")).to_string(),
              "1.01793404650021925798916719137");
}

// SEC, COSEC, DEG and RAD round once: a quotient rounded after a rounded SIN
// or product printed the last digit one off in these cases.
TEST(Trigonometric, CompositesRoundOnce) {
    at_precision p(17);
    // The digits after the 17th are 4950..., just under half a unit, so the final 7 stays. An
    // error of only 0.005 units in an intermediate result would turn it into 8.
    EXPECT_EQ(lf_cosec(lfloat("1.414")).to_string(),
              "1.0124197378850797");   // 1.01241973788507974950...
    // The opposite side: the digits 5012... after the 17th are just over half a unit, so the final
    // 0 becomes 1. A slightly low intermediate product would leave it at 0.
    EXPECT_EQ(lf_rad(lfloat("4.1928e-215")).to_string(),
              "7.3178164877618251e-217");   // ...82505012...
}

// What a function prints for x, or "ERR" and the number it raises.
std::string outcome(lfloat (*fn)(const lfloat&), const lfloat& x) {
    // The caller builds x before the try begins, so an error in computing the argument is not
    // turned into text and cannot pass for an error of the function.
    try {
        return fn(x).to_string();
    } catch (const lf_exception& e) {
        return "ERR" + std::to_string(e.code);
    }
}

// Ways a user writes k quarter turns with PI; each is computed with the
// operations the language uses for it.
struct multiple_form {
    const char* line;
    // Runs at the working precision and rounds after each operation, so two forms may give
    // slightly different arguments for the same k.
    lfloat (*of)(const lfloat& k);
};
// All four equal k*PI/2 mathematically but round at different steps: "PI/2*k", for example,
// multiplies the rounding error of PI/2 by k. The functions must recognise every one of these
// results.
const multiple_form multiple_forms[] = {
    {"k*PI/2", [](const lfloat& k) { return (k * lf_pi()) / lf_two; }},
    {"PI/2*k", [](const lfloat& k) { return (lf_pi() / lf_two) * k; }},
    {"k*PI/4*2", [](const lfloat& k) { return ((k * lf_pi()) / lf_four) * lf_two; }},
    {"2*k*PI/4", [](const lfloat& k) { return ((lf_two * k) * lf_pi()) / lf_four; }},
};

// The six functions at k quarter turns, by k mod 4: the exact values, and
// the errors where a divisor is zero.
struct at_quarter_turns {
    const char* name;
    lfloat (*fn)(const lfloat&);
    // Indexed by k mod 4, with negative k brought into 0 to 3 first; the entries are texts as
    // outcome() gives them.
    const char* by_quadrant[4];
};
// The errors follow the zeros: cosine is zero at odd k, where TAN and SEC fail, and sine at even
// k, where COSEC and COT fail.
const at_quarter_turns exact_values[] = {
    {"SIN", lf_sin, {"0", "1", "0", "-1"}},
    {"COS", lf_cos, {"1", "0", "-1", "0"}},
    {"TAN", lf_tan, {"0", "ERR11", "0", "ERR11"}},
    {"SEC", lf_sec, {"1", "ERR3001", "-1", "ERR3001"}},
    {"COSEC", lf_cosec, {"ERR3001", "1", "ERR3001", "-1"}},
    {"COT", lf_cot, {"ERR3001", "0", "ERR3001", "0"}},
};

TEST(Trigonometric, MultiplesOfHalfPiGiveExactValues) {
    for (int digits : {6, 15, 50, 100, 2000}) {
        at_precision p(digits);
        // The largest k here still leaves k*PI/2 one limb after the point.
        const std::string big = "1e" + std::to_string(9 * (lf_prec_limbs - 1) - 1);
        // With three limbs the power is 1e17. It is a multiple of 4, so adding 3 makes k mod 4
        // equal to 3, and the negated k falls in quadrant 1.
        const lfloat large_k = lfloat(big.c_str()) + lfloat("3");
        std::vector<lfloat> ks = {large_k, lf_zero - large_k};
        for (const char* k :
             {"1", "2", "3", "4", "5", "-1", "-2", "-3", "-6", "7", "100", "500", "-999999"})
            ks.emplace_back(k);
        for (const lfloat& k : ks) {
            // The limb at exp() - 1 holds the units. It alone decides k mod 4, because a limb's
            // base, 10^9, is divisible by 4. Where the stored limbs end before that place, the
            // units are zero.
            const int units = k.exp() - 1 < k.length() ? k.limbs()[k.exp() - 1] % 4 : 0;
            // Counts backwards for negative k: -1 gives 3, and -999999, whose units leave 3, gives
            // 1. The outer % 4 turns the 4 that comes from -4 or the like into 0.
            const int quadrant = k.sign() < 0 ? (4 - units) % 4 : units;
            for (const multiple_form& form : multiple_forms) {
                const lfloat x = form.of(k);
                for (const at_quarter_turns& f : exact_values)
                    EXPECT_EQ(outcome(f.fn, x), f.by_quadrant[quadrant])
                        << f.name << "(" << form.line << ") with k = " << k.to_string() << " at "
                        << digits;
            }
        }
    }
}

TEST(Trigonometric, TheLinesUsersTypeAtMultiplesOfPi) {
    at_precision p(15);
    EXPECT_EQ(outcome(lf_sin, pi_times("2")), "0");
    EXPECT_EQ(outcome(lf_tan, pi_times("4")), "0");
    EXPECT_EQ(outcome(lf_cos, pi_times("5") / lf_two), "0");
    // 1000*PI/4 is 250*PI, a whole number of half turns, although it is written with a quarter of
    // PI.
    EXPECT_EQ(outcome(lf_sin, pi_times("1000") / lf_four), "0");
    EXPECT_EQ(outcome(lf_cosec, pi_times("2")), "ERR3001");
    EXPECT_EQ(outcome(lf_cot, pi_times("-4")), "ERR3001");
    EXPECT_EQ(outcome(lf_cot, pi_times("100") / lf_two), "ERR3001");
    at_precision q(50);
    // PI at 50 digits has more limbs than the one used above. The sine of that rounded number is
    // tiny but not zero; the 0 comes from recognising the multiple.
    EXPECT_EQ(outcome(lf_sin, lf_pi()), "0");
}

// Arguments just off a multiple, and integers too long to be one, keep the
// true value of the function at the argument as it stands.
TEST(Trigonometric, NearMissesKeepTheirTrueValues) {
    struct near_miss {
        int digits;
        lfloat (*fn)(const lfloat&);
        // Must stay a function: the table is built before any precision is set, and each row needs
        // PI at its own digits.
        lfloat (*argument)();
        const char* truth;
    };
    // The truths belong to the rounded arguments. At 15 digits 2*PI is kept as
    // 6.283185307179586476, about 9.25e-19 short, so adding 1e-10 gives 9.9999999075e-11. The last
    // row, 1570796327, is also what 10^9*PI/2 computes at 6 digits, but it fills both limbs and
    // must give its own sine, 0.2037, instead of 0.
    const std::vector<near_miss> cases = {
        {15, lf_sin, [] { return pi_times("2") + lfloat("1e-10"); },
         "9.999999907471323344082756494362096837311e-11"},
        {6, lf_sin, [] { return pi_times("2") + lfloat("1e-8"); },
         "1.082041352307471302229622590374e-8"},
        {50, lf_cos, [] { return pi_times("5") / lf_two + lfloat("1e-40"); },
         "-1.00000000000000562638519230458984284477503429912936644707330044629783716794e-40"},
        {100, lf_tan, [] { return pi_times("3") + lfloat("1e-90"); },
         "1."
         "00000000000000000146015308005871846617134825330482392177561455664764914769189418443668332"
         "10661311531352088541067135670730022e-90"},
        {15, lf_cosec, [] { return lf_pi() + lfloat("1e-12"); },
         "-1.000000462643597318502000395549672966922e+12"},
        {2000, lf_sin, [] { return pi_times("1000") / lf_four - lfloat("1e-1900"); },
         "-1."
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000"
         "00000000197378173670995881489274564556551306223519316798695671206503692477256600340986093"
         "63826267050"
         "87406311293734991285785745229766481273430542411537892746459685264947148994324387473254043"
         "84821170345"
         "67170967235693538997963981311488489857762493131170211496818411173962163459184055656524781"
         "15201281097"
         "10976128110341374406951994289228589994250324040223604237171389621015883555180564571221620"
         "39614007126"
         "50421068486306686691972381303463063748866668195599661414902908872155764436412450889840864"
         "20435810281"
         "28769017369862774149023506307219927723286417284216807187235140025375827154482170230218690"
         "22945623464"
         "72524287274189963153413874454732824462054207497371806647012143910035676193887830949103628"
         "80936558591"
         "13571461119881646695526278533868393488077835679152553399238405786073812123429677753644135"
         "08975699836"
         "00935501827644634765549596861952119622420830361428467187985876607554613297762120251342653"
         "67016872981"
         "95477994849880153549158571886101609362809295480449995977539798904536687856728099372352267"
         "96623557990"
         "39198630202378663755630790097048253552344053446398915973444677075976744801933668054564064"
         "99153753553"
         "75767009611933637300651353666481300374360712683129666500533108522047677621582933662412863"
         "47644906714"
         "02513770266646992495408936840960131428647757242660350277428015701097599398789192894251050"
         "84467484001"
         "80763969079408985546828128678013323204795654653146683039479960371220729111765239381767393"
         "05229391779"
         "18072774542272882004337667818714580571795880233849143128027089478784247052286105251687758"
         "36677757853"
         "16777842477164629099578754925412877921292859414404587889127212274974649955968363820829088"
         "76911979633"
         "97330654637240803323327246426605116881476772887035413746486540929506774549857748112223939"
         "28207226480"
         "80831524324928021108393316372345597798314936591682645901035703470758009562259397463109360"
         "42572831914"
         "04523443361007676867302800478255082595049405275275112323303790210611214909417459738071711"
         "95780888164"
         "55328623942143156083604732599216e-1900"},
        {6, lf_sin, [] { return lfloat("1570796327"); }, "0.203668374893939762652993615873"},
    };
    for (const near_miss& c : cases) {
        // Has to come before c.argument() is called, which reads PI and the literals at this
        // precision.
        at_precision p(c.digits);
        EXPECT_TRUE(within_one_unit(c.fn(c.argument()).to_string(), c.truth, c.digits)) << c.truth;
    }
}

// Any argument below 10^100000 is reduced with pi to all its digits (values
// from mpmath at 100100 digits); from there on the error names the limit.
TEST(Trigonometric, HugeArgumentsReduceExactlyUpToTheLimit) {
    at_precision p(15);
    // Powers of ten have a single nonzero digit, so these literals are exact even at 15 digits,
    // and the result tests the reduction alone.
    EXPECT_EQ(lf_sin(lfloat("1e2500")).to_string(), "-0.875331091510286");
    EXPECT_EQ(lf_sin(lfloat("1e99999")).to_string(), "0.999850184232032");
    EXPECT_EQ(lf_sin(lfloat("9.99999e99999")).to_string(), "0.431015723749799");
    for (auto f : {lf_sin, lf_cos, lf_tan, lf_sec, lf_cosec, lf_cot}) {
        // The first argument is exactly the limit, which is already excluded; the next line checks
        // that the size counts whatever the sign.
        EXPECT_TRUE(raises([f] { f(lfloat("1e100000")); }, lf_errors::trigonometric_argument));
        EXPECT_TRUE(raises([f] { f(lfloat("-1e3000000")); }, lf_errors::trigonometric_argument));
    }
    // The reductions above needed pi to about 100000 digits; the kept PI must still be the one for
    // 15.
    EXPECT_EQ(lf_pi().to_string(), "3.14159265358979");
}

}   // namespace
