// The operations on two numbers done where they are called against the
// general functions that hold every rule: the same result (kind, value to the
// bit, decimals, width) in the same receiver, on a table of operands.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "core/arith.h"
#include "core/settings.h"
#include "operands.h"

namespace {

using namespace operands;
using testing_rt::RuntimeTest;

class ArithFastPathTest : public RuntimeTest {};

enum class Place { Plain, Temporary, Variable };

// Where an operand lives decides which Value takes the result.
rt::Value* placed(const rt::Value& v, Place place, rt::Value& plain, const char* variable_name)
{
    // Temporary and Variable make new storage through the fixture helpers. Plain copies into the
    // caller's plain Value and returns its address, so that Value must outlive the operation.
    switch (place) {
    case Place::Temporary: return temporary(v);
    case Place::Variable: return variable(variable_name, v);
    case Place::Plain: break;
    }
    plain = v;
    return &plain;
}

// kind, decimals, width and receiver must all match for the two paths to agree, not just the
// value.
struct Outcome {
    rt::Kind kind;
    uint64_t bits;
    int decimals;
    int width;
    int receiver;  // 0 the left operand, 1 the right, 2 another Value
};

// Comparing raw bits tells 0.0 from -0.0 and lets a NaN equal a NaN with the same bits, which a
// double comparison would not.
uint64_t bits_of(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

Outcome outcome(const rt::Value* r, const rt::Value* left, const rt::Value* right)
{
    // Numbers are compared by their bits and other kinds through as_double. The receiver is found
    // by pointer identity with the operands.
    return {r->kind(), r->is(rt::Kind::Number) ? bits_of(r->number()) : uint64_t(r->as_double()), r->decimals(),
            r->width(), r == left ? 0 : r == right ? 1 : 2};
}

void expect_same(const Outcome& fast, const Outcome& general, const std::string& what)
{
    EXPECT_EQ(fast.kind, general.kind) << what;
    EXPECT_EQ(fast.bits, general.bits) << what;
    EXPECT_EQ(fast.decimals, general.decimals) << what;
    EXPECT_EQ(fast.width, general.width) << what;
    EXPECT_EQ(fast.receiver, general.receiver) << what;
}

using Binary = rt::Value* (*)(rt::Value*, rt::Value*, int);

// fast is the function called from the program, and general applies every rule. Both must give the
// same Outcome for every input.
struct BinaryOperation {
    const char* name;
    Binary fast;
    Binary general;
};

std::vector<rt::Value> operand_values()
{
    // The twelve operands include a width-8 field, -0.0, decimals 250 and 255, NaN, infinity, two
    // integers, a logical and a text. This mixes ordinary, boundary and non-numeric cases.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {number(0.123456, 6, 8), number(-2.5, 1), number(0.0, 0),     number(-0.0, 2),
            number(1e300, 250),     number(3.0, 255), number(nan, 3),     number(inf, 0),
            integer(7),             integer(0),       logical(true),      text("ab")};
}

// The decimals setting, which a quotient takes, as a whole number and as a
// number with a fraction.
class ArithFastPathSettingTest : public ArithFastPathTest, public testing::WithParamInterface<double> {};

TEST_P(ArithFastPathSettingTest, BinaryOperationsAgreeWithTheGeneralRules)
{
    // The parameter 4 is stored as an integer, and 2.9 as a number with one decimal, so both forms
    // of the setting are tried.
    if (GetParam() == 4)
        rt::setting_store(rt::SetDecimals, integer(4));
    else
        rt::setting_store(rt::SetDecimals, number(GetParam(), 1));
    const BinaryOperation operations[] = {
        {"add", rt::value_add, rt::detail::value_add_general},
        {"divide", rt::value_divide, rt::detail::value_divide_general},
        {"multiply", rt::value_multiply, rt::detail::value_multiply_general},
    };
    const Place places[] = {Place::Plain, Place::Temporary, Place::Variable};
    const std::vector<rt::Value> values = operand_values();
    // 3 operations × 12 × 12 operands × 3 × 3 places × 2 in-place flags gives 7776 comparisons for
    // each setting.
    for (const BinaryOperation& op : operations)
        for (const rt::Value& l : values)
            for (const rt::Value& r : values)
                for (Place lp : places)
                    for (Place rp : places)
                        for (int in_place = 0; in_place <= 1; ++in_place) {
                            // The height is marked so that temporaries from the fast run can be
                            // released before the operands are placed again. The general run then
                            // starts from the same unwritten operands.
                            const uint32_t mark = rt::temps_height();
                            rt::Value plain_l, plain_r;
                            rt::Value* a = placed(l, lp, plain_l, "FAST_L");
                            rt::Value* b = placed(r, rp, plain_r, "FAST_R");
                            const Outcome fast = outcome(op.fast(a, b, in_place), a, b);
                            rt::temps_release(mark);
                            a = placed(l, lp, plain_l, "FAST_L");
                            b = placed(r, rp, plain_r, "FAST_R");
                            const Outcome general = outcome(op.general(a, b, in_place), a, b);
                            rt::temps_release(mark);
                            // The message names the operation, the operand indices in values, the
                            // two Place numbers and the in-place flag, so a failing combination
                            // can be found.
                            expect_same(fast, general,
                                        std::string(op.name) + " of operands " +
                                            std::to_string(&l - values.data()) + ", " +
                                            std::to_string(&r - values.data()) + " placed " +
                                            std::to_string(int(lp)) + ", " + std::to_string(int(rp)) +
                                            (in_place ? " in place" : ""));
                        }
}

INSTANTIATE_TEST_SUITE_P(Decimals, ArithFastPathSettingTest, testing::Values(4.0, 2.9));

// There are 3 literals × 3 literal decimals × 12 operands × 3 places, 324 comparisons in all. With
// no right operand, the receiver can only be 0 or 2.
TEST_F(ArithFastPathTest, ConstantSubtractionAgreesWithTheGeneralRules)
{
    const double literals[] = {1.0, 0.0, -3.25};
    const int literal_decimals[] = {0, 2, 255};
    const std::vector<rt::Value> values = operand_values();
    for (double literal : literals)
        for (int decimals : literal_decimals)
            for (const rt::Value& x : values)
                for (Place place : {Place::Plain, Place::Temporary, Place::Variable}) {
                    const uint32_t mark = rt::temps_height();
                    rt::Value plain;
                    rt::Value* v = placed(x, place, plain, "FAST_X");
                    const Outcome fast = outcome(rt::const_subtract(literal, decimals, v), v, nullptr);
                    rt::temps_release(mark);
                    v = placed(x, place, plain, "FAST_X");
                    const Outcome general =
                        outcome(rt::detail::const_subtract_general(literal, decimals, v), v, nullptr);
                    rt::temps_release(mark);
                    expect_same(fast, general,
                                "literal " + std::to_string(literal) + "/" + std::to_string(decimals) +
                                    " minus operand " + std::to_string(&x - values.data()));
                }
}

}  // namespace
