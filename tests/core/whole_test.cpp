// Numbers as whole numbers: truncation, the bounds, infinities and NaN.
#include <gtest/gtest.h>

#include <limits>

#include "core/whole.h"

namespace {

// Shared edge inputs for the whole_within cases below.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Each x is cut toward zero and then clamped. For example, -11 becomes -10 at the low bound, while
// 10.5 truncates to 10. NaN counts as 0, so with bounds 1..5 it is raised to 1.
TEST(WholeWithin, TruncatesTowardZeroAndKeepsWithinTheBounds)
{
    const struct {
        double x;
        int64_t low, high, expected;
    } cases[] = {
        {2.9, -10, 10, 2},
        {-2.9, -10, 10, -2},
        {10.5, -10, 10, 10},
        {-11, -10, 10, -10},
        {1e300, INT32_MIN, INT32_MAX, INT32_MAX},
        {-1e300, INT32_MIN, INT32_MAX, INT32_MIN},
        {inf, 0, 255, 255},
        {-inf, 0, 255, 0},
        {nan, -5, 5, 0},
        {nan, 1, 5, 1},  // NaN counts as 0, kept within the bounds
        {9.2e18, INT64_MIN, INT64_MAX, 9200000000000000000},
        {1e19, INT64_MIN, INT64_MAX, INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::whole_within(c.x, c.low, c.high), c.expected) << c.x << " in " << c.low << ".." << c.high;
}

// whole_int clamps to the int range: 3e9 gives INT_MAX. A true logical reads as 1, and the text
// "12" is not parsed, giving 0.
TEST(WholeInt, ReadsEveryNumericKindAndHoldsTheIntRange)
{
    EXPECT_EQ(rt::whole_int(rt::Value::make_integer(-7)), -7);
    EXPECT_EQ(rt::whole_int(rt::Value::make_number(3e9, 0)), std::numeric_limits<int>::max());
    EXPECT_EQ(rt::whole_int(rt::Value::make_number(-3e9, 0)), std::numeric_limits<int>::min());
    EXPECT_EQ(rt::whole_int(rt::Value::make_logical(true)), 1);
    EXPECT_EQ(rt::whole_int(rt::Value::make_text("12")), 0);
}

}  // namespace
