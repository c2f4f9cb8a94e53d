// value_divide, value_multiply, const_subtract and const_multiply: kinds,
// decimals, receivers, the division by zero and the errors; and the pair
// term of the diversity computed with them in the program's order.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/arith.h"
#include "core/error.h"
#include "core/settings.h"
#include "operands.h"

namespace {

using namespace operands;
using rt::Kind;
using testing_rt::RuntimeTest;

class ArithTest : public RuntimeTest {};

// value is compared through as_double and decimals exactly, and the width must be -1.
struct Expected {
    Kind kind;
    double value;
    int decimals;
};

void expect_value(const rt::Value* r, const Expected& e, const char* what)
{
    ASSERT_EQ(r->kind(), e.kind) << what;
    EXPECT_EQ(r->as_double(), e.value) << what;
    EXPECT_EQ(r->decimals(), e.decimals) << what;
    EXPECT_EQ(r->width(), -1) << what;
}

struct BinaryCase {
    const char* what;
    rt::Value left;
    rt::Value right;
    Expected result;
};

// Quotients take their decimals from the decimals setting, which gives 2 in these cases, and
// ignore the operands' decimals. Even 6 / 3 comes back as the Number 2, and after storing 5 in the
// setting, 1 / 3 carries 5 decimals.
TEST_F(ArithTest, QuotientsCarryTheDecimalsSetting)
{
    const BinaryCase cases[] = {
        {"a quarter", integer(1), number(4, 0, 8), {Kind::Number, 0.25, 2}},
        {"never an integer", integer(6), integer(3), {Kind::Number, 2, 2}},
        {"operand decimals do not count", number(1, 6), number(3, 4), {Kind::Number, 1.0 / 3.0, 2}},
        {"logical divided", logical(true), number(4, 0), {Kind::Number, 0.25, 2}},
    };
    for (const BinaryCase& c : cases) {
        rt::Value left = c.left, right = c.right;
        expect_value(rt::value_divide(&left, &right, 0), c.result, c.what);
    }
    rt::setting_store(rt::SetDecimals, integer(5));
    rt::Value one = integer(1), three = integer(3);
    expect_value(rt::value_divide(&one, &three, 0), {Kind::Number, 1.0 / 3.0, 5}, "setting 3 at 5");
}

TEST_F(ArithTest, ADecimalsSettingOutOfRangeGivesQuotientsWithinTheBounds)
{
    // Out-of-range settings are bounded. 1e300 and infinity give max_decimals, -1e300 and NaN give
    // 0, and 7.9 is cut to 7.
    const struct {
        double setting;
        int decimals;
    } cases[] = {
        {1e300, rt::max_decimals},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), rt::max_decimals},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {7.9, 7},
    };
    for (const auto& c : cases) {
        rt::setting_store(rt::SetDecimals, number(c.setting, 0));
        rt::Value one = integer(1), four = integer(4);
        const std::string what = "setting 3 at " + std::to_string(c.setting);
        expect_value(rt::value_divide(&one, &four, 0), {Kind::Number, 0.25, c.decimals}, what.c_str());
    }
}

TEST_F(ArithTest, DivisionByZeroGivesTheSharedZeroItselfWithoutAnAlert)
{
    const rt::Value zeros[] = {integer(0), number(0, 2), number(-0.0, 2), logical(false)};
    // Each kind of zero, including -0.0 and false, gives the shared_zero object itself and sets
    // 902 without recording an error. The left temporary keeps 1.
    for (const rt::Value& zero : zeros) {
        rt::core_state.last_error_code = 0;
        rt::Value* left = temporary(number(1, 0));
        rt::Value right = zero;
        EXPECT_EQ(rt::value_divide(left, &right, 0), &rt::shared_zero());
        EXPECT_EQ(rt::core_state.last_error_code, 902);
        EXPECT_EQ(left->number(), 1);
    }
    EXPECT_TRUE(errors().empty());
    // After four divisions the shared zero still holds 0 with 0 decimals, so none of them wrote
    // into it.
    EXPECT_EQ(rt::shared_zero().number(), 0);
    EXPECT_EQ(rt::shared_zero().decimals(), 0);
}

