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

namespace {

using detail::Variable;

// Kept out of the copy's line: a copy is made many times per pair of items,
// this report at most once.
[[gnu::cold, gnu::noinline]] void undefined_access(const Value* source)
{
    char text[64];
    // owner() holds index + 1, so this is the variable's index.
    std::snprintf(text, sizeof text, "access of variable '%s' attempted", var_name(source->owner() - 1).c_str());
    runtime_error(307, text);
}

// Nil again and never assigned, as a variable is before its first assignment.
void forget(Value& v)
{
    // set_nil keeps the owner, so the Value stays its variable's and reads as undefined again.
    v.set_nil();
    v.set_flag(Value::NeverAssigned);
}

// An undefined variable that is assigned becomes the running procedure's.
void take_ownership(Value* target)
{
    // Only a variable's own Value that was never assigned passes; any Value with owner 0 is left
    // alone.
    if (!undefined_variable(target))
        return;
    target->clear_flag(Value::NeverAssigned);
    // Recorded by index for owned_release to forget when the frame leaves.
    core_state.owned.push_back(target->owner() - 1);
}

}  // namespace

std::string name_key(std::string_view name)
{
    size_t b = 0, e = name.size();
    while (b < e && (name[b] == ' ' || name[b] == '\t'))
        ++b;
    while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\t'))
        --e;
    // Cut to 10 before upper case: "  myVariableName\t" gives "MYVARIABLE".
    return ascii_upper(name.substr(b, std::min<size_t>(e - b, 10)));
}

uint32_t var_register(std::string_view name)
{
    std::string key = name_key(name);
    auto it = core_state.by_name.find(key);
    if (it != core_state.by_name.end())
        return it->second;
    uint32_t index = static_cast<uint32_t>(core_state.variables.size());
    // A deque keeps each Variable at its address as more are added, so the pointers in variables
    // and the Values handed out stay good.
    Variable& v = core_state.variable_storage.emplace_back();
    core_state.variables.push_back(&v);
    v.name = key;
    v.own.set_flag(Value::NeverAssigned);
    // Index + 1, so that an owner of 0 marks a Value that is no variable's.
    v.own.set_owner(index + 1);
    core_state.by_name.emplace(std::move(key), index);
    return index;
}

int32_t var_find(std::string_view name)
{
    auto it = core_state.by_name.find(name_key(name));
    return it == core_state.by_name.end() ? -1 : static_cast<int32_t>(it->second);
}

const std::string& var_name(uint32_t index) { return core_state.variables[index]->name; }
bool var_holds(std::string_view name, Kind kind)
{
    const int32_t index = var_find(name);
    return index >= 0 && core_state.variables[static_cast<uint32_t>(index)]->own.is(kind);
}

uint32_t var_count() { return static_cast<uint32_t>(core_state.variables.size()); }

void var_bind_field(std::string_view name, int area, FieldSource* source, int field)
{
    // An unknown name is registered first; var_binding reads the newest binding for the area
    // first.
    core_state.variables[var_register(name)]->bindings.push_back({area, source, field});
    // A changed version makes var_field_named ignore the name given before.
    ++core_state.bindings_version;
}

void var_unbind_source(FieldSource* source)
{
    for (Variable& v : core_state.variable_storage)
        std::erase_if(v.bindings, [source](const FieldBinding& b) { return b.source == source; });
    ++core_state.bindings_version;
}

Value* value_copy_checked(Value* target, Value* source)
{
    if (target == source)
        return target;
    // Tables are read-only to this runtime: no assignment writes a field.
    if (target->has(Value::Field))
        return target;
    // Ownership is taken before the source is checked, so the target is owned and defined even
    // when error 307 is reported.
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

uint32_t owned_depth() { return static_cast<uint32_t>(core_state.owned.size()); }

void owned_release(uint32_t mark)
{
    // With depth 5 at entry and three variables assigned since, the size is 8 and the last three
    // are forgotten.
    while (core_state.owned.size() > mark) {
        forget(core_state.variables[core_state.owned.back()]->own);
        core_state.owned.pop_back();
    }
}

Value* var_public(uint32_t index)
{
    Variable& v = *core_state.variables[index];
    v.kept = true;
    v.own.clear_flag(Value::NeverAssigned);
    return &v.own;
}

void var_release_unprotected()
{
    for (Variable& v : core_state.variable_storage) {
        // Undefined variables are nil already; bindings are left in place.
        if (!v.kept && !v.own.has(Value::NeverAssigned))
            forget(v.own);
    }
}

Value* op_mclear(int, Value**)
{
    var_release_unprotected();
    // The arguments are ignored; the result is the shared nil constant.
    return &nil_value();
}

uint32_t var_generation() { return core_state.generation; }

}  // namespace rt
