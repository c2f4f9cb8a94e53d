// Comparisons and condition tests on Values: the comparison with a whole
// number, the macro's comparisons, the condition test and the negation.
#include <cstdint>

#include "core/arith.h"
#include "core/error.h"

namespace rt {
namespace {

// Orders two values of one kind: -1, 0 or 1; 2 when unordered (NaN).
template <typename T>
int order(T a, T b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    // A NaN operand is neither less, greater nor equal, so it gets 2; in holds() that makes only
    // NotEqual true. For example, order(NaN, 1.0) gives 2, so Less, Equal and GreaterEqual are all
    // false.
    return a == b ? 0 : 2;
}

bool is_equality(Comparison op)
{
    return op == Comparison::Equal || op == Comparison::ExactEqual || op == Comparison::NotEqual;
}

// Turns an ordering of -1, 0, 1 or 2 into the truth of the comparison; for 2, only NotEqual is
// true.
bool holds(int ordering, Comparison op)
{
    switch (op) {
    case Comparison::Equal:
    case Comparison::ExactEqual: return ordering == 0;
    case Comparison::NotEqual: return ordering != 0;
    case Comparison::Less: return ordering == -1;
    case Comparison::LessEqual: return ordering == -1 || ordering == 0;
    case Comparison::Greater: return ordering == 1;
    case Comparison::GreaterEqual: return ordering == 1 || ordering == 0;
    }
    return false;
}

const char* mismatch_text(Comparison op)
{
    switch (op) {
    case Comparison::Equal:
    case Comparison::ExactEqual: return "in equals '= or ==' operation";
    case Comparison::NotEqual: return "in not equals '!=, <> or #' operation";
    default: return "in compare '<, <=, > or >=' operation";
    }
}

// The ordering of two Values of comparable kinds; false for other pairs.
bool ordering_of(const Value* left, const Value* right, int* ordering)
{
    // Two whole numbers are compared exactly; a mixed pair is compared as doubles. A text pair
    // goes by the sign of compare(), which order() reduces to -1, 0 or 1.
    if (left->is(Kind::Integer) && right->is(Kind::Integer))
        *ordering = order(left->integer(), right->integer());
    else if (left->is_integer_or_number() && right->is_integer_or_number())
        *ordering = order(left->as_double(), right->as_double());
    else if (left->kind() != right->kind())
        return false;
    else if (left->is(Kind::Logical))
        *ordering = order(left->logical(), right->logical());
    else if (left->is(Kind::Date))
        *ordering = order(left->day(), right->day());
    else if (left->is(Kind::Text))
        *ordering = order(left->text().compare(right->text()), 0);
    else
        return false;
    return true;
}

}  // namespace

Value* equals_integer(int32_t n, Value* v)
{
    switch (v->kind()) {
    // A logical counts as 1 or 0, so n = 1 equals true and n = 0 equals false.
    case Kind::Integer: return &logical_value(v->integer() == n);
    case Kind::Number: return &logical_value(v->number() == static_cast<double>(n));
    case Kind::Logical: return &logical_value((v->logical() ? 1 : 0) == n);
    // An assigned nil is simply unequal, with no error; a never-assigned nil falls through to
    // error 201.
    case Kind::Nil:
        if (!v->has(Value::NeverAssigned))
            return &false_value();
        break;
    default: break;
    }
    // After the report the result is false, not the error result.
    runtime_error(201, "in equals '= or ==' operation");
    return &false_value();
}

Value* value_compare(Value* left, Value* right, Comparison op)
{
    int ordering = 0;
    if (ordering_of(left, right, &ordering))
        return &logical_value(holds(ordering, op));
    // nil equals only nil; ordering it is a mismatch.
    if (is_equality(op) && (left->is(Kind::Nil) || right->is(Kind::Nil)))
        return &logical_value(holds(left->kind() == right->kind() ? 0 : 1, op));
    // Every other pair reports 201 and hands back the error result, such as text against date, or
    // nil under an ordering comparison.
    return runtime_error(201, mismatch_text(op));
}

bool condition_true(Value* v)
{
    switch (v->kind()) {
    case Kind::Logical: return v->logical();
    case Kind::Integer: return v->integer() != 0;
    // A NaN counts as true here, since it is not equal to 0.0.
    case Kind::Number: return v->number() != 0.0;
    default: break;
    }
    runtime_error(202, "expected logical for condition");
    return false;
}

Value* value_not(Value* v)
{
    switch (v->kind()) {
    case Kind::Logical:
    case Kind::Integer:
    // Only the kinds that condition_true() accepts are passed to it, so its 202 error text is
    // never reached from here.
    case Kind::Number: return &logical_value(!condition_true(v));
    default: break;
    }
    return runtime_error(202, ".not. only on logicals");
}

}  // namespace rt
