// The variable table: module and public variables by name, their own Values,
// procedure-owned variables and the field-first read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/text_equal.h"
#include "core/value.h"

namespace rt {

// A source of field Values: an open table as the variable table sees it.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    // The Value of field `field` (from 0) at the table's current record.
    virtual Value* field_value(int field) = 0;
};

// Finds or creates the variable of that name (letter case ignored, blanks
// trimmed, first 10 characters) and returns its index.
uint32_t var_register(std::string_view name);
// -1 when no variable has that name.
int32_t var_find(std::string_view name);
// The name as the table holds it: upper case, at most 10 characters.
const std::string& var_name(uint32_t index);
// Whether a variable of that name exists and its own Value is of that kind
// (the console objects, for the start and end routines).
bool var_holds(std::string_view name, Kind kind);
uint32_t var_count();

// Binds a field to the variable of its name, for the given work area.
void var_bind_field(std::string_view name, int area, FieldSource* source, int field);
void var_unbind_source(FieldSource* source);

// The reads below run several times for every pair of items, so they stand
// here in line.
// The variable's own Value, with no field consulted.
inline Value* var_own(uint32_t index) { return &core_state.variables[index]->own; }
inline bool var_defined(uint32_t index) { return !var_own(index)->has(Value::NeverAssigned); }

// The field that the field-first rule reads for the variable: the last one
// bound for the current work area, or null.
RT_ALWAYS_INLINE const FieldBinding* var_binding(uint32_t index)
{
    const std::vector<FieldBinding>& bindings = core_state.variables[index]->bindings;
    for (auto b = bindings.rbegin(); b != bindings.rend(); ++b)
        if (b->area == core_state.current_area)
            return &*b;
    return nullptr;
}

// The field-first read: the bound field, else the variable's own Value. Not
// copied.
RT_ALWAYS_INLINE Value* var_value(uint32_t index)
{
    if (const FieldBinding* b = var_binding(index))
        return b->source->field_value(b->field);
    return var_own(index);
}

// `field` gave the name of field `field` of the current area's table, or
// (a null source) no table's name.
inline void var_field_name_given(FieldSource* source, int field, std::string_view name)
{
    core_state.given_field_name = {{core_state.current_area, source, field}, name, core_state.bindings_version};
}

// A column's name is whatever its writer put in the header: a number, a
// literal, words with blanks, a name that its first 10 characters share with
// another column or that a variable has. So the text that `field` gave last
// names the field at its position, whatever it would mean as an expression,
// while that table's area is current and no binding has changed: its field's
// Value, else null.
RT_ALWAYS_INLINE Value* var_field_named(std::string_view chars)
{
    const GivenFieldName& given = core_state.given_field_name;
    if (given.position.source == nullptr || given.position.area != core_state.current_area ||
        given.bindings_version != core_state.bindings_version || !same_text(chars, given.name))
        return nullptr;
    return given.position.source->field_value(given.position.field);
}

// A variable's own Value that was never assigned: reading it is error 307.
inline bool undefined_variable(const Value* v) { return v->owner() != 0 && v->has(Value::NeverAssigned); }

// An assignment's copy: into no field, with error 307 for an undefined
// variable as the source; an undefined variable as the target becomes the
// running procedure's.
Value* value_copy_checked(Value* target, Value* source);
// The same; a copy between defined Values into no field, the usual case,
// goes straight in.
RT_ALWAYS_INLINE Value* value_copy(Value* target, Value* source)
{
    if (target != source && (target->flags() & (Value::Field | Value::NeverAssigned)) == 0 &&
        !source->has(Value::NeverAssigned)) {
        target->assign_content(*source);
        return target;
    }
    return value_copy_checked(target, source);
}

// An assignment to the variable's own Value, never to a field of its name.
inline Value* var_assign_index(uint32_t index, Value* source)
{
    return value_copy(var_own(index), source);
}
Value* store_integer(Value* target, int32_t n);

// Procedure-owned variables: the stack that frame_leave pops.
uint32_t owned_depth();
void owned_release(uint32_t mark);

// Makes a variable a public one: defined from now on, owned by no
// procedure, and kept by `__mclear`. Returns its own Value to fill.
Value* var_public(uint32_t index);

// Releases every defined variable that is not public.
void var_release_unprotected();

// Upper case, trimmed, at most 10 characters: the key of every name lookup.
std::string name_key(std::string_view name);

// `__mclear`: releases the memory variables.
Value* op_mclear(int argc, Value** argv);

// Forgets every variable: a fresh table for a new runtime (tests start each
// case from one).
// Changes at every fresh runtime: an index kept from before it is no longer valid.
uint32_t var_generation();

}  // namespace rt
