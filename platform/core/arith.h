// Arithmetic, comparison and condition tests on Values, with the rules for
// a number's decimals.
#pragma once

#include <cstdint>

#include "core/value.h"

namespace rt {

Value* value_add(Value* left, Value* right, int in_place);
Value* value_divide(Value* left, Value* right, int in_place);
Value* value_multiply(Value* left, Value* right, int in_place);
// The macro's general subtraction: numerics (decimals as for a sum) and a
// date minus a numeric.
Value* value_subtract(Value* left, Value* right, int in_place);
Value* const_subtract(double literal, int literal_decimals, Value* x);
Value* const_multiply(double literal, int literal_decimals, Value* x, int in_place);
// Exact numeric equality with a whole number; error 201 for other kinds.
Value* equals_integer(int32_t n, Value* v);

// The macro's comparisons: the constant true or false, or the error result.
enum class Comparison { Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual };
Value* value_compare(Value* left, Value* right, Comparison op);

bool condition_true(Value* v);
Value* value_not(Value* v);

}  // namespace rt
