/*
 * Runs one table row through either implementation and turns the value, or the error it raises,
 * into text that can be compared. The power operator takes the row just past the last named
 * function, so each lookup tests for it before indexing a table. Two further routines give an
 * expected text: one repeats the reference at rising precision until the rounding is settled, the
 * other reads the exact outcome from the quadrant when a trigonometric argument is a multiple of
 * half of PI.
 */
#include "differential.h"

#include <cstring>

#include "reference.h"
#include "working_precision.h"

namespace {

// The row's value through one implementation's power and table; errors as
// lf_exception.
template <class Power, class Row>
lfloat value_of(Power power, const Row* table, int row, const std::vector<lfloat>& args)
{
    // Must come before the indexing: in the table this row is the terminating entry, which has no
    // handler. Too few arguments make at() throw std::out_of_range, which result_of does not
    // catch.
    if (row == POWER_ROW)
        return power(args.at(0), args.at(1));
    const Row& f = table[row];
    switch (f.argument_count) {
    case 0: return f.handler.none();
    case 1: return f.handler.one(args.at(0));
    default: return f.handler.two(args.at(0), args.at(1));
    }
}

template <class Power, class Row>
std::string result_of(Power power, const Row* table, int row, const std::vector<lfloat>& args)
{
    // Printing stays inside the try, since a value beyond the printable range raises its error
    // only in to_string.
    try {
        return value_of(power, table, row, args).to_string();
    } catch (const lf_exception& e) {
        return "ERR" + std::to_string(e.code);
    }
}

lfloat reference_value(int row, const std::vector<lfloat>& args)
{
    return value_of(reference::lf_power, reference::builtin_table, row, args);
}

// One unit of the last shown digit of a non-zero x.
lfloat unit_of_last_digit(const lfloat& x)
{
    // With 27 digits and a leading exponent of 2, the place is 2 - 27 + 1 = -24.
    const long long place = reference::lf_leading_exponent(x) - lf_prec_digits + 1;
    return lfloat(("1e" + std::to_string(place)).c_str());
}

}  // namespace

const char* row_name(int row)
{
    return row == POWER_ROW ? "^" : builtin_table[row].name;
}

int row_argument_count(int row)
{
    return row == POWER_ROW ? 2 : builtin_table[row].argument_count;
}

int find_row(const std::string& name)
{
    for (int row = 0; row < DIFFERENTIAL_ROWS; ++row)
        if (name == row_name(row))
            return row;
    return -1;
}

std::string fast_result(int row, const std::vector<lfloat>& args)
{
    return result_of(lf_power, builtin_table, row, args);
}

std::string reference_result(int row, const std::vector<lfloat>& args)
{
    return result_of(reference::lf_power, reference::builtin_table, row, args);
}

std::string correctly_rounded_by_reference(int row, const std::vector<lfloat>& args)
{
    for (int more_limbs : {2, 5, 10}) {
        lfloat value, low, high;
        try {
            reference::guard_precision guard(more_limbs);
            value = reference_value(row, args);
            // Zero has no leading digit to take a unit from, so it is answered before the unit is
            // formed.
            if (value.is_zero())
                return "0";
            const lfloat unit = unit_of_last_digit(value);
            low = value - unit;
            high = value + unit;
        } catch (const lf_exception& e) {
            return "ERR" + std::to_string(e.code);
        }
        // The guard has ended, so all three values print at the working precision. With three
        // digits shown and two more computed, 1.2362 moves to 1.2361 and 1.2363 and all print
        // 1.24; 1.2350 moves to 1.2349 and 1.2351, which print differently, so the next pass
        // decides.
        try {
            const std::string text = value.to_string();
            if (low.to_string() == text && high.to_string() == text)
                return text;
        } catch (const lf_exception& e) {
            return "ERR" + std::to_string(e.code);   // beyond the printable range
        }
    }
    return "";
}

std::string exact_at_multiple_of_half_pi(int row, const lfloat& x)
{
    static const char* const periodic[] = {"SIN", "COS", "TAN", "SEC", "COSEC", "COT"};
    const char* name = row == POWER_ROW ? "" : builtin_table[row].name;
    int which = -1;
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(name, periodic[i]) == 0)
            which = i;
    // Only where the multiple keeps a limb after the point: further out a
    // number is taken as itself.
    if (which < 0 || x.is_zero() || x.exp() > lf_prec_limbs - 1 || (x * lf_four).exp() > lf_prec_limbs - 1)
        return "";
    // k * PI / 2, k * PI, PI / 2 * k, k * PI / 4 * 2 and the like land within
    // a unit of the last limb of 4x, and two of x, of k times the kept PI / 2
    // or of k times that half rounded.
    const lfloat pi = reference::lf_pi();
    const lfloat rounded_half = pi / lf_two;
    // Taken before the guard below, so that the units are those of the working precision at which
    // x was formed.
    const lfloat tolerance = reference::lf_eps(x * lf_four) + reference::lf_eps(x) * lf_two;
    lfloat k, quadrant;
    bool near = false;
    {
        reference::guard_precision guard(2);
        // Halved with guard limbs, this keeps the digit that rounded_half may have lost.
        const lfloat half = pi / lf_two;
        // The nearest integer: x near 4.712 gives a quotient near 3, so k = 3, quadrant 3 and a
        // sine of -1.
        k = reference::lf_int(x / half + lfloat("0.5"));
        if (k.is_zero())
            return "";
        for (const lfloat* step : {&half, &rounded_half}) {
            const lfloat gap = reference::lf_abs(x - k * *step);
            near = near || lf_compare(&gap, &tolerance) <= 0;
        }
        quadrant = reference::lf_mod(k, lf_four);
    }
    if (!near)
        return "";
    const int q = quadrant.is_zero() ? 0 : quadrant.limbs()[0];
    const char* sin_of[] = {"0", "1", "0", "-1"};
    const char* cos_of[] = {"1", "0", "-1", "0"};
    // The cases follow the order of periodic. SEC and COSEC reuse the cosine and sine texts
    // because 1 and -1 are their own reciprocals.
    switch (which) {
    case 0: return sin_of[q];
    case 1: return cos_of[q];
    case 2: return q % 2 == 0 ? "0" : "ERR11";
    case 3: return q % 2 == 1 ? "ERR3001" : cos_of[q];
    case 4: return q % 2 == 0 ? "ERR3001" : sin_of[q];
    default: return q % 2 == 0 ? "ERR3001" : "0";
    }
}
