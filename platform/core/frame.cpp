// Call frames and the stack of temporaries.
//
// Temporaries live in a pool whose slots are reused after a release, so a
// loop that makes the same temporaries on every pass allocates nothing once
// the pool has grown to one pass's size.
#include "core/frame.h"

#include <deque>
#include <vector>

#include "core/variables.h"

namespace rt {

bool single_step = false;
void (*debugger_hook)() = nullptr;

namespace {

// The slots, each where it was made (a deque never moves its elements), and
// a flat row of their addresses for a quick push and pop.
std::deque<Value> temp_storage;
std::vector<Value*> temp_pool;

}  // namespace

namespace detail {

TempStack temps;
Frame* innermost = nullptr;

Value* temp_grow()
{
    Value& v = temp_storage.emplace_back();
    v.set_flag(Value::Temporary);
    temp_pool.push_back(&v);
    temps.slots = temp_pool.data();
    temps.made = static_cast<uint32_t>(temp_pool.size());
    return temps.slots[temps.height++];
}

}  // namespace detail

uint32_t temps_height() { return detail::temps.height; }

uint32_t temps_release(uint32_t mark)
{
    // Clearing a slot never makes or releases a temporary, so the height
    // can be kept aside until the end.
    detail::TempStack& t = detail::temps;
    Value* const* slots = t.slots;
    for (uint32_t height = t.height; height > mark;)
        slots[--height]->clear_temporary();
    if (t.height > mark)
        t.height = mark;
    return mark;
}

Value* value_temp_copy_checked(Value* v)
{
    // An undefined variable raises its error in the copy; the temporary
    // then holds nil, marked as never assigned.
    const bool undefined = undefined_variable(v);
    Value* t = temp_new();
    value_copy(t, v);
    if (undefined)
        t->set_flag(Value::NeverAssigned);
    return t;
}

int frame_enter(Frame& f, const char* module, const char* procedure, int line, int, Value**)
{
    f.line = line;
    f.loop_mark = f.exit_mark = detail::temps.height;
    f.var_mark = owned_depth();
    f.result = &nil_value();
    f.module = module;
    f.procedure = procedure;
    f.caller = detail::innermost;
    detail::innermost = &f;
    return 0;
}

Value* frame_leave(Frame& f, char, const char*)
{
    // The result may be one of the frame's own temporaries or variables:
    // take it before they go.
    Value result;
    result.assign_content(*f.result);
    owned_release(f.var_mark);
    temps_release(f.exit_mark);
    Value* t = temp_new();
    t->assign_content(result);
    detail::innermost = f.caller;
    return t;
}

Value* frame_param(int argc, int position, Value** argv, char, const char*)
{
    Value* v;
    if (position < argc) {
        v = argv[position];
        if (!v->has(Value::Field) && !v->has(Value::Constant))
            return v;
        v = value_temp_copy(v);
    } else {
        v = temp_new();
    }
    detail::innermost->loop_mark = detail::temps.height;
    return v;
}

Frame* innermost_frame() { return detail::innermost; }

Frame* innermost_program_frame()
{
    for (Frame* f = detail::innermost; f; f = f->caller)
        if (f->line >= 0)
            return f;
    return nullptr;
}

void frames_reset()
{
    temps_release(0);
    detail::innermost = nullptr;
    single_step = false;
}

}  // namespace rt
