// The plans of the fixed-point kernels' series (fixed_exponential.cpp,
// fixed_sine.cpp): how many reductions of the argument (halvings,
// triplings) come before the series, its last term and its terms a block.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "functions/fixed_point.h"

struct series_plan {
    int reductions = 0, terms = 0, block = 1;
};

// The cheapest plan at n limbs for an argument of log10 lg below 1, kept for
// each n and quarter of a decade (planned for the top of its quarter):
// terms(k, lg, digits) is the series' last term after k reductions,
// largest_block(terms) the longest block its integer weights allow, and
// cost(plan) the plan's cost. The blocks go up to 6 terms.
template <class Terms, class LargestBlock, class Cost>
series_plan cheapest_plan(int n, double lg, int most_reductions, Terms terms,
                          LargestBlock largest_block, Cost cost) {
    // Clamped before it becomes an int: a tiny argument's -4 lg is past any.
    const int quarter = static_cast<int>(std::clamp(std::floor(-4 * lg) + 4, 0.0, 399.0));
    // Each kernel's own (a template's static belongs to its instance), made
    // at a thread's first call: held in the thread's storage, its 235 KB
    // were copied into every thread as it started, the program's first too.
    using table = std::array<std::array<series_plan, 400>, FIXED_LIMBS + 1>;
    thread_local std::unique_ptr<table> kept;
    if (!kept) kept = std::make_unique<table>();
    series_plan& plan = (*kept)[n][quarter];
    if (plan.terms > 0) return plan;
    const double top = -(quarter - 4) / 4.0, digits = 9.0 * (n - 1) + 1;
    double best = 1e300;
    for (int k = 0; k <= most_reductions; ++k) {
        series_plan p{k, std::max(1, terms(k, top, digits)), 1};
        const int most = std::min(6, largest_block(p.terms));
        for (int m = 1; m <= most; ++m) {
            p.block = m;
            if (const double c = cost(p); c < best) {
                best = c;
                plan = p;
            }
        }
    }
    return plan;
}
