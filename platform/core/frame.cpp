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
int debug_hook_flag = 0;

namespace {

// The slots, each where it was made (a deque never moves its elements), and
// a flat row of their addresses for a quick push and pop.
std::deque<Value> temp_storage;
std::vector<Value*> temp_pool;
uint16_t call_depth = 0;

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

int frame_enter(Frame& f, const char* module, const char* procedure, int line, int argc, Value** argv)
{
    f.line = line;
    f.loop_mark = f.exit_mark = detail::temps.height;
    f.var_mark[0] = f.var_mark[1] = owned_depth();
    f.result = &nil_value();
    f.module = module;
    f.procedure = procedure;
    f.depth = call_depth++;
    f.argc = static_cast<uint16_t>(argc);
    f.argv = argv;
    f.caller = detail::innermost;
    f.platform_word[0] = f.platform_word[1] = 0;
    f.platform_line = -2;
    detail::innermost = &f;
    return 0;
}

Value* frame_leave(Frame& f, char /*type_code*/, const char* /*class_name*/)
{
    // The result may be one of the frame's own temporaries or variables:
    // take it before they go.
    Value result;
    result.assign_content(*f.result);
    owned_release(f.var_mark[1]);
    temps_release(f.exit_mark);
    Value* t = temp_new();
    t->assign_content(result);
    call_depth = f.depth;
    detail::innermost = f.caller;
    return t;
}

Value* frame_param(int argc, int position, Value** argv, char /*type_code*/, const char* /*name*/)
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
    call_depth = 0;
    single_step = false;
}

}  // namespace rt
