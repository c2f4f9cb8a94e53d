// Numbers as text: str with one argument and with a width, the rounding
// rule at its threshold, and literal_concat.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/format.h"
#include "operands.h"

namespace {

using namespace operands;
using testing_rt::RuntimeTest;

class FormatTest : public RuntimeTest {
protected:
    // Calls str with one argument and checks that the result is a temporary text before copying it
    // out.
    std::string str_of(rt::Value v)
    {
        rt::Value* args[] = {&v};
        rt::Value* r = rt::str(1, args);
        EXPECT_TRUE(r->is(rt::Kind::Text));
        EXPECT_TRUE(r->has(rt::Value::Temporary));
        return std::string(r->text());
    }
    // A nil decimals argument means it is left out, and str then gets argc 2 instead of 3.
    std::string str_of(rt::Value v, rt::Value width, rt::Value decimals = rt::Value())
    {
        rt::Value* args[] = {&v, &width, &decimals};
        return std::string(rt::str(decimals.is(rt::Kind::Nil) ? 2 : 3, args)->text());
    }
};

// The width is the value's own width, or 10 when it has none, and the decimals are the value's. A
// longer text is not cut, so 0.123456789012 takes 14 characters. Width 0 gives no padding.
TEST_F(FormatTest, OneArgumentUsesTheValuesWidthOrTenAndItsDecimals)
{
    const struct {
        rt::Value v;
        const char* text;
    } cases[] = {
        {integer(0), "         0"},
        {integer(-42), "       -42"},
        {with_width(integer(12), 7), "     12"},
        {number(0.09375, 6), "  0.093750"},
        {number(0.1875, 6), "  0.187500"},
        {number(0.12345678, 8), "0.12345678"},
        {number(0.123456789012, 12), "0.123456789012"},
        {number(-0.12345678, 8), "-0.12345678"},
        {number(3, 2, 8), "    3.00"},
        {number(5, 0, 0), "5"},
        {number(123456789012.5, 1), "123456789012.5"},
        {number(2147483648.0, 0), "2147483648"},
        {number(0.0, 4), "    0.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str_of(c.v), c.text);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. 1.005 gives 1.00, because its
// double lies below 1.005. At 8 decimals, 0.0000000051 rounds up to 0.00000001.
TEST_F(FormatTest, RoundingGoesAwayFromZeroAtAHalfOfTheDouble)
{
    const struct {
        double x;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "      0.13"}, {-0.125, 2, "     -0.13"}, {2.5, 0, "         3"},
        {-2.5, 0, "        -3"}, {1.005, 2, "      1.00"}, {0.5, 0, "         1"},
        {0.49, 0, "         0"}, {1.25, 1, "       1.3"},
        {0.0000000049, 8, "0.00000000"}, {0.0000000051, 8, "0.00000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str_of(number(c.x, c.decimals)), c.text) << c.x << " with " << c.decimals;
}

// A negative value that rounds to zero, -0.0 included, is written without a minus sign.
TEST_F(FormatTest, ANegativeThatRoundsToZeroShowsNoSign)
{
    EXPECT_EQ(str_of(number(-0.004, 2)), "      0.00");
    EXPECT_EQ(str_of(number(-0.0, 2)), "      0.00");
    EXPECT_EQ(str_of(number(-0.4, 0)), "         0");
    EXPECT_EQ(str_of(number(-1e-300, 12)), "0.000000000000");
}

// The first double below 0.5 still rounds up to 1, but the second double below rounds to 0. The
// same holds with the sign flipped. -0.001 at two decimals gives a zero without the sign bit.
TEST_F(FormatTest, TheThresholdIsTheSecondDoubleBelowOneHalf)
{
    const double first_below = std::nextafter(0.5, 0.0);
    const double second_below = std::nextafter(first_below, 0.0);
    EXPECT_EQ(rt::round_decimals(first_below, 0), 1.0);
    EXPECT_EQ(rt::round_decimals(second_below, 0), 0.0);
    EXPECT_EQ(rt::round_decimals(-first_below, 0), -1.0);
    EXPECT_EQ(rt::round_decimals(-second_below, 0), 0.0);
    EXPECT_EQ(rt::round_decimals(1.005, 2), 1.0);
    EXPECT_EQ(rt::round_decimals(0.125, 2), 0.13);
    EXPECT_EQ(rt::round_decimals(-0.125, 2), -0.13);
    EXPECT_FALSE(std::signbit(rt::round_decimals(-0.001, 2)));
}

// 1e300 at 20 decimals comes out as 301 digits, a point and 20 decimals, 322 characters in all,
// with no exponent.
TEST_F(FormatTest, AValueTooLargeToScaleIsWrittenWhole)
{
    const std::string text = str_of(number(1e300, 20));
    EXPECT_EQ(text.size(), 301u + 1u + 20u);
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos);
}

// A table can hold a number beyond the double's range, which reads as an
// infinity; arithmetic on it can then give a NaN.
TEST_F(FormatTest, InfinitiesKeepTheirSignAndANaNShowsNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    // volatile makes the subtraction happen at run time, so the NaN comes from the hardware.
    volatile double infinite = inf;
    const double nan_of_hardware = infinite - infinite;  // the sign bit set on x86
    const struct {
        rt::Value v;
        const char* text;
    } cases[] = {
        {number(inf, 10), "       inf"},
        {number(-inf, 4, 8), "    -inf"},
        {number(inf, 0, 0), "inf"},
        {number(std::numeric_limits<double>::quiet_NaN(), 10), "       nan"},
        {number(std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0), 10), "       nan"},
        {number(nan_of_hardware, 2), "       nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str_of(c.v), c.text) << c.v.number();
    // "-inf" is four characters, too wide for 3, so it becomes asterisks, while "inf" fits.
    EXPECT_EQ(str_of(number(-inf, 2), integer(3)), "***");
    EXPECT_EQ(str_of(number(inf, 2), integer(3), integer(2)), "inf");
}

// Alternating 0.125 and 0.13 at different decimals checks that a remembered result is reused only
// for the same decimals. 0.125 at 3 decimals stays 0.125 even right after 0.13 at 2.
TEST_F(FormatTest, TheMemoIsKeyedOnTheDecimals)
{
    EXPECT_EQ(str_of(number(0.125, 2)), "      0.13");
    EXPECT_EQ(str_of(number(0.13, 2)), "      0.13");
    EXPECT_EQ(str_of(number(0.125, 3)), "     0.125");
    EXPECT_EQ(str_of(number(0.125, 2)), "      0.13");
    EXPECT_EQ(str_of(number(0.13, 1)), "       0.1");
    EXPECT_EQ(str_of(number(0.125, 2)), "      0.13");
}

// Logical, text, nil, error kind and date, and a call with no arguments, all return the one shared
// empty text and raise nothing.
TEST_F(FormatTest, NonNumbersGiveTheSharedEmptyTextWithoutAnError)
{
    rt::Value others[] = {logical(true), text("12"), rt::Value(), error_kind(), date(3)};
    for (rt::Value& o : others) {
        rt::Value* args[] = {&o};
        EXPECT_EQ(rt::str(1, args), &rt::shared_empty_text());
    }
    EXPECT_EQ(rt::str(0, nullptr), &rt::shared_empty_text());
    EXPECT_TRUE(errors().empty());
}

// A width given without decimals means 0 decimals, so 123.456 at width 5 gives "  123". A text
// wider than the width becomes that many asterisks. A number width of 4.9 cuts to 4, and a nil
// width keeps the default 10.
TEST_F(FormatTest, AWidthArgumentCutsToAsterisks)
{
    EXPECT_EQ(str_of(number(123.456, 3), integer(5)), "  123");
    EXPECT_EQ(str_of(integer(123456), integer(3)), "***");
    EXPECT_EQ(str_of(number(3.14159, 5), integer(8), integer(2)), "    3.14");
    EXPECT_EQ(str_of(number(-1.5, 1), integer(2), integer(1)), "**");
    EXPECT_EQ(str_of(number(2.5, 1), number(4.9, 1), integer(0)), "   3");
    EXPECT_EQ(str_of(number(0.25, 2), rt::Value(), integer(3)), "     0.250");
}

TEST_F(FormatTest, LiteralConcatJoinsIntoANewText)
{
    rt::Value zero = integer(0);
    rt::Value* args[] = {&zero};
    rt::Value* t = rt::str(1, args);
    // The result is a new temporary: a 53-character literal plus str's 10-character "0" gives 63
    // characters.
    rt::Value* line = rt::literal_concat("The Stirling-Rao diversity (over the full matrix) is ", t);
    EXPECT_NE(line, t);
    EXPECT_TRUE(line->has(rt::Value::Temporary));
    EXPECT_EQ(line->text(), "The Stirling-Rao diversity (over the full matrix) is          0");
    EXPECT_EQ(line->text().size(), 63u);

    // Joining onto the shared empty text must leave that shared text empty.
    EXPECT_EQ(rt::literal_concat("lit", &rt::shared_empty_text())->text(), "lit");
    EXPECT_EQ(rt::shared_empty_text().text(), "");
    EXPECT_TRUE(errors().empty());
}

// A non-text operand gives error_result and one 201, with no joining done.
TEST_F(FormatTest, LiteralConcatWithANonTextRaises201)
{
    rt::Value n = number(1, 2);
    EXPECT_EQ(rt::literal_concat("lit", &n), &rt::error_result());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].code, 201);
    EXPECT_EQ(raised_text(errors()[0]), "strings can only be concatenated to strings");
}

}  // namespace
