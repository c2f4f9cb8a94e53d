// value_add and value_subtract: the kinds of a sum, its decimals, the
// Value that receives it, and the errors of pairs that cannot be added.
#include <gtest/gtest.h>

#include <limits>

#include "core/arith.h"
#include "core/error.h"
#include "core/frame.h"
#include "core/variables.h"
#include "operands.h"

namespace {

using namespace operands;
using rt::Kind;
using testing_rt::RuntimeTest;

class ValueAddTest : public RuntimeTest {};

// value is compared through as_double, so for a Date it is the day number.
struct SumCase {
    const char* what;
    rt::Value left;
    rt::Value right;
    Kind kind;
    double value;  // the day number for a date
    int decimals;
};

// Every result is checked for kind, value, decimals, no field width (-1) and the Temporary flag.
void expect_result(const SumCase& c, const rt::Value* r)
{
    ASSERT_EQ(r->kind(), c.kind) << c.what;
    EXPECT_EQ(r->as_double(), c.value) << c.what;
    EXPECT_EQ(r->decimals(), c.decimals) << c.what;
    EXPECT_EQ(r->width(), -1) << c.what;
    EXPECT_TRUE(r->has(rt::Value::Temporary)) << c.what;
}

// Integer sums move to Number only past 32 bits, for example 2147483647 + 1 = 2147483648. Decimals
// take the larger side, so 1 and 4 give 4. A date's addend loses its fraction toward zero: 1000 +
// 2.9 gives 1002, and 1000 - 2.9 gives 998, not 997.
TEST_F(ValueAddTest, SumsByTheKindsOfTheirOperands)
{
    const SumCase cases[] = {
        {"integers within 32 bits", integer(2147483646), integer(1), Kind::Integer, 2147483647.0, 0},
        {"above 32 bits becomes a number", integer(2147483647), integer(1), Kind::Number, 2147483648.0, 0},
        {"below 32 bits becomes a number", integer(-2147483648), integer(-1), Kind::Number, -2147483649.0, 0},
        {"number and integer", number(1.5, 3), integer(2), Kind::Number, 3.5, 3},
        {"integer and number", integer(2), number(1.5, 3), Kind::Number, 3.5, 3},
        {"the larger decimals", number(0.1, 1), number(0.2, 4), Kind::Number, 0.1 + 0.2, 4},
        {"a field's width is not kept", number(6, 0, 8), number(1, 0, 8), Kind::Number, 7, 0},
        {"logical counts 1", logical(true), integer(2), Kind::Integer, 3, 0},
        {"logicals", logical(true), logical(false), Kind::Integer, 1, 0},
        {"number and logical", number(0.25, 2), logical(true), Kind::Number, 1.25, 2},
        {"date plus 2.9", date(1000), number(2.9, 1), Kind::Date, 1002, 0},
        {"date plus -2.9", date(1000), number(-2.9, 1), Kind::Date, 998, 0},
        {"number plus date", number(2.9, 1), date(1000), Kind::Date, 1002, 0},
        {"date plus integer", date(1000), integer(-5), Kind::Date, 995, 0},
        {"date plus logical", date(1000), logical(true), Kind::Date, 1001, 0},
    };
    for (const SumCase& c : cases) {
        // The operands are copied so that a receiver written by value_add never changes the case
        // table.
        rt::Value left = c.left, right = c.right;
        expect_result(c, rt::value_add(&left, &right, 0));
    }
}

TEST_F(ValueAddTest, TextsAreJoined)
{
    // Joining two texts leaves both operands as they were.
    rt::Value left = text("ab"), right = text("cd");
    rt::Value* r = rt::value_add(&left, &right, 0);
    ASSERT_TRUE(r->is(Kind::Text));
    EXPECT_EQ(r->text(), "abcd");
    EXPECT_EQ(left.text(), "ab");
    EXPECT_EQ(right.text(), "cd");
}

TEST_F(ValueAddTest, LogicalsRaiseTheSilentWarning)
{
    // A logical operand sets last_error_code to 902 but records no error, and the sum is still
    // computed (0 + true = 1).
    rt::Value left = integer(0), right = logical(true);
    rt::Value* r = rt::value_add(&left, &right, 0);
    EXPECT_EQ(rt::core_state.last_error_code, 902);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(r->integer(), 1);
}

struct MismatchCase {
    const char* what;
    rt::Value left;
    rt::Value right;
    const char* text;
};

// The message depends on the left kind: a date gives the date text, a text gives the strings text,
// and any other kind gives the numerics text. Each pair returns the shared error_result and
// records exactly one error with code 201.
TEST_F(ValueAddTest, PairsThatCannotBeAddedRaise201AndChangeNothing)
{
    const char* numerics = "only dates or numerics can be added to numerics";
    const MismatchCase cases[] = {
        {"integer and text", integer(0), text("0.5"), numerics},
        {"number and nil", number(1, 2), rt::Value(), numerics},
        {"logical and text", logical(true), text("x"), numerics},
        {"number and the error result", number(1, 2), error_kind(), numerics},
        {"date and date", date(10), date(20), "date can only be added to numeric"},
        {"date and text", date(10), text("x"), "date can only be added to numeric"},
        {"text and integer", text("x"), integer(1), "strings can only be concatenated to strings"},
        {"text and nil", text("x"), rt::Value(), "strings can only be concatenated to strings"},
        {"nil and integer", rt::Value(), integer(1), numerics},
    };
    for (const MismatchCase& c : cases) {
        errors().clear();
        // The left operand is a temporary, which would receive a sum that succeeds. Checking its
        // kind and value afterwards shows that a failed addition writes nothing into it.
        rt::Value* left = rt::temp_new();
        left->assign_content(c.left);
        rt::Value right = c.right;
        rt::Value* r = rt::value_add(left, &right, 0);
        EXPECT_EQ(r, &rt::error_result()) << c.what;
        ASSERT_EQ(errors().size(), 1u) << c.what;
        EXPECT_EQ(errors()[0].code, 201) << c.what;
        EXPECT_EQ(raised_text(errors()[0]), c.text) << c.what;
        EXPECT_EQ(left->kind(), c.left.kind()) << c.what;
        EXPECT_EQ(left->as_double(), c.left.as_double()) << c.what;
    }
}

TEST_F(ValueAddTest, AnErrorResultOnTheLeftPassesOnWithoutASecondReport)
{
    rt::Value left = error_kind(), right = number(0.5, 2);
    // An error result on the left comes back as error_result without recording another error.
    EXPECT_EQ(rt::value_add(&left, &right, 0), &rt::error_result());
    EXPECT_TRUE(errors().empty());
}

// The receiving Value: left temporary, the variable of an in-place update,
// right temporary holding no text, else a new temporary.
class ReceiverTest : public RuntimeTest {};

// The left temporary takes the sum (2 + 3 = 5), and the temporary stack height stays the same, so
// no new temporary is made.
TEST_F(ReceiverTest, ALeftTemporaryTakesTheSum)
{
    rt::Value* left = temporary(integer(2));
    rt::Value* right = temporary(integer(3));
    const uint32_t height = rt::temps_height();
    EXPECT_EQ(rt::value_add(left, right, 0), left);
    EXPECT_EQ(left->integer(), 5);
    EXPECT_EQ(right->integer(), 3);
    EXPECT_EQ(rt::temps_height(), height);
}

// With in_place 1, the variable itself receives 0 + 3 and then 3 + 3. It becomes a Number because
// the field is one, and it drops the field's width of 8.
TEST_F(ReceiverTest, InPlaceAddsIntoTheVariablesOwnValue)
{
    rt::Value* vsum = variable("vsum", integer(0));
    rt::Value count = field(number(3, 0, 8));
    const uint32_t height = rt::temps_height();
    EXPECT_EQ(rt::value_add(vsum, &count, 1), vsum);
    EXPECT_EQ(rt::value_add(vsum, &count, 1), vsum);
    EXPECT_TRUE(vsum->is(Kind::Number));
    EXPECT_EQ(vsum->number(), 6);
    EXPECT_EQ(vsum->width(), -1);
    EXPECT_EQ(count.number(), 3);
    EXPECT_EQ(rt::temps_height(), height);
}

// Without in_place, a right temporary receives 1 + 0.5 = 1.5. With a plain right operand a new
// temporary is made, and d keeps 1 in both cases.
TEST_F(ReceiverTest, WithoutInPlaceAVariableIsNeverWritten)
{
    rt::Value* d = variable("d", number(1, 2));
    rt::Value* term = temporary(number(0.5, 6));
    EXPECT_EQ(rt::value_add(d, term, 0), term);
    EXPECT_EQ(term->number(), 1.5);
    EXPECT_EQ(d->number(), 1);

    rt::Value plain = integer(1);
    rt::Value* r = rt::value_add(d, &plain, 0);
    EXPECT_NE(r, d);
    EXPECT_TRUE(r->has(rt::Value::Temporary));
    EXPECT_EQ(d->number(), 1);
}

TEST_F(ReceiverTest, ARightTemporaryHoldingTextIsNotTaken)
{
    // A right temporary holding text is not reused, so "abcd" goes into a Value that is neither
    // operand.
    rt::Value* h = variable("h", text("ab"));
    rt::Value* right = temporary(text("cd"));
    rt::Value* r = rt::value_add(h, right, 0);
    EXPECT_NE(r, right);
    EXPECT_NE(r, h);
    EXPECT_EQ(r->text(), "abcd");
    EXPECT_EQ(right->text(), "cd");
}

TEST_F(ReceiverTest, FieldsAndConstantsAreNeverWritten)
{
    // Even in place, a field on the left is not written, and the right temporary takes 2 + 1.
    rt::Value f = field(number(2, 1, 5));
    rt::Value* one = temporary(integer(1));
    rt::Value* r = rt::value_add(&f, one, 1);
    EXPECT_EQ(r, one);
    EXPECT_EQ(f.number(), 2);

    // shared_zero and true_value are shared constants. An in-place sum on them must go elsewhere
    // and leave their values unchanged.
    rt::Value* sum = rt::value_add(&rt::shared_zero(), &rt::true_value(), 1);
    EXPECT_NE(sum, &rt::shared_zero());
    EXPECT_NE(sum, &rt::true_value());
    EXPECT_EQ(rt::shared_zero().number(), 0);
    EXPECT_TRUE(rt::true_value().logical());
}

class ValueSubtractTest : public RuntimeTest {};

// The rules match addition. -2147483648 - 1 leaves 32 bits and becomes a Number, decimals 1 and 2
// give 2, true - 1 gives the integer 0, and a date minus 2.9 drops the fraction, giving 998.
TEST_F(ValueSubtractTest, DifferencesFollowTheRulesOfSums)
{
    const SumCase cases[] = {
        {"integers", integer(5), integer(7), Kind::Integer, -2, 0},
        {"below 32 bits", integer(-2147483647 - 1), integer(1), Kind::Number, -2147483649.0, 0},
        {"the larger decimals", number(1, 1), number(0.25, 2), Kind::Number, 0.75, 2},
        {"logical", logical(true), integer(1), Kind::Integer, 0, 0},
        {"date minus 2.9", date(1000), number(2.9, 1), Kind::Date, 998, 0},
    };
    for (const SumCase& c : cases) {
        rt::Value left = c.left, right = c.right;
        expect_result(c, rt::value_subtract(&left, &right, 0));
    }
}

// Unlike addition, every failing pair reports the same 202 text, and date minus date fails too.
TEST_F(ValueSubtractTest, NonNumericsRaise202)
{
    const rt::Value pairs[][2] = {{text("a"), text("b")}, {integer(1), date(3)}, {date(3), date(1)}, {rt::Value(), integer(1)}};
    for (const auto& pair : pairs) {
        errors().clear();
        rt::Value left = pair[0], right = pair[1];
        EXPECT_EQ(rt::value_subtract(&left, &right, 0), &rt::error_result());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].code, 202);
        EXPECT_EQ(raised_text(errors()[0]), "subtraction only on numerics");
    }
}

}  // namespace
