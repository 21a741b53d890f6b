#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "function_test_support.h"

namespace {

// pi to 2019 decimals, from an independent tool.
const std::string pi_text =
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706"
    "7982148086513282306647093844609550582231725359408128481117450284102701938521105559644622948954930381"
    "9644288109756659334461284756482337867831652712019091456485669234603486104543266482133936072602491412"
    "7372458700660631558817488152092096282925409171536436789259036001133053054882046652138414695194151160"
    "9433057270365759591953092186117381932611793105118548074462379962749567351885752724891227938183011949"
    "1298336733624406566430860213949463952247371907021798609437027705392171762931767523846748184676694051"
    "3200056812714526356082778577134275778960917363717872146844090122495343014654958537105079227968925892"
    "3542019956112129021960864034418159813629774771309960518707211349999998372978049951059731732816096318"
    "5950244594553469083026425223082533446850352619311881710100031378387528865875332083814206171776691473"
    "0359825349042875546873115956286388235378759375195778185778053217122680661300192787661119590921642019"
    "8938095257201065485863278865936153381827968230301952035301852968995773622599413891249721775283479131"
    "5155748572424541506959508295331168617278558890750983817546374649393192550604009277016711390098488240"
    "1285836160356370766010471018194295559619894676783744944825537977472684710404753464620804668425906949"
    "1293313677028989152104752162056966024058038150193511253382430035587640247496473263914199272604269922"
    "7967823547816360093417216412199245863150302861829745557067498385054945885869269956909272107975093029"
    "5532116534498720275596023648066549911988183479775356636980742654252786255181841757467289097777279380"
    "0081647060016145249192173217214772350141441973568548161361157352552133475741849468438523323907394143"
    "3345477624168625189835694855620992192221842725502542568876717904946016534668049886272327917860857843"
    "8382796797668145410095388378636095068006422512520511739298489608412848862694560424196528502221066118"
    "6306744278622039194945047123713786960956364371917287467764657573962413890865832645995813390478027590"
    "099465764078951269468";

lfloat pi_times(const char* factor) { return lf_pi() * lfloat(factor); }
lfloat pi_over(const char* divisor) { return lf_pi() / lfloat(divisor); }

struct printed_case {
    const char* name;
    lfloat (*fn)(const lfloat&);
    lfloat (*argument)();
    const char* shown;
};

TEST(Trigonometric, PrintsTheDesignedValuesAt15Digits)
{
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
    EXPECT_EQ(lf_pi().to_string(), "3.14159265358979");
}

TEST(Trigonometric, ZeroDivisorsRaiseTheirErrors)
{
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_tan(pi_over("2")); }, lf_errors::tan_undefined));
    EXPECT_TRUE(raises([] { lf_sec(pi_over("2")); }, lf_errors::division_by_zero));
    EXPECT_TRUE(raises([] { lf_cot(lfloat("0")); }, lf_errors::division_by_zero));
    EXPECT_TRUE(raises([] { lf_cosec(lfloat("0")); }, lf_errors::division_by_zero));
}

// Just above the kept PI/4, PI/2 - b can round above PI/4 again; the folding
// must still reach a series instead of passing the argument back and forth.
TEST(Trigonometric, FoldingEndsJustAboveAQuarterOfPi)
{
    at_precision p(15);
    const lfloat five_quarters = pi_times("1.25");
    EXPECT_EQ(lf_sin(five_quarters).to_string(), "-0.707106781186548");
    EXPECT_EQ(lf_cos(five_quarters).to_string(), "-0.707106781186548");
    EXPECT_EQ(lf_tan(five_quarters).to_string(), "1");
    EXPECT_EQ(lf_sin(lfloat("0.78539816339744831")).to_string(), "0.707106781186548");
    // One unit above PI/4: wherever PI's last limb is odd, PI/2 rounds up
    // and PI/2 - x lands above PI/4 again.
    const std::string half_root2 =
        "0.70710678118654752440084436210484903928483593768847403658833986899536623923105351942519";
    for (int digits = 6; digits <= 60; ++digits) {
        at_precision q(digits);
        const lfloat quarter = lf_pi() / lf_four;
        const lfloat x = quarter + lf_eps(quarter);
        EXPECT_TRUE(within_one_unit(lf_sin(x).to_string(), half_root2, digits)) << digits;
        EXPECT_TRUE(within_one_unit(lf_cos(x).to_string(), half_root2, digits)) << digits;
    }
}

// Hanging precisions of the plain iteration, and those where the iteration
// with its two guard limbs meets the same limb counts.
TEST(Trigonometric, PiEndsAndIsRightAtEveryPrecision)
{
    for (int digits : {6, 15, 100, 666, 684, 692, 702, 711, 720, 737, 1260, 1278, 1368, 1386, 1638,
                       1656, 1692, 1710, 1881, 1899, 1907, 2000}) {
        at_precision p(digits);
        EXPECT_TRUE(within_one_unit(lf_pi().to_string(), pi_text, digits)) << digits;
    }
}

TEST(Trigonometric, KeptPiFollowsThePrecision)
{
    {
        at_precision p(15);
        EXPECT_EQ(lf_pi().to_string(), "3.14159265358979");
    }
    {
        at_precision p(100);
        EXPECT_TRUE(within_one_unit(lf_pi().to_string(), pi_text, 100));
        EXPECT_TRUE(within_one_unit(lf_deg(lfloat("1")).to_string(),
                                    "57.29577951308232087679815481410517033240547246656432154916024386120284714832155263244096899585111094", 100));
    }
    at_precision p(15);
    const lfloat pi = lf_pi();
    EXPECT_EQ(pi.length(), 3);   // what a first call at 15 digits keeps
    EXPECT_EQ(pi.to_string(), "3.14159265358979");
}

// Folding near a multiple of pi/2, and reduction of large arguments, carry pi
// with guard digits.
TEST(Trigonometric, CancellingAndLargeArgumentsAreRight)
{
    const std::vector<accurate_case> cases = {
        {15, lf_sin, "355", "-0.0000301443533594884492143302800087"},
        {15, lf_tan, "1.5707963", "37320539.5867165413200406424654"},
        {15, lf_sin, "1e20", "-0.645251285265780844205811711313"},
        {6, lf_sin, "1e30", "-0.09011690191213805803"},
        {6, lf_cos, "1e24", "0.083923159064282266362"},
        {30, lf_sin, "1e1999", "0.2831189494626119392303706615297260722811"},
        // within 10^-64 of a multiple of pi/2: the reduction needs more limbs
        {100, lf_sin,
         "1.57079632679489661923132169163975144209858469968755291048747229615390820314310449931401741267105853399107404325664e+50",
         "-1.1533235469223047752911158626797040642405587251420513509692605527798223114744774651909822144054878329667230642e-64"},
    };
    expect_accurate(cases);
    at_precision p(15);
    EXPECT_EQ(lf_sin(lfloat("355")).to_string(), "-3.01443533594884e-5");
    EXPECT_EQ(lf_tan(lfloat("1.5707963")).to_string(), "37'320'539.5867165");
}

TEST(Trigonometric, ArgumentsBeyondTheReductionRangeOverflow)
{
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_sin(lfloat("1e3000")); }, lf_errors::overflow));
    EXPECT_TRUE(raises([] { lf_cos(lfloat("-1e3000")); }, lf_errors::overflow));
}

}  // namespace