// A non-numeric left operand is reported first, even when both sides are texts. Only a bad right
// operand, nil or the error result, adds ", parameter 2".
TEST_F(ArithTest, DivisionOfNonNumericsRaises202)
{
    struct {
        rt::Value left, right;
        const char* text;
    } cases[] = {
        {text("1"), integer(1), "only numerics can be divided"},
        {date(1), integer(1), "only numerics can be divided"},
        {text("1"), text("1"), "only numerics can be divided"},
        {integer(1), rt::Value(), "only numerics can be divided, parameter 2"},
        {integer(1), error_kind(), "only numerics can be divided, parameter 2"},
    };
    for (auto& c : cases) {
        errors().clear();
        EXPECT_EQ(rt::value_divide(&c.left, &c.right, 0), &rt::error_result());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 202);
        EXPECT_EQ(raised_text(errors()[0]), c.text);
    }
}

// 46341 × 46340 = 2147441940 still fits, but 65536 × 32768 = 2^31 does not and becomes a Number.
// Decimals add, 2 + 2 = 4, and stop at 255 (200 + 100). A logical makes the product a Number,
// unlike a sum.
TEST_F(ArithTest, ProductsAddTheirDecimals)
{
    const BinaryCase cases[] = {
        {"integers", integer(46341), integer(46340), {Kind::Integer, 2147441940, 0}},
        {"integers beyond 32 bits", integer(65536), integer(32768), {Kind::Number, 2147483648.0, 0}},
        {"negative beyond 32 bits", integer(-65536), integer(65536), {Kind::Number, -4294967296.0, 0}},
        {"decimals add", number(0.25, 2), number(0.75, 2), {Kind::Number, 0.1875, 4}},
        {"integer and number", integer(3), number(0.5, 1), {Kind::Number, 1.5, 1}},
        {"a logical gives a number", logical(true), integer(7), {Kind::Number, 7, 0}},
        {"no cap below 255", number(1, 200), number(1, 55), {Kind::Number, 1, 255}},
        {"255 at most", number(1, 200), number(1, 100), {Kind::Number, 1, 255}},
    };
    for (const BinaryCase& c : cases) {
        rt::Value left = c.left, right = c.right;
        expect_value(rt::value_multiply(&left, &right, 0), c.result, c.what);
    }
}

TEST_F(ArithTest, ProductOfNonNumericsRaises202)
{
    const rt::Value pairs[][2] = {{text("2"), integer(1)}, {integer(1), date(2)}, {error_kind(), number(1, 1)}};
    for (const auto& pair : pairs) {
        errors().clear();
        rt::Value left = pair[0], right = pair[1];
        EXPECT_EQ(rt::value_multiply(&left, &right, 0), &rt::error_result());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 202);
        EXPECT_EQ(raised_text(errors()[0]), "only numerics can be multiplied");
    }
}

// A left temporary takes the quotient. When the left is a variable, the right temporary takes the
// product (3 × 2 = 6). A plain right operand makes a new temporary, and the variable is never
// written here.
TEST_F(ArithTest, QuotientAndProductGoIntoATemporaryOperand)
{
    rt::Value* left = temporary(number(1, 0));
    rt::Value* right = temporary(number(4, 0));
    EXPECT_EQ(rt::value_divide(left, right, 0), left);
    EXPECT_EQ(right->number(), 4);

    rt::Value* vnumber = variable("vnumber", number(3, 0, 8));
    rt::Value* t1 = temporary(number(2, 0));
    EXPECT_EQ(rt::value_multiply(vnumber, t1, 0), t1);
    EXPECT_EQ(t1->number(), 6);
    EXPECT_EQ(vnumber->number(), 3);

    rt::Value plain = number(2, 0);
    rt::Value* fresh = rt::value_divide(vnumber, &plain, 0);
    EXPECT_NE(fresh, vnumber);
    EXPECT_TRUE(fresh->has(rt::Value::Temporary));
    EXPECT_EQ(vnumber->number(), 3);
}

