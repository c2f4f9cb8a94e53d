// The expected result line, worked out here from the tables' values alone.
#include "positional_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "program_run.h"

namespace e2e {

namespace {

// The division's decimals: the decimals setting, 2 at the start.
constexpr int quotient_decimals = 2;
// `str` with the value alone pads to 10 characters.
constexpr int shown_width = 10;

// The program's rounding for showing: a half goes away from zero, judged on
// the double x * 10^n (the second double below one half is not a half).
double rounded_as_shown(double x, int n) {
    if (x == 0.0) return 0.0;
    const double p = std::pow(10.0, n);
    double y = x * p;
    const double a = std::fabs(y);
    if (a - std::trunc(a) > 0.4999999999999999) y = std::trunc(y) + (x > 0 ? 1.0 : -1.0);
    return std::trunc(y) / p;
}

}  // namespace

std::string positional_result_line(const std::vector<double>& counts, const std::vector<std::vector<double>>& cos,
                                   const std::vector<int>& decimals) {
    double total = 0;
    for (double n : counts) total = total + n;
    double d = 0;
    int d_decimals = -1;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        for (size_t j = i + 1; j < counts.size(); ++j) {
            if (counts[j] == 0) continue;
            const double c = 0 + cos.at(i).at(j);  // `vcos` starts at 0 and the field is added
            const double t0 = counts[i] / total;
            const double t1 = counts[j] / total;
            const double t2 = t0 * t1;
            const double t3 = 1 - c;
            const double t4 = t2 * t3;
            d = d + t4;
            d_decimals = std::max(d_decimals, 2 * quotient_decimals + decimals.at(j));
        }
    }
    if (d_decimals < 0) throw std::invalid_argument("no pair of items with counts");
    d = d * 2;

    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", shown_width, d_decimals, rounded_as_shown(d, d_decimals) + 0.0);
    return std::string(result_literal) + text;
}

}  // namespace e2e
