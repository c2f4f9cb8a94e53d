// equals_integer, condition_true, value_not and the macro's comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "core/arith.h"
#include "core/error.h"
#include "operands.h"

namespace {

using namespace operands;
using rt::Comparison;
using testing_rt::RuntimeTest;

class CompareTest : public RuntimeTest {};

// equals_integer returns one of the shared logical constants, so each case is checked by address.
// A number is compared exactly, not at its decimals: 3.0000000000000004 is not 3, and 0.001 is not
// 0. A logical counts as 0 or 1. A plain nil gives false.
TEST_F(CompareTest, EqualsIntegerIsExact)
{
    struct {
        int32_t n;
        rt::Value v;
        bool equal;
    } cases[] = {
        {0, integer(0), true},
        {0, integer(1), false},
        {-7, integer(-7), true},
        {0, number(0.0, 2, 8), true},
        {0, number(-0.0, 2), true},
        {0, number(0.001, 3), false},
        {3, number(3.0, 0), true},
        {3, number(3.0000000000000004, 16), false},
        {0, logical(false), true},
        {1, logical(true), true},
        {0, logical(true), false},
        {0, rt::Value(), false},
    };
    for (auto& c : cases) {
        // Comparing pointers needs logical_value(c.equal) to hand back the same shared Value on
        // every call.
        rt::Value* r = rt::equals_integer(c.n, &c.v);
        EXPECT_EQ(r, &rt::logical_value(c.equal)) << c.n << " vs " << c.v.as_double();
    }
    // Nil compares unequal here without an error, unlike the kinds raised on in the next test.
    EXPECT_TRUE(errors().empty());
}

// Text, date, error kind and a nil flagged NeverAssigned each raise exactly one 201 and give the
// shared false value, not error_result.
TEST_F(CompareTest, EqualsIntegerRaises201ForOtherKindsAndGivesFalse)
{
    rt::Value undefined;
    // The NeverAssigned flag is what separates this undefined nil from the plain nil that the
    // previous test compares without an error.
    undefined.set_flag(rt::Value::NeverAssigned);
    const rt::Value others[] = {text("0"), date(0), error_kind(), undefined};
    for (const rt::Value& o : others) {
        // Cleared on each pass so that the size check counts only this operand's raise.
        errors().clear();
        // A mutable copy, because equals_integer takes a non-const pointer.
        rt::Value v = o;
        EXPECT_EQ(rt::equals_integer(0, &v), &rt::false_value());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 201);
        // descriptio holds the table text for the code, then ';', then the raise's own text.
        EXPECT_EQ(errors()[0].descriptio, "data type mismatch;in equals '= or ==' operation");
    }
}

