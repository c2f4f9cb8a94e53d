// The diversity over the number forms that other writers store: numeric
// text with an exponent, currency fields, and numbers beyond the double's
// range, each against the formula computed here from the numbers meant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "program_fixture.h"

namespace {

using testing_rt::DbfWriter;
using testing_rt::Observed;
using testing_rt::ProgramTest;

class NumberFormsTest : public ProgramTest {};

const std::string literal = "The Stirling-Rao diversity (over the full matrix) is ";

// The program's sum in its own order: the count total, then for each pair
// i < j of non-zero counts t0 = w_i/total, t1 = w_j/total, t2 = t0*t1,
// t3 = 1 - c_ij, t4 = t2*t3, d = d + t4; at the end d * 2.
double diversity(const std::vector<std::vector<double>>& c, const std::vector<double>& w)
{
    double total = 0;
    for (double x : w)
        total = total + x;
    double d = 0;
    for (size_t i = 0; i < w.size(); ++i)
        for (size_t j = i + 1; j < w.size(); ++j) {
            if (w[i] == 0 || w[j] == 0)
                continue;
            const double t0 = w[i] / total, t1 = w[j] / total;
            const double t2 = t0 * t1, t3 = 1 - c[i][j];
            d = d + t2 * t3;
        }
    return d * 2;
}

// The result line as `str` writes d: its decimals, right-aligned in 10.
std::string result_line(double d, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%10.*f", decimals, d);
    return literal + text;
}

std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

// A run without an error that visited `pairs` and shows d to the bit.
void expect_result(const Observed& r, const std::vector<std::pair<int, int>>& pairs, double d, int decimals)
{
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front().descriptio;
    EXPECT_EQ(r.pairs, pairs);
    EXPECT_EQ(r.d, d);
    EXPECT_EQ(r.d_decimals, decimals);
    EXPECT_EQ(trimmed(r.screen[11]), result_line(d, decimals));
}

TEST_F(NumberFormsTest, ExponentTextInTheMatrixAndTheCounts)
{
    // As JavaScript writes numbers: "5e-7" read as 5 would give a negative share.
    write_tables({{"1", "5e-7", "1.2e-7", "5.416E-1"},
                  {"5e-7", "1", "3127e-4", "+2.5E-01"},
                  {"1.2e-7", "3127e-4", "1", "0"},
                  {"5.416E-1", "+2.5E-01", "0", "1"}},
                 {"39", "2.3e1", "0", " 2.5E+1"}, 12, 6);
    Observed r = run();
    const std::vector<std::vector<double>> c = {{1, 5e-7, 1.2e-7, 0.5416},
                                                {5e-7, 1, 0.3127, 0.25},
                                                {1.2e-7, 0.3127, 1, 0},
                                                {0.5416, 0.25, 0, 1}};
    expect_result(r, {{1, 2}, {1, 4}, {2, 4}}, diversity(c, {39, 23, 0, 25}), 10);
}

TEST_F(NumberFormsTest, CurrencyMatrixAndCurrencyCounts)
{
    const std::vector<std::vector<int64_t>> ten_thousandths = {{10000, 5416, 3127, 5},
                                                               {5416, 10000, 1, 9999},
                                                               {3127, 1, 10000, 2500},
                                                               {5, 9999, 2500, 10000}};
    DbfWriter cos;
    cos.version(0x30);
    for (int j = 1; j <= 4; ++j)
        cos.field("C" + std::to_string(j), 'Y', 8, 4);
    for (const auto& row : ten_thousandths) {
        std::vector<std::string> values;
        for (int64_t v : row)
            values.push_back(DbfWriter::le_int64(v));
        cos.record(values);
    }
    cos.write(path("cos10.dbf"));
    DbfWriter wc;
    wc.version(0x30).field("NUMBER", 'Y', 8, 4);
    for (int64_t count : {390000, 0, 125000, 252500})
        wc.record({DbfWriter::le_int64(count)});
    wc.write(path("wc10.dbf"));

    Observed r = run();
    const std::vector<std::vector<double>> c = {{1, 0.5416, 0.3127, 0.0005},
                                                {0.5416, 1, 0.0001, 0.9999},
                                                {0.3127, 0.0001, 1, 0.25},
                                                {0.0005, 0.9999, 0.25, 1}};
    // 4 decimals from the two shares, 4 from the currency fields.
    expect_result(r, {{1, 3}, {1, 4}, {3, 4}}, diversity(c, {39, 0, 12.5, 25.25}), 8);
}

// A number beyond the double's range reads as an infinity and shows so in
// the result, never as a number that looks right; one below it reads as 0.
TEST_F(NumberFormsTest, NumbersBeyondTheDoublesRangeShowInTheResult)
{
    struct Case {
        const char* what;
        std::vector<std::string> counts;
        std::string similarity;  // of items 1 and 2
        double d;
        std::string shown;
    } cases[] = {
        {"a similarity above the largest double", {"1", "1"}, "1e999", -std::numeric_limits<double>::infinity(),
         "      -inf"},
        {"a similarity below it", {"1", "1"}, "-1e999", std::numeric_limits<double>::infinity(), "       inf"},
        {"a similarity below the smallest double", {"1", "3"}, "1e-999", 0.375, "  0.375000"},
        // The total is infinite: inf / inf is a NaN, whatever its sign bit.
        {"a count above the largest double", {"1e999", "1"}, "0.5", std::numeric_limits<double>::quiet_NaN(),
         "       nan"},
    };
    for (const Case& c : cases) {
        write_tables({{"1", c.similarity}, {c.similarity, "1"}}, c.counts, 8, 2);
        Observed r = run();
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_TRUE(r.errors.empty()) << c.what;
        if (std::isnan(c.d)) {
            EXPECT_TRUE(std::isnan(r.d)) << c.what << ": " << r.d;
        } else {
            EXPECT_EQ(r.d, c.d) << c.what;
        }
        EXPECT_EQ(trimmed(r.screen[11]), literal + c.shown) << c.what;
    }
}

}  // namespace