struct ConstCase {
    const char* what;
    double literal;
    int literal_decimals;
    rt::Value x;
    Expected result;
};

// The result is the literal minus x. An integer x stays Integer unless 1 - (-2^31) = 2147483649
// leaves 32 bits. Literal decimals count, so 1 with 3 decimals minus 1 is 0 with 3 decimals, and a
// logical gives a Number.
TEST_F(ArithTest, ConstSubtractGivesTheLiteralMinusTheValue)
{
    const ConstCase cases[] = {
        {"integer stays integer", 1, 0, integer(0), {Kind::Integer, 1, 0}},
        {"beyond 32 bits", 1, 0, integer(-2147483647 - 1), {Kind::Number, 2147483649.0, 0}},
        {"a number keeps its decimals", 1, 0, number(0.5, 2), {Kind::Number, 0.5, 2}},
        {"a field's width is not kept", 1, 0, number(0.25, 2, 6), {Kind::Number, 0.75, 2}},
        {"literal decimals count", 1, 3, integer(1), {Kind::Number, 0, 3}},
        {"a logical gives a number", 1, 0, logical(true), {Kind::Number, 0, 0}},
    };
    for (const ConstCase& c : cases) {
        rt::Value x = c.x;
        expect_value(rt::const_subtract(c.literal, c.literal_decimals, &x), c.result, c.what);
    }
}

// The integer 0 times 2 stays an Integer, and 2 × 2147483647 = 4294967294 becomes a Number. The
// literal's decimals add to x's, 3 + 4 = 7, and 1 + 255 stops at 255.
TEST_F(ArithTest, ConstMultiplyGivesTheValueTimesTheLiteral)
{
    const ConstCase cases[] = {
        {"the integer 0 stays the integer 0", 2, 0, integer(0), {Kind::Integer, 0, 0}},
        {"beyond 32 bits", 2, 0, integer(2147483647), {Kind::Number, 4294967294.0, 0}},
        {"decimals kept", 2, 0, number(0.09375, 6), {Kind::Number, 0.1875, 6}},
        {"decimals add", 2, 3, number(0.5, 4), {Kind::Number, 1, 7}},
        {"capped at 255", 2, 1, number(0.5, 255), {Kind::Number, 1, 255}},
    };
    for (const ConstCase& c : cases) {
        rt::Value x = c.x;
        expect_value(rt::const_multiply(c.literal, c.literal_decimals, &x, 0), c.result, c.what);
    }
}

TEST_F(ArithTest, ConstOperationsRaise202ForNonNumerics)
{
    const rt::Value bad[] = {text("0.5"), date(3), rt::Value(), error_kind()};
    // Each bad value makes both operations fail, recording two errors in call order, subtraction
    // first.
    for (const rt::Value& b : bad) {
        errors().clear();
        rt::Value x = b;
        EXPECT_EQ(rt::const_subtract(1, 0, &x), &rt::error_result());
        EXPECT_EQ(rt::const_multiply(2, 0, &x, 0), &rt::error_result());
        ASSERT_EQ(errors().size(), 2u);
        EXPECT_EQ(errors()[0].code, 202);
        EXPECT_EQ(raised_text(errors()[0]), "subtraction only on numerics");
        EXPECT_EQ(errors()[1].code, 202);
        EXPECT_EQ(raised_text(errors()[1]), "only numerics can be multiplied");
    }
}

TEST_F(ArithTest, ConstOperationsWriteATemporaryOrTheVariableOfAnInPlaceUpdate)
{
    // The temporary takes 1 - 0.5 = 0.5 and then 0.5 × 2 = 1.
    rt::Value* t = temporary(number(0.5, 2));
    EXPECT_EQ(rt::const_subtract(1, 0, t), t);
    EXPECT_EQ(rt::const_multiply(2, 0, t, 0), t);
    EXPECT_EQ(t->number(), 1);

    // const_multiply writes the variable only with in_place 1 (0.25 × 2 = 0.5). const_subtract has
    // no in-place flag and always leaves d as it is.
    rt::Value* d = variable("d", number(0.25, 6));
    rt::Value* doubled = rt::const_multiply(2, 0, d, 0);
    EXPECT_NE(doubled, d);
    EXPECT_EQ(d->number(), 0.25);
    EXPECT_EQ(rt::const_multiply(2, 0, d, 1), d);
    EXPECT_EQ(d->number(), 0.5);
    EXPECT_NE(rt::const_subtract(1, 0, d), d);
    EXPECT_EQ(d->number(), 0.5);
}