// value_not is checked against the negation of the same truth, so both functions must classify
// every case alike: zero, including 0.0 at two decimals, is false, and 0.01 is true.
TEST_F(CompareTest, ConditionCountsLogicalsAndNonZeroNumbers)
{
    struct {
        rt::Value v;
        bool truth;
    } cases[] = {
        {logical(true), true}, {logical(false), false}, {integer(0), false}, {integer(-3), true},
        {number(0.0, 2), false}, {number(0.01, 2), true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(rt::condition_true(&c.v), c.truth);
        EXPECT_EQ(rt::value_not(&c.v), &rt::logical_value(!c.truth));
    }
    EXPECT_TRUE(errors().empty());
}

// Nil, text, date and error kind each raise twice: once from condition_true, which gives false,
// and once from value_not, which gives error_result instead of a logical.
TEST_F(CompareTest, ConditionOnOtherKindsRaises202AndIsFalse)
{
    const rt::Value others[] = {rt::Value(), text("T"), date(1), error_kind()};
    for (const rt::Value& o : others) {
        errors().clear();
        rt::Value v = o;
        EXPECT_FALSE(rt::condition_true(&v));
        EXPECT_EQ(rt::value_not(&v), &rt::error_result());
        ASSERT_EQ(errors().size(), 2u);
        EXPECT_EQ(errors()[0].code, 202);
        EXPECT_EQ(raised_text(errors()[0]), "expected logical for condition");
        EXPECT_EQ(errors()[1].code, 202);
        EXPECT_EQ(raised_text(errors()[1]), ".not. only on logicals");
    }
}

// value_not on text gives error_result, and condition_true does not take that as a logical. The
// second raise is therefore the condition's.
TEST_F(CompareTest, TheNegationOfAnErrorIsRejectedByTheConditionThatFollows)
{
    rt::Value v = text("x");
    EXPECT_FALSE(rt::condition_true(rt::value_not(&v)));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(raised_text(errors()[1]), "expected logical for condition");
}

// Integer and number count as like kinds, under ExactEqual too. False orders below true. Nil
// equals nil, and an empty text is not equal to nil. Text Equal needs the same length, so "abc" is
// not "ab". A NaN equals nothing, itself included. None of these raise.
TEST_F(CompareTest, ComparisonsOfLikeKinds)
{
    struct {
        rt::Value left, right;
        Comparison op;
        bool result;
    } cases[] = {
        {integer(2), integer(2), Comparison::Equal, true},
        {integer(2), number(2.0, 2), Comparison::ExactEqual, true},
        {number(0.5, 2), number(0.25, 2), Comparison::Greater, true},
        {number(0.5, 2), number(0.25, 2), Comparison::LessEqual, false},
        {integer(-1), integer(0), Comparison::Less, true},
        {integer(3), integer(3), Comparison::GreaterEqual, true},
        {integer(3), integer(4), Comparison::NotEqual, true},
        {text("abc"), text("abc"), Comparison::Equal, true},
        {text("abc"), text("ab"), Comparison::Equal, false},
        {text("abc"), text("abd"), Comparison::Less, true},
        {logical(true), logical(true), Comparison::Equal, true},
        {logical(false), logical(true), Comparison::Less, true},
        {date(5), date(7), Comparison::Less, true},
        {rt::Value(), rt::Value(), Comparison::Equal, true},
        {rt::Value(), integer(0), Comparison::Equal, false},
        {text(""), rt::Value(), Comparison::NotEqual, true},
        {number(std::nan(""), 2), number(std::nan(""), 2), Comparison::Equal, false},
        {number(std::nan(""), 2), number(1, 2), Comparison::NotEqual, true},
    };
    // The failure message prints the left operand as a double and the operator's enum value.
    for (auto& c : cases)
        EXPECT_EQ(rt::value_compare(&c.left, &c.right, c.op), &rt::logical_value(c.result))
            << c.left.as_double() << " op " << static_cast<int>(c.op);
    EXPECT_TRUE(errors().empty());
}

// Unlike kinds give error_result and one 201. The raised text depends on the operator group: Equal
// and ExactEqual share one text, NotEqual has its own, and the four orderings share a third. Nil
// against an integer raises only under an ordering, since Equal gave false silently above.
TEST_F(CompareTest, ComparisonsOfUnlikeKindsRaise201)
{
    struct {
        rt::Value left, right;
        Comparison op;
        const char* text;
    } cases[] = {
        {integer(1), text("1"), Comparison::Equal, "in equals '= or ==' operation"},
        {logical(true), integer(1), Comparison::ExactEqual, "in equals '= or ==' operation"},
        {date(1), integer(1), Comparison::NotEqual, "in not equals '!=, <> or #' operation"},
        {text("a"), integer(1), Comparison::Less, "in compare '<, <=, > or >=' operation"},
        {rt::Value(), integer(1), Comparison::Greater, "in compare '<, <=, > or >=' operation"},
    };
    for (auto& c : cases) {
        errors().clear();
        EXPECT_EQ(rt::value_compare(&c.left, &c.right, c.op), &rt::error_result());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 201);
        EXPECT_EQ(raised_text(errors()[0]), c.text);
    }
}

}  // namespace
