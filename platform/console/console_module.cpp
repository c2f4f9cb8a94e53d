// The console library's module tables.
#include "console/console_module.h"

#include "console/state.h"
#include "console/stdio.h"

namespace rt {

namespace {

// Procedures registered by name. The entry with the empty name and null procedure ends the table.
const ProcEntry procs[] = {
    {"scroll", scroll},
    {"setpos", setpos},
    {"_stdunitpi", _stdunitpi},
    {"qout6", qout6},
    {"__wait", op_wait},
    {"__setforma", op_setforma},
    {"readkill", readkill},
    {"", nullptr},
};

const int stamp = compatibility_stamp;

// Each name is bound to its slot in console_state. The final entry ends the table and carries the
// compatibility stamp.
const VarEntry vars[] = {
    {"getlist", &console_state.slot_getlist},
    {"oApplic", &console_state.slot_oapplic},
    {"_oStdIO", &console_state.slot_stdio},
    {"_aGlobSetting", &console_state.slot_glob_setting},
    {"nil", &console_state.slot_nil},
    {"__subscarr", &console_state.slot_subscarr},
    {"", nullptr, &stamp},
};

}  // namespace

const ModuleTables console_module{"console", procs, vars};

}  // namespace rt
