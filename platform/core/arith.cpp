// Value arithmetic: sums, differences, products and quotients with the rules
// for a number's decimals, and the choice of the Value that takes a result.
#include "core/arith.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/error.h"
#include "core/frame.h"
#include "core/settings.h"
#include "core/whole.h"

namespace rt {

using detail::binary_receiver;
using detail::both_numbers;
using detail::store_number;
using detail::unary_receiver;

namespace {

RT_ALWAYS_INLINE int decimals_of(const Value* v)
{
    return v->is(Kind::Number) ? v->decimals() : 0;
}

RT_ALWAYS_INLINE bool is_whole(const Value* v)
{
    return v->is(Kind::Integer) || v->is(Kind::Logical);
}

RT_ALWAYS_INLINE int64_t whole_of(const Value* v)
{
    return v->is(Kind::Integer) ? v->integer() : (v->logical() ? 1 : 0);
}

// A numeric operand (a number, a whole number or a logical) as a double.
RT_ALWAYS_INLINE double numeric_value(const Value* v)
{
    return v->is(Kind::Number) ? v->number() : static_cast<double>(whole_of(v));
}

// Whole numbers and numbers, taken before the rarer kinds (logicals, dates,
// texts) and their errors.
RT_ALWAYS_INLINE bool both_arithmetic(const Value* left, const Value* right)
{
    return left->is_integer_or_number() && right->is_integer_or_number();
}

// A numeric result, computed in full before its receiver is chosen.
struct Numeric {
    bool whole;
    int64_t n;
    double x;
    int decimals;
};

RT_ALWAYS_INLINE Numeric whole_result(int64_t n)
{
    return {true, n, 0.0, 0};
}

RT_ALWAYS_INLINE Numeric number_result(double x, int decimals)
{
    return {false, 0, x, decimals};
}

// A whole result outside 32 bits becomes a number with 0 decimals instead
// of wrapping round.
RT_ALWAYS_INLINE Value* store(Value* r, const Numeric& v)
{
    if (!v.whole)
        store_number(r, v.x, v.decimals);
    else if (v.n >= std::numeric_limits<int32_t>::min() && v.n <= std::numeric_limits<int32_t>::max())
        r->set_integer(static_cast<int32_t>(v.n));
    else
        r->set_number(static_cast<double>(v.n), 0);
    return r;
}

// Sum or difference of two numerics; decimals the larger of the two.
RT_ALWAYS_INLINE Numeric sum_of(const Value* left, const Value* right, bool subtract)
{
    if (is_whole(left) && is_whole(right))
        return whole_result(subtract ? whole_of(left) - whole_of(right) : whole_of(left) + whole_of(right));
    const double a = numeric_value(left);
    const double b = numeric_value(right);
    return number_result(subtract ? a - b : a + b, std::max(decimals_of(left), decimals_of(right)));
}

// A date moved by a numeric, the numeric truncated toward zero.
int32_t shifted_day(int32_t day, const Value* by, bool backwards)
{
    const double whole = std::trunc(by->as_double());
    const double moved = backwards ? day - whole : day + whole;
    if (std::isnan(moved))
        return day;
    return static_cast<int32_t>(
        whole_within(moved, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Value* store_date(Value* left, Value* right, int in_place, int32_t day)
{
    Value* r = binary_receiver(left, right, in_place);
    r->set_date(day);
    return r;
}

Value* join(Value* left, Value* right, int in_place)
{
    std::string joined;
    joined.reserve(left->text().size() + right->text().size());
    joined.append(left->text()).append(right->text());
    Value* r = binary_receiver(left, right, in_place);
    r->set_text(joined);
    return r;
}

// An error result on the left was reported when it was made: it passes on
// without a second report, so that one "Ignore" is enough for a statement
// that goes on accumulating into it.
Value* add_mismatch(const Value* left)
{
    if (left->is(Kind::Error))
        return &error_result();
    if (left->is(Kind::Date))
        return runtime_error(201, "date can only be added to numeric");
    if (left->is(Kind::Text))
        return runtime_error(201, "strings can only be concatenated to strings");
    return runtime_error(201, "only dates or numerics can be added to numerics");
}

// The literal of a constant operation taken exactly as a whole number.
bool literal_is_whole(double literal, int literal_decimals)
{
    return literal_decimals == 0 && literal == std::trunc(literal) &&
           std::fabs(literal) <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

[[gnu::noinline]] Value* add_other_kinds(Value* left, Value* right, int in_place)
{
    if (left->is(Kind::Logical) || right->is(Kind::Logical))
        runtime_error(902, "addition on logicals");
    if (left->is_numeric() && right->is_numeric())
        return store(binary_receiver(left, right, in_place), sum_of(left, right, false));
    if (left->is(Kind::Date) && right->is_numeric())
        return store_date(left, right, in_place, shifted_day(left->day(), right, false));
    if (left->is_numeric() && right->is(Kind::Date))
        return store_date(left, right, in_place, shifted_day(right->day(), left, false));
    if (left->is(Kind::Text) && right->is(Kind::Text))
        return join(left, right, in_place);
    return add_mismatch(left);
}

[[gnu::noinline]] Value* subtract_other_kinds(Value* left, Value* right, int in_place)
{
    if (left->is_numeric() && right->is_numeric())
        return store(binary_receiver(left, right, in_place), sum_of(left, right, true));
    if (left->is(Kind::Date) && right->is_numeric())
        return store_date(left, right, in_place, shifted_day(left->day(), right, true));
    return runtime_error(202, "subtraction only on numerics");
}

// A quotient of other numerics, a division by zero, or an error. Kept out
// of line, so that the quotient of two numbers, twice a pair, saves no
// registers: 8 instructions a pair.
[[gnu::noinline]] Value* divide_other_kinds(Value* left, Value* right, int in_place)
{
    if (!left->is_numeric())
        return runtime_error(202, "only numerics can be divided");
    if (!right->is_numeric())
        return runtime_error(202, "only numerics can be divided, parameter 2");
    const double divisor = numeric_value(right);
    if (divisor == 0.0) {
        runtime_error(902, "attempted division by zero");
        return &shared_zero();
    }
    return store_number(binary_receiver(left, right, in_place), numeric_value(left) / divisor,
                        setting_int(SetDecimals));
}

}  // namespace

Value* detail::value_add_general(Value* left, Value* right, int in_place)
{
    if (both_numbers(left, right))
        return store_number(binary_receiver(left, right, in_place), left->number() + right->number(),
                            std::max(left->decimals(), right->decimals()));
    if (both_arithmetic(left, right))
        return store(binary_receiver(left, right, in_place), sum_of(left, right, false));
    return add_other_kinds(left, right, in_place);
}

Value* value_subtract(Value* left, Value* right, int in_place)
{
    if (both_arithmetic(left, right))
        return store(binary_receiver(left, right, in_place), sum_of(left, right, true));
    return subtract_other_kinds(left, right, in_place);
}

Value* detail::value_divide_general(Value* left, Value* right, int in_place)
{
    if (both_numbers(left, right) && right->number() != 0.0)
        return store_number(binary_receiver(left, right, in_place), left->number() / right->number(),
                            setting_int(SetDecimals));
    return divide_other_kinds(left, right, in_place);
}

Value* detail::value_multiply_general(Value* left, Value* right, int in_place)
{
    if (both_numbers(left, right))
        return store_number(binary_receiver(left, right, in_place), left->number() * right->number(),
                            left->decimals() + right->decimals());
    if (!left->is_numeric() || !right->is_numeric())
        return runtime_error(202, "only numerics can be multiplied");
    const Numeric product =
        left->is(Kind::Integer) && right->is(Kind::Integer)
            ? whole_result(int64_t{left->integer()} * right->integer())
            : number_result(numeric_value(left) * numeric_value(right), decimals_of(left) + decimals_of(right));
    return store(binary_receiver(left, right, in_place), product);
}

Value* detail::const_subtract_general(double literal, int literal_decimals, Value* x)
{
    if (x->is(Kind::Number))
        return store_number(unary_receiver(x, 0), literal - x->number(), std::max(literal_decimals, int(x->decimals())));
    if (!x->is_numeric())
        return runtime_error(202, "subtraction only on numerics");
    const Numeric difference =
        x->is(Kind::Integer) && literal_is_whole(literal, literal_decimals)
            ? whole_result(static_cast<int64_t>(literal) - x->integer())
            : number_result(literal - numeric_value(x), std::max(literal_decimals, decimals_of(x)));
    return store(unary_receiver(x, 0), difference);
}

Value* const_multiply(double literal, int literal_decimals, Value* x, int in_place)
{
    if (!x->is_numeric())
        return runtime_error(202, "only numerics can be multiplied");
    const Numeric product =
        x->is(Kind::Integer) && literal_is_whole(literal, literal_decimals)
            ? whole_result(static_cast<int64_t>(literal) * x->integer())
            : number_result(numeric_value(x) * literal, literal_decimals + decimals_of(x));
    return store(unary_receiver(x, in_place), product);
}

}  // namespace rt
