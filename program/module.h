// The program module `quarlen8`: what it hands the platform.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "core/variables.h"
#include "start/start.h"

namespace app {

// The module's name; every frame of the module is opened under it.
extern const char module_name[];

// The module's variables, in the order of its variable table. Each slot
// holds the index of the platform variable bound to the name.
enum Var : int {
    SubscArr,
    Number,
    Nil,
    VSum,
    D,
    VRecNo,
    VNumber,
    VRecNo2,
    VNumber2,
    VCos,
    H,
    GetList,
    VarCount,
};
extern uint32_t slots[VarCount];

// The field-first read of a module variable: the field of its name in the
// current area's table, if there is one. Only `number` is read so, which is
// how it reads the count.
RT_ALWAYS_INLINE rt::Value* value_of(Var v) { return rt::var_value(slots[v]); }
// A variable's own Value. The working variables are the program's own: a
// column that a table happens to carry under the same name never stands in
// for one of them.
inline rt::Value* own(Var v) { return rt::var_own(slots[v]); }

// The main procedure and its code block.
rt::Value* quarlen8(int argc, rt::Value** argv);
rt::Value* cb_1_6_21(int argc, rt::Value** argv);

// The start-up record and the console-mode hooks. The platform binds all
// four hooks when the program is linked and calls the one that the console
// mode names; the module is built for the terminal, so the other three
// answer -1 (not built for that mode) and are never called in its run.
void _rt_data();
int io_mode_hook_all(int argc, rt::Value** argv);
int io_mode_hook_gui(int argc, rt::Value** argv);
int io_mode_hook_term(int argc, rt::Value** argv);
int io_mode_hook_basic(int argc, rt::Value** argv);

const rt::ProgramLink& program_link();

}  // namespace app
