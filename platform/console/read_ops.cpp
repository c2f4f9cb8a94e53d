// `__setforma` and `readkill`: the current format and the switch that ends
// a running field input.
#include "console/state.h"
#include "console/stdio.h"

namespace rt {

Value* op_setforma(int argc, Value** argv)
{
    if (argc > 0 && argv[0]->is(Kind::Block))
        console_state.format.assign_content(*argv[0]);
    else
        console_state.format.set_nil();
    return &nil_value();
}

Value* readkill(int argc, Value** argv)
{
    const bool former = console_state.kill_switch;
    if (argc > 0 && argv[0]->is(Kind::Logical))
        console_state.kill_switch = argv[0]->logical();
    return &logical_value(former);
}

const Value& console::current_format() { return console_state.format; }

bool console::read_kill_switch() { return console_state.kill_switch; }

}  // namespace rt
