// Arrays and code blocks as Values: making, reading and resizing arrays,
// making and calling code blocks.
#include "core/containers.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "core/error.h"
#include "core/variables.h"
#include "core/whole.h"

namespace rt {


namespace {

// The element count is an unsigned 16-bit field.
constexpr int kMaxElements = 65535;

// n elements: with fill mode 1 copies of values[i] until a null entry ends
// the list, nil for the rest.
std::vector<Value> make_elements(int n, int fill_mode, Value** values)
{
    std::vector<Value> elements(static_cast<size_t>(std::clamp(n, 0, kMaxElements)));
    if (fill_mode != 1 || values == nullptr)
        return elements;
    for (size_t i = 0; i < elements.size() && values[i] != nullptr; ++i)
        value_copy(&elements[i], values[i]);
    return elements;
}

// An index as array_get takes it: a number truncated toward zero, a logical
// as 1 or 0; any other kind is outside every array.
int32_t index_of(const Value* index)
{
    switch (index->kind()) {
    case Kind::Integer: return index->integer();
    case Kind::Number:
        return static_cast<int32_t>(whole_within(index->number(), std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
    case Kind::Logical: return index->logical() ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

Array* as_array(const Value& v)
{
    return v.is(Kind::Array) ? static_cast<Array*>(v.shared()) : nullptr;
}

Object* as_object(const Value& v)
{
    return v.is(Kind::Object) ? static_cast<Object*>(v.shared()) : nullptr;
}

Value* array_new(Value* target, int n, int fill_mode, Value** values)
{
    auto array = std::make_shared<Array>();
    array->elements = make_elements(n, fill_mode, values);
    target->set_shared(Kind::Array, std::move(array));
    return target;
}

// The array keeps its identity, so that every holder of it sees the change.
Value* array_resize(Value* target, int n, int fill_mode, Value** values)
{
    Array* array = as_array(*target);
    if (array == nullptr)
        return array_new(target, n, fill_mode, values);
    array->elements = make_elements(n, fill_mode, values);
    return target;
}

// A Value that is not an array counts as one without elements.
Value* array_get(Value* array, Value* index)
{
    Array* a = as_array(*array);
    const int32_t count = a ? static_cast<int32_t>(a->elements.size()) : 0;
    const int32_t i = index_of(index);
    if (i < 1 || i > count) {
        char text[80];
        std::snprintf(text, sizeof text, "array index %d not in limits (1..%d) ", i, count);
        runtime_error(409, text);
        return &nil_value();
    }
    if (core_state.array_access_hook != nullptr)
        core_state.array_access_hook(i);
    return &a->elements[static_cast<size_t>(i - 1)];
}

Value* block_new(Value* target, Proc code, int)
{
    auto block = std::make_shared<Block>();
    block->code = code;
    target->set_shared(Kind::Block, std::move(block));
    return target;
}

Value* block_eval(Value* block, int argc, Value** argv)
{
    if (!block->is(Kind::Block))
        return &nil_value();
    // The block may replace the Value that holds it; its code stays alive.
    const std::shared_ptr<Shared> keep = block->shared_ref();
    const Proc code = static_cast<Block*>(keep.get())->code;
    return code ? code(argc, argv) : &nil_value();
}

}  // namespace rt