// Lines 29 to 37 of the program: d += (vnumber / vsum) * (vnumber2 / vsum) *
// (1 - vcos), then d := 2 * d.
class PairTermTest : public RuntimeTest {
protected:
    rt::Value* pair_term(rt::Value* d, rt::Value* vnumber, rt::Value* vnumber2, rt::Value* vsum, rt::Value* vcos)
    {
        // The steps run in order: two quotients, their product, 1 - vcos, that product, and
        // finally a sum into d without in_place. Each step may reuse a temporary produced by the
        // one before.
        rt::Value* t0 = rt::value_divide(vnumber, vsum, 0);
        rt::Value* t1 = rt::value_divide(vnumber2, vsum, 0);
        rt::Value* t2 = rt::value_multiply(t0, t1, 0);
        rt::Value* t3 = rt::const_subtract(1, 0, vcos);
        rt::Value* t4 = rt::value_multiply(t2, t3, 0);
        return rt::value_add(d, t4, 0);
    }
};

TEST_F(PairTermTest, CountsOneAndThreeWithHalfSimilarity)
{
    rt::Value n1 = field(number(1, 0, 8)), n3 = field(number(3, 0, 8));
    rt::Value* vsum = variable("vsum", number(4, 0));
    rt::Value cos = field(number(0.5, 2, 6));
    rt::Value* vcos = variable("vcos", integer(0));
    rt::value_copy(vcos, rt::value_add(vcos, &cos, 0));
    expect_value(vcos, {Kind::Number, 0.5, 2}, "vcos");

    rt::Value* d = variable("d", integer(0));
    rt::value_copy(d, pair_term(d, &n1, &n3, vsum, vcos));
    expect_value(d, {Kind::Number, 0.09375, 6}, "d after the pair");
    rt::value_copy(d, rt::const_multiply(2, 0, d, 0));
    expect_value(d, {Kind::Number, 0.1875, 6}, "d doubled");
}

TEST_F(PairTermTest, QuotientsKeepTheirFullDoubles)
{
    rt::Value n1 = field(number(1, 0, 8)), n2 = field(number(2, 0, 8));
    rt::Value* vsum = variable("vsum", number(3, 0));
    rt::Value* vcos = variable("vcos", integer(0));
    rt::Value* d = variable("d", integer(0));
    rt::Value* r = pair_term(d, &n1, &n2, vsum, vcos);
    // The quotients keep their full doubles rather than being rounded to 2 decimals. vcos is the
    // integer 0, so 1 - vcos is the integer 1, and 4 + 0 decimals gives 4.
    const double third = 1.0 / 3.0, two_thirds = 2.0 / 3.0;
    EXPECT_EQ(r->number(), third * two_thirds * 1.0);
    EXPECT_NE(r->number(), 0.33 * 0.67);
    EXPECT_EQ(r->decimals(), 4);
}

TEST_F(PairTermTest, CountsThatCancelOutGiveZeroWithTheFieldsDecimals)
{
    rt::Value n2 = field(number(2, 0, 8)), minus2 = field(number(-2, 0, 8));
    rt::Value* vsum = variable("vsum", number(0, 0));
    rt::Value cos = field(number(0.3, 4, 6));
    rt::Value* vcos = variable("vcos", integer(0));
    rt::value_copy(vcos, rt::value_add(vcos, &cos, 0));
    rt::Value* d = variable("d", integer(0));
    rt::value_copy(d, pair_term(d, &n2, &minus2, vsum, vcos));
    expect_value(d, {Kind::Number, 0, 4}, "d");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(rt::shared_zero().number(), 0);
    EXPECT_EQ(rt::shared_zero().decimals(), 0);
}

}  // namespace
