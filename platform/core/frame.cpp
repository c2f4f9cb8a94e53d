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

namespace detail {

Value* temp_grow()
{
    // A deque never moves its elements: a slot stays where it was made.
    Value& v = core_state.temp_storage.emplace_back();
    v.set_flag(Value::Temporary);
    core_state.temp_pool.push_back(&v);
    TempStack& t = core_state.temps;
    t.slots = core_state.temp_pool.data();
    t.made = static_cast<uint32_t>(core_state.temp_pool.size());
    return t.slots[t.height++];
}

}  // namespace detail

uint32_t temps_height() { return core_state.temps.height; }

namespace {

// The release's rare part: the arrays, blocks and objects that temporaries
// above the mark hold are let go, and whether one below it still holds one
// is found again.
[[gnu::noinline]] void release_shared(uint32_t mark)
{
    detail::TempStack& t = core_state.temps;
    for (uint32_t i = mark; i < t.height; ++i)
        t.slots[i]->drop_shared();
    t.shared_taken = false;
    for (uint32_t i = 0; i < mark && i < t.height; ++i)
        if (t.slots[i]->holds_shared())
            t.shared_taken = true;
}

}  // namespace

uint32_t temps_release(uint32_t mark)
{
    // The height goes down; each slot is emptied when it is taken again.
    detail::TempStack& t = core_state.temps;
    if (t.shared_taken) [[unlikely]]
        release_shared(mark);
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
    f.loop_mark = f.exit_mark = core_state.temps.height;
    f.var_mark = owned_depth();
    f.result = &nil_value();
    f.module = module;
    f.procedure = procedure;
    f.caller = core_state.innermost;
    core_state.innermost = &f;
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
    Value* t = temp_slot();
    t->assign_content(result);
    core_state.innermost = f.caller;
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
    core_state.innermost->loop_mark = core_state.temps.height;
    return v;
}

Frame* innermost_frame() { return core_state.innermost; }

Frame* innermost_program_frame()
{
    for (Frame* f = core_state.innermost; f; f = f->caller)
        if (f->line >= 0)
            return f;
    return nullptr;
}

}  // namespace rt
