// Arrays, code blocks and objects: the Values that are shared by reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"

namespace rt {

// 0 to 65535 elements, indexed from 1; the array owns its elements.
struct Array : Shared {
    std::vector<Value> elements;
};

// A piece of code held as a Value.
struct Block : Shared {
    Proc code = nullptr;
};

// An object of one of the platform's classes (the application, the console,
// an error). Members are looked up by name, significant to 10 characters.
struct Object : Shared {
    explicit Object(std::string cls) : class_name(std::move(cls)) {}
    std::string class_name;
};

Array* as_array(const Value& v);
Object* as_object(const Value& v);

// array_new(target, n, fill mode, values): fill mode 1 copies values[i]
// until n elements are made or a null entry ends the list.
Value* array_new(Value* target, int n, int fill_mode, Value** values);
// While the array-access hook (core_state.array_access_hook) is installed,
// array_get hands it the index of every element that it reads.
Value* array_get(Value* array, Value* index);
Value* array_resize(Value* target, int n, int fill_mode, Value** values);

// A code block Value over `code`, made in the place of the target.
Value* block_new(Value* target, Proc code, int count);
// Calls a code block Value; nil when the Value is not a block.
Value* block_eval(Value* block, int argc, Value** argv);

}  // namespace rt
