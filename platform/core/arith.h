// Arithmetic, comparison and condition tests on Values, with the rules for
// a number's decimals.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/frame.h"
#include "core/settings.h"
#include "core/value.h"

namespace rt {

// The general rules of each operation, for every kind of operand.
namespace detail {
Value* value_add_general(Value* left, Value* right, int in_place);
Value* value_divide_general(Value* left, Value* right, int in_place);
Value* value_multiply_general(Value* left, Value* right, int in_place);
Value* const_subtract_general(double literal, int literal_decimals, Value* x);

RT_ALWAYS_INLINE bool is_scratch(const Value* v)
{
    return v->has(Value::Temporary) && !v->has(Value::Constant);
}

RT_ALWAYS_INLINE bool is_own_variable(const Value* v)
{
    return v->owner() != 0 && !v->has(Value::Field) && !v->has(Value::Constant);
}

// A result goes where it costs nothing: a temporary operand, or the variable
// of an in-place update. A text in the right operand is never taken, since a
// join may still need it.
RT_ALWAYS_INLINE Value* binary_receiver(Value* left, Value* right, int in_place)
{
    if (is_scratch(left))
        return left;
    if (in_place && is_own_variable(left))
        return left;
    if (is_scratch(right) && !right->is(Kind::Text))
        return right;
    return temp_slot();
}

RT_ALWAYS_INLINE Value* unary_receiver(Value* x, int in_place)
{
    if (is_scratch(x) || (in_place && is_own_variable(x)))
        return x;
    return temp_slot();
}

// A number result, stored as one, with its decimals kept within their range.
RT_ALWAYS_INLINE Value* store_number(Value* r, double x, int decimals)
{
    r->set_number(x, std::clamp(decimals, 0, max_decimals));
    return r;
}

// Numbers, not whole numbers, on both sides: the operands of nearly every
// operation in a walk over numeric fields, whose result is a number.
RT_ALWAYS_INLINE bool both_numbers(const Value* left, const Value* right)
{
    return left->is(Kind::Number) && right->is(Kind::Number);
}

// The decimals setting, read in line when it holds an integer, as it does
// unless a program stores a number there: -23 instructions a pair (1.6%).
RT_ALWAYS_INLINE int decimals_setting()
{
    const Value& setting = core_state.settings[SetDecimals];
    return setting.is(Kind::Integer) ? setting.integer() : setting_int(SetDecimals);
}
}  // namespace detail

// The operations on two numbers are done where they are called, each by the
// first rule of its general function, which is tested against it on a table
// of cases; every other operand goes to the general function. Together with
// the constant subtraction: -104 instructions a pair (6.2%).
RT_ALWAYS_INLINE Value* value_add(Value* left, Value* right, int in_place)
{
    using namespace detail;
    if (both_numbers(left, right))
        return store_number(binary_receiver(left, right, in_place), left->number() + right->number(),
                            std::max(left->decimals(), right->decimals()));
    // A sum begun at a whole number, as a total set to 0 and then added to:
    // -40 instructions a pair (2.7%).
    if (left->is(Kind::Integer) && right->is(Kind::Number))
        return store_number(binary_receiver(left, right, in_place), double(left->integer()) + right->number(),
                            right->decimals());
    return value_add_general(left, right, in_place);
}

RT_ALWAYS_INLINE Value* value_divide(Value* left, Value* right, int in_place)
{
    using namespace detail;
    if (both_numbers(left, right) && right->number() != 0.0)
        return store_number(binary_receiver(left, right, in_place), left->number() / right->number(),
                            decimals_setting());
    return value_divide_general(left, right, in_place);
}

RT_ALWAYS_INLINE Value* value_multiply(Value* left, Value* right, int in_place)
{
    using namespace detail;
    if (both_numbers(left, right))
        return store_number(binary_receiver(left, right, in_place), left->number() * right->number(),
                            left->decimals() + right->decimals());
    return value_multiply_general(left, right, in_place);
}

// The macro's general subtraction: numerics (decimals as for a sum) and a
// date minus a numeric.
Value* value_subtract(Value* left, Value* right, int in_place);
RT_ALWAYS_INLINE Value* const_subtract(double literal, int literal_decimals, Value* x)
{
    using namespace detail;
    if (x->is(Kind::Number))
        return store_number(unary_receiver(x, 0), literal - x->number(),
                            std::max(literal_decimals, int(x->decimals())));
    return const_subtract_general(literal, literal_decimals, x);
}
Value* const_multiply(double literal, int literal_decimals, Value* x, int in_place);
// Exact numeric equality with a whole number; error 201 for other kinds.
Value* equals_integer(int32_t n, Value* v);

// The macro's comparisons: the constant true or false, or the error result.
enum class Comparison { Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual };
Value* value_compare(Value* left, Value* right, Comparison op);

bool condition_true(Value* v);
Value* value_not(Value* v);

}  // namespace rt
