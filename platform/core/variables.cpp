// The variable table, its field bindings and the assignment rules for
// fields and undefined variables.
#include "core/variables.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_map>
#include <vector>

#include "core/error.h"
#include "core/text_case.h"

namespace rt {

int current_area = 1;

namespace detail {
std::vector<Variable*> variables;
uint64_t bindings_version = 0;
}

namespace {

using detail::Variable;
using detail::variables;

// Each variable where it was made; `detail::variables` holds their addresses.
std::deque<Variable> storage;
std::unordered_map<std::string, uint32_t> by_name;
std::vector<uint32_t> owned;  // procedure-owned variables, by index

// Kept out of the copy's line: a copy is made many times per pair of items,
// this report at most once.
[[gnu::cold, gnu::noinline]] void undefined_access(const Value* source)
{
    char text[64];
    std::snprintf(text, sizeof text, "access of variable '%s' attempted", var_name(source->owner() - 1).c_str());
    runtime_error(307, text);
}

// Nil again and never assigned, as a variable is before its first assignment.
void forget(Value& v)
{
    v.set_nil();
    v.set_flag(Value::NeverAssigned);
}

// An undefined variable that is assigned becomes the running procedure's.
void take_ownership(Value* target)
{
    if (!undefined_variable(target))
        return;
    target->clear_flag(Value::NeverAssigned);
    owned.push_back(target->owner() - 1);
}

}  // namespace

std::string name_key(std::string_view name)
{
    size_t b = 0, e = name.size();
    while (b < e && (name[b] == ' ' || name[b] == '\t'))
        ++b;
    while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\t'))
        --e;
    return ascii_upper(name.substr(b, std::min<size_t>(e - b, 10)));
}

uint32_t var_register(std::string_view name)
{
    std::string key = name_key(name);
    auto it = by_name.find(key);
    if (it != by_name.end())
        return it->second;
    uint32_t index = static_cast<uint32_t>(variables.size());
    Variable& v = storage.emplace_back();
    variables.push_back(&v);
    v.name = key;
    v.own.set_flag(Value::NeverAssigned);
    v.own.set_owner(index + 1);
    by_name.emplace(std::move(key), index);
    return index;
}

int32_t var_find(std::string_view name)
{
    auto it = by_name.find(name_key(name));
    return it == by_name.end() ? -1 : static_cast<int32_t>(it->second);
}

const std::string& var_name(uint32_t index) { return variables[index]->name; }
bool var_holds(std::string_view name, Kind kind)
{
    const int32_t index = var_find(name);
    return index >= 0 && variables[static_cast<uint32_t>(index)]->own.is(kind);
}

uint32_t var_count() { return static_cast<uint32_t>(variables.size()); }

void var_bind_field(std::string_view name, int area, FieldSource* source, int field)
{
    variables[var_register(name)]->bindings.push_back({area, source, field});
    ++detail::bindings_version;
}

void var_unbind_source(FieldSource* source)
{
    for (Variable& v : storage)
        std::erase_if(v.bindings, [source](const FieldBinding& b) { return b.source == source; });
    ++detail::bindings_version;
}

Value* value_copy_checked(Value* target, Value* source)
{
    if (target == source)
        return target;
    // Tables are read-only to this runtime: no assignment writes a field.
    if (target->has(Value::Field))
        return target;
    take_ownership(target);
    if (undefined_variable(source)) {
        undefined_access(source);
        return target;
    }
    target->assign_content(*source);
    return target;
}

Value* store_integer(Value* target, int32_t n)
{
    if (target->has(Value::Field))
        return target;
    take_ownership(target);
    target->set_integer(n);
    return target;
}

uint32_t owned_depth() { return static_cast<uint32_t>(owned.size()); }

void owned_release(uint32_t mark)
{
    while (owned.size() > mark) {
        forget(variables[owned.back()]->own);
        owned.pop_back();
    }
}

Value* var_public(uint32_t index)
{
    Variable& v = *variables[index];
    v.kept = true;
    v.own.clear_flag(Value::NeverAssigned);
    return &v.own;
}

void var_release_unprotected()
{
    for (Variable& v : storage) {
        if (!v.kept && !v.own.has(Value::NeverAssigned))
            forget(v.own);
    }
}

Value* op_mclear(int, Value**)
{
    var_release_unprotected();
    return &nil_value();
}

namespace {
uint32_t generation = 0;
}

uint32_t var_generation() { return generation; }

void variables_reset()
{
    ++generation;
    ++detail::bindings_version;
    variables.clear();
    storage.clear();
    by_name.clear();
    owned.clear();
    current_area = 1;
}

}  // namespace rt
