// Call frames, the frame chain, line reports and the stack of temporaries.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/state.h"
#include "core/value.h"

namespace rt {

struct Frame {
    int32_t line = 0;        // the statement now running; negative for the platform's own routines
    uint32_t loop_mark = 0;  // passed to temps_release at the procedure's loop heads
    uint32_t exit_mark = 0;  // frame_leave releases temporaries down to it
    uint32_t var_mark = 0;   // frame_leave releases the variables that the activation made down to it
    Value* result = nullptr;
    const char* module = nullptr;
    const char* procedure = nullptr;
    Frame* caller = nullptr;
};

// The module's calling convention passes some arguments that this platform
// has no use for, and they stay so that every call keeps the convention's
// form: frame_enter's argument count and arguments (frame_param is handed
// them again), frame_leave's return-type code and class name (the code is
// always "U", which checks nothing), frame_param's type code and name,
// line_event's event-polling period (a terminal without a timer polls no
// events) and block_new's count.
int frame_enter(Frame& f, const char* module, const char* procedure, int line, int argc, Value** argv);
Value* frame_leave(Frame& f, char type_code, const char* class_name);
Value* frame_param(int argc, int position, Value** argv, char type_code, const char* name);

Frame* innermost_frame();
// The innermost frame whose line is 0 or more, or null.
Frame* innermost_program_frame();

// A statement's report of its line: a store of the line and a test of
// single-step. No debugger or interrupt key is ever defined, so a report
// never looks at the keyboard. Every statement makes one, so it stands here
// in line.
RT_ALWAYS_INLINE void line_event(int line, int stop, int)
{
    core_state.innermost->line = line;
    if (stop == 1 && line >= 0 && core_state.single_step && core_state.debugger_hook)
        core_state.debugger_hook();
}

// Temporaries: Values that live on a stack until a release down to a mark.
namespace detail {
Value* temp_grow();
}  // namespace detail

// A temporary's slot for a writer that sets the whole Value next: the slot
// is emptied by its new writer, not by the release that freed it
// (with the release that only lowers the height: -101 instructions a
// pair, 5.7%).
RT_ALWAYS_INLINE Value* temp_slot()
{
    detail::TempStack& t = core_state.temps;
    if (t.height < t.made) [[likely]] {
        Value* v = t.slots[t.height++];
        v->retake_temporary();
        return v;
    }
    return detail::temp_grow();
}

// A new temporary holding nil. Statements make many: the common case is one
// compare, one increment and the slot's renewal.
RT_ALWAYS_INLINE Value* temp_new()
{
    Value* v = temp_slot();
    v->renew_temporary();
    return v;
}

uint32_t temps_height();
uint32_t temps_release(uint32_t mark);
// A temporary that refers to the literal without copying it.
inline Value* temp_string(const char* literal)
{
    Value* v = temp_slot();
    v->set_literal(literal, std::strlen(literal));
    return v;
}
inline Value* temp_integer(int32_t n)
{
    Value* v = temp_slot();
    v->set_integer(n);
    return v;
}
// The copy of a Value marked never assigned, which may raise error 307.
Value* value_temp_copy_checked(Value* v);
// A temporary's copy of v; v itself when it is a temporary already.
RT_ALWAYS_INLINE Value* value_temp_copy(Value* v)
{
    if (v->has(Value::Temporary))
        return v;
    if (v->has(Value::NeverAssigned))
        return value_temp_copy_checked(v);
    Value* t = temp_slot();
    t->assign_content(*v);
    return t;
}

}  // namespace rt
