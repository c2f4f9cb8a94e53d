// The macro's evaluator: runs a compiled program over the runtime's own
// arithmetic, with names read by the field-first rule at every evaluation.
#include <string>

#include "core/arith.h"
#include "core/error.h"
#include "core/text_case.h"
#include "core/variables.h"
#include "macro/program.h"

namespace rt::macro {
namespace {

// The variable's or field's Value for a name; null when the name is neither
// a variable nor a field that the current work area binds to it.
Value* resolve(NameRef& name)
{
    if (name.index >= 0 && name.generation != var_generation())
        name.index = -1;
    if (name.index < 0) {
        name.index = var_find(name.spelling);
        name.generation = var_generation();
    }
    if (name.index < 0)
        return nullptr;
    const auto index = static_cast<uint32_t>(name.index);
    if (const FieldBinding* b = var_binding(index))
        return b->source->field_value(b->field);
    return var_defined(index) ? var_own(index) : nullptr;
}

Value* undefined_name(const NameRef& name, std::string_view chars)
{
    std::string text = "access of undefined variable " + ascii_lower(name.spelling);
    text.append(";evaluating expression:;'").append(chars).append("'");
    return runtime_error(307, text);
}

// A unary plus is 0 + x, with the sum's rules and errors.
Value* affirm(Value* x)
{
    static Value zero = [] {
        Value v = Value::make_integer(0);
        v.set_flag(Value::Constant);
        return v;
    }();
    return value_add(&zero, x, 0);
}

// The truth of an operand of .AND. or .OR.: 1, 0, or -1 after an error.
int truth(Value* v, uint8_t which)
{
    switch (v->kind()) {
    case Kind::Logical: return v->logical() ? 1 : 0;
    case Kind::Integer: return v->integer() != 0 ? 1 : 0;
    case Kind::Number: return v->number() != 0.0 ? 1 : 0;
    default: break;
    }
    runtime_error(202, which == 0 ? ".and. only on logicals" : ".or. only on logicals");
    return -1;
}

Value* binary(Op op, uint8_t detail, Value* left, Value* right)
{
    switch (op) {
    case Op::Add: return value_add(left, right, 0);
    case Op::Subtract: return value_subtract(left, right, 0);
    case Op::Multiply: return value_multiply(left, right, 0);
    case Op::Divide: return value_divide(left, right, 0);
    default: return value_compare(left, right, static_cast<Comparison>(detail));
    }
}

}  // namespace

Value* run(Program& program, std::string_view chars)
{
    Value* stack[kMaxStack];
    int top = -1;
    const size_t size = program.code.size();
    for (size_t pc = 0; pc < size; ++pc) {
        const Instr in = program.code[pc];
        Value* result = nullptr;
        switch (in.op) {
        case Op::PushLiteral: stack[++top] = &program.literals[in.arg]; continue;
        case Op::PushName:
            stack[++top] = resolve(program.names[in.arg]);
            if (stack[top] == nullptr)
                return undefined_name(program.names[in.arg], chars);
            continue;
        case Op::AndElse:
        case Op::OrElse: {
            const int t = truth(stack[top], in.op == Op::AndElse ? 0 : 1);
            if (t < 0)
                return &error_result();
            if ((t == 1) == (in.op == Op::OrElse)) {
                stack[top] = &logical_value(t == 1);
                pc = in.arg - 1u;
            } else {
                --top;
            }
            continue;
        }
        case Op::Truth: {
            const int t = truth(stack[top], in.detail);
            if (t < 0)
                return &error_result();
            result = &logical_value(t == 1);
            break;
        }
        case Op::Negate: result = const_subtract(0.0, 0, stack[top]); break;
        case Op::Affirm: result = affirm(stack[top]); break;
        case Op::Not: result = value_not(stack[top]); break;
        default:
            --top;
            result = binary(in.op, in.detail, stack[top], stack[top + 1]);
            break;
        }
        if (result == &error_result())
            return result;
        stack[top] = result;
    }
    return stack[0];
}

}  // namespace rt::macro
