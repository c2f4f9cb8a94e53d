// The diversity that the program computes, its decimals and how it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "program_fixture.h"

namespace {

using testing_rt::Observed;
using testing_rt::ProgramTest;

class DiversityTest : public ProgramTest {};

// The fixed text printed before the value on screen row 11.
const std::string literal = "The Stirling-Rao diversity (over the full matrix) is ";

// Returns the row up to its last non-blank. For an all-blank row, npos + 1 wraps to 0, which gives
// the empty string.
std::string padded(std::string row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

TEST_F(DiversityTest, TwoItemsOneAndThreeWithAHalfSimilarity)
{
    // With counts 1 and 3 the total is 4, so (1/4)·(3/4)·(1 − 0.5) = 0.09375, doubled to 0.1875.
    write_tables({{"1.00", "0.50"}, {"0.50", "1.00"}}, {"1", "3"}, 4, 2);
    Observed r = run();
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(r.has_d);
    EXPECT_EQ(r.d, 0.1875);
    EXPECT_EQ(r.d_decimals, 6);
    // The 53-character literal plus the 10-wide value ends at column 63, and 17 blanks fill the
    // row to 80.
    EXPECT_EQ(r.screen[11], padded(literal + "  0.187500") + std::string(80 - 63, ' '));
}

TEST_F(DiversityTest, QuotientsKeepTheirFullDoubleValues)
{
    write_tables({{"1.00", "0.00"}, {"0.00", "1.00"}}, {"1", "2"}, 4, 2);
    Observed r = run();
    // volatile keeps the operands from being taken as constants, so each quotient is computed at
    // run time as a double. The result is 2/9, doubled to 4/9, which must differ from the
    // quotients rounded to 0.33 and 0.67.
    volatile double total = 3, one = 1, two = 2;
    double expected = (one / total) * (two / total) * (1.0 - 0.0);
    EXPECT_EQ(r.d, expected * 2);
    EXPECT_NE(r.d, 2 * 0.33 * 0.67);
}

TEST_F(DiversityTest, FieldsOfMoreDecimalsGiveDTheLargestCount)
{
    testing_rt::DbfWriter cos;
    // The fields have 2, 2 and 4 decimals, and d gets 8. Across these tests, d's decimals are the
    // largest field decimals plus 4: 2 gives 6 and 6 gives 10.
    cos.field("A", 'N', 6, 2).field("B", 'N', 6, 2).field("C", 'N', 8, 4);
    cos.record({"1", "0.5", "0.25"}).record({"0.5", "1", "0.75"}).record({"0.25", "0.75", "1"});
    cos.write(path("cos10.dbf"));
    testing_rt::DbfWriter wc;
    // All three counts are nonzero, so every pair is visited, in order.
    wc.field("NUMBER", 'N', 8, 0).record({"1"}).record({"1"}).record({"2"});
    wc.write(path("wc10.dbf"));
    Observed r = run();
    EXPECT_EQ(r.pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(r.d_decimals, 8);
}

TEST_F(DiversityTest, CountsThatCancelOutGiveZeroWithTheFieldsDecimals)
{
    // The counts sum to 0. d comes out 0 with no error and is shown with 2 decimals in the 10-wide
    // field.
    write_tables({{"1.00", "0.30"}, {"0.30", "1.00"}}, {"2", "-2"}, 4, 2);
    Observed r = run();
    EXPECT_EQ(r.d, 0);
    EXPECT_EQ(r.d_decimals, 2);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(padded(r.screen[11]), literal + "      0.00");
}

TEST_F(DiversityTest, NoPairLeavesTheIntegerZeroShownAsNineBlanksAndZero)
{
    struct Case {
        std::vector<std::string> counts;
    } cases[] = {{{}}, {{"0", "0", "0"}}, {{"0", "7", "0"}}};
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> matrix(c.counts.size(), std::vector<std::string>(c.counts.size(), "0.5"));
        write_tables(matrix, c.counts);
        Observed r = run();
        EXPECT_TRUE(r.d_is_integer);
        EXPECT_TRUE(r.pairs.empty());
        EXPECT_EQ(padded(r.screen[11]), literal + "         0");
        EXPECT_EQ(padded(r.screen[11]).size(), 63u);
    }
}

// Pairs are 1-based with i < j, skipping any item whose count is 0. Negative and fractional counts
// count as nonzero, so {-1, 0.5, 0} gives only (1,2).
TEST_F(DiversityTest, PairsAreVisitedByIThenJPassingOverZeroCounts)
{
    struct Case {
        std::vector<std::string> counts;
        std::vector<std::pair<int, int>> pairs;
    } cases[] = {
        {{"1", "2", "3"}, {{1, 2}, {1, 3}, {2, 3}}},
        {{"2", "0", "3"}, {{1, 3}}},
        {{"0", "0", "5"}, {}},
        {{"-1", "0.5", "0"}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> matrix(c.counts.size(), std::vector<std::string>(c.counts.size(), "0.5"));
        testing_rt::DbfWriter wc;
        // The count field has one decimal so that 0.5 can be stored.
        wc.field("NUMBER", 'N', 8, 1);
        for (const auto& n : c.counts)
            wc.record({n});
        write_tables(matrix, {});
        wc.write(path("wc10.dbf"));
        Observed r = run();
        EXPECT_EQ(r.pairs, c.pairs);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(DiversityTest, MatchesTheFormulaBitForBitOnARandomMatrix)
{
    // Forty items with diagonal 1. Similarities are printed with 6 decimals and parsed back, so c
    // holds exactly what the table holds. Every third count is 0, so skipping is exercised.
    const int n = 40;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> sim(0, 1);
    std::uniform_int_distribution<int> count(0, 999);
    std::vector<std::vector<std::string>> matrix(n, std::vector<std::string>(n));
    std::vector<std::vector<double>> c(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            char text[16];
            std::snprintf(text, sizeof text, "%.6f", i == j ? 1.0 : sim(rng));
            matrix[i][j] = text;
            c[i][j] = std::strtod(text, nullptr);
        }
    std::vector<std::string> counts;
    std::vector<double> w;
    for (int i = 0; i < n; ++i) {
        int k = i % 3 == 0 ? 0 : count(rng);
        counts.push_back(std::to_string(k));
        w.push_back(k);
    }
    write_tables(matrix, counts, 8, 6);
    Observed r = run();

    double total = 0;
    for (double x : w)
        total += x;
    // d is summed step by step, each product stored before the next, and doubled once at the end,
    // so r.d must equal it exactly. textbook groups the same product in one expression and is
    // compared only within 1e-12.
    double d = 0, textbook = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (w[i] == 0 || w[j] == 0)
                continue;
            double t0 = w[i] / total, t1 = w[j] / total;
            double t2 = t0 * t1, t3 = 1 - c[i][j];
            double t4 = t2 * t3;
            d = d + t4;
            textbook += (w[i] / total) * (w[j] / total) * (1 - c[i][j]);
        }
    d = d * 2;
    EXPECT_EQ(r.d, d);
    EXPECT_NEAR(r.d, 2 * textbook, 1e-12);
    // Six-decimal fields give d 10 decimals.
    EXPECT_EQ(r.d_decimals, 10);
    // The walk is the hot path: once warm, a pair allocates nothing.
    EXPECT_EQ(r.steady_pair_allocations, 0);
}

}  // namespace
