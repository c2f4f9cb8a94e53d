// `__setforma` and `readkill`: the current format and the switch that ends
// a running field input.
#include "console/stdio.h"

namespace rt {

namespace {

Value format;
bool kill_switch = false;

}  // namespace

Value* op_setforma(int argc, Value** argv)
{
    if (argc > 0 && argv[0]->is(Kind::Block))
        format.assign_content(*argv[0]);
    else
        format.set_nil();
    return &nil_value();
}

Value* readkill(int argc, Value** argv)
{
    const bool former = kill_switch;
    if (argc > 0 && argv[0]->is(Kind::Logical))
        kill_switch = argv[0]->logical();
    return &logical_value(former);
}

const Value& console::current_format() { return format; }

bool console::read_kill_switch() { return kill_switch; }

}  // namespace rt
